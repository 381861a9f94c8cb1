#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/util/list_sort.h"
#include "modules/products/stock_level.h"
#include "platform/text.h"

namespace kelvaro {

/// The status keys of the accessories page, in the order it shows them.
namespace accessory_status {
inline const QString all = u"all"_s;
inline const QString available = u"available"_s;
inline const QString sold = u"sold"_s;
inline const QString returned = u"returned"_s;
inline const QString low = u"low"_s;
inline const QString out = u"out"_s;
inline const QString hidden = u"hidden"_s;
}  // namespace accessory_status

class AccessoryStatus {
public:
  static std::span<const QString> keys();
  /// Translated; "All" for a key that is not one of them.
  static QString label(const QString& key);
  /// An unknown key matches every level. "low" (at or below a reorder level of 1 or more, but not out) and "out"
  /// (0 or below) never overlap.
  static bool matches(const StockLevel& level, const QString& key);
};

/// Stock levels with the text that the search looks through, made once for each change of the levels rather than
/// for each key typed.
class AccessoryRows {
public:
  AccessoryRows() = default;
  explicit AccessoryRows(std::vector<StockLevel> levels);

  const std::vector<StockLevel>& levels() const { return levels_; }
  /// The product's name, brand, category, barcode, item code, supplier, location and what it fits, lower-cased.
  const QString& searchTextOf(size_t row) const { return searchTexts_[row]; }

private:
  std::vector<StockLevel> levels_;
  std::vector<QString> searchTexts_;
};

/// Which accessories the accessories page shows and in which order. A value: every change makes a new one.
class AccessoryFilter {
public:
  /// What the date range applies to: the day a product was added, or its sales.
  static inline const QString byAdded = u"added"_s;
  static inline const QString bySold = u"sold"_s;

  /// What `copyWith` changes; an absent member keeps the current value. A date bound given as an empty optional
  /// clears that bound.
  struct Changes {
    std::optional<QString> status;
    std::optional<QStringList> brands;
    std::optional<QStringList> categories;
    std::optional<QStringList> suppliers;
    std::optional<QString> search;
    std::optional<std::optional<DateTime>> dateFrom;
    std::optional<std::optional<DateTime>> dateTo;
    std::optional<QString> dateField;
    std::optional<ListSort> sort;
  };

  /// The filter the page starts from: everything, by name A to Z.
  AccessoryFilter() = default;

  /// The sets keep the order in which their texts were first given, each text once.
  AccessoryFilter copyWith(const Changes& changes) const;

  const QString& status() const { return status_; }
  const QStringList& brands() const { return brands_; }
  const QStringList& categories() const { return categories_; }
  const QStringList& suppliers() const { return suppliers_; }
  /// As typed.
  const QString& search() const { return search_; }
  const std::optional<DateTime>& dateFrom() const { return dateFrom_; }
  const std::optional<DateTime>& dateTo() const { return dateTo_; }
  const QString& dateField() const { return dateField_; }
  ListSort sort() const { return sort_; }

  /// The date range and the sort follow the sales: chosen so, or implied by the status "sold".
  bool byDateSold() const;

  /// The rows that pass the brand, category, supplier, date and search tests, in the chosen order. The status is
  /// left to the caller, which counts every status over these rows first. Valid while `rows` lives.
  std::vector<const StockLevel*> applyExceptStatus(const AccessoryRows& rows) const;

  /// The figures a row shows: over the date range when it follows the sales and has a bound, else for all time.
  qint64 soldQtyOf(const StockLevel& level) const;
  Rupees soldAmountOf(const StockLevel& level) const;
  Rupees soldProfitOf(const StockLevel& level) const;

  /// How many choices differ from the empty filter; the search text and the date field do not count.
  int activeCount() const;
  bool isActive() const;

  /// "" without bounds; "From 01/03/2025", "Until 10/03/2025" or "01/03/2025 - 10/03/2025".
  QString dateRangeLabel() const;
  /// The filter in one line, for the printed list.
  QString exportSubtitle() const;

  friend bool operator==(const AccessoryFilter&, const AccessoryFilter&) = default;

private:
  bool passes(const StockLevel& level, const QString& searchText, const std::vector<QString>& brands,
              const std::vector<QString>& categories, const std::vector<QString>& suppliers,
              const QStringList& pieces) const;
  bool matchesDate(const StockLevel& level) const;
  bool hasBound() const { return dateFrom_ || dateTo_; }

  QString status_ = accessory_status::all;
  QStringList brands_;
  QStringList categories_;
  QStringList suppliers_;
  QString search_;
  std::optional<DateTime> dateFrom_;
  std::optional<DateTime> dateTo_;
  QString dateField_ = byAdded;
  ListSort sort_ = ListSort::nameAsc;
};

/// The distinct texts that `pick` gives for the levels, trimmed, blanks left out; of texts that differ only in
/// letter case the first met is kept. Sorted by their lower-cased form.
QStringList distinctOf(const std::vector<StockLevel>& levels,
                       const std::function<OptionalText(const StockLevel&)>& pick);

}  // namespace kelvaro
