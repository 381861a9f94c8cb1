/*
 * Narrows a list of phones to the user's choices, sorts the rest and describes the choices in
 * words. applyExceptStatus handles everything but the status, which the caller tests separately
 * through matchesStatus or statusTest. KhataFilterOptions::of walks the records once to collect
 * the brands and models on offer, and modelsFor answers from those stored lists without the
 * records. Brands and models are compared in lower case throughout.
 */
#include "modules/khata/khata_filter.h"

#include <QSet>
#include <algorithm>

#include "core/format/date_formatter.h"
#include "l10n/app_trans.h"
#include "modules/khata/phone_search.h"
#include "platform/stable_sort.h"

namespace kelvaro {
namespace {

// Trimming applies to both sides: " Galaxy" equals "galaxy" when trimmed is true and differs from
// it otherwise.
bool anyEquals(const QStringList& chosen, const QString& value, bool trimmed) {
  const QString wanted = (trimmed ? value.trimmed() : value).toLower();
  return std::ranges::any_of(chosen,
                             [&](const QString& one) { return (trimmed ? one.trimmed() : one).toLower() == wanted; });
}

bool sortsBefore(const QString& a, const QString& b) {
  return a.toLower() < b.toLower();
}

}  // namespace

// A status without a test lets the phone through. To check many phones, fetch the test once from
// statusTest instead of choosing it again for each.
bool KhataFilter::matchesStatus(const PhoneRecord& phone, const QString& status) {
  const StatusTest test = statusTest(status);
  return !test || test(phone);
}

KhataFilter::StatusTest KhataFilter::statusTest(const QString& status) {
  if (status == khata_status::available) return [](const PhoneRecord& phone) { return !phone.sellDate; };
  // Sold and qist split the phones with a sell date between them, so a phone on instalments is not
  // listed as sold.
  if (status == khata_status::sold)
    return [](const PhoneRecord& phone) { return phone.sellDate && !phone.isInstallment; };
  if (status == khata_status::qist)
    return [](const PhoneRecord& phone) { return phone.sellDate && phone.isInstallment; };
  // Looks at the flag alone, so a returned phone can also match available, sold or qist.
  if (status == khata_status::returned) return [](const PhoneRecord& phone) { return phone.isReturned; };
  // Tests the deleted flag, so it finds nothing in a list built with includeDeleted false.
  if (status == khata_status::supplierReturned) return [](const PhoneRecord& phone) { return phone.isDeleted; };
  return nullptr;
}

Records<PhoneRecord> KhataFilter::applyExceptStatus(const Records<PhoneRecord>& phones, const QString& shopId,
                                                    bool includeDeleted) const {
  // With no keys given, each phone's search key is built when it is needed.
  return applyExceptStatus(phones, shopId, includeDeleted, {});
}

Records<PhoneRecord> KhataFilter::applyExceptStatus(const Records<PhoneRecord>& phones, const QString& shopId,
                                                    bool includeDeleted,
                                                    const std::vector<const PhoneSearch::Key*>& searchKeys) const {
  const PhoneSearch::Query query = PhoneSearch::Query::of(search);
  // Key and phone are paired by position. Only the lengths are compared here, so the caller must
  // keep both lists in the same order.
  const bool keyed = searchKeys.size() == phones.size();
  const auto found = [&](size_t at) {
    if (query.isEmpty()) return true;
    return keyed ? PhoneSearch::matches(*searchKeys[at], query)
                 : PhoneSearch::matches(PhoneSearch::Key::of(*phones[at]), query);
  };
  // Limits are compared as whole local days, both included: with an end date of 10 March at 00:00,
  // a phone bought on 10 March at 18:00 is kept.
  const std::optional<qint64> fromDay = dateFrom ? std::optional(dateFrom->toLocal().dayNumber()) : std::nullopt;
  const std::optional<qint64> toDay = dateTo ? std::optional(dateTo->toLocal().dayNumber()) : std::nullopt;
  Records<PhoneRecord> kept;
  for (size_t at = 0; at < phones.size(); ++at) {
    const Shared<PhoneRecord>& phone = phones[at];
    if (!shopId.isEmpty() && phone->shopId != shopId) continue;
    if (!includeDeleted && phone->isDeleted) continue;
    // The brand as stored: a brand typed with a leading blank is another brand to this filter.
    if (!brands.isEmpty() && !anyEquals(brands, phone->brand, false)) continue;
    if (!models.isEmpty() && !anyEquals(models, phone->model, true)) continue;
    if (!categories.isEmpty() && !anyEquals(categories, phone->categoryName(), false)) continue;
    if (fromDay || toDay) {
      const qint64 bought = phone->buyDate.toLocal().dayNumber();
      if ((fromDay && bought < *fromDay) || (toDay && bought > *toDay)) continue;
    }
    // Comes last because it may have to build a key, which the cheaper tests above spare for
    // phones they drop.
    if (!found(at)) continue;
    kept.push_back(phone);
  }
  // The sorter gets brand and model as the name and the buy date as the date. Picking by status
  // afterwards does not disturb the order.
  return sort.apply(
      kept, [](const Shared<PhoneRecord>& phone) { return phone->brand + u' ' + phone->model; },
      [](const Shared<PhoneRecord>& phone) { return std::optional(phone->buyDate); });
}

bool KhataFilter::showsAllMatches() const {
  // Status and sort order are left out: choosing only those does not count as a search.
  return !search.isEmpty() || !brands.isEmpty() || !models.isEmpty() || !categories.isEmpty() || dateFrom || dateTo;
}

QString KhataFilter::exportSubtitle() const {
  QStringList parts;
  if (!search.isEmpty()) parts << u"Search: \""_s + search + u'"';
  if (!brands.isEmpty()) parts << u"Brand: "_s + brands.join(u", "_s);
  if (!models.isEmpty()) parts << u"Model: "_s + models.join(u", "_s);
  if (!categories.isEmpty()) parts << u"Category: "_s + categories.join(u", "_s);
  // Only the first letter is raised: "returned" becomes "Returned".
  if (status != khata_status::all) parts << u"Status: "_s + status.left(1).toUpper() + status.mid(1);
  if (dateFrom || dateTo) parts << u"Bought: "_s + dateRangeLabel();
  // The newest-first order is treated as the default and not mentioned, so an untouched filter
  // yields "All Phones".
  if (sort != ListSort::dateNewest) parts << "Sorted: @how"_tr.trParams({{"how", QString(sort.label())}});
  return parts.isEmpty() ? u"All Phones"_s : parts.join(u"  •  "_s);
}

QString KhataFilter::dateRangeLabel() const {
  if (dateFrom && dateTo) return DateFormatter::toDisplay(*dateFrom) + u" - "_s + DateFormatter::toDisplay(*dateTo);
  if (dateFrom) return QString("fromLabel"_tr) + u' ' + DateFormatter::toDisplay(*dateFrom);
  if (dateTo) return QString("toLabel"_tr) + u' ' + DateFormatter::toDisplay(*dateTo);
  return {};
}

KhataFilterOptions KhataFilterOptions::of(const Records<PhoneRecord>& phones, const QString& shopId,
                                          const QStringList& extraBrands) {
  QStringList brandKeys;
  QHash<QString, QString> brandNames;
  QHash<QString, QStringList> models;
  QHash<QString, QSet<QString>> modelKeys;
  KhataFilterOptions options;
  // Keeps the first spelling met for a brand. The extra brands are added before the records, so an
  // extra "Samsung" wins over a stored "SAMSUNG", and both make one option.
  const auto addBrand = [&](const QString& brand) {
    const QString key = brand.toLower();
    if (brandNames.contains(key)) return;
    brandNames.insert(key, brand);
    brandKeys << key;
  };
  for (const QString& extra : extraBrands) {
    if (const QString brand = extra.trimmed(); !brand.isEmpty()) addBrand(brand);
  }
  for (size_t at = 0; at < phones.size(); ++at) {
    const Shared<PhoneRecord>& phone = phones[at];
    // Only the shop is tested here: deleted records add their brands and models too.
    if (!shopId.isEmpty() && phone->shopId != shopId) continue;
    const QString brand = phone->brand.trimmed();
    const QString model = phone->model.trimmed();
    // A model without a brand has no list to go into, so the record is skipped. A brand without a
    // model is still offered.
    if (brand.isEmpty()) continue;
    addBrand(brand);
    if (model.isEmpty()) continue;
    const QString key = brand.toLower();
    // Must run before models[key] below creates the entry, or the brand would never enter the
    // order list.
    if (!models.contains(key)) options.modelBrandOrder_ << key;
    if (QSet<QString>& seen = modelKeys[key]; !seen.contains(model.toLower())) {
      seen.insert(model.toLower());
      models[key] << model;
    }
  }
  for (QStringList& list : models) stableSort(list.begin(), list.end(), sortsBefore);
  // Brands that have models come first, then the rest, each part by name. The comparison reads
  // models, so the map may be moved into the options only after this sort.
  stableSort(brandKeys.begin(), brandKeys.end(), [&](const QString& a, const QString& b) {
    const bool aHasModels = models.contains(a);
    if (aHasModels != models.contains(b)) return aHasModels;
    return sortsBefore(brandNames.value(a), brandNames.value(b));
  });
  for (const QString& key : brandKeys) options.brands_ << brandNames.value(key);
  options.models_ = std::move(models);
  return options;
}

QStringList KhataFilterOptions::modelsFor(const QStringList& chosenBrands) const {
  QStringList walked;
  if (chosenBrands.isEmpty()) {
    walked = modelBrandOrder_;
  } else {
    // The stored keys are in lower case, so the chosen brands must be lowered to find their lists.
    for (const QString& brand : chosenBrands) walked << brand.toLower();
  }
  QStringList found;
  QSet<QString> seen;
  for (const QString& key : walked) {
    for (const QString& model : models_.value(key)) {
      // A model name found under two brands is offered once, in the spelling met first.
      if (seen.contains(model.toLower())) continue;
      seen.insert(model.toLower());
      found << model;
    }
  }
  // Each brand's list is sorted already, but joined end to end they are not: "A", "C" and "B" need
  // this to become "A", "B", "C".
  stableSort(found.begin(), found.end(), sortsBefore);
  return found;
}

}  // namespace kelvaro
