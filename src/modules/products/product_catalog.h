#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/result.h"
#include "core/services/dovra_service.h"
#include "data/models/product.h"

namespace kelvaro {

class StockBook;
class SyncTrigger;
class UserPrompts;

/// What the product form holds, field by field, before it is saved.
struct ProductDraft {
  QString name;
  OptionalText brand;
  QString category;
  OptionalText barcode;
  OptionalText sku;
  QString unit;
  Rupees costPrice = 0;
  Rupees retailPrice = 0;
  Rupees wholesalePrice = 0;  ///< 0 for none.
  qint64 reorderLevel = 0;    ///< 0 for no warning.
  qint64 openingStock = 0;    ///< Only a new product takes it.
  OptionalText location;
  OptionalText notes;
  OptionalText supplierName;
  std::optional<qint64> warrantyDays;
  OptionalText compatibility;
  bool isActive = true;

  /// The stored product as the form shows it: unit "pcs" when it has none, no wholesale price as 0, no opening stock.
  static ProductDraft of(const Product& product);
};

/// What the form tells the user about a draft, every text translated. Errors block saving; warnings do not.
struct ProductCheck {
  QStringList errors;
  QStringList warnings;
};

/// The rules of the accessory catalogue: checking and saving a product, proposing item codes and in-store
/// barcodes, pricing by markup, and the category list. A product keeps no stock; saving a new one with an opening
/// quantity books that quantity through the stock book.
class ProductCatalog {
public:
  /// The stock book of the store: it writes the opening stock.
  ProductCatalog(StockBook& stock, UserPrompts& prompts, SyncTrigger& sync);

  /// Checks the draft against the shop's live products, leaving out `exceptId` (the product being edited). Reads
  /// only.
  ProductCheck check(const QString& shopId, const ProductDraft& draft, const OptionalText& exceptId = {}) const;

  /// Saves a new product (`existingId` absent) or changes the stored one, and returns what was stored. Needs
  /// "khata.create" for a new product and "khata.edit" for a change; refused with the first error of `check`, or
  /// when the product to change is gone, writing nothing. The category, the product and a new product's opening
  /// stock are written together; an edit never writes stock. The change is recorded in the activity log.
  Result<std::shared_ptr<const Product>> save(const QString& shopId, const ProductDraft& draft,
                                              const OptionalText& existingId = {});

  /// The next free item code of the category in the shop, such as "CHG-0013": its prefix, "-", and one more than
  /// the highest number the shop's codes of that prefix carry, deleted products counted.
  QString nextSku(const QString& shopId, const QString& category) const;
  /// A new in-store EAN-13 barcode ("200" and a sequence of nine digits, then the check digit) that no product of
  /// the shop carries. The sequence is one for the whole installation and moves on with each call.
  QString nextBarcode(const QString& shopId);

  /// The check digit of the first 12 characters of `code`. Throws `std::invalid_argument` unless they are digits.
  static int ean13CheckDigit(QStringView code);
  /// The selling price at a markup of `percent` on `cost`, to the rupee, halves away from zero.
  static Rupees priceForMarkup(Rupees cost, double percent);
  /// The three letters of a category's item codes: fixed for the built-in categories, else from its letters.
  static QString prefixFor(const QString& category);
  /// None for a missing or blank text, else the text trimmed.
  static OptionalText clean(const OptionalText& text);

  /// The signed-in shop's categories: its pick list, then those of the older stored list that it lacks.
  QStringList categories() const;
  /// The category as the list writes it, adding it to the shop's pick list when it is new; none for a blank name.
  OptionalText addCategory(const QString& name);

private:
  DovraService& store() const;

  StockBook& stock_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;
};

}  // namespace kelvaro
