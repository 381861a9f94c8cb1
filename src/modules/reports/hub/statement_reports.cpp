#include "modules/reports/hub/statement_reports.h"

#include "core/format/date_formatter.h"
#include "l10n/app_trans.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/reports/balance_sheet.h"
#include "modules/reports/hub/hub_reports.h"
#include "modules/reports/hub/stock_reports.h"
#include "modules/reports/profit_by_category.h"
#include "platform/clock.h"

namespace kelvaro {

namespace {

HubCell countOf(const BalanceLine& line) {
  return line.count ? HubCell(*line.count) : HubCell();
}

}  // namespace

Rupees hubCashAndBank(const HubData& data, std::optional<DateTime> day, const OptionalText& onlyType) {
  QHash<QString, bool> accounts;
  Rupees balance = 0;
  for (const auto& account : data.accounts()) {
    if (account->isDeleted || (!data.shopId().isEmpty() && account->shopId != data.shopId())) continue;
    const bool wanted = onlyType ? account->type == *onlyType
                                 : account->type == account_type::cash || account->type == account_type::bank;
    if (!wanted) continue;
    accounts.insert(account->clientId, true);
    balance += account->openingBalance;
  }
  for (const auto& voucher : data.vouchers()) {
    if (!voucher->accountClientId || !accounts.contains(*voucher->accountClientId) || !hubUpTo(voucher->date, day)) {
      continue;
    }
    balance += voucher->type == voucher_type::receive ? voucher->amount : -voucher->amount;
  }
  return balance;
}

FinancialStatements hubStatements(const HubData& data, std::optional<DateTime> day) {
  FinancialInputs inputs{.cashAndBank = hubCashAndBank(data, day)};
  for (const LedgerPerson& customer : data.directory().customers()) {
    inputs.receivables += customer.outstanding();
    inputs.customerCredit += customer.creditAvailable();
  }
  for (const LedgerPerson& supplier : data.directory().suppliers()) inputs.payables += supplier.outstanding();
  for (const auto& phone : hubPhonesInStock(data, day)) inputs.inventory += phone->buyPrice;
  for (const StockLevel& level : hubLevels(data, day)) {
    if (level.quantity >= 1) inputs.inventory += level.quantity * level.product->costPrice;
  }
  for (const auto& phone : data.phones()) {
    if (!phone->sellDate || !hubUpTo(*phone->sellDate, day)) continue;
    inputs.sales += phone->sellPrice.value_or(0);
    inputs.costOfSales += phone->buyPrice;
  }
  // Every sale and return up to the day, also of a product removed since: its past sales stay in the books.
  for (const auto& movement : data.movements()) {
    const bool sale = movement->kind == movement_kind::sale;
    if ((!sale && movement->kind != movement_kind::returnIn) || !hubUpTo(movement->date, day)) continue;
    const qint64 sign = sale ? 1 : -1;
    inputs.sales += sign * movement->total();
    inputs.costOfSales += sign * std::abs(movement->quantity) * movement->unitCost;
  }
  for (const ExpenseEntry& entry : data.expenses()) {
    if (hubUpTo(entry.date, day)) inputs.expenses += entry.amount;
  }
  return FinancialStatements(inputs);
}

HubTable trialBalance(const HubData& data, const HubQuery& /*query*/) {
  const FinancialStatements statements = hubStatements(data, std::nullopt);
  std::vector<HubRow> rows;
  for (const TrialRow& row : statements.trialBalance()) {
    rows.push_back({AppTrans::translate(row.label), hubAmount(row.debit), hubAmount(row.credit)});
  }
  const qint64 debits = statements.trialDebits();
  const qint64 credits = statements.trialCredits();
  return HubTable({.title = "Trial balance"_tr,
                   .subtitle = data.shopName() + u"  ·  "_s + "As of now"_tr.tr(),
                   .columns = {{.label = "Account"_tr, .kind = HubKind::text},
                               {.label = "Debit"_tr, .kind = HubKind::money},
                               {.label = "Credit"_tr, .kind = HubKind::money}},
                   .rows = std::move(rows),
                   .totals = HubTotals{.cells = {QString("Total"_tr), debits, credits}},
                   .summary = {{"Debit"_tr, hubMoney(debits)}, {"Credit"_tr, hubMoney(credits)}}});
}

HubTable balanceSheetReport(const HubData& data, const HubQuery& query) {
  const DateTime now = Clock::now();
  const auto day = hubAsOfDay(query);
  const FinancialStatements statements = hubStatements(data, day);
  std::optional<ProfitByCategory> today;
  if (!day) {
    today = ProfitByCategory::forPeriod([&](DateTime time) { return time.isSameDay(now); }, data.invoiceRecords(),
                                        data.movements(), data.phones(), data.shopId());
  }
  const BalanceSheet sheet = BalanceSheet::fromBooks({.cash = hubCashAndBank(data, day, account_type::cash),
                                                      .bank = hubCashAndBank(data, day, account_type::bank),
                                                      .customers = &data.directory().customers(),
                                                      .suppliers = &data.directory().suppliers(),
                                                      .profitToDate = statements.netProfit(),
                                                      .phones = hubPhonesInStock(data, day),
                                                      .levels = hubLevels(data, day),
                                                      .today = today});
  const QString indent = u"   "_s;
  std::vector<HubRow> rows;
  const auto heading = [&](const QString& label, HubCell amount = {}) {
    rows.push_back({label, {}, std::move(amount)});
  };
  const auto line = [&](const QString& label, HubCell count, qint64 amount) {
    rows.push_back({indent + label, std::move(count), amount});
  };
  const Rupees owed = sheet.customerCredit().amount + sheet.supplierDues().amount;
  heading("Money in hand"_tr);
  line("Cash"_tr, countOf(sheet.cash()), sheet.cash().amount);
  line("Bank"_tr, countOf(sheet.bank()), sheet.bank().amount);
  heading("Stock"_tr);
  line("Accessories"_tr, countOf(sheet.accessories()), sheet.accessories().amount);
  line("New mobile"_tr, countOf(sheet.newPhones()), sheet.newPhones().amount);
  line("Key mobile"_tr, countOf(sheet.keypadPhones()), sheet.keypadPhones().amount);
  line("Old mobile"_tr, countOf(sheet.usedPhones()), sheet.usedPhones().amount);
  heading("Udhaar to collect"_tr);
  line("Mobile udhaar and qist"_tr, countOf(sheet.phoneUdhaar()), sheet.phoneUdhaar().amount);
  line("Accessories udhaar"_tr, countOf(sheet.accessoryUdhaar()), sheet.accessoryUdhaar().amount);
  heading("Total assets"_tr, sheet.totalAssets());
  heading("What you owe"_tr);
  line("To give: customers"_tr, countOf(sheet.customerCredit()), sheet.customerCredit().amount);
  line("To give: suppliers"_tr, countOf(sheet.supplierDues()), sheet.supplierDues().amount);
  heading("Total owed"_tr, owed);
  heading("Capital"_tr);
  line("Profit to date"_tr, {}, sheet.profitToDate());
  line("Owner's capital & other"_tr, {}, sheet.otherCapital());
  heading("Total capital"_tr, sheet.totalAssets() - owed);
  if (sheet.today()) {
    heading("Today's profit"_tr, sheet.today()->total().profit());
    for (const ProfitLine& profit : sheet.today()->lines()) {
      line(ProfitByCategory::labelOf(profit.category), profit.count, profit.profit());
    }
  }
  QString subtitle = data.shopName() + u"  ·  "_s;
  subtitle += day ? "As of"_tr.tr() + u' ' + DateFormatter::toDisplay(*day) + u"  ·  "_s +
                        "Udhaar and amounts you owe are as of today"_tr.tr()
                  : "As of now"_tr.tr();
  return HubTable({.title = "Balance sheet"_tr,
                   .subtitle = std::move(subtitle),
                   .columns = {{.label = "Particulars"_tr, .kind = HubKind::text},
                               {.label = "Count"_tr, .kind = HubKind::number},
                               {.label = "Amount"_tr, .kind = HubKind::money}},
                   .rows = std::move(rows),
                   .summary = {{"Total assets"_tr, hubMoney(sheet.totalAssets())},
                               {"Total owed"_tr, hubMoney(owed)},
                               {"Total capital"_tr, hubMoney(sheet.capital())}}});
}

}  // namespace kelvaro
