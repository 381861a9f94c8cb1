#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/result.h"
#include "modules/products/product_catalog.h"

namespace kelvaro {

class DovraService;
class StockBook;

/// The text inputs of the product form.
enum class ProductInput {
  name,
  brand,
  newCategory,
  fits,
  cost,
  selling,
  wholesale,
  openingStock,
  warningLevel,
  location,
  supplier,
  barcode,
  sku,
  warrantyDays,
  notes,
};
inline constexpr size_t productInputCount = size_t(ProductInput::notes) + 1;

/// A figure chip of the pricing card: its text and whether the figure is below 0.
struct PriceChip {
  QString text;
  bool negative = false;
};

/// One line of the form's summary: a label and its value.
struct SummaryLine {
  QString label;
  QString value;
};

/// What the page that adds or edits an accessory holds, without its widgets: the typed texts and choices, the draft
/// they make, its live check, the summary, the pricing chips, and the saving.
///
/// A user who may not see buy prices editing a stored product is not shown its cost: the cost input and its chips
/// are left out, the summary reads "—" for the cost and the profit, the below-cost warnings are not given and the
/// stored cost is saved unchanged.
class ProductForm {
public:
  /// The markups offered as chips once a cost is typed, in percent.
  static constexpr std::array<int, 4> markups{20, 30, 50, 100};
  /// The warranty chips, in days; 0 is "None".
  static constexpr std::array<int, 7> warranties{0, 7, 15, 30, 90, 180, 365};

  /// For the product with `productId`, or a new one when it is none or empty. The store must outlive the form.
  ProductForm(ProductCatalog& catalog, StockBook& stock, QString shopId, OptionalText productId);

  bool isEditing() const { return editing_; }
  /// Empty for a new product.
  const QString& productId() const { return productId_; }
  /// Editing a product that is gone or removed.
  bool isMissing() const { return editing_ && !existing_; }
  /// The cost may be shown and typed.
  bool showsCost() const { return !editing_ || seeCost_; }

  const QString& text(ProductInput input) const { return texts_[size_t(input)]; }
  /// Any change forgets the last save error.
  void setText(ProductInput input, QString text);
  const QString& category() const { return category_; }
  void setCategory(QString category);
  const QString& unit() const { return unit_; }
  /// "pcs" for none.
  void setUnit(QString unit);
  bool isActive() const { return active_; }
  void setActive(bool active);

  const QStringList& categories() const { return categories_; }
  /// The shop's brands, then the typed brand when the list lacks it.
  QStringList brandChoices() const;
  /// The shop's units, then the chosen unit when the list lacks it.
  QStringList unitChoices() const;

  ProductDraft draft() const;
  ProductCheck check() const;
  /// The last save error first, then the check's errors other than it.
  QStringList errors() const;
  QStringList warnings() const;
  bool canSave() const { return !saving_ && errors().isEmpty(); }
  bool isSaving() const { return saving_; }

  /// The stock now in the branch shown when editing, else the opening stock typed.
  qint64 stockFigure() const;
  /// The trimmed name, or none.
  QString summaryName() const { return text(ProductInput::name).trimmed(); }
  std::vector<SummaryLine> summary() const;

  /// "Margin 12.5%" over the selling price, "Markup 14.3%" over the cost; "—" without that price.
  PriceChip marginChip() const;
  PriceChip markupChip() const;
  /// Puts the price at `percent` over the cost into the selling price.
  void applyMarkup(int percent);
  /// Whether the warranty typed is `days` (0 for none, an empty or unreadable input too).
  bool warrantyIs(int days) const;
  /// Types the days, or empties the input for 0.
  void chooseWarranty(int days);

  void generateSku();
  void generateBarcode();
  /// Adds the new category to the shop's list and chooses it; false, changing nothing, for a blank name.
  bool addCategory();

  /// Saves the draft; refused, it keeps everything and holds the error first in `errors`. With `addAnother`, a new
  /// product's texts are emptied afterwards and its choices kept. Gives the product as stored.
  Result<std::shared_ptr<const Product>> save(bool addAnother);
  /// The toast of a save: "Product added" or "Product saved".
  QString savedTitle() const;

private:
  static qint64 wholeNumber(const QString& text);
  qint64 number(ProductInput input) const { return wholeNumber(text(input)); }

  ProductCatalog& catalog_;
  StockBook& stock_;
  QString shopId_;
  QString productId_;
  bool editing_ = false;
  bool seeCost_ = true;
  std::shared_ptr<const Product> existing_;
  std::array<QString, productInputCount> texts_;
  QStringList categories_;
  QString category_ = Product::defaultCategory;
  QString unit_ = u"pcs"_s;
  bool active_ = true;
  bool saving_ = false;
  std::optional<QString> saveError_;
};

}  // namespace kelvaro
