/*
 * Holds the shared look of the documents about people's balances: tables, the strip of three
 * balance boxes, the page format and the footer. Callers describe a table with plain cells in a
 * TableSpec, and table() turns that into the builder's TableContent with fixed styling. The
 * balance helpers agree on one sign rule, debit less credit, so text, colour and wording match as
 * long as the caller passes figures of the same person. Nothing here keeps state.
 */
#include "documents/ledger/person_pdf.h"

#include "core/format/pkr_formatter.h"
#include "documents/builder/blocks.h"
#include "documents/builder/table.h"
#include "documents/shared/document_blocks.h"
#include "l10n/app_trans.h"
#include "modules/ledger/ledger_person.h"
#include "platform/text.h"

namespace kelvaro::documents::person_pdf {
namespace {

// Set both in the table's styles and on each cell, so body, heading and totals change size
// together.
constexpr qreal textSize = 7.5;

// `bold` comes separately from the cell so that a totals row can force it; the cell's own flag is
// not read here.
TableCell tableCell(const Cell& cell, bool bold) {
  return {.text = cell.text,
          .style = TextStyle{.size = textSize, .bold = bold, .color = cell.color.value_or(Qt::black)}};
}

// Prints the caption last, under the value, although it comes before the value in the parameters.
// The accent colours the value and the 3-wide bar on the left edge.
BlockPtr stripBox(QColor fill, QColor accent, const QString& label, const QString& caption, const QString& value) {
  const BlockPtr content =
      column({text(label, {.size = 7.5, .color = grey}), text(value, {.size = 12, .bold = true, .color = accent}),
              text(caption, {.size = 6.5, .color = grey})},
             2);
  return box(
      content,
      {.padding = QMarginsF(10, 8, 8, 8), .fill = fill, .border = accent, .borderWidth = 3, .borderSides = Side::left});
}

}  // namespace

Cell cell(QString text, bool bold, std::optional<QColor> color) {
  return {.text = std::move(text), .bold = bold, .color = color};
}

// The number of columns is the length of `flex`, so the headings, each row and the totals need
// that many entries too.
BlockPtr table(const TableSpec& spec) {
  TableContent content;
  for (std::size_t i = 0; i < spec.flex.size(); ++i) {
    const int index = static_cast<int>(i);
    Qt::Alignment align = Qt::AlignLeft;
    // Right alignment is tested first and wins for a column listed in both sets.
    if (spec.rightAligned.contains(index)) {
      align = Qt::AlignRight;
    } else if (spec.centered.contains(index)) {
      align = Qt::AlignHCenter;
    }
    content.columns.push_back({Width::weight(spec.flex[i]), align, align});
  }
  content.heading = spec.headings;
  content.rows.reserve(spec.rows.size());
  for (const auto& cells : spec.rows) {
    std::vector<TableCell> row;
    row.reserve(cells.size());
    for (const auto& one : cells) row.push_back(tableCell(one, one.bold));
    content.rows.push_back(std::move(row));
  }
  if (spec.totals) {
    for (const auto& one : *spec.totals) content.totals.push_back(tableCell(one, true));
  }
  content.style.heading = {.size = textSize, .bold = true, .color = Qt::white};
  content.style.headingFill = brand;
  content.style.body = {.size = textSize};
  content.style.totals = {.size = textSize, .bold = true};
  content.style.totalsFill = balanceBg;
  content.style.zebra = light;
  content.style.grid = line;
  content.style.gridWidth = 0.4;
  content.style.rulesUnderRowsOnly = true;
  content.style.padding = QMarginsF(4, 4, 4, 4);
  content.style.repeatHeading = false;
  // Qualified to name the builder's table and not the function of the same name in this namespace.
  return documents::table(std::move(content));
}

// The amounts are named apart from the colours `credit` and `debit`, which the boxes use and which
// would otherwise be hidden. The balance is printed as given, not worked out from the two amounts.
BlockPtr strip(Rupees balance, const QString& caption, Rupees creditAmount, Rupees debitAmount) {
  const auto amount = [](Rupees value) { return u"PKR "_s + PkrFormatter::grouped(value); };
  // A settled balance prints "PKR 0" in blue, because balanceText and balanceColor would give "-"
  // in grey.
  const bool settled = balance == 0;
  return row({{stripBox(debitBg, debit, "Debit (receivable)"_tr, "Owed to you"_tr, amount(debitAmount))},
              {stripBox(creditBg, credit, "Credit (payable)"_tr, "Owed by you"_tr, amount(creditAmount))},
              {stripBox(balanceBg, settled ? brand : balanceColor(balance), "Remaining balance"_tr, caption,
                        settled ? u"PKR 0"_s : u"PKR "_s + balanceText(balance))}},
             {.gap = 8, .align = Qt::AlignTop});
}

// The suffix replaces the minus sign: -4000 reads "4,000 Cr".
QString balanceText(Rupees balance) {
  if (balance == 0) return u"-"_s;
  // The magnitude of the lowest amount does not fit: such a balance is far beyond any shop's.
  const Rupees magnitude = balance < 0 ? -balance : balance;
  return PkrFormatter::grouped(magnitude) + (balance > 0 ? u" Dr"_s : u" Cr"_s);
}

QColor balanceColor(Rupees balance) {
  if (balance == 0) return grey;
  return balance > 0 ? debit : credit;
}

// Compares the two sides directly, so equal amounts count as settled even when neither is 0. A
// customer with a debit of 5,000 and a credit of 2,000 is said to owe the shop.
QString balanceWords(const LedgerPerson& person) {
  const Rupees d = person.debit();
  const Rupees c = person.credit();
  if (d == c) return "Settled - nothing owed either way"_tr;
  if (person.isSupplier()) {
    return d > c ? "Supplier holds your advance - receivable"_tr : "You owe the supplier - payable"_tr;
  }
  return d > c ? "Customer owes you - receivable"_tr : "You owe the customer (credit) - payable"_tr;
}

// Used for both the request and the document, so the format announced is the one drawn. The
// margins are 30 at the sides and 26 at top and bottom.
PageFormat pageFormat() {
  PageFormat format = PageFormat::a4();
  format.margins = QMarginsF(30, 26, 30, 26);
  return format;
}

BlockPtr footer(int page, int pages) {
  return text("generatedByKelvaroPage"_tr.trParams({{"current", page}, {"total", pages}}),
              {.size = 7, .color = colours::grey, .align = Qt::AlignRight});
}

}  // namespace kelvaro::documents::person_pdf
