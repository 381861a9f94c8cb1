/*
 * Builds the text keys under which products are found and registers each lookup with the product
 * box. A lookup by folded key ignores case and outer spaces; one by stored key matches the exact
 * text. Readers must build their key with the same function as the index they query, or they find
 * nothing.
 */
#include "modules/products/product_indexes.h"

#include "data/models/product.h"

namespace kelvaro {
namespace {

/// Between the shop id and the text: no shop id holds it.
constexpr QChar separator = QChar(0x1f);

}  // namespace

// Without the separator, shop "s1" with text "23" and shop "s12" with text "3" would share the key
// "s123".
QString ProductIndexes::foldedKey(const QString& shopId, QStringView text) {
  return shopId + separator + text.trimmed().toString().toLower();
}

QString ProductIndexes::storedKey(const QString& shopId, QStringView text) {
  return shopId + separator + text.toString();
}

const BoxIndex& ProductIndexes::byBarcode(Box<Product>& products) {
  return products.addIndex(u"barcode"_s,
                           [](const Product& product) { return foldedKey(product.shopId, orEmpty(product.barcode)); });
}

const BoxIndex& ProductIndexes::bySku(Box<Product>& products) {
  return products.addIndex(u"sku"_s,
                           [](const Product& product) { return foldedKey(product.shopId, orEmpty(product.sku)); });
}

const BoxIndex& ProductIndexes::byName(Box<Product>& products) {
  return products.addIndex(u"name"_s, [](const Product& product) { return foldedKey(product.shopId, product.name); });
}

const BoxIndex& ProductIndexes::storedBarcodes(Box<Product>& products) {
  return products.addIndex(u"stored barcode"_s, [](const Product& product) -> std::optional<IndexKey> {
    // No key keeps the product out of this index, so products without a barcode don't pile up
    // under one key.
    if (orEmpty(product.barcode).isEmpty()) return std::nullopt;
    return storedKey(product.shopId, *product.barcode);
  });
}

const OrderedBoxIndex& ProductIndexes::storedSkus(Box<Product>& products) {
  return products.addOrderedIndex(u"stored sku"_s, [](const Product& product) -> std::optional<IndexKey> {
    // Only a missing code is left out; an empty one is still indexed.
    if (!product.sku) return std::nullopt;
    return storedKey(product.shopId, *product.sku);
  });
}

}  // namespace kelvaro
