/*
 * Gathers a period's sales, purchases and expenses from the reports controller and lays them out
 * as an A4 PDF. The request holds a builder, and the lists are read when that runs:
 * PeriodReportContent::of collects them and buildPeriodReportPdf turns them into blocks. Sold and
 * purchased phones share one row source, while expenses are first summed by category. A table's
 * columns, headings and cells are written in separate places and must agree in number and order.
 */
#include "documents/reports/period_report_document.h"

#include <QHash>

#include "core/format/labels.h"
#include "core/format/pkr_formatter.h"
#include "documents/builder/blocks.h"
#include "documents/builder/document.h"
#include "documents/builder/table.h"
#include "l10n/app_trans.h"
#include "modules/reports/period_summary.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro::documents {

using namespace Qt::StringLiterals;

namespace {

QString money(Rupees amount) {
  return PkrFormatter::grouped(amount);
}

QString dateOf(const std::optional<DateTime>& date) {
  return date ? date->toIsoDate() : QString();
}

/// The rows of a list of phones, each made when it is measured or painted.
class PhoneRows final : public TableRows {
public:
  using Row = std::vector<TableCell> (*)(const PhoneRecord& phone);
  // Takes the records by value, so the table has its own list for as long as it lives. The row
  // function is a plain pointer without state and should depend on the record alone, so that the
  // cells measured are the cells painted.
  PhoneRows(Records<PhoneRecord> phones, Row row) : phones_(std::move(phones)), row_(row) {}

