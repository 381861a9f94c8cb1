#include "modules/khata/khata_list.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <utility>

#include "core/services/dovra_service.h"
#include "modules/branches/phone_location.h"

namespace kelvaro {

KhataStatusSummary KhataStatusSummary::of(const Records<PhoneRecord>& phones) {
  KhataStatusSummary summary;
  for (const Shared<PhoneRecord>& phone : phones) {
    if (phone->sellDate && phone->sellPrice) summary.profit += *phone->sellPrice - phone->buyPrice;
    // As the status chips test them, without a test made for each phone.
    if (!phone->sellDate) {
      ++summary.availableCount;
      summary.availableCost += phone->buyPrice;
    } else if (!phone->isInstallment) {
      ++summary.soldCount;
      summary.soldTotal += phone->sellPrice.value_or(0);
    } else {
      ++summary.qistCount;
      summary.qistTotal += phone->sellPrice.value_or(0);
    }
    if (phone->isReturned) ++summary.returnedCount;
  }
  return summary;
}

KhataListNotifier::KhataListNotifier(DovraService& dovra, const Observable<QString>& shopId,
                                     const Observable<BranchState>& branches)
    : dovra_(dovra), shopId_(shopId), branches_(branches) {
  state_ = compute(KhataFilter(), false);
  watching_.push_back(dovra_.box(boxes::phones).changed().connect([this](std::span<const BoxEvent>) {
    debouncer_.call([this] {
      stale_ = true;
      changed_.notify();
    });
  }));
  watching_.push_back(shopId_.changed().connect([this] { restart(); }));
  watching_.push_back(branches_.changed().connect([this] { restart(); }));
}

const KhataListState& KhataListNotifier::state() const {
  if (stale_) {
    state_ = compute(state_.filter, true);
    stale_ = false;
  }
  return state_;
}

void KhataListNotifier::restart() {
  debouncer_.dispose();
  publish(compute(KhataFilter(), false));
}

void KhataListNotifier::readPhones(bool withKeys) const {
  const Box<PhoneRecord>& box = dovra_.box(boxes::phones);
  if (phonesAt_ != box.revision()) {
    phones_ = box.records();
    phonesAt_ = box.revision();
  }
  if (withKeys && (!searchList_ || searchListAt_ != phonesAt_)) {
    // The keys of the phones that are still the same records are taken over.
    std::optional<PhoneSearchList> earlier = std::exchange(searchList_, std::nullopt);
    searchList_.emplace(phones_, earlier ? &*earlier : nullptr);
    searchListAt_ = phonesAt_;
  }
}

Records<PhoneRecord> KhataListNotifier::scopedPhones(QStringView search) const {
  const bool searching = !PhoneSearch::Query::of(search).isEmpty();
  readPhones(searching);
  const std::vector<bool> found = searching ? searchList_->matching(search) : std::vector<bool>();
  const OptionalText branch = branches_.value().currentId;
  Records<PhoneRecord> scoped;
  const QHash<QString, QString> locations = branch ? PhoneLocation::map(dovra_) : QHash<QString, QString>();
  for (size_t at = 0; at < phones_.size(); ++at) {
    if (searching && !found[at]) continue;
    if (branch && !PhoneLocation::isAt(locations, *phones_[at], *branch)) continue;
    scoped.push_back(phones_[at]);
  }
  return scoped;
}

Records<PhoneRecord> KhataListNotifier::searchedInOrder(const KhataFilter& rest, const QString& shopId,
                                                        QStringView search) const {
  const bool searching = !PhoneSearch::Query::of(search).isEmpty();
  readPhones(searching);
  if (!unsearched_ || unsearched_->phonesAt != phonesAt_ || unsearched_->shopId != shopId ||
      unsearched_->filter != rest) {
    Unsearched taken{.phonesAt = phonesAt_, .shopId = shopId, .filter = rest, .places = {}};
    QHash<const PhoneRecord*, quint32> place;
    place.reserve(qsizetype(phones_.size()));
    for (size_t at = 0; at < phones_.size(); ++at) place.insert(phones_[at].get(), quint32(at));
    const Records<PhoneRecord> kept = rest.applyExceptStatus(phones_, shopId, false);
    taken.places.reserve(kept.size());
    for (const Shared<PhoneRecord>& phone : kept) taken.places.push_back(place.value(phone.get()));
    unsearched_ = std::move(taken);
  }
  // The order is a stable one, so the phones found keep in it the order a sort of them alone would give.
  const std::vector<bool> found = searching ? searchList_->matching(search) : std::vector<bool>();
  Records<PhoneRecord> narrowed;
  narrowed.reserve(searching ? 0 : unsearched_->places.size());
  for (const quint32 at : unsearched_->places) {
    if (!searching || found[at]) narrowed.push_back(phones_[at]);
  }
  return narrowed;
}

Records<PhoneRecord> KhataListNotifier::returnedToSupplier(const Records<PhoneRecord>& scoped,
                                                           const QString& shopId) const {
  QSet<QString> ids;
  for (const PurchaseReturnEntry& entry : dovra_.box(boxes::purchaseReturns).values()) {
    if (!entry.isDeleted && (shopId.isEmpty() || entry.shopId == shopId)) ids.insert(entry.phoneClientId);
  }
  Records<PhoneRecord> returned;
  for (const Shared<PhoneRecord>& phone : scoped) {
    if (ids.contains(phone->clientId)) returned.push_back(phone);
  }
  return returned;
}

KhataListState KhataListNotifier::compute(const KhataFilter& filter, bool keepPage) const {
  const QString shopId = shopId_.value();
  KhataFilter rest = filter;
  rest.search.clear();
  KhataListState state{.filter = filter};
  const bool returned = filter.status == khata_status::supplierReturned;
  // The search is made over the whole list at once; the other choices then narrow what it found.
  const Records<PhoneRecord> scoped =
      returned || branches_.value().currentId ? scopedPhones(filter.search) : Records<PhoneRecord>();
  Records<PhoneRecord> base = returned || branches_.value().currentId ? rest.applyExceptStatus(scoped, shopId, false)
                                                                      : searchedInOrder(rest, shopId, filter.search);
  state.summary = KhataStatusSummary::of(base);
  if (returned) {
    state.phones = rest.applyExceptStatus(returnedToSupplier(scoped, shopId), shopId, true);
  } else if (const KhataFilter::StatusTest test = KhataFilter::statusTest(filter.status)) {
    for (const Shared<PhoneRecord>& phone : base) {
      if (test(*phone)) state.phones.push_back(phone);
    }
  } else {
    // Every status: the list is the one found.
    state.phones = std::move(base);
  }
  const auto matches = qsizetype(state.phones.size());
  const qsizetype shown = filter.showsAllMatches() ? matches
                          : keepPage               ? std::max(state_.visibleCount, pageSize)
                                                   : pageSize;
  state.visibleCount = std::min(shown, matches);
  return state;
}

const KhataListState& KhataListNotifier::publish(KhataListState state) {
  state_ = std::move(state);
  stale_ = false;
  changed_.notify();
  return state_;
}

const KhataListState& KhataListNotifier::setStatus(const QString& status) {
  KhataFilter filter = state_.filter;
  filter.status = status;
  return publish(compute(filter, false));
}

const KhataListState& KhataListNotifier::setSearch(const QString& text) {
  KhataFilter filter = state_.filter;
  filter.search = text;
  return publish(compute(filter, false));
}

const KhataListState& KhataListNotifier::setBrand(const QString& brand) {
  KhataFilter filter = state_.filter;
  filter.brands = brand == khata_status::all ? QStringList() : QStringList{brand};
  filter.models.clear();
  return publish(compute(filter, false));
}

const KhataListState& KhataListNotifier::setModel(const QString& model) {
  KhataFilter filter = state_.filter;
  filter.models = model == khata_status::all ? QStringList() : QStringList{model};
  return publish(compute(filter, false));
}

const KhataListState& KhataListNotifier::setCategory(const QString& category) {
  KhataFilter filter = state_.filter;
  filter.categories = category == khata_status::all ? QStringList() : QStringList{category};
  return publish(compute(filter, false));
}

const KhataListState& KhataListNotifier::setDateRange(std::optional<DateTime> from, std::optional<DateTime> to) {
  KhataFilter filter = state_.filter;
  filter.dateFrom = from;
  filter.dateTo = to;
  return publish(compute(filter, false));
}

const KhataListState& KhataListNotifier::setSort(ListSort sort) {
  KhataFilter filter = state_.filter;
  filter.sort = sort;
  return publish(compute(filter, false));
}

const KhataListState& KhataListNotifier::clearFilters() {
  return publish(compute({.search = state_.filter.search, .sort = state_.filter.sort}, false));
}

void KhataListNotifier::loadMore() {
  state();
  const auto matches = qsizetype(state_.phones.size());
  if (state_.visibleCount >= matches) return;
  KhataListState next = state_;
  next.visibleCount = std::min(state_.visibleCount + pageSize, matches);
  publish(std::move(next));
}

}  // namespace kelvaro
