/*
 * Builds four profit tables from the snapshot: by bill, by item, by sale category and by party.
 * The bill table merges live invoices with the sales made outside them. The item and party tables
 * walk phones and stock movements, adding each into a running group found through a hash. The
 * category table hands its sums to ProfitByCategory. Stock movements pass isTrade before tradeOf
 * where the loose lists are walked, and tradeOf makes returns negative so that plain addition nets
 * them off. Cells are found by position, so the column list, the rows and the hubSum indexes must
 * change together.
 */
#include "modules/reports/hub/profit_reports.h"

#include "core/branches/branches.h"
#include "l10n/app_trans.h"
#include "modules/reports/hub/hub_reports.h"
#include "modules/reports/hub/party_reports.h"
#include "modules/reports/profit_by_category.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

const QString noBill = u"—"_s;

/// A sale line's trade: positive for a sale, negative for a return.
struct Trade {
  qint64 items = 0;
  qint64 amount = 0;
  qint64 cost = 0;
};

// The sign comes from the kind alone and the stored quantity's own sign is dropped by abs. A sale
// of 3 with total 150 and unit cost 40 gives {3, 150, 120}; the same movement as a return gives
// {-3, -150, -120}. Every kind other than sale is treated as a return, so callers must filter
// first.
Trade tradeOf(const StockMovement& movement) {
  const qint64 sign = movement.kind == movement_kind::sale ? 1 : -1;
  const qint64 count = std::abs(movement.quantity);
  return {sign * count, sign * movement.total(), sign * count * movement.unitCost};
}

// The gate for tradeOf when walking all movements: without it a purchase would be subtracted as if
// it were a return.
bool isTrade(const StockMovement& movement) {
  return movement.kind == movement_kind::sale || movement.kind == movement_kind::returnIn;
}

// An empty shop id means no shop filter, so every invoice record goes in.
Records<Invoice> shopInvoices(const HubData& data) {
  Records<Invoice> invoices;
  for (const auto& invoice : data.invoiceRecords()) {
    if (data.shopId().isEmpty() || invoice->shopId == data.shopId()) invoices.push_back(invoice);
  }
  return invoices;
}

}  // namespace

