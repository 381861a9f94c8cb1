/*
 * Decides which stock levels the accessories page lists, in what order and with which sales
 * figures, and puts the filter into words. `AccessoryRows` prepares one lower-cased search text
 * per level, held at the same index as the level. `applyExceptStatus` folds the chosen sets and
 * splits the search once, runs `passes` on the rows, then sorts what is left. The status is tested
 * apart from that, through `AccessoryStatus::matches`. `byDateSold` is the shared switch: the date
 * test, the sort date, the figures and the wording all follow it, so they speak of the same dates.
 */
#include "modules/products/accessory_filter.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <array>

#include "core/format/date_formatter.h"
#include "l10n/app_trans.h"

namespace kelvaro {
namespace {

/// The texts of a set as the set test compares them.
std::vector<QString> folded(const QStringList& set) {
  std::vector<QString> texts;
  texts.reserve(size_t(set.size()));
  for (const QString& text : set) texts.push_back(text.trimmed().toLower());
  return texts;
}

/// An empty set admits everything; otherwise the value, trimmed and lower-cased, must be one of the set's.
bool admits(const std::vector<QString>& set, const OptionalText& value) {
  // A missing value is compared as blank text, so a product without a brand drops out once a named
  // brand is chosen.
  if (set.empty()) return true;
  return std::ranges::find(set, orEmpty(value).trimmed().toLower()) != set.end();
}

/// The list with each text once, in the order first given.
QStringList distinct(const QStringList& texts) {
  QStringList kept;
  for (const QString& text : texts) {
    // The comparison is exact: "Oppo" and "OPPO" both stay in the list, although `admits` treats
    // them as one.
    if (!kept.contains(text)) kept.push_back(text);
  }
  return kept;
}

}  // namespace

std::span<const QString> AccessoryStatus::keys() {
  // Made at the first call, not as the program loads: the Windows build may make the keys after this file's values.
  static const std::array<QString, 7> keys = {
      accessory_status::all, accessory_status::available, accessory_status::sold,  accessory_status::returned,
      accessory_status::low, accessory_status::out,       accessory_status::hidden};
  // The array is static, so the returned span stays valid after the call.
  return keys;
}

QString AccessoryStatus::label(const QString& key) {
  if (key == accessory_status::available) return "available"_tr;
  if (key == accessory_status::sold) return "sold"_tr;
  if (key == accessory_status::returned) return "returnedBadge"_tr;
  if (key == accessory_status::low) return "Low stock"_tr;
  if (key == accessory_status::out) return "Out of stock"_tr;
  if (key == accessory_status::hidden) return "Hidden from POS"_tr;
  return "all"_tr;
}

// The statuses are not exclusive: a level with 3 in stock and 2 sold matches both "available" and
// "sold".
bool AccessoryStatus::matches(const StockLevel& level, const QString& key) {
  if (key == accessory_status::available) return level.quantity > 0;
  if (key == accessory_status::sold) return level.soldQuantity > 0;
  if (key == accessory_status::returned) return level.returnedQuantity > 0;
  if (key == accessory_status::low) {
    // With a reorder level of 5, quantities 1 to 5 are low, 6 is not, and 0 is out. A reorder
    // level of 0 never makes a level low.
    const qint64 reorderLevel = level.product->reorderLevel;
    return reorderLevel >= 1 && level.quantity >= 1 && level.quantity <= reorderLevel;
  }
  if (key == accessory_status::out) return level.quantity <= 0;
  if (key == accessory_status::hidden) return !level.product->isOffered();
  return true;
}

AccessoryRows::AccessoryRows(std::vector<StockLevel> levels) : levels_(std::move(levels)) {
  searchTexts_.reserve(levels_.size());
  // Reads the member, because the parameter has already been moved from.
  for (const StockLevel& level : levels_) {
    const Product& product = *level.product;
    const QStringList fields = {
        product.name,         orEmpty(product.brand),        product.category,          orEmpty(product.barcode),
        orEmpty(product.sku), orEmpty(product.supplierName), orEmpty(product.location), orEmpty(product.compatibility)};
    // The blank between fields keeps a search piece, which holds no blanks itself, from matching
    // across two of them. The push order must follow `levels_`, since `searchTextOf` goes by
    // index.
    searchTexts_.push_back(fields.join(u' ').toLower());
  }
}

AccessoryFilter AccessoryFilter::copyWith(const Changes& changes) const {
  AccessoryFilter next = *this;
  if (changes.status) next.status_ = *changes.status;
  // Repeats go, but the order stays, so filters with the same brands picked in a different order
  // compare unequal.
  if (changes.brands) next.brands_ = distinct(*changes.brands);
  if (changes.categories) next.categories_ = distinct(*changes.categories);
  if (changes.suppliers) next.suppliers_ = distinct(*changes.suppliers);
  if (changes.search) next.search_ = *changes.search;
  // The outer optional says whether to change the bound; the inner one is the new bound and may be
  // empty.
  if (changes.dateFrom) next.dateFrom_ = *changes.dateFrom;
  if (changes.dateTo) next.dateTo_ = *changes.dateTo;
  if (changes.dateField) next.dateField_ = *changes.dateField;
  if (changes.sort) next.sort_ = *changes.sort;
  return next;
}

bool AccessoryFilter::byDateSold() const {
  // The status "sold" wins over a date field of "added" without altering it, so leaving that
  // status brings the earlier choice back.
  return dateField_ == bySold || status_ == accessory_status::sold;
}

bool AccessoryFilter::matchesDate(const StockLevel& level) const {
  // Comes first so that levels without a sale also pass when the range follows sales but has no
  // bound.
  if (!hasBound()) return true;
  if (byDateSold()) return level.soldBetween(dateFrom_, dateTo_) >= 1;
  // Whole days are compared and both ends count: a product added at 18:00 on the last day of the
  // range passes even if the bound is that day's midnight.
  const qint64 added = level.product->createdAt.dayNumber();
  if (dateFrom_ && added < dateFrom_->dayNumber()) return false;
  return !dateTo_ || added <= dateTo_->dayNumber();
}

// `searchText` must belong to the same level, and the three sets must come from `folded`.
bool AccessoryFilter::passes(const StockLevel& level, const QString& searchText, const std::vector<QString>& brands,
                             const std::vector<QString>& categories, const std::vector<QString>& suppliers,
                             const QStringList& pieces) const {
  const Product& product = *level.product;
  if (!admits(brands, product.brand) || !admits(categories, product.category) ||
      !admits(suppliers, product.supplierName) || !matchesDate(level)) {
    return false;
  }
  // Each piece may sit in a different field and in any order, so "case oppo" finds an OPPO product
  // in the category Cases. No pieces means no search, and the level passes.
  return std::ranges::all_of(pieces, [&](const QString& piece) { return searchText.contains(piece); });
}

std::vector<const StockLevel*> AccessoryFilter::applyExceptStatus(const AccessoryRows& rows) const {
  const std::vector<QString> brands = folded(brands_);
  const std::vector<QString> categories = folded(categories_);
  const std::vector<QString> suppliers = folded(suppliers_);
  static const QRegularExpression blanks(u"\\s+"_s);
  // Lower-cased to match the prepared texts. Skipping empty parts makes "  usb  cable " two pieces
  // and a blank search none.
  const QStringList pieces = search_.toLower().split(blanks, Qt::SkipEmptyParts);

  std::vector<const StockLevel*> kept;
  const std::vector<StockLevel>& levels = rows.levels();
  for (size_t row = 0; row < levels.size(); ++row) {
    if (passes(levels[row], rows.searchTextOf(row), brands, categories, suppliers, pieces)) {
      kept.push_back(&levels[row]);
    }
  }
  const bool bySale = byDateSold();
  return sort_.apply(
      kept, [](const StockLevel* level) { return level->product->name; },
      [bySale](const StockLevel* level) -> std::optional<DateTime> {
        if (bySale) {
          // A level with no last sale is placed by the day it was added. Such levels can be here
          // even for the status "sold", which has not been tested yet.
          if (const auto last = level->lastSoldAt()) return last;
        }
        return level->product->createdAt;
      });
}

// This and the next two methods share one condition, so a row's quantity, amount and profit cover
// the same sales. A range on the day added leaves all three at their all-time values.
qint64 AccessoryFilter::soldQtyOf(const StockLevel& level) const {
  return byDateSold() && hasBound() ? level.soldBetween(dateFrom_, dateTo_) : level.soldQuantity;
}

Rupees AccessoryFilter::soldAmountOf(const StockLevel& level) const {
  return byDateSold() && hasBound() ? level.revenueBetween(dateFrom_, dateTo_) : level.revenue;
}

Rupees AccessoryFilter::soldProfitOf(const StockLevel& level) const {
  return byDateSold() && hasBound() ? level.profitBetween(dateFrom_, dateTo_) : level.profit;
}

int AccessoryFilter::activeCount() const {
  // Each kind of choice counts once: two brands and both date bounds make 2, not 4.
  return int(!brands_.isEmpty()) + int(status_ != accessory_status::all) + int(!categories_.isEmpty()) +
         int(!suppliers_.isEmpty()) + int(hasBound()) + int(sort_ != ListSort::nameAsc);
}

bool AccessoryFilter::isActive() const {
  // A search of blanks alone does not count as active, just as it filters nothing.
  return !search_.trimmed().isEmpty() || activeCount() > 0;
}

QString AccessoryFilter::dateRangeLabel() const {
  // Both bounds are tested first; otherwise a full range would read as an open one.
  if (dateFrom_ && dateTo_) return DateFormatter::toDisplay(*dateFrom_) + u" - "_s + DateFormatter::toDisplay(*dateTo_);
  if (dateFrom_) return "fromLabel"_tr.tr() + u' ' + DateFormatter::toDisplay(*dateFrom_);
  if (dateTo_) return "toLabel"_tr.tr() + u' ' + DateFormatter::toDisplay(*dateTo_);
  return {};
}

QString AccessoryFilter::exportSubtitle() const {
  QStringList parts;
  // The status and the sort are always written, so the line is never empty; the parts between them
  // appear only when chosen. Status "low" with the brand Vivo gives three parts: status, brand,
  // sort.
  parts.push_back(status_ == accessory_status::all ? "All accessories"_tr.tr() : AccessoryStatus::label(status_));
  if (!brands_.isEmpty()) parts.push_back("BRAND"_tr.tr() + u": "_s + brands_.join(u", "_s));
  if (!categories_.isEmpty()) parts.push_back("category"_tr.tr() + u": "_s + categories_.join(u", "_s));
  if (!suppliers_.isEmpty()) parts.push_back("SUPPLIER"_tr.tr() + u": "_s + suppliers_.join(u", "_s));
  if (hasBound()) parts.push_back((byDateSold() ? "Sold"_tr : "Added"_tr).tr() + u": "_s + dateRangeLabel());
  if (const QString searched = search_.trimmed(); !searched.isEmpty()) {
    parts.push_back("Search"_tr.tr() + u": \""_s + searched + u'"');
  }
  parts.push_back("Sorted: @how"_tr.trParams({{"how", sort_.label().tr()}}));
  return parts.join(u"  |  "_s);
}

QStringList distinctOf(const std::vector<StockLevel>& levels,
                       const std::function<OptionalText(const StockLevel&)>& pick) {
  // Keyed by the lower-cased text, with the first spelling as the value: "Samsung", "samsung " and
  // a blank give just "Samsung".
  QHash<QString, QString> firstByKey;
  for (const StockLevel& level : levels) {
    const QString text = orEmpty(pick(level)).trimmed();
    if (text.isEmpty()) continue;
    const QString key = text.toLower();
    if (!firstByKey.contains(key)) firstByKey.insert(key, text);
  }
  // A hash has no dependable order, so the pairs are copied out and sorted. The keys are unique,
  // which leaves no ties.
  std::vector<std::pair<QString, QString>> keyed(firstByKey.keyValueBegin(), firstByKey.keyValueEnd());
  std::ranges::sort(keyed, {}, &std::pair<QString, QString>::first);
  QStringList texts;
  for (auto& [key, text] : keyed) texts.push_back(std::move(text));
  return texts;
}

}  // namespace kelvaro
