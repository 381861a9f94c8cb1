#pragma once

#include <QString>

#include "modules/reports/hub/hub_data.h"
#include "modules/reports/hub/hub_table.h"

namespace kelvaro {

class LedgerPerson;

/// A party's key in the reports: the trimmed phone when there is one, else the lower-cased trimmed name; empty
/// when both are empty.
QString hubPartyKey(const OptionalText& name, const OptionalText& phone);
/// The customer, else the supplier, of that key in the snapshot's directory; null for an empty key or nobody.
const LedgerPerson* hubPerson(const HubData& data, const QString& key);
/// The snapshot's customers then suppliers, sorted by lower-cased name: the party picker's list.
std::vector<const LedgerPerson*> hubParties(const HubData& data);

/// The chosen party's lines in the range: a supplier's purchases and payments with the running balance still
/// owed (its total is what is owed now, not a sum), or a customer's money in and out. Without a party, a table
/// that asks for one.
HubTable partyStatement(const HubData& data, const HubQuery& query);
/// Every customer who owes the shop, largest debt first. Reads no dates.
HubTable receivables(const HubData& data, const HubQuery& query);
/// Every supplier the shop owes, largest debt first. Reads no dates.
HubTable payables(const HubData& data, const HubQuery& query);
/// What each party bought from the shop and sold to it in the range, the largest trade first.
HubTable saleByParty(const HubData& data, const HubQuery& query);

}  // namespace kelvaro
