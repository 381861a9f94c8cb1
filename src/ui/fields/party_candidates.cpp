/*
 * Turns the people of a ledger directory into options for a name field. Suppliers and customers
 * pass through one collector, so the size limit and the keys already seen count across both kinds,
 * and the supplier wins when a customer has the same key.
 */
#include "ui/fields/party_candidates.h"

#include <QSet>

#include "modules/ledger/ledger_directory.h"

namespace kelvaro::ui {

namespace {

constexpr std::size_t offeredAtMost = 8;

}  // namespace

std::vector<PartyOption> partyCandidates(const LedgerDirectory& book, PartyKinds kinds, const QString& typed) {
  const QString wanted = typed.trimmed().toLower();
  std::vector<PartyOption> found;
  QSet<QString> seen;
  const auto collect = [&](const std::vector<LedgerPerson>& people, PartyTag tag) {
    for (const LedgerPerson& person : people) {
      if (found.size() == offeredAtMost) return;
      const QString phone = person.phone().value_or(QString());
      if (!wanted.isEmpty() && !(person.name() + u' ' + phone).toLower().contains(wanted)) continue;
      // The name is compared in lower case but the phone as written: "Ali" and "ALI" with one
      // phone merge, while "0300-1" and "03001" stay two entries.
      const QString key = person.name().toLower() + u'|' + phone;
      if (seen.contains(key)) continue;
      seen.insert(key);
      found.push_back({.name = person.name(),
                       .phone = person.phone(),
                       .cnic = person.records().cnic,
                       .address = person.records().address,
                       .tag = tag});
    }
  };
  if (kinds.suppliers) collect(book.suppliers(), PartyTag::supplier);
  if (kinds.customers) collect(book.customers(), PartyTag::customer);
  return found;
}

}  // namespace kelvaro::ui
