/*
 * Reports what was sold, bought, paid and spent over a range. The daily report, the day book and
 * the list of all transactions turn each record into a line with a moment, a row and a ref, and
 * hubSorted orders the lines before the table is built. The daily report measures trade and profit
 * at full amounts, while the other two follow the money that moved, as the money rule and
 * movementValue give it. Profit and loss only sums, and cash flow groups vouchers by day. Cells,
 * columns and totals match by position and must change together.
 */
#include "modules/reports/hub/transaction_reports.h"

#include <QMap>
#include <map>

#include "l10n/app_trans.h"
#include "modules/products/movement_value.h"
#include "modules/reports/hub/hub_money.h"
#include "modules/reports/hub/hub_reports.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

// A voucher of any type other than receive is treated as money paid out by the reports below.
bool isReceipt(const Voucher& voucher) {
  return voucher.type == voucher_type::receive;
}

/// The fixed words of a list of money movements, translated once per build.
struct MoneyWords {
  QString sale = "Sale"_tr;
  QString qistSale = "Qist sale"_tr;
  QString purchase = "Purchase"_tr;
  QString saleReturn = "Sale return"_tr;
  QString purchaseReturn = "Purchase return"_tr;
  QString qistPayment = "Qist payment"_tr;
  QString expense = "Expense"_tr;
  QString receipt = "Receipt"_tr;
  QString payment = "Payment"_tr;
  QString total = "Total"_tr;
  QString refund = "Refund"_tr;
  QString heldAsCredit = "Held as credit"_tr;
  QString adjusted = "Adjusted"_tr;
};

// Matches the exact English text that returnedPlanMoney puts in its lines. Whatever is not listed
// falls through to "Adjusted", so a new type needs a branch here to be shown under its own word.
QString translatedType(const MoneyWords& words, const QString& english) {
  if (english == u"Qist payment"_s) return words.qistPayment;
  if (english == u"Refund"_s) return words.refund;
  if (english == u"Held as credit"_s) return words.heldAsCredit;
  return words.adjusted;
}

}  // namespace