// Four sources feed one list through add: live invoices, phones sold outside them, single stock
// lines outside them, and bills outside them. Only invoice rows carry a bill number; the others
// show noBill.
HubTable billWiseProfit(const HubData& data, const HubQuery& query) {
  // The range is the first, cheap test of each loop, made on the date the snapshot keeps with the
  // entry; add then tests the row's own time.
  const HubRange range(query);
  const auto products = data.productById();

  std::vector<HubLine> lines;
  qint64 totalSale = 0;
  qint64 totalProfit = 0;
  // The row and both running totals change in one place, after the range test, so the total sale
  // and profit always match the rows. A sale of 500 that cost 420 adds 500 to the sale and 80 to
  // the profit.
  const auto add = [&](DateTime time, const QString& bill, const QString& party, qint64 items, qint64 sale, qint64 cost,
                       HubRef ref) {
    // The time given here can differ from the date already tested by range.holds, for example a
    // phone's hubWhen result, so it is tested again.
    if (!query.inRange(time)) return;
    lines.push_back({time, hubRow(time, bill, party, items, sale, cost, sale - cost), std::move(ref)});
    totalSale += sale;
    totalProfit += sale - cost;
  };

  const OptionalText& branch = data.branch();
  // What every live invoice of the shop carries and what was sold outside them, whatever the dates, by the
  // snapshot's records and bills rather than by their ids' texts; then only those of the range are looked at.
  const HubData::Invoiced& invoiced = data.invoiced();
  for (const HubData::Invoiced::Live& live : invoiced.live) {
    if (!range.holds(live.date)) continue;
    const Invoice& invoice = *live.invoice;
    // Another branch's invoice is that branch's bill; its phones and lines are not in the snapshot.
    if (!Branches::matches(invoice.branchId, branch) || live.fullyReturned) continue;
    // Stays without a target when the invoice has neither a phone nor a product line that can be
    // opened; the row is still listed.
    HubRef ref;
    if (live.phoneCount > 0) {
      // A phone takes precedence over the bill's products, and the first one stands for the whole
      // invoice. front() relies on the phoneCount test above.
      ref = HubPhoneRef{invoiced.phonesOf(live).front().phone->clientId};
    } else if (live.bill) {
      for (const StockMovement* line : live.bill->sales) {
        ref = hubProductRef(products, *line);
        // Stops at the first line that yields a target; lines whose product gives none are passed
        // over.
        if (!std::holds_alternative<std::monostate>(ref)) break;
      }
    }
    // An invoice with a total is worth that total less what came back, never below zero: 1000 with
    // 300 returned gives 700, with 1200 returned gives 0. Without a positive total the amount
    // gathered in live is used instead.
    const qint64 amount = invoice.total > 0 ? std::max<qint64>(0, invoice.total - live.returnedValue) : live.amount;
    add(invoice.date, invoice.number, invoice.customerName.value_or(QString()), live.items, amount, live.cost,
        std::move(ref));
  }

  // Each phone outside an invoice is a row of its own with one item, and it opens that phone.
  for (const auto& [sold, phone] : invoiced.phonesOutside) {
    if (!range.holds(sold)) continue;
    add(hubWhen(sold, phone->updatedAt), noBill, phone->buyerName.value_or(QString()), 1, phone->sellPrice.value_or(0),
        phone->buyPrice, HubPhoneRef{phone->clientId});
  }
  for (const auto& [date, movement] : invoiced.linesOutside) {
    if (!range.holds(date)) continue;
    // A return among these lines becomes a negative row and so lowers the totals.
    const Trade trade = tradeOf(*movement);
    add(movement->date, noBill, movement->partyName.value_or(QString()), trade.items, trade.amount, trade.cost,
        hubProductRef(products, *movement));
  }
  // All sale lines of one bill are folded into one row: lines of 200 and 350 show as 550. Its
  // date, party and link come from the first line.
  for (const auto& [firstSale, onBill] : invoiced.billsOutside) {
    if (!range.holds(firstSale)) continue;
    const auto& billLines = onBill->sales;
    Trade trade;
    for (const StockMovement* line : billLines) {
      const Trade sold = tradeOf(*line);
      trade.items += sold.items;
      trade.amount += sold.amount;
      trade.cost += sold.cost;
    }
    // front() needs at least one sale line on each bill listed in billsOutside.
    const StockMovement& first = *billLines.front();
    add(first.date, noBill, first.partyName.value_or(QString()), trade.items, trade.amount, trade.cost,
        hubProductRef(products, first));
  }

  // The three results run in parallel, one entry per row; times is kept aside for the time column
  // added at the end.
  auto [rows, refs, times] = hubSorted(std::move(lines));
  // The count and the column sums are taken before rows is moved into the table. Indexes 3 and 5
  // are Items and Cost; sale and profit come from the running totals.
  const auto count = static_cast<qint64>(rows.size());
  HubTotals totals{.cells = {QString("Total"_tr), {}, {}, hubSum(rows, 3), totalSale, hubSum(rows, 5), totalProfit}};
  return HubTable({.title = "Bill wise profit"_tr,
                   .subtitle = hubSubtitle(data, query),
                   .columns = {{.label = "Date"_tr, .kind = HubKind::date},
                               {.label = "Bill no"_tr, .kind = HubKind::text},
                               {.label = "Party"_tr, .kind = HubKind::text},
                               {.label = "Items"_tr, .kind = HubKind::number},
                               {.label = "Total sale amount"_tr, .kind = HubKind::money},
                               {.label = "Cost"_tr, .kind = HubKind::money},
                               {.label = "Profit"_tr, .kind = HubKind::money}},
                   .rows = std::move(rows),
                   .refs = std::move(refs),
                   .totals = std::move(totals),
                   .summary = {{"Total sale amount"_tr, hubMoney(totalSale)},
                               {"Total profit"_tr, hubMoney(totalProfit)},
                               {"Bills"_tr, QString::number(count)}},
                   .emptyText = "No sales in these dates."_tr})
      .withTime(times, "Time"_tr);
}

