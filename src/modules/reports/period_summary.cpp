/*
 * Totals the phones sold in a period and writes them as CSV text. The summary and unit count come
 * first, built from `PeriodSales` and `averageProfit`; one detail row per phone follows, with its
 * own profit from `profitOf`. Expenses are passed in already summed and are taken off the gross
 * profit only in the net row.
 */
#include "modules/reports/period_summary.h"

#include "core/format/labels.h"
#include "l10n/app_trans.h"
#include "modules/reports/csv_field.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

// A phone without a sell price adds 0 to the revenue, while its buying price still counts in the
// cost.
PeriodSales PeriodSales::of(const Records<PhoneRecord>& sold) {
  PeriodSales sales;
  for (const auto& phone : sold) {
    sales.revenue += phone->sellPrice.value_or(0);
    sales.cost += phone->buyPrice;
  }
  return sales;
}

// Averages to the nearest whole rupee, and gives 0 when no phones were sold. With 2 phones, a
// gross of 5 becomes (5 + 1) / 2 = 3, and -5 becomes (-5 - 1) / 2 = -3.
Rupees averageProfit(Rupees gross, qint64 phones) {
  if (phones <= 0) return 0;
  const Rupees half = phones / 2;
  // Integer division cuts toward zero; adding half the divisor first, on the side of the sign, rounds a half away.
  return gross >= 0 ? (gross + half) / phones : (gross - half) / phones;
}

// Without a sell price the profit is 0, not a loss of the whole buying price.
Rupees profitOf(const PhoneRecord& phone) {
  return phone.sellPrice ? *phone.sellPrice - phone.buyPrice : 0;
}

namespace {

QString dateOf(const std::optional<DateTime>& date) {
  return date ? date->toIsoDate() : QString();
}

QString yesNo(bool yes) {
  return yes ? "yes"_tr : "no"_tr;
}

// The fields must stay in the column order of the `csvSoldDetailHeaders` text, since nothing else
// ties a value to its heading. Missing optional texts become empty fields, so every row keeps the
// same number of columns.
void addPhone(QString& csv, const PhoneRecord& phone) {
  using csv_field::quoted;
  const QStringList fields{quoted(phone.brand),
                           quoted(phone.model),
                           quoted(phone.imei),
                           quoted(conditionLabel(phone.condition)),
                           quoted(phone.ram.value_or(QString())),
                           quoted(phone.storage.value_or(QString())),
                           quoted(phone.buyDate.toIsoDate()),
                           quoted(dateOf(phone.sellDate)),
                           QString::number(phone.buyPrice),
                           QString::number(phone.sellPrice.value_or(0)),
                           QString::number(profitOf(phone)),
                           quoted(phone.buyerName.value_or(QString())),
                           quoted(phone.buyerPhone.value_or(QString())),
                           quoted(phone.buyerCnic.value_or(QString())),
                           quoted(phone.paymentMethod ? paymentMethodLabel(*phone.paymentMethod) : QString()),
                           yesNo(phone.hasCharger),
                           yesNo(phone.hasBox),
                           yesNo(phone.hasEarphones),
                           quoted(phone.accessoriesNote.value_or(QString()))};
  csv += fields.join(u',');
  csv += u'\n';
}

}  // namespace

QString periodSummaryCsv(const Records<PhoneRecord>& sold, Rupees expenses, const QString& periodName, DateTime now) {
  const PeriodSales sales = PeriodSales::of(sold);
  const qint64 count = qint64(sold.size());
  const auto money = [](AppTrans row, Rupees amount) { return row.trParams({{"amount", amount}}); };
  // Each entry is one line of the file, and the empty strings leave blank lines between sections.
  // The time is cut from the ISO text by skipping the ten characters of the date and the
  // separator, then taking the eight of hours, minutes and seconds.
  const QStringList lines{
      "csvReportTitle"_tr,
      "csvPeriodRow"_tr.trParams({{"period", periodName}}),
      "csvGeneratedRow"_tr.trParams({{"datetime", now.toIsoDate() + u' ' + now.toIso8601String().mid(11, 8)}}),
      QString(),
      QString("csvSummaryCaps"_tr).toUpper(),
      "csvMetricValueHeader"_tr,
      money("csvTotalRevenueRow"_tr, sales.revenue),
      money("csvTotalCostRow"_tr, sales.cost),
      money("csvGrossProfitRow"_tr, sales.gross()),
      money("csvExpensesRow"_tr, expenses),
      money("csvNetProfitAfterExpensesRow"_tr, sales.gross() - expenses),
      money("csvAvgProfitPerPhoneRow"_tr, averageProfit(sales.gross(), count)),
      QString(),
      QString("csvUnitsCaps"_tr).toUpper(),
      "csvMetricCountHeader"_tr,
      "csvPhonesSoldRow"_tr.trParams({{"count", count}}),
      QString()};
  // `join` puts breaks only between entries, so the last line needs its own before detail rows can
  // follow.
  QString csv = lines.join(u'\n') + u'\n';
  if (sold.empty()) return csv;
  // Room for about 160 characters a row saves repeated reallocation; longer rows still fit, as the
  // string grows.
  csv.reserve(csv.size() + qsizetype(sold.size()) * 160);
  csv += QString("csvSoldDetailCaps"_tr).toUpper() + u'\n';
  csv += "csvSoldDetailHeaders"_tr + u'\n';
  for (const auto& phone : sold) addPhone(csv, *phone);
  return csv;
}

}  // namespace kelvaro
