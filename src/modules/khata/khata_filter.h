#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/util/list_sort.h"
#include "data/models/phone_record.h"
#include "data/records.h"
#include "modules/khata/phone_search.h"

namespace kelvaro {

/// The statuses the khata list offers. "available", "sold" and "qist" split every phone; "returned" and
/// "supplier_returned" overlap them.
namespace khata_status {
inline const QString all = u"all"_s;
inline const QString available = u"available"_s;
inline const QString sold = u"sold"_s;
inline const QString qist = u"qist"_s;
inline const QString returned = u"returned"_s;
inline const QString supplierReturned = u"supplier_returned"_s;
}  // namespace khata_status

/// Which phones the khata list shows and in which order. A plain value: a change makes a new one. Brands, models and
/// categories each match any of their entries, in any letter case; empty lists match every phone.
struct KhataFilter {
  QString status = khata_status::all;
  QStringList brands;
  QStringList models;
  QStringList categories;
  /// As typed, not trimmed.
  QString search;
  /// Bought on or after this day, and on or before `dateTo`'s; the time of day counts on neither side.
  std::optional<DateTime> dateFrom;
  std::optional<DateTime> dateTo;
  ListSort sort;

  bool operator==(const KhataFilter&) const = default;

  /// Whether the phone has the status; an unknown status, like "all", matches every phone.
  static bool matchesStatus(const PhoneRecord& phone, const QString& status);
  /// The same test, chosen once for a walk of many phones; null for a status every phone has.
  using StatusTest = bool (*)(const PhoneRecord& phone);
  static StatusTest statusTest(const QString& status);

  /// The phones of the shop (every shop for an empty id) that pass every criterion but the status, deleted ones
  /// left out unless `includeDeleted`, in the filter's order; phones that compare equal keep the order given.
  Records<PhoneRecord> applyExceptStatus(const Records<PhoneRecord>& phones, const QString& shopId,
                                         bool includeDeleted = false) const;
  /// The same, with the phones' search keys worked out beforehand: `searchKeys[i]` is the key of `phones[i]`. Empty,
  /// each phone is keyed on the spot.
  Records<PhoneRecord> applyExceptStatus(const Records<PhoneRecord>& phones, const QString& shopId, bool includeDeleted,
                                         const std::vector<const PhoneSearch::Key*>& searchKeys) const;

  /// Whether the list shows every match at once: a search text (blanks count), a brand, model, category or date.
  bool showsAllMatches() const;
  /// The filter in words for the stock list's document: "All Phones" when it narrows nothing.
  QString exportSubtitle() const;
  /// "From 05/03/2025", "Until 05/03/2025", "05/03/2025 - 09/03/2025", or empty without dates.
  QString dateRangeLabel() const;
};

/// The brand and model choices of the khata's filter bar.
class KhataFilterOptions {
public:
  /// Over the shop's phones (every shop's for an empty id; deleted ones count) and `extraBrands`, which are read
  /// first, so their spelling wins. Brands with models come first, then by name ignoring case.
  static KhataFilterOptions of(const Records<PhoneRecord>& phones, const QString& shopId,
                               const QStringList& extraBrands);

  const QStringList& brands() const { return brands_; }
  /// The models of a brand key (the trimmed brand in lower case), sorted ignoring case.
  QStringList modelsOf(const QString& brandKey) const { return models_.value(brandKey); }
  /// The models of the chosen brands, or of every brand when none is chosen; each once, sorted ignoring case.
  QStringList modelsFor(const QStringList& chosenBrands) const;

private:
  QStringList brands_;
  QHash<QString, QStringList> models_;
  /// The brand keys with models, in the order they were first met.
  QStringList modelBrandOrder_;
};

}  // namespace kelvaro
