/*
 * Puts two statements into table form from the books that hubBooks assembles out of the snapshot,
 * and passes the cash and bank figure and the statements on to other callers from those same
 * books. The trial balance takes its rows and totals from one statements object. The balance sheet
 * takes its day from the query, sets the sheet's lines under headings and works out the amount
 * owed once, for its rows and its summary alike. Its rows are positional, so cells and columns
 * have to change together.
 */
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

// A line with no count gives an empty cell, which is not the same as a count of zero.
HubCell countOf(const BalanceLine& line) {
  return line.count ? HubCell(*line.count) : HubCell();
}

}  // namespace

Rupees hubCashAndBank(const HubData& data, std::optional<DateTime> day, const OptionalText& onlyType) {
  return hubBooks(data).cashAndBank(day, onlyType);
}

FinancialStatements hubStatements(const HubData& data, std::optional<DateTime> day) {
  return hubBooks(data).statements(day);
}

// The query is ignored: the figures stand at now whatever dates were picked, and the subtitle says
// so.
HubTable trialBalance(const HubData& data, const HubQuery& /*query*/) {
  const FinancialStatements statements = hubStatements(data, std::nullopt);
  std::vector<HubRow> rows;
  for (const TrialRow& row : statements.trialBalance()) {
    rows.push_back({AppTrans::translate(row.label), hubAmount(row.debit), hubAmount(row.credit)});
  }
  // The totals are asked of the statements and not added up from the rows, whose amounts have
  // already become cells.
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
  // None here means now, which is also what a query for today or a later day gives.
  const auto day = hubAsOfDay(query);
  const BalanceSheet sheet = hubBooks(data).position(day).sheet;
  // Only these leading spaces set a line under its heading; the rows carry no level of their own.
  const QString indent = u"   "_s;
  std::vector<HubRow> rows;
  // A heading leaves the count blank, and the amount too unless one is given, so the totals are
  // headings with an amount.
  const auto heading = [&](const QString& label, HubCell amount = {}) {
    rows.push_back({label, {}, std::move(amount)});
  };
  const auto line = [&](const QString& label, HubCell count, qint64 amount) {
    rows.push_back({indent + label, std::move(count), amount});
  };
  // Customer credit of 2,000 and supplier dues of 5,000 make 7,000 owed; with assets of 50,000 the
  // Total capital row then shows 43,000.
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
  // This row subtracts here, while the summary reads sheet.capital(); a change in what counts as
  // owed has to keep the two equal.
  heading("Total capital"_tr, sheet.totalAssets() - owed);
  // A sheet without today's profit leaves the whole section out instead of showing zeros.
  if (sheet.today()) {
    heading("Today's profit"_tr, sheet.today()->total().profit());
    for (const ProfitLine& profit : sheet.today()->lines()) {
      line(ProfitByCategory::labelOf(profit.category), profit.count, profit.profit());
    }
  }
  QString subtitle = data.shopName() + u"  ·  "_s;
  // An earlier day needs the added words because the udhaar and the amounts owed are not taken
  // back to that day with the rest.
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
