/*
 * Lists one side of a shared ledger directory by search and sort order, and works out the sums,
 * shares and balances shown with it. `matching` returns pointers into the directory's own vectors
 * and `sorted` reorders them without copying anyone. Both lean on a lazily built cache per side
 * whose entries line up by index with the directory's people, so `show` drops the caches whenever
 * the directory changes.
 */
#include "modules/reports/ledger_list.h"

#include <QHash>
#include <algorithm>

#include "platform/stable_sort.h"

namespace kelvaro {

LedgerBalance LedgerBalance::of(const LedgerPerson& person) {
  const Rupees difference = person.debit() - person.credit();
  if (difference == 0) return {};
  // Debit 500 and credit 1,300 give a difference of -800, kept as side credit with amount 800, so
  // the amount carries no sign.
  return {.side = difference >= 1 ? Side::debit : Side::credit, .amount = difference < 0 ? -difference : difference};
}

void LedgerList::show(std::shared_ptr<const LedgerDirectory> directory) {
  // Being handed the same directory again keeps the search texts and ranks already built.
  if (directory == directory_) return;
  directory_ = std::move(directory);
  customers_.reset();
  suppliers_.reset();
}

// Const callers can fill the cache because both pointers are mutable. Without a directory the side
// is created empty; `rank` stays empty until `sorted` needs it.
LedgerList::Side& LedgerList::side(bool suppliers) const {
  std::unique_ptr<Side>& kept = suppliers ? suppliers_ : customers_;
  if (!kept) {
    kept = std::make_unique<Side>();
    if (directory_) {
      const std::vector<LedgerPerson>& people = suppliers ? directory_->suppliers() : directory_->customers();
      kept->names.reserve(qsizetype(people.size()));
      kept->phones.reserve(qsizetype(people.size()));
      for (const LedgerPerson& person : people) {
        kept->names << person.name().toLower();
        kept->phones << orEmpty(person.phone()).toLower();
      }
    }
  }
  return *kept;
}

std::vector<const LedgerPerson*> LedgerList::matching(bool suppliers, const QString& search) const {
  std::vector<const LedgerPerson*> found;
  if (!directory_) return found;
  const std::vector<LedgerPerson>& people = suppliers ? directory_->suppliers() : directory_->customers();
  const QString wanted = search.trimmed().toLower();
  found.reserve(wanted.isEmpty() ? people.size() : 0);
  const Side& texts = side(suppliers);
  for (size_t i = 0; i < people.size(); ++i) {
    const auto at = qsizetype(i);
    // The index `at` is valid in both text lists because `side` appends one name and one phone per
    // person, with an empty text for a missing phone.
    if (wanted.isEmpty() || texts.names[at].contains(wanted) || texts.phones[at].contains(wanted)) {
      found.push_back(&people[i]);
    }
  }
  return found;
}

std::vector<const LedgerPerson*> LedgerList::sorted(bool suppliers, PeopleSort sort,
                                                    const std::vector<const LedgerPerson*>& people) const {
  if (sort == PeopleSort::amount || !directory_ || people.size() < 2) return people;
  const std::vector<LedgerPerson>& all = suppliers ? directory_->suppliers() : directory_->customers();
  Side& kept = side(suppliers);
  // A rank of another size means none has been made yet. One order is kept per side, so choosing
  // another rebuilds it.
  if (kept.rank.size() != all.size() || kept.rankedBy != sort) {
    // The order is worked out on the side's people once; each person's key finds their place again.
    QHash<QString, size_t> at;
    at.reserve(qsizetype(all.size()));
    for (size_t i = 0; i < all.size(); ++i) at.insert(all[i].key(), i);
    kept.rank.assign(all.size(), 0);
    size_t place = 0;
    // `apply` returns copies, so the key leads back to the original index. For people C, A, B by
    // ascending name, the ranks become 2, 0, 1.
    for (const LedgerPerson& person : sort.apply(all)) kept.rank[at.value(person.key())] = place++;
    kept.rankedBy = sort;
  }
  std::vector<const LedgerPerson*> ordered = people;
  stableSort(ordered, [&](const LedgerPerson* a, const LedgerPerson* b) {
    // Subtracting `all.data()` turns a pointer into its index, so `people` must come from this
    // same side of the current directory.
    return kept.rank[size_t(a - all.data())] < kept.rank[size_t(b - all.data())];
  });
  return ordered;
}

LedgerSums LedgerList::sumsOf(const std::vector<const LedgerPerson*>& people) {
  LedgerSums sums{.people = qint64(people.size())};
  for (const LedgerPerson* person : people) {
    sums.total += person->totalAmount();
    sums.phones += qint64(person->records().phones.size());
    sums.debit += person->debit();
    sums.credit += person->credit();
    sums.paid += person->totalPaid();
  }
  return sums;
}

std::vector<BestParty> LedgerList::bestOf(const std::vector<const LedgerPerson*>& people, size_t count) {
  // Starting at 1 keeps the division below defined when the list has no positive amount. The clamp
  // turns a negative amount into a share of 0.
  Rupees top = 1;
  for (const LedgerPerson* person : people) top = std::max(top, person->totalAmount());
  std::vector<BestParty> best;
  for (const LedgerPerson* person : people) {
    if (best.size() == count) break;
    best.push_back({person, std::clamp(double(person->totalAmount()) / double(top), 0.0, 1.0)});
  }
  return best;
}

}  // namespace kelvaro