// Goes through phones, then accessory movements, then expenses. The branch that adds a row also
// raises the figures, so the table and the figures returned with it speak of the same records.
DailyReport buildDailyReport(const HubData& data, const HubQuery& query) {
  const HubRange range(query);
  // Decides the profit column, its total and the profit lines of the summary. The returned figures
  // hold the profit whatever the answer is, so a caller has to apply the same rule before showing
  // them.
  const bool costs = query.canSeeCost();
  const QString qistSale = "Qist sale"_tr;
  const QString sale = "Sale"_tr;
  const QString purchase = "Purchase"_tr;
  const QString saleReturn = "Sale return"_tr;
  const QString expense = "Expense"_tr;
  const auto products = data.productById();

  DailyFigures figures;
  std::vector<HubLine> lines;
  // The stamp is for sorting and the date is what the cell shows. The order number tells kinds
  // apart: 0 for sales and sale returns, 1 for purchases, 2 for expenses.
  const auto line = [&](DateTime stamp, int order, HubRef ref, DateTime date, const QString& type,
                        const QString& details, const QString& party, qint64 saleAmount, qint64 buy, qint64 spent,
                        std::optional<qint64> profit, const QString& by) {
    HubRow row{date, type, details, party, hubAmount(saleAmount), hubAmount(buy), hubAmount(spent)};
    // No profit, as on a purchase or an expense, gives a blank cell, while a profit of zero is a
    // real figure. The cell exists only with costs, so the salesman's name stands at place 8 with
    // it and at place 7 without.
    if (costs) row.push_back(profit ? HubCell(*profit) : HubCell());
    row.emplace_back(by);
    lines.push_back({stamp, std::move(row), std::move(ref), order});
  };

  const auto labelOf = [](const PhoneRecord& phone) {
    return hubPhoneName(phone) + (phone.imei.isEmpty() ? QString() : u" · "_s + phone.imei);
  };
  // Only the records of the range: today's report costs what today holds, not the shop's history.
  for (const PhoneRecord* phone : data.phonesSoldOrBought(range.from(), range.until())) {
    // The lookup brings a phone in for either of its dates, so each date is tested by itself. A
    // phone bought last month and sold today gives one row; one bought and sold today gives two.
    if (phone->sellDate && range.holds(*phone->sellDate)) {
      const qint64 price = phone->sellPrice.value_or(0);
      // A sale without a price counts as no profit and not as a loss of the buying price. Sold at
      // 50,000 after being bought at 42,000, the phone gives 8,000.
      const qint64 profit = phone->sellPrice ? price - phone->buyPrice : 0;
      line(hubWhen(*phone->sellDate, phone->updatedAt), 0, HubPhoneRef{phone->clientId}, *phone->sellDate,
           phone->isInstallment ? qistSale : sale, labelOf(*phone), phone->buyerName.value_or(QString()), price, 0, 0,
           profit, data.salesmanOf(phone->clientId).value_or(QString()));
      figures.phoneSales += price;
      figures.phoneProfit += profit;
      ++figures.itemsSold;
    }
    if (range.holds(phone->buyDate)) {
      line(hubWhen(phone->buyDate, phone->createdAt), 1, HubPhoneRef{phone->clientId}, phone->buyDate, purchase,
           labelOf(*phone), phone->sellerName, 0, phone->buyPrice, 0, std::nullopt, {});
      figures.phonePurchases += phone->buyPrice;
      ++figures.itemsBought;
    }
  }
  const auto& invoiceOfBill = data.invoiceOfBill();
  for (const StockMovement* movement : data.movementsDated(range.from(), range.until())) {
    const qint64 amount = movement->total();
    // Quantities are signed by direction; the absolute value serves for the cost and for the item
    // counts either way.
    const qint64 count = std::abs(movement->quantity);
    const QString details = hubAccessoryDetails(products, *movement);
    const QString party = movement->partyName.value_or(QString());
    // Kinds without a branch here, such as goods sent back to a supplier, make no row and change
    // no figure.
    if (movement->kind == movement_kind::sale) {
      OptionalText by;
      // The salesman is found through the invoice, which is found through the bill. A movement
      // with no bill, or whose bill has no invoice, leaves Sold by blank.
      if (movement->billId) {
        const auto invoice = invoiceOfBill.constFind(*movement->billId);
        if (invoice != invoiceOfBill.cend()) by = data.salesmanOf(*invoice);
      }
      // Three pieces sold for 1,500 in all, at a unit cost of 400, give 1,500 - 1,200 = 300.
      const qint64 profit = amount - count * movement->unitCost;
      line(movement->date, 0, hubProductRef(products, *movement), movement->date, sale, details, party, amount, 0, 0,
           profit, by.value_or(QString()));
      figures.accessorySales += amount;
      figures.accessoryProfit += profit;
      figures.itemsSold += count;
    } else if (movement->kind == movement_kind::returnIn) {
      // The mirror of a sale: the same three pieces coming back give -1,500 + 1,200 = -300. The
      // amount goes into the sale column as a negative and the pieces come off the items sold, so
      // the totals are net of returns.
      const qint64 profit = -amount + count * movement->unitCost;
      line(movement->date, 0, hubProductRef(products, *movement), movement->date, saleReturn, details, party, -amount,
           0, 0, profit, {});
      figures.accessorySales -= amount;
      figures.accessoryProfit += profit;
      figures.itemsSold -= count;
    } else if (movement->kind == movement_kind::purchase) {
      line(movement->date, 1, hubProductRef(products, *movement), movement->date, purchase, details, party, 0, amount,
           0, std::nullopt, {});
      figures.accessoryPurchases += amount;
      figures.itemsBought += count;
    }
  }
  for (const ExpenseEntry* entry : data.expensesDated(range.from(), range.until())) {
    // An expense has nothing to open, hence the empty ref. Its category fills Details and its
    // description stands under Party.
    line(entry->date, 2, {}, entry->date, expense, entry->category, entry->description.value_or(QString()), 0, 0,
         entry->amount, std::nullopt, {});
    figures.expenses += entry->amount;
  }
  // Worked out only after the loops have run, since the parts grow until then. Phone profit of
  // 8,000, accessory profit of 300 and expenses of 1,000 give a net profit of 7,300.
  figures.sales = figures.phoneSales + figures.accessorySales;
  figures.purchases = figures.phonePurchases + figures.accessoryPurchases;
  figures.profit = figures.phoneProfit + figures.accessoryProfit;
  figures.netProfit = figures.profit - figures.expenses;

  // The lines are used up here. The rows, refs and times that come back belong together by
  // position, so none may be reordered or cut by itself.
  auto [rows, refs, times] = hubSorted(std::move(lines));
  const DateTime today = Clock::now();
  // Both ends must be set and both must be today; an open range or a single past day keeps the
  // title "Daily report".
  const bool isToday = query.from && query.to && query.from->isSameDay(*query.to) && query.from->isSameDay(today);
  std::vector<HubColumn> columns{
      {.label = "Date"_tr, .kind = HubKind::date},         {.label = "Type"_tr, .kind = HubKind::text},
      {.label = "Details"_tr, .kind = HubKind::text},      {.label = "Party"_tr, .kind = HubKind::text},
      {.label = "Sale amount"_tr, .kind = HubKind::money}, {.label = "Purchase amount"_tr, .kind = HubKind::money},
      {.label = "Expense"_tr, .kind = HubKind::money}};
  // Must be summed before the rows are moved into the table. Places 4 to 6 come ahead of the
  // optional profit cell and so hold with or without it.
  HubTotals totals{.cells = {{}, QString("Total"_tr), {}, {}, hubSum(rows, 4), hubSum(rows, 5), hubSum(rows, 6)}};
  std::vector<HubPair> summary{{"Sales"_tr, hubMoney(figures.sales)},
                               {"Phone sales"_tr, hubMoney(figures.phoneSales)},
                               {"Accessory sales"_tr, hubMoney(figures.accessorySales)},
                               {"Purchases"_tr, hubMoney(figures.purchases)},
                               {"Phone purchases"_tr, hubMoney(figures.phonePurchases)},
                               {"Accessory purchases"_tr, hubMoney(figures.accessoryPurchases)}};
  if (costs) {
    columns.push_back({.label = "Profit"_tr, .kind = HubKind::money});
    // Place 7 is the profit only under this condition; otherwise it holds the salesman's name.
    totals.cells.emplace_back(hubSum(rows, 7));
    summary.push_back({"PROFIT"_tr, hubMoney(figures.profit)});
    summary.push_back({"Phone profit"_tr, hubMoney(figures.phoneProfit)});
    summary.push_back({"Accessory profit"_tr, hubMoney(figures.accessoryProfit)});
  }
  summary.push_back({"Expenses"_tr, hubMoney(figures.expenses)});
  if (costs) summary.push_back({"Net profit"_tr, hubMoney(figures.netProfit)});
  summary.push_back({"Items sold"_tr, QString::number(figures.itemsSold)});
  summary.push_back({"Items bought"_tr, QString::number(figures.itemsBought)});
  columns.push_back({.label = "Sold by"_tr, .kind = HubKind::text});
  // A blank under Sold by, so that there are as many total cells as columns: nine with costs and
  // eight without.
  totals.cells.emplace_back();

  HubTable table = HubTable({.title = isToday ? "Today's report"_tr.tr() : "Daily report"_tr.tr(),
                             .subtitle = hubSubtitle(data, query),
                             .columns = std::move(columns),
                             .rows = std::move(rows),
                             .refs = std::move(refs),
                             .totals = std::move(totals),
                             .summary = std::move(summary),
                             .emptyText = "Nothing was sold, bought or spent in these dates."_tr})
                       .withTime(times, "Time"_tr);
  return {std::move(table), figures};
}