// Phones are grouped by hubPhoneName and accessories by product name, both in the same list, and
// sorted once everything is summed.
HubTable itemWiseProfit(const HubData& data, const HubQuery& query) {
  const QString filter = query.category.value_or(QString()).toLower();
  // The category test ignores case, and an empty or missing category lets everything through.
  const auto passes = [&](const QString& category) { return filter.isEmpty() || category.toLower() == filter; };
  // Removed products too: their past sales stay in the report, though their rows open nothing.
  QHash<QString, Shared<Product>> products;
  for (const auto& product : data.everyProduct()) {
    if (data.shopId().isEmpty() || product->shopId == data.shopId()) products.insert(product->clientId, product);
  }

  struct Item {
    QString label;
    QString type;
    QString category;
    qint64 quantity = 0;
    qint64 sale = 0;
    qint64 cost = 0;
    HubRef ref;
  };
  std::vector<Item> items;
  // Holds positions rather than pointers, because items may move its elements in memory as it
  // grows.
  QHash<QString, size_t> byLabel;
  const auto gather = [&](const QString& label, const QString& type, const QString& category, qint64 quantity,
                          qint64 sale, qint64 cost, HubRef ref) {
    auto at = byLabel.constFind(label);
    if (at == byLabel.cend()) {
      // The size before push_back is the index the new item will get, so these two steps must keep
      // their order.
      at = byLabel.insert(label, items.size());
      items.push_back({.label = label});
    }
    Item& item = items[*at];
    // Type, category and link are overwritten on each call, so the last entry gathered under a
    // label decides them, while quantity, sale and cost add up.
    item.type = type;
    item.category = category;
    item.quantity += quantity;
    item.sale += sale;
    item.cost += cost;
    item.ref = std::move(ref);
  };

  const QString phoneType = "Phone"_tr;
  const QString accessory = "Accessory"_tr;
  for (const auto& phone : data.phones()) {
    // A phone without a sell date has not been sold; the test also guards the dereference after
    // it.
    if (!phone->sellDate || !query.inRange(*phone->sellDate)) continue;
    const QString category = phone->categoryName();
    if (!passes(category)) continue;
    // A row may sum many phones of one name, so it gets no link to a single phone.
    gather(hubPhoneName(*phone), phoneType, category, 1, phone->sellPrice.value_or(0), phone->buyPrice, {});
  }
  for (const auto& movement : data.movements()) {
    if (!isTrade(*movement) || !query.inRange(movement->date)) continue;
    const auto product = products.value(movement->productId);
    // value() gives a null pointer for an id not in products, which is the case for another shop's
    // product; such a movement is left out.
    if (!product || !passes(product->category)) continue;
    const Trade trade = tradeOf(*movement);
    gather(product->name, accessory, product->category, trade.items, trade.amount, trade.cost,
           product->isDeleted ? HubRef() : HubRef(HubProductRef{product->clientId}));
  }
  // Highest profit first, so 80 comes before 50 and a loss of 20 comes after both. Items with
  // equal profit keep the order they were gathered in, phones before accessories.
  stableSort(items, [](const Item& a, const Item& b) { return a.sale - a.cost > b.sale - b.cost; });

  HubTableParts parts{.title = "Item wise profit and loss"_tr,
                      .subtitle = hubSubtitle(data, query),
                      .columns = {{.label = "Item"_tr, .kind = HubKind::text},
                                  {.label = "Type"_tr, .kind = HubKind::text},
                                  {.label = "Category"_tr, .kind = HubKind::text},
                                  {.label = "Qty sold"_tr, .kind = HubKind::number},
                                  {.label = "Sale amount"_tr, .kind = HubKind::money},
                                  {.label = "Cost"_tr, .kind = HubKind::money},
                                  {.label = "Profit"_tr, .kind = HubKind::money},
                                  {.label = "Margin"_tr, .kind = HubKind::text}},
                      .emptyText = "No sales in these dates."_tr};
  for (Item& item : items) {
    // When sales and returns cancel out to zero there is nothing to take a percentage of, so the
    // margin cell stays blank.
    const auto margin = item.sale == 0 ? std::nullopt : hubPercent(item.sale - item.cost, item.sale);
    parts.rows.push_back({item.label, item.type, item.category, item.quantity, item.sale, item.cost,
                          item.sale - item.cost, margin ? QString::number(*margin) + u'%' : QString()});
    // Pushed in step with the row, since a ref belongs to the row at the same index.
    parts.refs.push_back(std::move(item.ref));
  }
  // Indexes follow the columns above: 3 quantity, 4 sale, 5 cost, 6 profit. The margin has no
  // total.
  const qint64 sales = hubSum(parts.rows, 4);
  const qint64 profit = hubSum(parts.rows, 6);
  parts.totals = HubTotals{
      .cells = {QString("Total"_tr), {}, {}, hubSum(parts.rows, 3), sales, hubSum(parts.rows, 5), profit, {}}};
  parts.summary = {{"Items"_tr, QString::number(parts.rows.size())},
                   {"Sales"_tr, hubMoney(sales)},
                   {"Total profit"_tr, hubMoney(profit)}};
  return HubTable(std::move(parts));
}

