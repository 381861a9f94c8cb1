#pragma once

#include <QString>
#include <QStringView>

#include "data/models/product.h"
#include "store/box/box.h"

namespace kelvaro {

/// The lookups of the catalogue that would otherwise walk every product of the box. Each holds deleted products
/// too; the readers skip what they must. The box keeps them current.
class ProductIndexes {
public:
  /// A key of `byBarcode`, `bySku` and `byName`: the shop id, a unit separator, and the text trimmed and
  /// lower-cased.
  static QString foldedKey(const QString& shopId, QStringView text);
  /// A key of `storedBarcodes` and `storedSkus`: the shop id, a unit separator, and the text as stored.
  static QString storedKey(const QString& shopId, QStringView text);

  static const BoxIndex& byBarcode(Box<Product>& products);
  static const BoxIndex& bySku(Box<Product>& products);
  static const BoxIndex& byName(Box<Product>& products);
  /// Products with a barcode that is not empty, by the barcode as stored.
  static const BoxIndex& storedBarcodes(Box<Product>& products);
  /// Products with an item code, by the code as stored, in order: those of a shop that begin with a prefix sit
  /// side by side.
  static const OrderedBoxIndex& storedSkus(Box<Product>& products);
};

}  // namespace kelvaro