  std::size_t count() const override { return phones_.size(); }
  std::vector<TableCell> row(std::size_t index) const override { return row_(*phones_[index]); }

private:
  Records<PhoneRecord> phones_;
  Row row_;
};

// Seven cells, in the order of the seven columns and headings that buildPeriodReportPdf passes
// with this function; a change here needs the same change in both lists there. A missing sell
// price prints as 0 and a missing buyer as an empty cell, so the row keeps its length.
std::vector<TableCell> soldRow(const PhoneRecord& phone) {
  return {{phone.brand + u' ' + phone.model},
          {phone.imei},
          {dateOf(phone.sellDate)},
          {money(phone.buyPrice)},
          {money(phone.sellPrice.value_or(0))},
          {money(profitOf(phone))},
          {phone.buyerName.value_or(QString())}};
}

std::vector<TableCell> purchasedRow(const PhoneRecord& phone) {
  return {{phone.brand + u' ' + phone.model},
          {phone.imei},
          {phone.buyDate.toIsoDate()},
          {money(phone.buyPrice)},
          {phone.sellerName}};
}

/// A column of texts that wrap, or of short ones as wide as their widest; numbers at the right.
TableColumn wrapping(qreal share = 1) {
  return {.width = Width::weight(share)};
}
TableColumn shortText() {
  return {.width = Width::content(), .oneLine = true};
}
TableColumn amount() {
  return {.width = Width::content(), .align = Qt::AlignRight, .headingAlign = Qt::AlignRight, .oneLine = true};
}

BlockPtr listTable(std::vector<TableColumn> columns, std::vector<QString> heading,
                   std::shared_ptr<const TableRows> rows) {
  TableContent content{.columns = std::move(columns), .heading = std::move(heading), .source = std::move(rows)};
  content.style.zebra = colours::lightBlue;
  content.style.gridWidth = 1;
  return table(std::move(content));
}

BlockPtr summaryRow(const QString& label, Rupees amount, bool bold = false) {
  return box(
      row({{text(label, {.size = 11, .bold = bold}), Width::weight(1)},
           {text(u"PKR "_s + money(amount), {.size = 11, .bold = bold, .align = Qt::AlignRight}), Width::content()}},
          {.gap = 8}),
      {.padding = QMarginsF(0, 3, 0, 3)});
}

BlockPtr sectionTitle(const QString& title) {
  return text(title.toUpper(), {.size = 10, .bold = true, .color = colours::grey});
}

/// The expenses by their category as typed, largest first.
std::vector<std::pair<QString, Rupees>> byCategory(const std::vector<ExpenseEntry>& expenses) {
  std::vector<std::pair<QString, Rupees>> categories;
  // Maps a category to its index in `categories`: the sums are gathered in one pass while the
  // vector keeps the order of first appearance, which a hash alone would lose.
  QHash<QString, std::size_t> at;
  for (const ExpenseEntry& entry : expenses) {
    const auto found = at.constFind(entry.category);
    if (found == at.cend()) {
      // The size before the append is the index the new pair is about to get, so this must come
      // before emplace_back.
      at.insert(entry.category, categories.size());
      categories.emplace_back(entry.category, entry.amount);
    } else {
      categories[*found].second += entry.amount;
    }
  }
  // Equal totals stay in order of first appearance: Rent 500, Tea 200, Tea 400 and Fuel 500 give
  // Tea 600, Rent 500, Fuel 500.
  stableSort(categories, [](const auto& a, const auto& b) { return a.second > b.second; });
  return categories;
}

BlockPtr expenseTable(const std::vector<ExpenseEntry>& expenses) {
  TableContent content{.columns = {wrapping(), amount()}, .heading = {"category"_tr, "Amount"_tr}};
  for (const auto& [category, total] : byCategory(expenses)) {
    content.rows.push_back({{expenseCategoryLabel(category)}, {money(total)}});
  }
  content.style.zebra = colours::lightBlue;
  content.style.gridWidth = 1;
  return table(std::move(content));
}

BlockPtr band(const PrintedHeading& heading, const QString& periodName) {
  const ShopBlock& shop = heading.shop;
  QStringList address;
  // Empty parts are dropped before the join, so a shop with only a city gets no leading comma.
  for (const QString& part : {shop.address, shop.city}) {
    if (!part.isEmpty()) address.append(part);
  }
  const QColor white(Qt::white);
  std::vector<BlockPtr> left{text(shop.name, {.size = 18, .bold = true, .color = white})};
  const QString details = joinedDetails({shop.owner, address.join(u", "_s)});
  if (!details.isEmpty()) left.push_back(text(details, {.size = 10, .color = white}));
  if (!shop.phone.isEmpty()) left.push_back(text(shop.phone, {.size = 10, .color = white}));
  left.push_back(spacer(2));
  // The heading stays English, as the rest of the document does.
  left.push_back(text(u"Sales Report - "_s + periodName, {.size = 11, .color = white}));
  return box(
      row({{column(std::move(left), 2), Width::weight(3)},
           {text(heading.printedStamp, {.size = 10, .color = white, .align = Qt::AlignRight}), Width::weight(2)}},
          {.gap = 12, .align = Qt::AlignVCenter}),
      {.padding = QMarginsF(16, 16, 16, 16), .fill = colours::blue, .radius = 10});
}

}  // namespace

// The expenses total is asked of the controller, not summed from the entries, so the summary's
// figure and the breakdown come from two calls over the same range.
PeriodReportContent PeriodReportContent::of(ReportsController& controller, const ExportWindow& window) {
  return {.periodName = window.name(),
          .sold = controller.soldPhonesForExport(window.range),
          .purchased = controller.purchasedPhonesForExport(window.range),
          .expenses = controller.expenseEntriesForExport(window.range),
          .expensesTotal = controller.expensesForExport(window.range)};
}

QString periodExportFileName(const QString& kind, const QString& periodName, DateTime now, const QString& extension) {
  return cleanFileName(u"Kelvaro_"_s + kind + u'_' + periodName + u'_' + now.toIsoDate() + u'.' + extension);
}

