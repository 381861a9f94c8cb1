/*
 * Builds the party reports from a data snapshot: one party's statement, the lists of customers and
 * suppliers with a balance, and trade grouped by party. The reports fill a HubTableParts with
 * rows, pushing one ref per row so that both lists share their indexes, then sum the finished rows
 * and move the parts into a HubTable. hubSum takes a column position, so reordering cells means
 * changing columns, totals and those positions together. People are passed as pointers into the
 * snapshot's directory, which has to outlive their use.
 */
#include "modules/reports/hub/party_reports.h"

#include "l10n/app_trans.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/payment_history.h"
#include "modules/ledger/supplier_statement.h"
#include "modules/reports/hub/hub_reports.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

HubPersonRef refOf(const LedgerPerson& person) {
  return {person.type(), person.key()};
}

// Fixed words, not translated, because partyStatement compares them with the prefix in
// query.party. Changing one would stop existing choices from matching.
QString typeName(const LedgerPerson& person) {
  return person.isSupplier() ? u"supplier"_s : u"customer"_s;
}

// A zero becomes an empty cell, so a statement line with debit 5,000 and credit 0 shows 5,000
// under Purchased and nothing under Paid.
HubCell amountOrNone(qint64 amount) {
  return amount == 0 ? HubCell() : HubCell(amount);
}

// The phone wins when a line has both. A line with neither still gets an empty ref, which keeps
// refs in step with rows.
HubRef lineRef(const Shared<PhoneRecord>& phone, const Shared<Voucher>& voucher) {
  if (phone) return HubPhoneRef{phone->clientId};
  if (voucher) return HubVoucherRef{voucher->clientId};
  return {};
}

/// The people of a balance list: those who owe or are owed above 0, the largest first.
std::vector<const LedgerPerson*> owing(const std::vector<LedgerPerson>& people) {
  // Points into the caller's vector, so the result is good only while that vector stays alive and
  // unchanged.
  std::vector<const LedgerPerson*> found;
  for (const LedgerPerson& person : people) {
    if (person.outstanding() > 0) found.push_back(&person);
  }
  // Stable, so people with equal balances keep the order of the directory.
  stableSort(found, [](const LedgerPerson* a, const LedgerPerson* b) { return a->outstanding() > b->outstanding(); });
  return found;
}

// Expects parts with title, subtitle and empty text already set, and adds the rest.
HubTable supplierStatement(const HubQuery& query, const LedgerPerson& supplier, HubTableParts parts) {
  const QString payment = "Payment"_tr;
  const QString purchase = "Purchase"_tr;
  for (const StatementLine& line : SupplierStatement::build(supplier)) {
    // The range is applied after the statement is built over the whole account, so each balance
    // counts earlier lines too. With a purchase of 10,000 before the range and a payment of 4,000
    // inside it, the one row shown has balance 6,000.
    if (!query.inRange(line.date)) continue;
    parts.rows.push_back({line.date, line.voucher ? payment : purchase, line.title, amountOrNone(line.debit),
                          amountOrNone(line.credit), line.balance});
    parts.refs.push_back(lineRef(line.phone, line.voucher));
  }
  const qint64 owed = supplier.outstanding();
  parts.columns = {{.label = "Date"_tr, .kind = HubKind::date},    {.label = "Type"_tr, .kind = HubKind::text},
                   {.label = "Details"_tr, .kind = HubKind::text}, {.label = "Purchased"_tr, .kind = HubKind::money},
                   {.label = "Paid"_tr, .kind = HubKind::money},   {.label = "Balance due"_tr, .kind = HubKind::money}};
  // The balance runs from the first purchase: its total is what is owed now, whatever rows are shown.
  parts.totals = HubTotals{.cells = {{}, QString("Total"_tr), {}, hubSum(parts.rows, 3), hubSum(parts.rows, 4), owed},
                           .notSum = {false, false, false, false, false, true}};
  // These figures cover the whole account, not the range: 50,000 purchased with 20,000 still owed
  // gives 30,000 paid, even if the Paid column adds up to less for the chosen dates.
  parts.summary = {{"Total purchased"_tr, hubMoney(supplier.totalAmount())},
                   {"Paid"_tr, hubMoney(supplier.totalAmount() - owed)},
                   {"Balance due"_tr, hubMoney(owed)}};
  return HubTable(std::move(parts));
}

