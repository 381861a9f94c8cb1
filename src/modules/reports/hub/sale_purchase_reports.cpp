/*
 * Builds the sale table and the purchase table. Each walks the phones first and the stock
 * movements second, puts both into one list of lines, and has hubSorted order them before the
 * totals are summed by column position. Phone and accessory amounts are also kept in separate
 * running sums for the summary. In the sale table the cost and profit columns exist only when the
 * query may see costs, so the rows, columns, totals and summary all follow that one flag.
 */
#include "modules/reports/hub/sale_purchase_reports.h"

#include "l10n/app_trans.h"
#include "modules/reports/hub/hub_reports.h"

namespace kelvaro {

namespace {

/// Brand and model, then " · " and the IMEI when there is one.
QString itemOf(const PhoneRecord& phone) {
  const QString name = hubPhoneName(phone);
  return phone.imei.isEmpty() ? name : name + u" · "_s + phone.imei;
}

// A product missing from the map gives an empty name, so its movement is still listed with its
// amounts.
QString productName(const QHash<QString, Shared<Product>>& products, const StockMovement& movement) {
  const auto product = products.value(movement.productId);
  return product ? product->name : QString();
}

}  // namespace

HubTable saleReport(const HubData& data, const HubQuery& query) {
  // Read once and used for both the rows and the headings; if the two disagreed, cells would stand
  // under the wrong columns.
  const bool costs = query.canSeeCost();
  const QString qist = "Qist"_tr;
  const QString cash = "Cash"_tr;
  const QString accessory = "Accessory"_tr;
  const QString accessoryReturn = "Accessory return"_tr;
  const auto& invoiceOfBill = data.invoiceOfBill();
  const auto products = data.productById();

  std::vector<HubLine> lines;
  qint64 phoneSales = 0;
  qint64 accessorySales = 0;
  // The stamp orders the line and gives its time, while the date fills the first cell. Cells 0 to
  // 5 are fixed, cost and profit take 6 and 7 when allowed, and the seller is last.
  const auto add = [&](DateTime stamp, DateTime date, const QString& type, const OptionalText& customer,
                       const QString& item, qint64 quantity, qint64 amount, qint64 cost, qint64 profit,
                       const OptionalText& soldBy, HubRef ref) {
    HubRow row{date, type, customer.value_or(QString()), item, quantity, amount};
    if (costs) {
      row.emplace_back(cost);
      row.emplace_back(profit);
    }
    row.emplace_back(soldBy.value_or(QString()));
    lines.push_back({stamp, std::move(row), std::move(ref)});
  };

  for (const auto& phone : data.phones()) {
    if (!phone->sellDate || !query.inRange(*phone->sellDate)) continue;
    const qint64 amount = phone->sellPrice.value_or(0);
    // A phone without a sell price earns nothing rather than a loss of its cost.
    const qint64 profit = phone->sellPrice ? amount - phone->buyPrice : 0;
    add(hubWhen(*phone->sellDate, phone->updatedAt), *phone->sellDate, phone->isInstallment ? qist : cash,
        phone->buyerName, itemOf(*phone), 1, amount, phone->buyPrice, profit, data.salesmanOf(phone->clientId),
        HubPhoneRef{phone->clientId});
    phoneSales += amount;
  }
  for (const auto& movement : data.movements()) {
    const bool sale = movement->kind == movement_kind::sale;
    // After this test a movement that is not a sale must be a return, which the sign and the type
    // label below rely on.
    if ((!sale && movement->kind != movement_kind::returnIn) || !query.inRange(movement->date)) continue;
    const qint64 count = std::abs(movement->quantity);
    // Returns are booked as negative sales: one item back with total 250 and unit cost 180 gives
    // an amount of -250, a cost of -180 and a profit of -70.
    const qint64 sign = sale ? 1 : -1;
    const qint64 amount = sign * movement->total();
    // Stock movements reach the seller through their bill's invoice, so a sale without a bill or
    // invoice has none, and returns are left blank. Phones are looked up by their own id.
    OptionalText soldBy;
    if (sale && movement->billId) {
      const auto invoice = invoiceOfBill.constFind(*movement->billId);
      if (invoice != invoiceOfBill.cend()) soldBy = data.salesmanOf(*invoice);
    }
    const qint64 cost = sign * count * movement->unitCost;
    add(movement->date, movement->date, sale ? accessory : accessoryReturn, movement->partyName,
        productName(products, *movement), sign * count, amount, cost, amount - cost, soldBy,
        hubProductRef(products, *movement));
    accessorySales += amount;
  }

  auto [rows, refs, times] = hubSorted(std::move(lines));
  const QString total = "Total"_tr;
  // Returned items were added as negatives, so this is the net count: 5 sold and 2 returned give
  // 3.
  const qint64 items = hubSum(rows, 4);
  std::vector<HubColumn> columns{
      {.label = "Date"_tr, .kind = HubKind::date},     {.label = "Type"_tr, .kind = HubKind::text},
      {.label = "Customer"_tr, .kind = HubKind::text}, {.label = "Item"_tr, .kind = HubKind::text},
      {.label = "Qty"_tr, .kind = HubKind::number},    {.label = "Sale amount"_tr, .kind = HubKind::money}};
  HubTotals totals{.cells = {{}, total, {}, {}, items, hubSum(rows, 5)}};
  std::vector<HubPair> summary{{"Sales"_tr, hubMoney(phoneSales + accessorySales)},
                               {"Phone sales"_tr, hubMoney(phoneSales)},
                               {"Accessory sales"_tr, hubMoney(accessorySales)},
                               {"Items"_tr, QString::number(items)}};
  // Must add the same two columns, in the same order, as add does for the rows. The sums at 6 and
  // 7 exist only in this case, and the profit is kept out of the summary too.
  if (costs) {
    columns.push_back({.label = "Cost"_tr, .kind = HubKind::money});
    columns.push_back({.label = "Profit"_tr, .kind = HubKind::money});
    totals.cells.emplace_back(hubSum(rows, 6));
    totals.cells.emplace_back(hubSum(rows, 7));
    summary.push_back({"PROFIT"_tr, hubMoney(hubSum(rows, 7))});
  }
  columns.push_back({.label = "Sold by"_tr, .kind = HubKind::text});
  // A blank cell under the seller column keeps the totals as long as the rows: 9 cells with costs,
  // 7 without.
  totals.cells.emplace_back();
  return HubTable({.title = "Sale report"_tr,
                   .subtitle = hubSubtitle(data, query),
                   .columns = std::move(columns),
                   .rows = std::move(rows),
                   .refs = std::move(refs),
                   .totals = std::move(totals),
                   .summary = std::move(summary),
                   .emptyText = "No sales in these dates."_tr})
      .withTime(times, "Time"_tr);
}

// Phones count by their buy date whether or not they have since been sold; of the stock movements
// only purchases count, so goods returned by customers play no part.
HubTable purchaseReport(const HubData& data, const HubQuery& query) {
  const QString phoneType = "Phone"_tr;
  const QString accessory = "Accessory"_tr;
  const auto products = data.productById();

  std::vector<HubLine> lines;
  qint64 phonePurchases = 0;
  qint64 accessoryPurchases = 0;
  for (const auto& phone : data.phones()) {
    if (!query.inRange(phone->buyDate)) continue;
    // A missing credit amount means the purchase was paid in full. A phone bought for 1000 with
    // 400 on credit shows 600 paid and 400 still owed.
    const qint64 owed = phone->purchaseCreditAmount.value_or(0);
    lines.push_back({hubWhen(phone->buyDate, phone->createdAt),
                     hubRow(phone->buyDate, phoneType, phone->sellerName, itemOf(*phone), qint64{1}, phone->buyPrice,
                            phone->buyPrice - owed, owed),
                     HubPhoneRef{phone->clientId}});
    phonePurchases += phone->buyPrice;
  }
  for (const auto& movement : data.movements()) {
    if (movement->kind != movement_kind::purchase || !query.inRange(movement->date)) continue;
    const qint64 amount = movement->total();
    // Split in the same way as for phones, so paid and owed add up to the amount in every row.
    const qint64 owed = movement->creditAmount.value_or(0);
    lines.push_back(
        {movement->date,
         hubRow(movement->date, accessory, movement->partyName.value_or(QString()), productName(products, *movement),
                std::abs(movement->quantity), amount, amount - owed, owed),
         hubProductRef(products, *movement)});
    accessoryPurchases += amount;
  }

  // rows, refs and times stay in step, one entry per line; the sums below must be taken before
  // rows is moved into the table.
  auto [rows, refs, times] = hubSorted(std::move(lines));
  const QString total = "Total"_tr;
  // Equals the phone and accessory sums together, since each row's amount was added to one of
  // them. Paid in the summary is therefore bought less owed, which agrees with the total of column
  // 6.
  const qint64 bought = hubSum(rows, 5);
  const qint64 owed = hubSum(rows, 7);
  HubTotals totals{.cells = {{}, total, {}, {}, hubSum(rows, 4), bought, hubSum(rows, 6), owed}};
  return HubTable({.title = "Purchase report"_tr,
                   .subtitle = hubSubtitle(data, query),
                   .columns = {{.label = "Date"_tr, .kind = HubKind::date},
                               {.label = "Type"_tr, .kind = HubKind::text},
                               {.label = "Supplier"_tr, .kind = HubKind::text},
                               {.label = "Item"_tr, .kind = HubKind::text},
                               {.label = "Qty"_tr, .kind = HubKind::number},
                               {.label = "Amount"_tr, .kind = HubKind::money},
                               {.label = "Paid"_tr, .kind = HubKind::money},
                               {.label = "Still owed"_tr, .kind = HubKind::money}},
                   .rows = std::move(rows),
                   .refs = std::move(refs),
                   .totals = std::move(totals),
                   .summary = {{"Purchases"_tr, hubMoney(phonePurchases + accessoryPurchases)},
                               {"Phone purchases"_tr, hubMoney(phonePurchases)},
                               {"Accessory purchases"_tr, hubMoney(accessoryPurchases)},
                               {"Paid"_tr, hubMoney(bought - owed)},
                               {"Still owed"_tr, hubMoney(owed)}},
                   .emptyText = "No purchases in these dates."_tr})
      .withTime(times, "Time"_tr);
}

}  // namespace kelvaro