QByteArray buildPeriodReportPdf(const PeriodReportContent& content, const PrintedHeading& heading) {
  const PeriodSales sales = PeriodSales::of(content.sold);
  // Purchases are printed below the net profit and take no part in it. Net is gross less expenses:
  // 30,000 gross and 12,000 of expenses give 18,000, however much stock was bought.
  Rupees purchases = 0;
  for (const auto& phone : content.purchased) purchases += phone->buyPrice;

  Document document(PageFormat::a4());
  document.setTitle(u"Sales Report - "_s + content.periodName);
  // Qualified because the variable already hides the function inside its own initializer. The one
  // block is placed twice, above and below the net profit.
  const BlockPtr rule = documents::rule(0.6, colours::ruleGrey, 3, 3);
  document.add(column(
      {band(heading, content.periodName), spacer(16),
       box(column(
               {summaryRow("totalSalesCountLabel"_tr.trParams({{"count", qint64(content.sold.size())}}), sales.revenue),
                summaryRow("Total Cost"_tr, sales.cost), summaryRow("Gross Profit"_tr, sales.gross()),
                summaryRow("expenses"_tr, content.expensesTotal), rule,
                summaryRow("Net Profit"_tr, sales.gross() - content.expensesTotal, true), rule,
                summaryRow("phonesPurchasedCountLabel"_tr.trParams({{"count", qint64(content.purchased.size())}}),
                           purchases)}),
           {.padding = QMarginsF(14, 14, 14, 14), .fill = colours::lightBlue, .radius = 8}),
       spacer(16), sectionTitle("Sold Phones"_tr), spacer(4)}));
  // An empty sales list still gets its title and a note, whereas the purchases and expenses
  // sections are left out, title included, when they have no rows.
  if (content.sold.empty()) {
    document.add(
        box(text("No sales in this period."_tr, {.color = colours::grey}), {.padding = QMarginsF(0, 12, 0, 12)}));
  } else {
    document.add(listTable({wrapping(2), shortText(), shortText(), amount(), amount(), amount(), wrapping(1.5)},
                           {"phoneColumn"_tr, "IMEI"_tr, "Sold On"_tr, "Buy"_tr, "Sell"_tr, "profit"_tr, "Buyer"_tr},
                           std::make_shared<PhoneRows>(content.sold, soldRow)));
  }
  if (!content.purchased.empty()) {
    document.add(column({spacer(16), sectionTitle("Phones Purchased (Inventory Added)"_tr), spacer(4)}));
    document.add(listTable({wrapping(2), shortText(), shortText(), amount(), wrapping(1.5)},
                           {"phoneColumn"_tr, "IMEI"_tr, "Bought On"_tr, "Buy Price"_tr, "Seller"_tr},
                           std::make_shared<PhoneRows>(content.purchased, purchasedRow)));
  }
  if (!content.expenses.empty()) {
    document.add(column({spacer(16), sectionTitle("Expense Breakdown"_tr), spacer(4)}));
    document.add(expenseTable(content.expenses));
  }
  document.setFooter(
      [](int page, int pages) { return pageFooter(u"Generated by Kelvaro - page %1/%2"_s.arg(page).arg(pages)); });
  return document.toPdf();
}

DocumentRequest periodReportRequest(ReportsController& controller, const ExportWindow& window) {
  const DateTime now = Clock::now();
  // The title and the file name are in the language shown; the document, built in English, names it in English.
  const QString name = window.name();
  return {.title = "navReports"_tr + u" — "_s + name,
          .fileName = periodExportFileName(u"Report"_s, name, now, u"pdf"_s),
          .format = PageFormat::a4(),
          .builder = [&controller, window] {
            // `window` is a copy, but the controller is held by reference. The printed heading is
            // also fetched on each run, while the file name keeps the day on which the request was
            // made.
            return buildPeriodReportPdf(PeriodReportContent::of(controller, window), currentPrintedHeading());
          }};
}

// A plain function that returns the opener's task, not a coroutine: the request is complete before
// `open` is called, so `window` need not outlive this call. The controller must, because the
// builder refers to it.
QCoro::Task<> openPeriodReportPdf(DocumentOpener open, ReportsController& controller, const ExportWindow& window) {
  return open(periodReportRequest(controller, window));
}

}  // namespace kelvaro::documents