HubTable customerStatement(const HubData& data, const HubQuery& query, const LedgerPerson& customer,
                           HubTableParts parts) {
  // The instalments of the customer's phones and the accounts' names, each found in one pass of the snapshot.
  QHash<QString, Records<InstallmentEntry>> installments;
  // Seeds an empty list per phone of this customer. The keys then act as the filter in the next
  // loop, where an instalment of somebody else's phone finds no entry and is skipped.
  for (const Shared<PhoneRecord>& phone : customer.records().phones) installments.insert(phone->clientId, {});
  for (const Shared<InstallmentEntry>& entry : data.installments()) {
    if (const auto found = installments.find(entry->phoneClientId); found != installments.end())
      found->push_back(entry);
  }
  for (Records<InstallmentEntry>& entries : installments) entries = PaymentHistory::counting(std::move(entries));
  // The phone callback reads the lists prepared above, so they have to be complete before this
  // call.
  auto entries = PaymentHistory::forCustomer(
      customer, [&](const PhoneRecord& phone) { return installments.value(phone.clientId); },
      [&](const QString& id) { return data.accountName(id); });
  std::erase_if(entries, [&](const PaymentEntry& entry) { return !query.inRange(entry.date); });
  // Entries of the same date keep the order forCustomer gave them.
  stableSort(entries, [](const PaymentEntry& a, const PaymentEntry& b) { return a.date < b.date; });
  for (const PaymentEntry& entry : entries) {
    // An amount goes to one side: 2,000 coming in fills Received and leaves Paid back empty, and
    // money going out does the reverse.
    parts.rows.push_back({entry.date, entry.title, entry.detail.value_or(QString()),
                          entry.methodLabel.value_or(QString()), entry.isIn ? HubCell(entry.amount) : HubCell(),
                          entry.isIn ? HubCell() : HubCell(entry.amount)});
    parts.refs.push_back(lineRef(entry.phone, entry.voucher));
  }
  parts.columns = {{.label = "Date"_tr, .kind = HubKind::date},      {.label = "Details"_tr, .kind = HubKind::text},
                   {.label = "Notes"_tr, .kind = HubKind::text},     {.label = "Method"_tr, .kind = HubKind::text},
                   {.label = "Received"_tr, .kind = HubKind::money}, {.label = "Paid back"_tr, .kind = HubKind::money}};
  const qint64 received = hubSum(parts.rows, 4);
  parts.totals = HubTotals{.cells = {QString("Total"_tr), {}, {}, {}, received, hubSum(parts.rows, 5)}};
  // Received follows the date range, while the balance due is what the customer owes now.
  parts.summary = {{"Received"_tr, hubMoney(received)}, {"Balance due"_tr, hubMoney(customer.outstanding())}};
  return HubTable(std::move(parts));
}

}  // namespace

// Inner characters of the phone are kept, so "555 01" and "55501" are two parties. Without a
// phone, " Corner Shop " and "corner shop" share one key.
QString hubPartyKey(const OptionalText& name, const OptionalText& phone) {
  const QString digits = phone.value_or(QString()).trimmed();
  return digits.isEmpty() ? name.value_or(QString()).trimmed().toLower() : digits;
}

// When a customer and a supplier share a key, the customer is returned; partyStatement has to tell
// them apart by type instead. The pointer belongs to the directory.
const LedgerPerson* hubPerson(const HubData& data, const QString& key) {
  if (key.isEmpty()) return nullptr;
  if (const LedgerPerson* customer = data.directory().customer(key)) return customer;
  return data.directory().supplier(key);
}

