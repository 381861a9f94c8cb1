#include "documents/accounting/account_statement_document.h"

#include <memory>

#include "core/format/date_formatter.h"
#include "documents/accounting/voucher_document.h"
#include "documents/builder/blocks.h"
#include "documents/builder/document.h"
#include "documents/builder/table.h"
#include "documents/shared/current_shop.h"
#include "documents/shared/money_text.h"
#include "platform/clock.h"

namespace kelvaro::documents {

using namespace Qt::StringLiterals;

namespace {

QString orDash(const OptionalText& text) {
  const QString trimmed = text.value_or(QString()).trimmed();
  return trimmed.isEmpty() ? u"-"_s : trimmed;
}

BlockPtr summaryField(const QString& label, const QString& value, bool bold = false) {
  return box(row({{text(label, {.size = 10, .color = colours::grey}), Width::of(110)},
                  {text(value, {.size = 11, .bold = bold}), Width::weight(1)}}),
             {.padding = QMarginsF(0, 4, 0, 4)});
}

/// A column as wide as `widest` set in the table's body face, with the cell's padding: a day or a voucher number
/// never wraps, and the lines are measured as one line each.
Width fitting(const QString& widest, const TableStyle& style) {
  return Width::of(text(widest, style.body)->naturalWidth() + style.padding.left() + style.padding.right() + 1);
}

/// The digit that this face sets widest.
QChar widestDigit(const TextStyle& face) {
  QChar widest = u'0';
  qreal most = 0;
  for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
    if (const qreal width = text(QString(QChar(digit)), face)->naturalWidth(); width > most) {
      most = width;
      widest = QChar(digit);
    }
  }
  return widest;
}

QString dayText(QDate day) {
  return DateFormatter::toDisplay(DateTime::fromDate(day));
}

/// The statement's lines, oldest first, each made when its page is laid out or painted: a year of a busy drawer
/// keeps the ledger's pointers and balances, and no text of a line.
class StatementLines final : public TableRows {
public:
  explicit StatementLines(std::vector<LedgerLine> ledger) : ledger_(std::move(ledger)) {}

  std::size_t count() const override { return ledger_.size(); }
  std::vector<TableCell> row(std::size_t index) const override {
    // The ledger is newest first; the statement reads oldest first.
    const LedgerLine& line = ledger_[ledger_.size() - 1 - index];
    const Voucher& voucher = *line.voucher;
    const bool receipt = voucher.type == voucher_type::receive;
    return {{DateFormatter::toDisplay(voucher.date)},
            {voucher.number},
            {orDash(voucher.partyName)},
            {orDash(voucher.description)},
            {receipt ? fullAmount(voucher.amount) : u"-"_s},
            {receipt ? u"-"_s : fullAmount(voucher.amount)},
            {(line.balance < 0 ? u"-"_s : QString()) + fullAmount(line.balance)}};
  }

private:
  std::vector<LedgerLine> ledger_;
};

}  // namespace

QByteArray buildAccountStatementPdf(const AccountingState& state, const Account& account, const ShopBlock& shop,
                                    QDate printed) {
  std::vector<LedgerLine> ledger = state.ledgerFor(account);
  Rupees received = 0;
  Rupees paid = 0;
  for (const LedgerLine& line : ledger)
    (line.voucher->type == voucher_type::receive ? received : paid) += line.voucher->amount;
  const TableStyle style{.zebra = colours::lightBlue};
  // The widest of the days and of the numbers the cash book gives ("CRV-000042"), in the digits of this face.
  const QChar digit = widestDigit(style.body);
  const QString widestDay = QString(2, digit) + u'/' + QString(2, digit) + u'/' + QString(4, digit);
  const QString widestNumber = u"CRV-"_s + QString(6, digit);
  TableContent lines{
      .columns = {{.width = fitting(widestDay, style), .oneLine = true},
                  {.width = fitting(widestNumber, style), .oneLine = true},
                  {.width = Width::weight(2)},
                  {.width = Width::weight(3)},
                  {.width = Width::of(62), .align = Qt::AlignRight, .oneLine = true},
                  {.width = Width::of(62), .align = Qt::AlignRight, .oneLine = true},
                  {.width = Width::of(70), .align = Qt::AlignRight, .oneLine = true}},
      .heading = {u"Date"_s, u"Voucher"_s, u"Party"_s, u"Details"_s, u"Received"_s, u"Paid"_s, u"Balance"_s},
      .source = std::make_shared<StatementLines>(std::move(ledger)),
      .style = style};

  Document document(PageFormat::a4(false, 28));
  document.setTitle(account.name + u" — statement"_s);
  document.add(
      column({cashBookHeader(shop, u"Account Statement"_s, dayText(printed)), spacer(14),
              text(account.name, {.size = 15, .bold = true}), spacer(10),
              box(column({summaryField(u"Opening balance"_s, moneyText(account.openingBalance)),
                          summaryField(u"Received"_s, moneyText(received)), summaryField(u"Paid"_s, moneyText(paid)),
                          summaryField(u"Closing balance"_s, moneyText(state.balanceOf(account)), true)}),
                  {.padding = QMarginsF(12, 12, 12, 12), .fill = colours::lightBlue, .radius = 8}),
              spacer(14)}));
  document.add(table(std::move(lines)));
  document.setFooter(
      [](int page, int pages) { return pageFooter(u"Generated by Kelvaro · page %1 of %2"_s.arg(page).arg(pages)); });
  return document.toPdf();
}

QString accountStatementFileName(const Account& account, QDate printed) {
  return cleanFileName(u"Kelvaro_Account_"_s + account.name + u'_' + dayText(printed) + u".pdf"_s);
}

DocumentRequest accountStatementRequest(AccountingState state, Account account) {
  const QDate today = Clock::today().date();
  QString fileName = accountStatementFileName(account, today);
  QString title = account.name + u" — statement"_s;
  return {.title = std::move(title),
          .fileName = std::move(fileName),
          .format = PageFormat::a4(false, 28),
          // A statement of years of a drawer reckons its balances for a while: all but the shop's heading is
          // done on a worker.
          .builder = readThenMake([books = std::make_shared<const AccountingState>(std::move(state)),
                                   account = std::move(account), today]() -> DocumentWork {
            return [books, account, today, shop = currentShopBlock()] {
              return buildAccountStatementPdf(*books, account, shop, today);
            };
          })};
}

}  // namespace kelvaro::documents