HubTable categoryProfit(const HubData& data, const HubQuery& query) {
  // Only the invoices are narrowed to the shop beforehand; movements and phones go in as the
  // snapshot gives them, with the shop id beside them. The range is passed as a callback.
  const auto lines = ProfitByCategory::forPeriod([&](DateTime time) { return query.inRange(time); }, shopInvoices(data),
                                                 data.movements(), data.phones(), data.shopId());
  std::vector<HubRow> rows;
  for (const ProfitLine& line : lines.lines()) {
    rows.push_back({ProfitByCategory::labelOf(line.category), line.count, line.revenue, line.cost, line.profit()});
  }
  // The totals come from the same result as the rows rather than from hubSum, and the Items total
  // is left blank.
  const ProfitLine total = lines.total();
  return HubTable({.title = "Profit by category"_tr,
                   .subtitle = hubSubtitle(data, query),
                   .columns = {{.label = "Category"_tr, .kind = HubKind::text},
                               {.label = "Items"_tr, .kind = HubKind::number},
                               {.label = "Sale amount"_tr, .kind = HubKind::money},
                               {.label = "Cost"_tr, .kind = HubKind::money},
                               {.label = "Profit"_tr, .kind = HubKind::money}},
                   .rows = std::move(rows),
                   .totals = HubTotals{.cells = {QString("Total"_tr), {}, total.revenue, total.cost, total.profit()}},
                   .summary = {{"Profit"_tr, hubMoney(total.profit())}, {"Sale amount"_tr, hubMoney(total.revenue)}}});
}

HubTable partyWiseProfit(const HubData& data, const HubQuery& query) {
  // The key is kept after grouping because the ledger person is looked up by it when the rows are
  // built.
  struct Party {
    QString key;
    QString name;
    QString phone;
    qint64 items = 0;
    qint64 sale = 0;
    qint64 cost = 0;
  };
  std::vector<Party> parties;
  QHash<QString, size_t> byKey;
  const QString walkIn = "Walk-in"_tr;
  // Entries are merged by hubPartyKey, made from name and phone. The first entry of a party fixes
  // the name shown, with a blank name shown as the walk-in label.
  const auto gather = [&](const OptionalText& name, const OptionalText& phone, qint64 items, qint64 sale, qint64 cost) {
    const QString key = hubPartyKey(name, phone);
    const QString digits = phone.value_or(QString()).trimmed();
    auto at = byKey.constFind(key);
    if (at == byKey.cend()) {
      const QString trimmed = name.value_or(QString()).trimmed();
      at = byKey.insert(key, parties.size());
      parties.push_back({.key = key, .name = trimmed.isEmpty() ? walkIn : trimmed, .phone = digits});
    }
    Party& party = parties[*at];
    // A party first met without a number takes it from a later entry that has one; a number once
    // set is not replaced.
    if (party.phone.isEmpty()) party.phone = digits;
    party.items += items;
    party.sale += sale;
    party.cost += cost;
  };
  for (const auto& phone : data.phones()) {
    if (!phone->sellDate || !query.inRange(*phone->sellDate)) continue;
    gather(phone->buyerName, phone->buyerPhone, 1, phone->sellPrice.value_or(0), phone->buyPrice);
  }
  for (const auto& movement : data.movements()) {
    if (!isTrade(*movement) || !query.inRange(movement->date)) continue;
    // A party that only returned goods in the range shows negative figures: 2 items back for 300
    // at a unit cost of 100 give a sale of -300, a cost of -200 and a profit of -100.
    const Trade trade = tradeOf(*movement);
    gather(movement->partyName, movement->partyPhone, trade.items, trade.amount, trade.cost);
  }
  stableSort(parties, [](const Party& a, const Party& b) { return a.sale - a.cost > b.sale - b.cost; });

  HubTableParts parts{.title = "Party wise profit and loss"_tr,
                      .subtitle = hubSubtitle(data, query),
                      .columns = {{.label = "Party"_tr, .kind = HubKind::text},
                                  {.label = "Phone"_tr, .kind = HubKind::text},
                                  {.label = "Items"_tr, .kind = HubKind::number},
                                  {.label = "Sale amount"_tr, .kind = HubKind::money},
                                  {.label = "Cost"_tr, .kind = HubKind::money},
                                  {.label = "Profit"_tr, .kind = HubKind::money}},
                      .emptyText = "No sales in these dates."_tr};
  for (const Party& party : parties) {
    parts.rows.push_back({party.name, party.phone, party.items, party.sale, party.cost, party.sale - party.cost});
    // Not every party has a ledger person; without one the row is listed but opens nothing.
    const LedgerPerson* person = hubPerson(data, party.key);
    parts.refs.push_back(person ? HubRef(HubPersonRef{person->type(), person->key()}) : HubRef());
  }
  // Summed from the finished rows: 2 items, 3 sale, 4 cost, 5 profit.
  const qint64 sales = hubSum(parts.rows, 3);
  const qint64 profit = hubSum(parts.rows, 5);
  parts.totals =
      HubTotals{.cells = {QString("Total"_tr), {}, hubSum(parts.rows, 2), sales, hubSum(parts.rows, 4), profit}};
  parts.summary = {{"Parties"_tr, QString::number(parts.rows.size())},
                   {"Sales"_tr, hubMoney(sales)},
                   {"Total profit"_tr, hubMoney(profit)}};
  return HubTable(std::move(parts));
}

}  // namespace kelvaro