// For callers who want only the table; the figures are worked out all the same and then dropped.
HubTable dailyReport(const HubData& data, const HubQuery& query) {
  return buildDailyReport(data, query).table;
}

// Takes the money moved from phones, accessories, instalments, returned plans, returned purchases,
// expenses and manual vouchers. Each source goes through add, which keeps the range test and the
// two sums in one place.
HubTable dayBook(const HubData& data, const HubQuery& query) {
  const HubRange range(query);
  const MoneyWords words;
  const QString onCredit = "Bought on credit"_tr;
  const auto products = data.productById();
  const HubMoneyRule& money = data.moneyRule();

  std::vector<HubLine> lines;
  // Summed as the rows are made: a pass over a long report's rows afterwards reads each from a place of its own.
  qint64 moneyIn = 0;
  qint64 moneyOut = 0;
  const auto add = [&](DateTime date, const QString& type, const QString& details, const QString& party, qint64 in,
                       qint64 out, const QString& notes, HubRef ref = {}) {
    // Some sources below, such as returnedPlanMoney, are not given the range and depend on this
    // test. As it comes before the row and the sums, the totals cover exactly the rows listed.
    if (!range.holds(date)) return;
    lines.push_back({date, hubRow(date, type, details, party, hubAmount(in), hubAmount(out), notes), std::move(ref)});
    moneyIn += in;
    moneyOut += out;
  };
  // Used for phones in the main lookup and again for phones reached through a purchase return, so
  // that both show their purchase alike. It tests the buying date because the lookup may have
  // brought the phone in for its sale alone.
  const auto purchaseOf = [&](const PhoneRecord& phone) {
    if (!range.holds(phone.buyDate)) return;
    // Money out is what the money rule gives for the purchase and not the buying price. When a
    // credit amount is recorded, the note says so in place of the IMEI.
    add(hubWhen(phone.buyDate, phone.createdAt), words.purchase, hubPhoneName(phone), phone.sellerName, 0,
        HubMoneyRule::purchaseOut(phone), phone.purchaseCreditAmount ? onCredit : phone.imei,
        HubPhoneRef{phone.clientId});
  };

  for (const PhoneRecord* phone : data.phonesSoldOrBought(range.from(), range.until())) {
    if (phone->sellDate && range.holds(*phone->sellDate)) {
      // Money in comes from the money rule; the sale price itself is not shown in this book.
      add(hubWhen(*phone->sellDate, phone->updatedAt), phone->isInstallment ? words.qistSale : words.sale,
          hubPhoneName(*phone), phone->buyerName.value_or(QString()), money.saleIn(*phone), 0, phone->imei,
          HubPhoneRef{phone->clientId});
    }
    purchaseOf(*phone);
  }
  for (const StockMovement* movement : data.movementsDated(range.from(), range.until())) {
    const QString details = hubAccessoryDetails(products, *movement);
    const QString party = movement->partyName.value_or(QString());
    const HubRef ref = hubProductRef(products, *movement);
    // The kind sets the direction: sales and returns to a supplier bring money in, purchases and
    // returns from a customer send it out. The other side is passed as zero.
    if (movement->kind == movement_kind::sale) {
      add(movement->date, words.sale, details, party, money.saleIn(*movement), 0, {}, ref);
    } else if (movement->kind == movement_kind::returnIn) {
      add(movement->date, words.saleReturn, details, party, 0, movementValue(*movement), {}, ref);
    } else if (movement->kind == movement_kind::purchase) {
      add(movement->date, words.purchase, details, party, 0, movementValue(*movement),
          movement->creditAmount ? onCredit : QString(), ref);
    } else if (movement->kind == movement_kind::returnOut) {
      add(movement->date, words.purchaseReturn, details, party, movementValue(*movement), 0, {}, ref);
    }
  }
  for (const HubInstalment& paid : hubInstalments(data, query)) {
    // Uses the instalment's moneyIn and not the amount entered for it; the list of all
    // transactions shows both.
    add(hubWhen(paid.entry->paymentDate, paid.entry->createdAt), words.qistPayment, hubPhoneName(*paid.phone),
        paid.phone->buyerName.value_or(QString()), paid.moneyIn, 0, paid.entry->note.value_or(QString()),
        HubPhoneRef{paid.phone->clientId});
  }
  for (const ReturnedMoney& line : returnedPlanMoney(data)) {
    add(line.when, translatedType(words, line.type), line.details, line.party, line.inAmt, line.outAmt, line.note);
  }
  for (const ReturnedPurchase& returned : returnedPurchases(data)) {
    // A returned purchase can leave two rows, the purchase on its buying date and the refund on
    // the return date, each tested against the range by itself. One bought in March and returned
    // in April shows only the refund in a book for April. Without a phone, only the refund is
    // considered.
    if (returned.phone) purchaseOf(*returned.phone);
    const PurchaseReturnEntry& entry = *returned.entry;
    // Only a return settled by refund makes a row, and only from an amount of 1 upwards.
    if (entry.settlement == return_settlement::refund && entry.settlementAmount >= 1) {
      add(entry.returnedAt, words.purchaseReturn, entry.phoneLabel.value_or(QString()),
          entry.sellerName.value_or(QString()), entry.settlementAmount, 0, entry.note.value_or(QString()));
    }
  }
  for (const ExpenseEntry* entry : data.expensesDated(range.from(), range.until())) {
    add(entry->date, words.expense, entry->category, {}, 0, entry->amount, entry->description.value_or(QString()));
  }
  // Only manual vouchers are read, because sales, purchases and expenses already have rows from
  // their own records; a voucher written for one of them would count the same money twice.
  for (const Voucher* voucher : data.manualVouchersDated(range.from(), range.until())) {
    const bool in = isReceipt(*voucher);
    // One flag picks the word and the side, so a voucher's amount lands in one money column with
    // zero in the other.
    add(hubWhen(voucher->date, voucher->createdAt), in ? words.receipt : words.payment, voucher->number,
        voucher->partyName.value_or(QString()), in ? voucher->amount : 0, in ? 0 : voucher->amount,
        voucher->description.value_or(QString()), HubVoucherRef{voucher->clientId});
  }

  auto [rows, refs, times] = hubSorted(std::move(lines));
  HubTotals totals{.cells = {{}, QString(words.total), {}, {}, moneyIn, moneyOut, {}}};
  return HubTable({.title = "Day book"_tr,
                   .subtitle = hubSubtitle(data, query),
                   .columns = {{.label = "Date"_tr, .kind = HubKind::date},
                               {.label = "Type"_tr, .kind = HubKind::text},
                               {.label = "Details"_tr, .kind = HubKind::text},
                               {.label = "Party"_tr, .kind = HubKind::text},
                               {.label = "Money in"_tr, .kind = HubKind::money},
                               {.label = "Money out"_tr, .kind = HubKind::money},
                               {.label = "Notes"_tr, .kind = HubKind::text}},
                   .rows = std::move(rows),
                   .refs = std::move(refs),
                   .totals = std::move(totals),
                   .summary = {{"Money in"_tr, hubMoney(moneyIn)},
                               {"Money out"_tr, hubMoney(moneyOut)},
                               {"Net"_tr, hubMoney(moneyIn - moneyOut)}},
                   .emptyText = "Nothing was recorded in these dates."_tr})
      .withTime(times, "Time"_tr);
}