std::vector<const LedgerPerson*> hubParties(const HubData& data) {
  std::vector<std::pair<QString, const LedgerPerson*>> named;
  // Goes through pointers to the directory's own lists, since the addresses of their elements are
  // what gets returned.
  for (const auto* people : {&data.directory().customers(), &data.directory().suppliers()}) {
    // Lower-cases a name once here rather than in every comparison of the sort.
    for (const LedgerPerson& person : *people) named.emplace_back(person.name().toLower(), &person);
  }
  // Stability keeps a customer ahead of a supplier of the same name, as customers were added
  // first.
  stableSort(named, [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const LedgerPerson*> parties;
  parties.reserve(named.size());
  for (const auto& [name, person] : named) parties.push_back(person);
  return parties;
}

HubTable partyStatement(const HubData& data, const HubQuery& query) {
  const LedgerPerson* person = nullptr;
  if (query.party) {
    for (const LedgerPerson* party : hubParties(data)) {
      // The type is part of the choice because one key can belong to both a customer and a
      // supplier: "supplier:555" finds the supplier even when customer 555 exists.
      if (typeName(*party) + u':' + party->key() == *query.party) {
        person = party;
        break;
      }
    }
  }
  // Covers both no choice and a choice that matches nobody in this snapshot.
  if (!person) {
    return HubTable({.title = "Party statement"_tr,
                     .subtitle = hubSubtitle(data, query),
                     .columns = {{.label = "Details"_tr, .kind = HubKind::text}},
                     .emptyText = "Pick a customer or supplier to see their statement."_tr});
  }
  QString subtitle = hubSubtitle(data, query);
  if (person->phone() && !person->phone()->isEmpty()) subtitle += u"  ·  "_s + *person->phone();
  HubTableParts parts{.title = "Party statement"_tr.tr() + u" — "_s + person->name(),
                      .subtitle = std::move(subtitle),
                      .emptyText = "Nothing in these dates."_tr};
  return person->isSupplier() ? supplierStatement(query, *person, std::move(parts))
                              : customerStatement(data, query, *person, std::move(parts));
}

HubTable receivables(const HubData& data, const HubQuery& query) {
  HubTableParts parts{.title = "Customers owing you"_tr,
                      .subtitle = hubSubtitle(data, query, false),
                      .columns = {{.label = "Name"_tr, .kind = HubKind::text},
                                  {.label = "Phone"_tr, .kind = HubKind::text},
                                  {.label = "Last activity"_tr, .kind = HubKind::date},
                                  {.label = "Balance due"_tr, .kind = HubKind::money}},
                      .emptyText = "No customer owes you anything."_tr};
  // Balances of zero or below are left out rather than offset: outstanding amounts of 500, -200
  // and 0 give one row and 500 to collect.
  for (const LedgerPerson* customer : owing(data.directory().customers())) {
    parts.rows.push_back({customer->name(), customer->phone().value_or(QString()),
                          customer->lastActivity() ? HubCell(*customer->lastActivity()) : HubCell(),
                          customer->outstanding()});
    parts.refs.emplace_back(refOf(*customer));
  }
  const qint64 due = hubSum(parts.rows, 3);
  parts.totals = HubTotals{.cells = {QString("Total"_tr), {}, {}, due}};
  parts.summary = {{"Customers"_tr, QString::number(parts.rows.size())}, {"To collect"_tr, hubMoney(due)}};
  return HubTable(std::move(parts));
}

HubTable payables(const HubData& data, const HubQuery& query) {
  HubTableParts parts{.title = "Suppliers you owe"_tr,
                      .subtitle = hubSubtitle(data, query, false),
                      .columns = {{.label = "Name"_tr, .kind = HubKind::text},
                                  {.label = "Phone"_tr, .kind = HubKind::text},
                                  {.label = "Total purchased"_tr, .kind = HubKind::money},
                                  {.label = "Paid"_tr, .kind = HubKind::money},
                                  {.label = "Balance due"_tr, .kind = HubKind::money}},
                      .emptyText = "You do not owe any supplier."_tr};
  // Paid is derived from the other two amounts, so a row adds up: 8,000 purchased with 3,000
  // outstanding shows 5,000 paid. The sums below keep the same relation.
  for (const LedgerPerson* supplier : owing(data.directory().suppliers())) {
    parts.rows.push_back({supplier->name(), supplier->phone().value_or(QString()), supplier->totalAmount(),
                          supplier->totalAmount() - supplier->outstanding(), supplier->outstanding()});
    parts.refs.emplace_back(refOf(*supplier));
  }
  const qint64 owed = hubSum(parts.rows, 4);
  parts.totals = HubTotals{.cells = {QString("Total"_tr), {}, hubSum(parts.rows, 2), hubSum(parts.rows, 3), owed}};
  parts.summary = {{"Suppliers"_tr, QString::number(parts.rows.size())}, {"You owe"_tr, hubMoney(owed)}};
  return HubTable(std::move(parts));
}

HubTable saleByParty(const HubData& data, const HubQuery& query) {
  // sold and bought count items, while sales and purchases hold amounts of money. Returns are
  // subtracted, so any of the four can drop below zero when the original trade lies before the
  // range.
  struct Party {
    QString key;
    QString name;
    QString phone;
    qint64 sold = 0;
    qint64 sales = 0;
    qint64 bought = 0;
    qint64 purchases = 0;
  };
  std::vector<Party> parties;
  // Holds positions rather than pointers, because parties may move its elements as it grows.
  QHash<QString, std::size_t> partyOf;
  const auto add = [&](const OptionalText& name, const OptionalText& phone, qint64 sold, qint64 sales, qint64 bought,
                       qint64 purchases) {
    const QString key = hubPartyKey(name, phone);
    // Trade with neither name nor phone belongs to no row, so the totals and summary below leave
    // it out as well.
    if (key.isEmpty()) return;
    const QString trimmedName = name.value_or(QString()).trimmed();
    const QString trimmedPhone = phone.value_or(QString()).trimmed();
    auto found = partyOf.constFind(key);
    if (found == partyOf.cend()) {
      // Stores the index the new party is about to get, so this has to come before the push_back.
      found = partyOf.insert(key, parties.size());
      parties.push_back({.key = key, .name = trimmedName, .phone = trimmedPhone});
    }
    Party& party = parties[*found];
    // The first non-empty name and phone are kept; later entries only fill a gap, such as a name
    // missing from the first trade under that phone.
    if (party.name.isEmpty()) party.name = trimmedName;
    if (party.phone.isEmpty()) party.phone = trimmedPhone;
    party.sold += sold;
    party.sales += sales;
    party.bought += bought;
    party.purchases += purchases;
  };

  for (const auto& phone : data.phones()) {
    // The two checks are independent: a phone bought and sold within the range counts once for its
    // seller and once for its buyer. One sold without a recorded price still counts as an item,
    // with amount 0.
    if (phone->sellDate && query.inRange(*phone->sellDate)) {
      add(phone->buyerName, phone->buyerPhone, 1, phone->sellPrice.value_or(0), 0, 0);
    }
    if (query.inRange(phone->buyDate)) add(phone->sellerName, phone->sellerPhone, 0, 0, 1, phone->buyPrice);
  }
  for (const auto& movement : data.movements()) {
    if (!query.inRange(movement->date)) continue;
    // The direction comes from the movement's kind, not from the sign of its quantity. A sale of 3
    // items for 900 and a return of 1 with a total of 300 leave 2 sold for 600; kinds not named
    // below add nothing.
    const qint64 count = std::abs(movement->quantity);
    const qint64 amount = movement->total();
    if (movement->kind == movement_kind::sale) {
      add(movement->partyName, movement->partyPhone, count, amount, 0, 0);
    } else if (movement->kind == movement_kind::returnIn) {
      add(movement->partyName, movement->partyPhone, -count, -amount, 0, 0);
    } else if (movement->kind == movement_kind::purchase) {
      add(movement->partyName, movement->partyPhone, 0, 0, count, amount);
    } else if (movement->kind == movement_kind::returnOut) {
      add(movement->partyName, movement->partyPhone, 0, 0, -count, -amount);
    }
  }
  // Ranks by both directions together: 300 sold plus 300 bought comes after 700 sold alone.
  stableSort(parties, [](const Party& a, const Party& b) { return a.sales + a.purchases > b.sales + b.purchases; });

  HubTableParts parts{.title = "Sale and purchase by party"_tr,
                      .subtitle = hubSubtitle(data, query),
                      .columns = {{.label = "Party"_tr, .kind = HubKind::text},
                                  {.label = "Phone"_tr, .kind = HubKind::text},
                                  {.label = "Items sold"_tr, .kind = HubKind::number},
                                  {.label = "Sale amount"_tr, .kind = HubKind::money},
                                  {.label = "Items bought"_tr, .kind = HubKind::number},
                                  {.label = "Purchase amount"_tr, .kind = HubKind::money}},
                      .emptyText = "No sales or purchases in these dates."_tr};
  for (const Party& party : parties) {
    parts.rows.push_back({party.name, party.phone, party.sold, party.sales, party.bought, party.purchases});
    // A party taken from a phone or movement may have nobody in the directory under its key; its
    // row then gets an empty ref so that later refs stay with their rows.
    const LedgerPerson* person = hubPerson(data, party.key);
    parts.refs.push_back(person ? HubRef(refOf(*person)) : HubRef());
  }
  const qint64 sales = hubSum(parts.rows, 3);
  const qint64 purchases = hubSum(parts.rows, 5);
  parts.totals =
      HubTotals{.cells = {QString("Total"_tr), {}, hubSum(parts.rows, 2), sales, hubSum(parts.rows, 4), purchases}};
  parts.summary = {{"Parties"_tr, QString::number(parts.rows.size())},
                   {"Sales"_tr, hubMoney(sales)},
                   {"Purchases"_tr, hubMoney(purchases)}};
  return HubTable(std::move(parts));
}

}  // namespace kelvaro
