#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/branches/branch_notifier.h"
#include "core/util/debouncer.h"
#include "modules/khata/khata_filter.h"
#include "modules/khata/phone_search.h"
#include "platform/observable.h"
#include "platform/signal.h"

namespace kelvaro {

class DovraService;

/// Counts and money over a list of phones, split by status.
struct KhataStatusSummary {
  qint64 availableCount = 0;
  Rupees availableCost = 0;  ///< Their buy prices.
  qint64 soldCount = 0;
  Rupees soldTotal = 0;  ///< Their sell prices.
  qint64 qistCount = 0;
  Rupees qistTotal = 0;  ///< Their whole sell prices, however much was collected.
  /// Whatever their other status.
  qint64 returnedCount = 0;
  /// Sell price less buy price over every sold phone; below 0 when phones were sold under cost.
  Rupees profit = 0;

  bool operator==(const KhataStatusSummary&) const = default;

  /// What the figures take of one phone, kept beside a list's places so that summing them reads no record.
  struct Share {
    Rupees buyPrice = 0;
    Rupees sellPrice = 0;  ///< None reads 0.
    enum Kind : quint8 { available, sold, qist } kind = available;
    bool priced = false;  ///< Sold with a price: it counts for the profit.
    bool returned = false;

    static Share of(const PhoneRecord& phone);
  };
  void add(const Share& share);

  static KhataStatusSummary of(const Records<PhoneRecord>& phones);
};

/// What the khata list shows.
struct KhataListState {
  KhataFilter filter;
  /// The phones the matches are found in, shared with the list that found them so that they stay as they are.
  std::shared_ptr<const Records<PhoneRecord>> from = std::make_shared<const Records<PhoneRecord>>();
  /// Every match of the filter, status included, in its order, as places in `from`: a keystroke copies no phone.
  std::vector<quint32> places;
  /// How many of the matches the table shows; never more than there are.
  qsizetype visibleCount = 0;
  /// Over the phones that pass every criterion but the status, never deleted ones.
  KhataStatusSummary summary;

  qsizetype matchCount() const { return qsizetype(places.size()); }
  const Shared<PhoneRecord>& match(qsizetype at) const { return (*from)[places[size_t(at)]]; }
  /// Every match, in its order.
  Records<PhoneRecord> phones() const;
  /// Takes `phones` as the matches, in their order.
  void take(Records<PhoneRecord> phones);
};

/// The khata list's controller: the filter, its matches in pages of 20 and their figures, scoped to the branch
/// shown. It follows the phones 300 ms after the last change of their box, keeping the filter and the rows shown,
/// and starts over with the default filter when the shop or the branch changes. It only reads. One lives for the
/// whole run, so the filter outlives the page. After a change of the phones it tells its watchers and works the list
/// out again only when next read: a page that is not shown costs nothing.
class KhataListNotifier {
public:
  static constexpr qsizetype pageSize = 20;

  /// Every argument must outlive the notifier. Works out the first state at once.
  KhataListNotifier(DovraService& dovra, const Observable<QString>& shopId, const Observable<BranchState>& branches);

  const KhataListState& state() const;
  /// Told after each new state, and when the phones changed.
  const Signal<>& changed() const { return changed_; }

  // Each setter shows the first page again (or every match, as the filter asks) and returns the new state.
  const KhataListState& setStatus(const QString& status);
  const KhataListState& setSearch(const QString& text);
  /// "all" clears the brand; either way the model is cleared.
  const KhataListState& setBrand(const QString& brand);
  const KhataListState& setModel(const QString& model);
  const KhataListState& setCategory(const QString& category);
  const KhataListState& setDateRange(std::optional<DateTime> from, std::optional<DateTime> to);
  const KhataListState& setSort(ListSort sort);
  /// Clears the status, choices and dates; the search text and the sort stay.
  const KhataListState& clearFilters();
  /// Shows 20 more rows, when there are more.
  void loadMore();

private:
  KhataListState compute(const KhataFilter& filter, bool keepPage) const;
  const KhataListState& publish(KhataListState state);
  void restart();
  /// The phones of the branch shown, in box order; with a search, only those it finds.
  Records<PhoneRecord> scopedPhones(QStringView search) const;
  /// Every phone of the box, and their search keys once a search asks for them, worked out again only after a
  /// change of the box, and then only for the records that changed.
  void readPhones(bool withKeys) const;
  Records<PhoneRecord> returnedToSupplier(const Records<PhoneRecord>& scoped, const QString& shopId) const;
  /// Fills `state`, whose filter has a status but not of phones returned to their supplier, for the whole shop,
  /// not a branch of it: the shop's phones under the filter without its search and in its order, narrowed to those
  /// the search finds. A keystroke filters, sorts and reads no phone again: it sums the shares kept of those found.
  void searchInOrder(KhataListState& state, const QString& shopId) const;

  DovraService& dovra_;
  const Observable<QString>& shopId_;
  const Observable<BranchState>& branches_;
  mutable KhataListState state_;
  /// The phones changed since `state_` was worked out.
  mutable bool stale_ = false;
  Signal<> changed_;
  Debouncer debouncer_;
  std::vector<Connection> watching_;
  mutable std::shared_ptr<const Records<PhoneRecord>> phones_ = std::make_shared<const Records<PhoneRecord>>();
  mutable std::optional<PhoneSearchList> searchList_;
  mutable std::optional<quint64> phonesAt_;
  /// The revision of the phones the search list was made of.
  mutable std::optional<quint64> searchListAt_;
  /// The places in `phones_` of those under a filter without a search, in its order, with the share each has in
  /// the figures and whether it has the filter's status.
  struct Unsearched {
    std::optional<quint64> phonesAt;
    QString shopId;
    KhataFilter filter;
    std::vector<quint32> places;
    std::vector<KhataStatusSummary::Share> shares;
    std::vector<bool> ofStatus;
  };
  mutable std::optional<Unsearched> unsearched_;
};

}  // namespace kelvaro