// Covers the same sources as the day book but sets the worth of a deal beside the money that
// moved. If the money rule gives 20,000 for a phone sold at 50,000, the row shows a total of
// 50,000 and money in of 20,000.
HubTable allTransactions(const HubData& data, const HubQuery& query) {
  const HubRange range(query);
  const MoneyWords words;
  const auto products = data.productById();
  const HubMoneyRule& money = data.moneyRule();

  std::vector<HubLine> lines;
  // Summed as the rows are made, as in the day book.
  qint64 moneyIn = 0;
  qint64 moneyOut = 0;
  const auto add = [&](DateTime time, const QString& type, const QString& reference, const QString& party, qint64 total,
                       qint64 in, qint64 out, HubRef ref = {}) {
    // The total goes into the row but is not added up; only the money columns have running sums.
    if (!range.holds(time)) return;
    lines.push_back(
        {time, hubRow(time, type, reference, party, hubAmount(total), hubAmount(in), hubAmount(out)), std::move(ref)});
    moneyIn += in;
    moneyOut += out;
  };
  const auto purchaseOf = [&](const PhoneRecord& phone) {
    if (!range.holds(phone.buyDate)) return;
    // The buying price goes under Total and only what the money rule gives as paid goes under
    // Money out, so the two can differ.
    add(hubWhen(phone.buyDate, phone.createdAt), words.purchase, hubPhoneLabel(phone), phone.sellerName, phone.buyPrice,
        0, HubMoneyRule::purchaseOut(phone), HubPhoneRef{phone.clientId});
  };

  for (const PhoneRecord* phone : data.phonesSoldOrBought(range.from(), range.until())) {
    if (phone->sellDate && range.holds(*phone->sellDate)) {
      const qint64 price = phone->sellPrice.value_or(0);
      add(hubWhen(*phone->sellDate, phone->updatedAt), phone->isInstallment ? words.qistSale : words.sale,
          hubPhoneLabel(*phone), phone->buyerName.value_or(QString()), price, money.saleIn(*phone), 0,
          HubPhoneRef{phone->clientId});
    }
    purchaseOf(*phone);
  }
  for (const StockMovement* movement : data.movementsDated(range.from(), range.until())) {
    const QString reference = hubAccessoryDetails(products, *movement);
    const QString party = movement->partyName.value_or(QString());
    const HubRef ref = hubProductRef(products, *movement);
    // The full amount is for the Total column, and the moved value below is for the money columns.
    // Sales take their money from money.saleIn instead.
    const qint64 amount = movement->total();
    const qint64 moved = movementValue(*movement);
    if (movement->kind == movement_kind::sale) {
      add(movement->date, words.sale, reference, party, amount, money.saleIn(*movement), 0, ref);
    } else if (movement->kind == movement_kind::returnIn) {
      // The part given as credit comes off the total: a return of 1,000 with 400 as credit shows
      // 600. Without a credit amount the full 1,000 stays.
      add(movement->date, words.saleReturn, reference, party, amount - movement->creditAmount.value_or(0), 0, moved,
          ref);
    } else if (movement->kind == movement_kind::purchase) {
      add(movement->date, words.purchase, reference, party, amount, 0, moved, ref);
    } else if (movement->kind == movement_kind::returnOut) {
      add(movement->date, words.purchaseReturn, reference, party, amount, moved, 0, ref);
    }
  }
  for (const HubInstalment& paid : hubInstalments(data, query)) {
    // The total is the amount entered for the instalment, while Money in is the instalment's
    // moneyIn.
    add(hubWhen(paid.entry->paymentDate, paid.entry->createdAt), words.qistPayment, hubPhoneName(*paid.phone),
        paid.phone->buyerName.value_or(QString()), paid.entry->amount, paid.moneyIn, 0,
        HubPhoneRef{paid.phone->clientId});
  }
  for (const ReturnedMoney& line : returnedPlanMoney(data)) {
    // These lines carry no total, so the side that holds money stands in for it: 500 in gives 500,
    // and nothing in with 300 out gives 300.
    add(line.when, translatedType(words, line.type), line.details, line.party,
        line.inAmt >= 1 ? line.inAmt : line.outAmt, line.inAmt, line.outAmt);
  }
  for (const ReturnedPurchase& returned : returnedPurchases(data)) {
    // As in the day book, the purchase and its refund are separate rows, each tested by its own
    // date.
    if (returned.phone) purchaseOf(*returned.phone);
    const PurchaseReturnEntry& entry = *returned.entry;
    if (entry.settlement == return_settlement::refund && entry.settlementAmount >= 1) {
      // The refund is both the worth of the row and the money received, hence the same amount
      // twice.
      add(entry.returnedAt, words.purchaseReturn, entry.phoneLabel.value_or(QString()),
          entry.sellerName.value_or(QString()), entry.settlementAmount, entry.settlementAmount, 0);
    }
  }
  for (const ExpenseEntry* entry : data.expensesDated(range.from(), range.until())) {
    // There is no notes column here, so the description stands under Party, which the day book
    // leaves blank for an expense.
    add(entry->date, words.expense, entry->category, entry->description.value_or(QString()), entry->amount, 0,
        entry->amount);
  }
  for (const Voucher* voucher : data.manualVouchersDated(range.from(), range.until())) {
    const bool in = isReceipt(*voucher);
    add(hubWhen(voucher->date, voucher->createdAt), in ? words.receipt : words.payment, voucher->number,
        voucher->partyName.value_or(QString()), voucher->amount, in ? voucher->amount : 0, in ? 0 : voucher->amount,
        HubVoucherRef{voucher->clientId});
  }

  auto [rows, refs, times] = hubSorted(std::move(lines));
  // The Total column has no sum: a qist sale carries its full price and each later payment its own
  // amount, so adding them would count the same money twice.
  HubTotals totals{.cells = {QString(words.total), {}, {}, {}, {}, moneyIn, moneyOut}};
  // Taken before the rows are moved into the table, after which their size can no longer be relied
  // on.
  const auto count = static_cast<qint64>(rows.size());
  return HubTable({.title = "All transactions"_tr,
                   .subtitle = hubSubtitle(data, query),
                   .columns = {{.label = "Date"_tr, .kind = HubKind::date},
                               {.label = "Type"_tr, .kind = HubKind::text},
                               {.label = "Reference"_tr, .kind = HubKind::text},
                               {.label = "Party"_tr, .kind = HubKind::text},
                               {.label = "Total"_tr, .kind = HubKind::money},
                               {.label = "Money in"_tr, .kind = HubKind::money},
                               {.label = "Money out"_tr, .kind = HubKind::money}},
                   .rows = std::move(rows),
                   .refs = std::move(refs),
                   .totals = std::move(totals),
                   .summary = {{"Transactions"_tr, QString::number(count)},
                               {"Money in"_tr, hubMoney(moneyIn)},
                               {"Money out"_tr, hubMoney(moneyOut)},
                               {"Net"_tr, hubMoney(moneyIn - moneyOut)}},
                   .emptyText = "Nothing was recorded in these dates."_tr})
      .withTime(times, "Time"_tr);
}

