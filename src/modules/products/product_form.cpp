/*
 * Holds what the user typed as raw strings in one array indexed by ProductInput and reads numbers
 * out of them on demand, so the check, the summary and the chips follow the typing without any
 * stored figures. The constructor loads a stored product into these texts; draft() turns them back
 * into a ProductDraft, which both check() and save() pass to the catalogue. A refused save leaves
 * its message in saveError_, which errors() lists first and the next change clears. showsCost()
 * decides in each place where the cost would appear whether it may.
 */
#include "modules/products/product_form.h"

#include <cmath>

#include "core/access/access.h"
#include "core/format/pkr_formatter.h"
#include "core/services/store_boxes.h"
#include "l10n/app_trans.h"
#include "modules/products/catalog_lists.h"
#include "modules/products/stock_book.h"

namespace kelvaro {
namespace {

const QString dash = u"—"_s;

// An empty input stands for 0, and wholeNumber reads it back as 0, so a stored 0 survives loading
// and saving unchanged.
QString numberOrEmpty(qint64 number) {
  return number == 0 ? QString() : QString::number(number);
}

// The sign is taken from the unrounded figure, so -0.04 counts as negative although it rounds to
// zero at one decimal.
PriceChip percentChip(const AppTrans& label, std::optional<double> percent) {
  if (!percent) return {.text = label.tr() + u' ' + dash};
  return {.text = label.tr() + u' ' + QString::number(*percent, 'f', 1) + u'%', .negative = *percent < 0};
}

}  // namespace

// editing_ is worked out from the member productId_, so productId_ must stay declared before
// editing_ in the class. The right to see costs is read once here and holds for the life of the
// form.
ProductForm::ProductForm(ProductCatalog& catalog, StockBook& stock, QString shopId, OptionalText productId)
    : catalog_(catalog),
      stock_(stock),
      shopId_(std::move(shopId)),
      productId_(productId.value_or(QString())),
      editing_(!productId_.isEmpty()),
      seeCost_(Access::canSeeCost()) {
  // Loaded before the early returns, since a new product needs the list too.
  categories_ = catalog_.categories();
  if (!editing_) return;
  existing_ = stock_.store().box(boxes::products).get(productId_);
  // A removed product counts as gone, but editing_ stays true: isMissing() then reports it, and a
  // save still passes the id, so it can't turn into a new product.
  if (existing_ && existing_->isDeleted) existing_.reset();
  if (!existing_) return;
  const ProductDraft stored = ProductDraft::of(*existing_);
  texts_[size_t(ProductInput::name)] = stored.name;
  texts_[size_t(ProductInput::brand)] = stored.brand.value_or(QString());
  category_ = stored.category;
  // The product's own category may be absent from the shop's list. It is added to this form's copy
  // only, so that the current choice can be shown.
  if (!categories_.contains(category_)) categories_.push_back(category_);
  unit_ = stored.unit;
  texts_[size_t(ProductInput::fits)] = stored.compatibility.value_or(QString());
  // Left empty when the cost is hidden; draft() then takes the cost from existing_ and not from
  // this input.
  if (showsCost()) texts_[size_t(ProductInput::cost)] = numberOrEmpty(stored.costPrice);
  texts_[size_t(ProductInput::selling)] = numberOrEmpty(stored.retailPrice);
  texts_[size_t(ProductInput::wholesale)] = numberOrEmpty(stored.wholesalePrice);
  texts_[size_t(ProductInput::warningLevel)] = numberOrEmpty(stored.reorderLevel);
  texts_[size_t(ProductInput::location)] = stored.location.value_or(QString());
  texts_[size_t(ProductInput::supplier)] = stored.supplierName.value_or(QString());
  texts_[size_t(ProductInput::barcode)] = stored.barcode.value_or(QString());
  texts_[size_t(ProductInput::sku)] = stored.sku.value_or(QString());
  texts_[size_t(ProductInput::warrantyDays)] = stored.warrantyDays ? QString::number(*stored.warrantyDays) : QString();
  texts_[size_t(ProductInput::notes)] = stored.notes.value_or(QString());
  active_ = stored.isActive;
}

// The whole text must be a number: " 250 " gives 250, while "12.5", "1,500", an empty text and a
// value too large for 64 bits give 0. A minus sign is accepted, so the result can be negative.
qint64 ProductForm::wholeNumber(const QString& text) {
  bool isNumber = false;
  const qint64 number = text.trimmed().toLongLong(&isNumber, 10);
  return isNumber ? number : 0;
}

// The save error belongs to the draft that was refused. It has to go on a change, because
// canSave() needs errors() to be empty and would otherwise stay false after one refusal.
void ProductForm::setText(ProductInput input, QString text) {
  texts_[size_t(input)] = std::move(text);
  saveError_.reset();
}

void ProductForm::setCategory(QString category) {
  category_ = std::move(category);
  saveError_.reset();
}

void ProductForm::setUnit(QString unit) {
  unit_ = unit.isEmpty() ? u"pcs"_s : std::move(unit);
  saveError_.reset();
}

void ProductForm::setActive(bool active) {
  active_ = active;
  saveError_.reset();
}

// The comparison respects case, so a typed "abc" is offered beside a listed "Abc".
QStringList ProductForm::brandChoices() const {
  QStringList brands = CatalogLists::names(stock_.store(), shopId_, CatalogKind::brand);
  const QString typed = text(ProductInput::brand).trimmed();
  if (!typed.isEmpty() && !brands.contains(typed)) brands.push_back(typed);
  return brands;
}

QStringList ProductForm::unitChoices() const {
  QStringList units = CatalogLists::names(stock_.store(), shopId_, CatalogKind::unit);
  if (!units.contains(unit_)) units.push_back(unit_);
  return units;
}

// Texts are passed on as typed, without trimming, and an empty optional input becomes an empty
// text, not none. The warranty differs: an empty input gives none, a typed 0 gives 0 days.
ProductDraft ProductForm::draft() const {
  const QString warranty = text(ProductInput::warrantyDays).trimmed();
  return {.name = text(ProductInput::name),
          .brand = text(ProductInput::brand),
          .category = category_,
          .barcode = text(ProductInput::barcode),
          .sku = text(ProductInput::sku),
          .unit = unit_,
          // The stored cost stays as it is when the user may not see it.
          .costPrice = showsCost() || !existing_ ? number(ProductInput::cost) : existing_->costPrice,
          .retailPrice = number(ProductInput::selling),
          .wholesalePrice = number(ProductInput::wholesale),
          .reorderLevel = number(ProductInput::warningLevel),
          .openingStock = editing_ ? 0 : number(ProductInput::openingStock),
          .location = text(ProductInput::location),
          .notes = text(ProductInput::notes),
          .supplierName = text(ProductInput::supplier),
          .warrantyDays = warranty.isEmpty() ? std::nullopt : std::optional(wholeNumber(warranty)),
          .compatibility = text(ProductInput::fits),
          .isActive = active_};
}

// The id of the edited product goes along so that it isn't compared with itself.
ProductCheck ProductForm::check() const {
  ProductCheck result = catalog_.check(shopId_, draft(), editing_ ? OptionalText(productId_) : std::nullopt);
  if (!showsCost()) {
    // Each of these would tell the cost.
    const QStringList belowCost{"The selling price is below the cost — every sale would lose money."_tr,
                                "The wholesale price is below the cost."_tr};
    // Warnings are matched by their translated text, so the two above must equal the catalogue's
    // wording exactly; one that differs would be shown.
    result.warnings.removeIf([&](const QString& warning) { return belowCost.contains(warning); });
  }
  return result;
}

// Runs the full check on each call. The live check often repeats the message of the refused save,
// so that one is left out here to appear once.
QStringList ProductForm::errors() const {
  QStringList errors;
  if (saveError_) errors.push_back(*saveError_);
  for (const QString& error : check().errors) {
    if (!saveError_ || error != *saveError_) errors.push_back(error);
  }
  return errors;
}

QStringList ProductForm::warnings() const {
  return check().warnings;
}

qint64 ProductForm::stockFigure() const {
  return editing_ ? stock_.stockOf(productId_) : number(ProductInput::openingStock);
}

std::vector<SummaryLine> ProductForm::summary() const {
  const Rupees selling = number(ProductInput::selling);
  // Taken from the draft and not from the input, which is empty while the cost is hidden.
  const Rupees cost = draft().costPrice;
  const auto money = [](Rupees amount) { return amount < 1 ? dash : PkrFormatter::format(amount); };
  // The profit bypasses money(), which turns amounts below 1 into a dash: selling at 400 with a
  // cost of 500 has to show the loss of 100.
  return {
      {.label = "Category"_tr, .value = category_},
      {.label = "Selling price"_tr, .value = money(selling)},
      {.label = "Cost"_tr, .value = showsCost() ? money(cost) : dash},
      {.label = "Profit each"_tr, .value = selling < 1 || !showsCost() ? dash : PkrFormatter::format(selling - cost)},
      {.label = "In stock"_tr, .value = QString::number(stockFigure()) + u' ' + AppTrans::translate(unit_)},
      {.label = "On the POS"_tr, .value = active_ ? "Yes"_tr : "Hidden"_tr},
  };
}

// Selling at 800 with a cost of 700 leaves 100, which is 12.5% of the selling price. Without a
// selling price there is nothing to divide by, so the chip gets a dash.
PriceChip ProductForm::marginChip() const {
  const double selling = double(number(ProductInput::selling));
  const double cost = double(number(ProductInput::cost));
  return percentChip("Margin"_tr, selling > 0 ? std::optional((selling - cost) * 100 / selling) : std::nullopt);
}

// The same 100 over a cost of 700 is 14.3%, since the markup divides by the cost.
PriceChip ProductForm::markupChip() const {
  const double selling = double(number(ProductInput::selling));
  const double cost = double(number(ProductInput::cost));
  return percentChip("Markup"_tr, cost > 0 ? std::optional((selling - cost) * 100 / cost) : std::nullopt);
}

// Works from the typed cost: 700 at 30 percent puts 910 into the selling price.
void ProductForm::applyMarkup(int percent) {
  setText(ProductInput::selling,
          QString::number(ProductCatalog::priceForMarkup(number(ProductInput::cost), double(percent))));
}

bool ProductForm::warrantyIs(int days) const {
  return number(ProductInput::warrantyDays) == days;
}

// Emptying the input for 0 makes the draft carry no warranty, where a typed 0 would carry zero
// days.
void ProductForm::chooseWarranty(int days) {
  setText(ProductInput::warrantyDays, days == 0 ? QString() : QString::number(days));
}

// The code follows the category chosen at this moment; choosing another category later leaves it
// as it is.
void ProductForm::generateSku() {
  setText(ProductInput::sku, catalog_.nextSku(shopId_, category_));
}

void ProductForm::generateBarcode() {
  setText(ProductInput::barcode, catalog_.nextBarcode(shopId_));
}

bool ProductForm::addCategory() {
  const OptionalText added = catalog_.addCategory(text(ProductInput::newCategory));
  if (!added) return false;
  categories_ = catalog_.categories();
  // The new category must be in the list the form offers, even if the reloaded one lacks it.
  if (!categories_.contains(*added)) categories_.push_back(*added);
  category_ = *added;
  // Going through setText also clears the save error, which the direct assignment to category_
  // does not.
  setText(ProductInput::newCategory, {});
  return true;
}

Result<std::shared_ptr<const Product>> ProductForm::save(bool addAnother) {
  // A call that arrives while a save is running is refused with an empty message and writes
  // nothing.
  if (saving_) return refuse(QString());
  saving_ = true;
  saveError_.reset();
  // Only a starting value, needed because the result is used after the try block; the save
  // replaces it.
  Result<std::shared_ptr<const Product>> saved = refuse(QString());
  try {
    saved = catalog_.save(shopId_, draft(), editing_ ? OptionalText(productId_) : std::nullopt);
  } catch (...) {
    // Nothing was written: the form can be saved again.
    saving_ = false;
    throw;
  }
  saving_ = false;
  if (!saved) {
    saveError_ = saved.error().message;
    return saved;
  }
  // Category, unit and the active flag stay for the next product. The category list is read again,
  // as the save may have added to it.
  if (addAnother && !editing_) {
    for (QString& text : texts_) text.clear();
    categories_ = catalog_.categories();
  }
  // Later drafts take a hidden cost from existing_, so it must be the product as now stored.
  if (editing_) existing_ = *saved;
  return saved;
}

QString ProductForm::savedTitle() const {
  return editing_ ? "Product saved"_tr : "Product added"_tr;
}

}  // namespace kelvaro
