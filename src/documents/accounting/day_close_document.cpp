/*
 * Builds a day's cash report as one column of blocks: a head that grows with the day's lines, a
 * stretch of empty space and a foot. The head is finished first because the space is reckoned from
 * its measured height. The request keeps the summary and the report inside its builder and asks
 * for the shop's name only when that builder runs.
 */
#include "documents/accounting/day_close_document.h"

#include "core/format/date_formatter.h"
#include "documents/builder/blocks.h"
#include "documents/builder/document.h"
#include "documents/shared/current_shop.h"
#include "documents/shared/money_text.h"

namespace kelvaro::documents {

using namespace Qt::StringLiterals;

namespace {

const QColor darkGrey{0x61, 0x61, 0x61};
const QColor inGreen{0x2E, 0x7D, 0x32};
const QColor outRed{0xC6, 0x28, 0x28};

BlockPtr line(const QString& label, Rupees amount, bool bold = false, QColor colour = Qt::black) {
  return box(row({{text(label, {.size = 11, .bold = bold, .color = colour}), Width::weight(1)},
                  {text(moneyText(amount), {.size = 11, .bold = bold, .color = colour, .align = Qt::AlignRight}),
                   Width::content()}}),
             {.padding = QMarginsF(0, 3, 0, 3)});
}

// An empty list still gives one line, the `none` text with an amount of 0, so that its heading is
// not left with nothing under it.
void addLines(std::vector<BlockPtr>& blocks, const std::vector<DayLine>& lines, const QString& none) {
  if (lines.empty()) blocks.push_back(line(none, 0));
  for (const DayLine& day : lines) blocks.push_back(line(day.label, day.amount));
}

}  // namespace

QByteArray buildDayClosePdf(const DayCloseSummary& summary, const DayCloseReport& report, const QString& shopName) {
  // The space above the foot is reckoned from this format, and `dayCloseRequest` names the same
  // one for the printer and the preview: change both together.
  const PageFormat format = PageFormat::a5(false, 28);
  const qreal width = format.size.width() - format.margins.left() - format.margins.right();
  const qreal height = format.size.height() - format.margins.top() - format.margins.bottom();
  const QString day = DateFormatter::toDisplay(summary.day);

  std::vector<BlockPtr> blocks{
      text(shopName.isEmpty() ? u"Kelvaro"_s : shopName, {.size = 16, .bold = true}),
      text(u"Day-end cash report — "_s + day, {.size = 11, .color = darkGrey}),
  };
  if (report.branch) blocks.push_back(text(u"Branch: "_s + *report.branch, {.size = 11, .color = darkGrey}));
  for (BlockPtr& block : std::vector<BlockPtr>{
           rule(0.6, QColor(0xBD, 0xBD, 0xBD), 4, 4),
           line(u"Opening cash"_s, summary.opening, true),
           spacer(6),
           text(u"Cash in"_s, {.size = 10, .color = inGreen}),
       }) {
    blocks.push_back(std::move(block));
  }
  addLines(blocks, summary.inLines, u"Nothing received"_s);
  blocks.push_back(line(u"Total in"_s, summary.totalIn(), true));
  blocks.push_back(spacer(6));
  blocks.push_back(text(u"Cash out"_s, {.size = 10, .color = outRed}));
  addLines(blocks, summary.outLines, u"Nothing paid"_s);
  blocks.push_back(line(u"Total out"_s, summary.totalOut(), true));
  blocks.push_back(rule(0.6, QColor(0xBD, 0xBD, 0xBD), 4, 4));
  blocks.push_back(line(u"Expected in drawer"_s, summary.expected(), true));
  // Tests whether there is a count, not its value, so a counted 0 still prints. With 5000 expected
  // and 4800 counted the difference is -200, marked "Short" in red; 5100 counted gives 100 and
  // "Extra", also in red.
  if (report.counted) {
    const Rupees difference = *report.counted - summary.expected();
    blocks.push_back(line(u"Counted"_s, *report.counted, true));
    const QString verdict = difference == 0 ? u"Matches"_s : difference < 0 ? u"Short"_s : u"Extra"_s;
    blocks.push_back(line(verdict, difference, true, difference == 0 ? inGreen : outRed));
  }
  const QString note = report.note.value_or(QString()).trimmed();
  if (!note.isEmpty()) {
    blocks.push_back(spacer(8));
    blocks.push_back(text(u"Note: "_s + note, {.size = 10}));
  }
  const BlockPtr head = column(std::move(blocks));
  const QString blank = u"________________"_s;
  const QString closedBy = report.closedBy.value_or(QString()).trimmed();
  const BlockPtr foot =
      text(u"Closed by: "_s + (closedBy.isEmpty() ? blank : closedBy) + u"      Signature: "_s + blank,
           {.size = 9, .color = darkGrey});
  // Pushes the foot to the bottom of the page. With a height of 500, a head of 380 and a foot of
  // 12 the space is 108; a head of 490 would give -2, so the floor of 8 keeps the two apart.
  const qreal filler = std::max<qreal>(8, height - head->heightFor(width) - foot->heightFor(width));
  Document document(format);
  document.setTitle(u"Day-end report — "_s + day);
  document.add(column({head, spacer(filler), foot}));
  return document.toPdf();
}

DocumentRequest dayCloseRequest(DayCloseSummary summary, DayCloseReport report) {
  const QDate day = summary.day.toLocal().date();
  // The initialisers run in the order written, so the title is taken from `summary` before the
  // builder moves it away. Month and day are not padded: 5 March 2024 gives
  // "Kelvaro_DayEnd_2024-3-5.pdf".
  return {.title = u"Day-end report — "_s + DateFormatter::toDisplay(summary.day),
          .fileName = u"Kelvaro_DayEnd_%1-%2-%3.pdf"_s.arg(day.year()).arg(day.month()).arg(day.day()),
          .format = PageFormat::a5(false, 28),
          .builder = [summary = std::move(summary), report = std::move(report)] {
            return buildDayClosePdf(summary, report, currentShopName());
          }};
}

}  // namespace kelvaro::documents