// Cost follows the sale and not the purchase: a phone counts by its sell date, so one bought in
// the range but still unsold adds nothing. Accessories use the unit cost kept on the movement and
// not the product's own cost price.
HubTable profitAndLoss(const HubData& data, const HubQuery& query) {
  qint64 phoneSales = 0;
  qint64 phoneCost = 0;
  for (const auto& phone : data.phones()) {
    if (!phone->sellDate || !query.inRange(*phone->sellDate)) continue;
    phoneSales += phone->sellPrice.value_or(0);
    phoneCost += phone->buyPrice;
  }
  qint64 accessorySales = 0;
  qint64 accessoryCost = 0;
  for (const auto& movement : data.movements()) {
    const bool sale = movement->kind == movement_kind::sale;
    // Purchases and returns to a supplier are passed over, because goods become a cost here only
    // when they are sold.
    if ((!sale && movement->kind != movement_kind::returnIn) || !query.inRange(movement->date)) continue;
    // A return takes back both sides. Three pieces sold for 1,500 at a unit cost of 400 add 1,500
    // and 1,200; one coming back for 500 takes off 500 and 400, leaving 1,000 and 800.
    const qint64 sign = sale ? 1 : -1;
    accessorySales += sign * movement->total();
    accessoryCost += sign * std::abs(movement->quantity) * movement->unitCost;
  }
  qint64 expenses = 0;
  std::vector<std::pair<QString, qint64>> categories;
  // Gives a category's place in the list. An index stays good when the vector grows, where a
  // pointer or an iterator might not.
  QHash<QString, size_t> categoryAt;
  for (const ExpenseEntry& entry : data.expenses()) {
    if (!query.inRange(entry.date)) continue;
    expenses += entry.amount;
    auto at = categoryAt.constFind(entry.category);
    if (at == categoryAt.cend()) {
      // The size before the new entry is added is the index that entry will take, so this has to
      // come ahead of the emplace_back.
      at = categoryAt.insert(entry.category, categories.size());
      categories.emplace_back(entry.category, 0);
    }
    categories[*at].second += entry.amount;
  }
  // Largest expense first, with equal sums in the order they were first met. The sort makes the
  // indexes in categoryAt stale, so no lookup may come after it.
  stableSort(categories, [](const auto& a, const auto& b) { return a.second > b.second; });

  const qint64 sales = phoneSales + accessorySales;
  const qint64 gross = sales - phoneCost - accessoryCost;
  // Costs and expenses are shown as negatives, so the column reads as a subtraction: sales of
  // 100,000 and a cost of -80,000 give a gross of 20,000, and expenses of -5,000 leave a net of
  // 15,000.
  std::vector<HubRow> rows{{QString("Phone sales"_tr), phoneSales},
                           {QString("Accessory sales"_tr), accessorySales},
                           {QString("Total sales"_tr), sales},
                           {QString("Cost of what was sold"_tr), -(phoneCost + accessoryCost)},
                           {QString("Gross profit"_tr), gross}};
  const QString expense = "Expense"_tr;
  for (const auto& [category, sum] : categories) rows.push_back({expense + u": "_s + category, -sum});
  rows.push_back({QString("Total expenses"_tr), -expenses});
  rows.push_back({QString("Net profit"_tr), gross - expenses});
  return HubTable(
      {.title = "Profit & Loss"_tr,
       .subtitle = hubSubtitle(data, query),
       .columns = {{.label = "Particulars"_tr, .kind = HubKind::text}, {.label = "Amount"_tr, .kind = HubKind::money}},
       .rows = std::move(rows),
       .summary = {{"Total sales"_tr, hubMoney(sales)},
                   {"Gross profit"_tr, hubMoney(gross)},
                   {"Net profit"_tr, hubMoney(gross - expenses)}}});
}

