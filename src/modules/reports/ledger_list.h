#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "data/money.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/reports/people_sort.h"

namespace kelvaro {

/// What the ledgers page sums over the people it lists.
struct LedgerSums {
  qint64 people = 0;
  Rupees total = 0;
  qint64 phones = 0;
  Rupees debit = 0;
  Rupees credit = 0;
  /// `totalAmount` less `outstanding`, summed.
  Rupees paid = 0;

  bool operator==(const LedgerSums&) const = default;
};

/// One of the best parties with its bar: its `totalAmount` against the largest listed, from 0 to 1.
struct BestParty {
  const LedgerPerson* person = nullptr;
  double share = 0;
};

/// A person's balance as the ledger writes it: "PKR 1,500 Dr" when the person owes the shop at least a rupee more
/// than the shop owes them, "PKR 800 Cr" the other way round, and nothing when both sides are equal.
struct LedgerBalance {
  enum class Side { none, debit, credit };
  Side side = Side::none;
  Rupees amount = 0;

  static LedgerBalance of(const LedgerPerson& person);
  bool operator==(const LedgerBalance&) const = default;
};

/// The customers or suppliers of the ledger directory as the ledgers page lists them: those whose name or phone
/// holds the search, in the directory's order (largest business first) or in another order. The texts searched are
/// made once per directory and each order once per directory and side, so a key costs a pass over the people.
class LedgerList {
public:
  /// Lists the people of `directory`, kept alive as long as the list holds it.
  void show(std::shared_ptr<const LedgerDirectory> directory);
  const LedgerDirectory* directory() const { return directory_.get(); }

  /// The people of the side whose lower-cased name or phone holds the trimmed, lower-cased `search`, in directory
  /// order; everyone for an empty search.
  std::vector<const LedgerPerson*> matching(bool suppliers, const QString& search) const;

  /// The same people in `sort`'s order: as given for the amount, else as `PeopleSort` puts the whole side, which
  /// keeps the order of equals, so that filtering and ordering may come in either order.
  std::vector<const LedgerPerson*> sorted(bool suppliers, PeopleSort sort,
                                          const std::vector<const LedgerPerson*>& people) const;

  static LedgerSums sumsOf(const std::vector<const LedgerPerson*>& people);
  /// The first `count` of `people`, as given, each with its share of the largest `totalAmount` of all of `people`
  /// (at least 1).
  static std::vector<BestParty> bestOf(const std::vector<const LedgerPerson*>& people, size_t count = 8);

private:
  struct Side {
    QStringList names;
    QStringList phones;
    /// The place of each person of the directory's side in an order other than the amount, made when first asked.
    PeopleSort rankedBy;
    std::vector<size_t> rank;
  };
  /// The side's search texts and orders, made when first asked: a cache of the directory.
  Side& side(bool suppliers) const;

  std::shared_ptr<const LedgerDirectory> directory_;
  mutable std::unique_ptr<Side> customers_;
  mutable std::unique_ptr<Side> suppliers_;
};

}  // namespace kelvaro
