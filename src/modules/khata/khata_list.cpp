/*
 * Keeps the current khata list and works it out again when a setter, the shop, the branch or the
 * phones change. A setter copies the filter, runs compute and hands the result to publish, which
 * stores it before telling the watchers. A change of the phones box only marks the state stale,
 * and the next read through state() recomputes it. A list for the whole shop goes through
 * searchInOrder and its kept order, while a branch or the supplier_returned status filters a
 * scoped copy. What is kept between calls is tied to the box revision, so readPhones has to run
 * before phones_ or searchList_ is used.
 */
#include "modules/khata/khata_list.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <numeric>
#include <utility>

#include "core/services/dovra_service.h"
#include "modules/branches/phone_location.h"

namespace kelvaro {

// The sell date decides the kind, so the instalment flag counts only once there is one. A phone
// with a sell date but no price is still counted as sold or qist, adding 0 to the total; priced
// stays false, so its buy price is not booked as a loss.
KhataStatusSummary::Share KhataStatusSummary::Share::of(const PhoneRecord& phone) {
  // As the status chips test them, without a test made for each phone.
  return {.buyPrice = phone.buyPrice,
          .sellPrice = phone.sellPrice.value_or(0),
          .kind = !phone.sellDate       ? available
                  : phone.isInstallment ? qist
                                        : sold,
          .priced = phone.sellDate && phone.sellPrice,
          .returned = phone.isReturned};
}

// Bought at 30000 and sold for 34000, a phone adds 1 to soldCount, 34000 to soldTotal and 4000 to
// profit. The returned count stands outside the switch because a returned phone also has one of
// the three kinds.
void KhataStatusSummary::add(const Share& share) {
  if (share.priced) profit += share.sellPrice - share.buyPrice;
  switch (share.kind) {
    case Share::available:
      ++availableCount;
      availableCost += share.buyPrice;
      break;
    case Share::sold:
      ++soldCount;
      soldTotal += share.sellPrice;
      break;
    case Share::qist:
      ++qistCount;
      qistTotal += share.sellPrice;
      break;
  }
  if (share.returned) ++returnedCount;
}

KhataStatusSummary KhataStatusSummary::of(const Records<PhoneRecord>& phones) {
  KhataStatusSummary summary;
  for (const Shared<PhoneRecord>& phone : phones) summary.add(Share::of(*phone));
  return summary;
}

Records<PhoneRecord> KhataListState::phones() const {
  Records<PhoneRecord> matches;
  matches.reserve(places.size());
  for (const quint32 at : places) matches.push_back((*from)[at]);
  return matches;
}

void KhataListState::take(Records<PhoneRecord> phones) {
  // The size has to be read before the list is moved away below. The places are then simply 0, 1,
  // 2 and so on, so match() works as it does for a list shared with the notifier.
  places.resize(phones.size());
  std::iota(places.begin(), places.end(), quint32(0));
  from = std::make_shared<const Records<PhoneRecord>>(std::move(phones));
}

KhataListNotifier::KhataListNotifier(DovraService& dovra, const Observable<QString>& shopId,
                                     const Observable<BranchState>& branches)
    : dovra_(dovra), shopId_(shopId), branches_(branches) {
  state_ = compute(KhataFilter(), false);
  // The flag is set before the watchers are told, so one that calls state() from its handler
  // already gets the new list.
  watching_.push_back(dovra_.box(boxes::phones).changed().connect([this](std::span<const BoxEvent>) {
    debouncer_.call([this] {
      stale_ = true;
      changed_.notify();
    });
  }));
  watching_.push_back(shopId_.changed().connect([this] { restart(); }));
  watching_.push_back(branches_.changed().connect([this] { restart(); }));
}

// Const for callers, yet it may replace the mutable state_. The reference returned is to that
// member, so its contents change with the next recompute or publish.
const KhataListState& KhataListNotifier::state() const {
  if (stale_) {
    state_ = compute(state_.filter, true);
    stale_ = false;
  }
  return state_;
}

// Unlike clearFilters, this drops the search text and the sort too.
void KhataListNotifier::restart() {
  debouncer_.dispose();
  publish(compute(KhataFilter(), false));
}

// A changed box gets a new list instead of an edit of the old one, since earlier states may still
// point into it through from. The keys carry a revision of their own because a read without a
// search leaves them behind: keys made at revision 7 are rebuilt by the first search after the
// phones were read at revision 8.
void KhataListNotifier::readPhones(bool withKeys) const {
  const Box<PhoneRecord>& box = dovra_.box(boxes::phones);
  if (phonesAt_ != box.revision()) {
    phones_ = std::make_shared<const Records<PhoneRecord>>(box.records());
    phonesAt_ = box.revision();
  }
  if (withKeys && (!searchList_ || searchListAt_ != phonesAt_)) {
    // The keys of the phones that are still the same records are taken over.
    std::optional<PhoneSearchList> earlier = std::exchange(searchList_, std::nullopt);
    // The earlier list was moved out because emplace destroys the value held before it builds the
    // new one, which still reads from the pointer.
    searchList_.emplace(*phones_, earlier ? &*earlier : nullptr);
    searchListAt_ = phonesAt_;
  }
}

Records<PhoneRecord> KhataListNotifier::scopedPhones(QStringView search) const {
  const bool searching = !PhoneSearch::Query::of(search).isEmpty();
  // Brings the phones and their keys to the same revision, without which found[at] would not speak
  // of phones[at].
  readPhones(searching);
  const std::vector<bool> found = searching ? searchList_->matching(search) : std::vector<bool>();
  const OptionalText branch = branches_.value().currentId;
  Records<PhoneRecord> scoped;
  const QHash<QString, QString> locations = branch ? PhoneLocation::map(dovra_) : QHash<QString, QString>();
  const Records<PhoneRecord>& phones = *phones_;
  for (size_t at = 0; at < phones.size(); ++at) {
    if (searching && !found[at]) continue;
    if (branch && !PhoneLocation::isAt(locations, *phones[at], *branch)) continue;
    scoped.push_back(phones[at]);
  }
  return scoped;
}

void KhataListNotifier::searchInOrder(KhataListState& state, const QString& shopId) const {
  const QString& search = state.filter.search;
  const bool searching = !PhoneSearch::Query::of(search).isEmpty();
  readPhones(searching);
  KhataFilter rest = state.filter;
  // With the text removed, the filter compares equal from one keystroke to the next, so the order
  // below is reused. A new status, sort or other choice still makes it anew.
  rest.search.clear();
  if (!unsearched_ || unsearched_->phonesAt != phonesAt_ || unsearched_->shopId != shopId ||
      unsearched_->filter != rest) {
    Unsearched taken{.phonesAt = phonesAt_, .shopId = shopId, .filter = rest};
    const Records<PhoneRecord>& phones = *phones_;
    // Finds each kept phone's place by its address, so applyExceptStatus must hand back the same
    // record objects; a copy would not be found and would read as place 0.
    QHash<const PhoneRecord*, quint32> place;
    place.reserve(qsizetype(phones.size()));
    for (size_t at = 0; at < phones.size(); ++at) place.insert(phones[at].get(), quint32(at));
    const Records<PhoneRecord> kept = rest.applyExceptStatus(phones, shopId, false);
    const KhataFilter::StatusTest test = KhataFilter::statusTest(rest.status);
    taken.places.reserve(kept.size());
    taken.shares.reserve(kept.size());
    taken.ofStatus.reserve(kept.size());
    for (const Shared<PhoneRecord>& phone : kept) {
      taken.places.push_back(place.value(phone.get()));
      taken.shares.push_back(KhataStatusSummary::Share::of(*phone));
      taken.ofStatus.push_back(!test || test(*phone));
    }
    unsearched_ = std::move(taken);
  }
  // The order is a stable one, so the phones found keep in it the order a sort of them alone would give.
  const std::vector<bool> found = searching ? searchList_->matching(search) : std::vector<bool>();
  const Unsearched& kept = *unsearched_;
  state.from = phones_;
  state.places.reserve(searching ? 0 : kept.places.size());
  for (size_t at = 0; at < kept.places.size(); ++at) {
    if (searching && !found[kept.places[at]]) continue;
    // Summed before the status is tested, so the figures also cover phones the list leaves out.
    // With kept places 4, 1, 7, a search finding 1 and 7, and only 7 having the status, both are
    // summed but only 7 is listed.
    state.summary.add(kept.shares[at]);
    if (kept.ofStatus[at]) state.places.push_back(kept.places[at]);
  }
}

// Walks the scoped phones, not the entries, so a phone with several return entries appears once
// and the scoped order is kept.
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
  KhataListState state{.filter = filter};
  const bool returned = filter.status == khata_status::supplierReturned;
  if (returned || branches_.value().currentId) {
    KhataFilter rest = filter;
    rest.search.clear();
    // The search is made over the whole list at once; the other choices then narrow what it found.
    const Records<PhoneRecord> scoped = scopedPhones(filter.search);
    Records<PhoneRecord> base = rest.applyExceptStatus(scoped, shopId, false);
    // Has to come before the erase below, which removes the phones of other statuses from base.
    state.summary = KhataStatusSummary::of(base);
    if (returned) {
      // Deleted phones are let in here but not into the figures, so this list can hold phones the
      // summary does not count.
      state.take(rest.applyExceptStatus(returnedToSupplier(scoped, shopId), shopId, true));
    } else if (const KhataFilter::StatusTest test = KhataFilter::statusTest(filter.status)) {
      std::erase_if(base, [&test](const Shared<PhoneRecord>& phone) { return !test(*phone); });
      state.take(std::move(base));
    } else {
      // Every status: the list is the one found.
      state.take(std::move(base));
    }
  } else {
    searchInOrder(state, shopId);
  }
  const qsizetype matches = state.matchCount();
  // With 40 rows shown, a recompute that keeps the page shows 40 of 53 matches, or 31 if only 31
  // are left. The floor of one page lets a list that had 5 rows grow to 20 when more phones match.
  const qsizetype shown = filter.showsAllMatches() ? matches
                          : keepPage               ? std::max(state_.visibleCount, pageSize)
                                                   : pageSize;
  state.visibleCount = std::min(shown, matches);
  return state;
}

// The state is stored and the flag cleared before the signal, so watchers reading state() get this
// one without another recompute.
const KhataListState& KhataListNotifier::publish(KhataListState state) {
  state_ = std::move(state);
  stale_ = false;
  changed_.notify();
  return state_;
}

// Like the other setters, it reads state_ directly: staleness concerns the matches, not the
// filter, and compute reads the current phones anyway.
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

// Fields not named here fall back to their defaults, so a field added to KhataFilter is cleared
// too unless it is carried over.
const KhataListState& KhataListNotifier::clearFilters() {
  return publish(compute({.search = state_.filter.search, .sort = state_.filter.sort}, false));
}

void KhataListNotifier::loadMore() {
  // Refreshes a stale state first; otherwise publish would clear the flag over outdated matches.
  // With 45 matches the rows go 20, 40, 45, and a further call returns without telling anyone.
  state();
  const qsizetype matches = state_.matchCount();
  if (state_.visibleCount >= matches) return;
  KhataListState next = state_;
  next.visibleCount = std::min(state_.visibleCount + pageSize, matches);
  publish(std::move(next));
}

}  // namespace kelvaro