// Reads every voucher in the range, manual or not, and no other record, so a sale without a
// voucher does not show up here.
HubTable cashFlow(const HubData& data, const HubQuery& query) {
  // An ordered map keyed by day number, so that the rows come out oldest first, as the running
  // balance needs.
  std::map<qint64, std::pair<qint64, qint64>> days;
  // Gives the date to show for a day number. It is filled along with days, so the lookup in the
  // row loop finds an entry for each key.
  std::map<qint64, DateTime> dayOf;
  for (const auto& voucher : data.vouchers()) {
    if (!query.inRange(voucher->date)) continue;
    const qint64 day = voucher->date.dayNumber();
    // A day met for the first time starts as a pair of zeros. The two names refer into the map, so
    // the addition below changes the stored sums.
    auto& [in, out] = days[day];
    (isReceipt(*voucher) ? in : out) += voucher->amount;
    // Later vouchers of a day leave this entry as it is; at the start of the day they would all
    // give the same date.
    dayOf.try_emplace(day, voucher->date.startOfDay());
  }
  std::vector<HubRow> rows;
  // Starts from zero at the first row and not from an opening balance: a day with 500 in and a
  // later one with 200 out show 500 and then 300. Days without vouchers have no row.
  qint64 running = 0;
  for (const auto& [day, sums] : days) {
    running += sums.first - sums.second;
    rows.push_back({dayOf[day], sums.first, sums.second, sums.first - sums.second, running});
  }
  // Read while the rows are still here, before they move into the table. The running balance gets
  // no total, as its last row already equals the net.
  const qint64 in = hubSum(rows, 1);
  const qint64 out = hubSum(rows, 2);
  return HubTable(
      {.title = "Cash flow"_tr,
       .subtitle = hubSubtitle(data, query),
       .columns = {{.label = "Date"_tr, .kind = HubKind::date},
                   {.label = "Money in"_tr, .kind = HubKind::money},
                   {.label = "Money out"_tr, .kind = HubKind::money},
                   {.label = "Net"_tr, .kind = HubKind::money},
                   {.label = "Running balance"_tr, .kind = HubKind::money}},
       .rows = std::move(rows),
       .totals = HubTotals{.cells = {QString("Total"_tr), in, out, in - out, {}}},
       .summary = {{"Money in"_tr, hubMoney(in)}, {"Money out"_tr, hubMoney(out)}, {"Net"_tr, hubMoney(in - out)}},
       .emptyText =
           "No money movements in these dates. Turn on the cash book in Accounts to record sales and purchases here automatically."_tr});
}

}  // namespace kelvaro
