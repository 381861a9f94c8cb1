#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <compare>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "data/models/voucher.h"
#include "data/records.h"
#include "modules/accounting/cash_book.h"
#include "store/box/box_index.h"

namespace kelvaro {

struct ExpenseEntry;
struct Invoice;
struct InstallmentEntry;
struct PurchaseReturnEntry;
struct RepairTicket;
struct SaleReversal;
struct ShopExtra;
struct StockMovement;

/// Where an entry stands in the whole plan: missing vouchers are numbered in this order, and of two entries with one
/// id the later one counts.
struct PlanPlace {
  int step = 0;
  /// The source record's key in its box; an accessory sale's first line's; an expense's place among the shop's.
  BoxKey key;
  int index = 0;  ///< Among the entries of one record.

  friend std::strong_ordering operator<=>(const PlanPlace&, const PlanPlace&) = default;
  friend bool operator==(const PlanPlace&, const PlanPlace&) = default;
};

/// The records of a box as they were last seen, so that the next look tells which changed. Records are never changed
/// in place, so a record that is still the same object is unchanged; holding them keeps that true.
template <class T>
class BoxSnapshot {
public:
  struct Change {
    BoxKey key;
    Shared<T> before;  ///< Null for a record added.
    Shared<T> after;   ///< Null for a record removed.
  };

  /// What changed since the last look (every record at the first, or after the box was opened anew), in key order,
  /// and the box as it stands now taken as the last look. After the first, the box's journal of changes tells which
  /// keys to look at, so that a look costs what changed rather than what the box holds.
  std::vector<Change> update(Box<T>& box);
  /// Takes in the writes of `keys` made since the last look, when nothing else changed the box in between.
  void adopt(Box<T>& box, quint64 revisionBefore, const std::vector<BoxKey>& keys);
  void clear() { *this = {}; }

  const Box<T>* box() const { return box_; }

private:
  struct Entry {
    BoxKey key;
    Shared<T> record;
  };

  /// Every record of the box, in key order.
  std::vector<Change> walk(const Box<T>& box);
  /// Only the keys that the journal names.
  std::vector<Change> look(const Box<T>& box, std::span<const BoxKey> changed);
  /// Brings the entries of `keys`, in order and each once, up to the box; tells `changes`, when given, of each that
  /// differs.
  void takeIn(const Box<T>& box, std::span<const BoxKey> keys, std::vector<Change>* changes);

  const Box<T>* box_ = nullptr;
  quint64 revision_ = 0;
  /// Where the box's journal stood at the last look.
  quint64 journalAt_ = 0;
  std::vector<Entry> records_;  // in key order
};

extern template class BoxSnapshot<Voucher>;

/// The plan of a shop's automatic cash book, kept between passes and worked out again only where the records changed:
/// each record's entries are derived once, and again after a change of the record or of what they depend on (an
/// invoice that takes a phone's sale, the account a phone was paid from, a return to its seller, an instalment's
/// phone, a bill's lines). The plan it holds is always the one `CashBook::plan` gives for the records now.
///
/// It also remembers, for each phone, the receipts of undone sales that are kept although no longer planned, and
/// which vouchers changed other than by its passes, so that a pass looks only at what may need a change.
class CashBookCache {
public:
  struct Planned {
    const CashBookEntry* entry = nullptr;
    PlanPlace place;
  };

  /// What a pass has to look at.
  struct Changes {
    /// The plan was worked out afresh: every planned id and every automatic voucher.
    bool everything = false;
    /// Ids that entered or left the plan, whose entry moved, or whose voucher was changed by someone else.
    QSet<QString> ids;
    /// Phones whose returns or invoices changed: which of their undone sales keep a receipt may have changed.
    QSet<QString> phones;
  };

  CashBookCache();
  CashBookCache(const CashBookCache&) = delete;
  CashBookCache& operator=(const CashBookCache&) = delete;
  ~CashBookCache();

  /// Brings the plan up to the records now and says what changed since the last pass. Another shop, start day or
  /// store than last time starts afresh.
  Changes refresh(const CashBookSources& sources);

  /// The entry that counts for the id, or null when none is planned.
  const Planned* planned(const QString& id) const;
  /// Every id planned, each once.
  QList<QString> plannedIds() const { return byId_.keys(); }

  /// The receipts of the phone's undone sales kept at the last pass.
  QStringList keptOf(const QString& phone) const { return kept_.value(phone); }

  /// After a pass that stood: its kept receipts (for the phones it looked at, or for all when `everything`) and
  /// the vouchers it wrote, which are no one else's change.
  void passed(const Changes& looked, const QHash<QString, QStringList>& kept, Box<Voucher>& vouchers,
              quint64 vouchersBefore, const std::vector<BoxKey>& written);
  /// After a pass that failed: the next starts afresh.
  void forget();

private:
  struct Unit;
  using Units = std::unordered_map<BoxKey, Unit, IndexKeyHash>;

  void clear();
  /// Puts a record's new entries in place of its old ones, and marks the ids that changed.
  void place(Units& units, const BoxKey& key, Unit fresh, Changes& changes);
  void erase(Units& units, const BoxKey& key, Changes& changes);
  void unplan(const CashBookEntry& entry);

  struct State;
  std::unique_ptr<State> state_;
  QHash<QString, std::vector<Planned>> byId_;
  QHash<QString, QStringList> kept_;
};

}  // namespace kelvaro
