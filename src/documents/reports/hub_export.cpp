/*
 * Writes one HubTable either as an xlsx workbook or as a PDF, and wraps the PDF in requests for
 * the document actions. buildHubXlsx goes through libxlsxwriter and a temporary file, sending its
 * cells through Sheet, then returns the file's bytes. buildHubPdf stacks a header band, the
 * summary, the table or an empty message, and a footer, on the page that formatOf picks.
 * hubPdfRequest builds the PDF when its builder runs; madeHubPdfRequest builds it during the call
 * and keeps the bytes.
 */
#include "documents/reports/hub_export.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include "core/format/date_formatter.h"
#include "documents/builder/blocks.h"
#include "documents/builder/table.h"
#include "documents/shared/current_shop.h"
#include "documents/shared/document_blocks.h"

namespace kelvaro::documents {

namespace {

const QColor labelGrey{0x61, 0x61, 0x61};
constexpr lxw_color_t primaryFill = 0x1565C0;
constexpr lxw_color_t totalsFill = 0xE3EEFB;
constexpr uint8_t groupedInteger = 3;  // "#,##0", built into every workbook.

/// A text as a sheet holds it: control characters other than tab and line feed are dropped.
QByteArray sheetText(const QString& text) {
  QString kept;
  kept.reserve(text.size());
  for (const QChar c : text) {
    // An xlsx sheet is XML, which cannot hold most characters below 0x20. Carriage returns go too,
    // so a carriage return and line feed pair is left as the line feed.
    if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n') kept += c;
  }
  return kept.toUtf8();
}

class Sheet {
public:
  explicit Sheet(lxw_worksheet* sheet) : sheet_(sheet) {}

  // Picks the cell type from what the variant holds, not from the column, so a text in a number
  // column is still written as text.
  void write(lxw_row_t row, lxw_col_t column, const HubCell& cell, lxw_format* format) {
    if (const auto* time = std::get_if<DateTime>(&cell)) {
      // The day is taken in local time and the clock part set to zero, so a moment late in the
      // evening UTC can fall on the next day's date east of it.
      const QDate day = time->toLocal().date();
      lxw_datetime date{day.year(), day.month(), day.day(), 0, 0, 0};
      worksheet_write_datetime(sheet_, row, column, &date, format);
    } else if (const auto* number = std::get_if<qint64>(&cell)) {
      worksheet_write_number(sheet_, row, column, double(*number), format);
    } else if (const auto* text = std::get_if<QString>(&cell)) {
      text_(row, column, *text, format);
    } else if (format) {
      // An empty cell is written only for its format, which lets the fill of the totals row run
      // through it.
      worksheet_write_blank(sheet_, row, column, format);
    }
  }
  void text_(lxw_row_t row, lxw_col_t column, const QString& text, lxw_format* format) {
    worksheet_write_string(sheet_, row, column, sheetText(text).constData(), format);
  }

private:
  lxw_worksheet* sheet_;
};

// An unset cell or an empty text counts as empty, a zero does not. A table without rows makes
// every column empty.
bool isEmptyColumn(const HubTable& table, int column) {
  for (int row = 0; row < table.rowCount(); ++row) {
    const HubCell& cell = table.cell(row, column);
    if (std::holds_alternative<std::monostate>(cell)) continue;
    if (const auto* text = std::get_if<QString>(&cell); text && text->isEmpty()) continue;
    return false;
  }
  return true;
}

BlockPtr headerBand(const HubTable& table, const QString& shopName) {
  std::vector<BlockPtr> left{text(shopName, {.size = 16, .bold = true, .color = Qt::white}),
                             text(table.title(), {.size = 12, .bold = true, .color = Qt::white})};
  if (!table.subtitle().isEmpty()) left.push_back(text(table.subtitle(), {.size = 9, .color = Qt::white}));
  return box(row({{column(std::move(left), 2), Width::weight(1)},
                  {text(DateFormatter::printed(), {.size = 9, .color = Qt::white, .align = Qt::AlignRight}),
                   Width::content()}},
                 {.gap = 12}),
             {.padding = {14, 14, 14, 14}, .fill = colours::blue, .radius = 10});
}

BlockPtr summaryBand(const HubTable& table, bool landscape) {
  std::vector<RowItem> pairs;
  for (const HubPair& pair : table.summary()) {
    pairs.push_back({column({text(pair.label, {.size = 8, .color = labelGrey}),
                             text(pair.value, {.size = 11, .bold = true, .color = colours::blue})},
                            2),
                     Width::weight(1)});
  }
  // What does not fit one line wraps onto more.
  const std::size_t fits = landscape ? 8 : 6;
  RowStyle style{.gap = 16};
  // Up to the limit the pairs share the line equally; beyond it each takes the width of its
  // content and the row may wrap. Seven pairs wrap on an upright page and stay on one line in
  // landscape.
  if (pairs.size() > fits) {
    for (RowItem& pair : pairs) pair.width = Width::content();
    style.wraps = true;
    style.lineGap = 8;
  }
  return box(row(std::move(pairs), style), {.padding = {12, 8, 12, 8}, .fill = colours::lightBlue, .radius = 8});
}

/// The share of the width a column of a table that is not dense takes: what its longest cell or its heading needs,
/// counted in characters, with a little room, so that an item with its IMEI stands on one line while a date or a
/// clock keeps no more than it reads. A long heading may wrap between its words; a long note takes no more than 40.
qreal naturalShare(const HubColumn& column, qsizetype longest) {
  // A heading of up to 12 characters counts whole, a longer one only by its longest word.
  // "Outstanding amount" over cells of 9 characters gives 11, so the share is 13; the clamp keeps
  // shares between 5 and 42.
  if (column.label.size() <= 12) longest = std::max(longest, column.label.size());
  for (const QString& word : column.label.split(u' ', Qt::SkipEmptyParts)) longest = std::max(longest, word.size());
  return qreal(std::clamp<qsizetype>(longest, 3, 40) + 2);
}

BlockPtr tableBlock(const HubTable& table) {
  const bool dense = table.dense();
  TableContent content;
  // Collects the longest text of each column while the rows are made, because the column widths
  // below can only be set once rows and totals have been seen.
  std::vector<qsizetype> longest(size_t(table.columnCount()), 0);
  content.rows.reserve(size_t(table.rowCount()));
  for (int at = 0; at < table.rowCount(); ++at) {
    std::vector<TableCell> cells;
    cells.reserve(size_t(table.columnCount()));
    for (int column = 0; column < table.columnCount(); ++column) {
      cells.push_back({hubCellText(table.cell(at, column))});
      longest[size_t(column)] = std::max(longest[size_t(column)], cells.back().text.size());
    }
    content.rows.push_back(std::move(cells));
  }
  if (table.totals()) {
    for (const HubCell& cell : table.totals()->cells) {
      content.totals.push_back({hubCellText(cell)});
      const size_t column = content.totals.size() - 1;
      if (column < longest.size()) longest[column] = std::max(longest[column], content.totals.back().text.size());
    }
  }
  for (int at = 0; at < table.columnCount(); ++at) {
    const HubColumn& column = table.columns()[size_t(at)];
    const Qt::Alignment align = column.isNumeric() ? Qt::AlignRight : Qt::AlignLeft;
    Width width = Width::weight(naturalShare(column, longest[size_t(at)]));
    // A dense table ignores the measured share: a fixed width of the column's own comes first,
    // then 46 for a column with nothing in its rows, and the other columns are weighted by flex.
    if (dense) {
      width = column.width               ? Width::of(*column.width)
              : isEmptyColumn(table, at) ? Width::of(46)
                                         : Width::weight(column.flex);
    }
    content.columns.push_back({width, align, align});
    content.heading.push_back(column.label);
  }
  const qreal size = dense ? 7.5 : 8.5;
  content.style.heading = {.size = dense ? 7.5 : 9, .bold = true, .color = Qt::white};
  content.style.headingFill = colours::blue;
  content.style.body = {.size = size};
  content.style.totals = {.size = size};
  content.style.zebra = colours::lightBlue;
  content.style.grid = colours::ruleGrey;
  content.style.gridWidth = 0.4;
  const qreal inset = dense ? 3 : 5;
  content.style.padding = {inset, inset, inset, inset};
  content.style.repeatHeading = true;
  // Qualified because the parameter named table hides the function.
  return documents::table(std::move(content));
}

// Shared by the PDF builder and both requests, so the format announced is the one drawn. Eight
// columns give landscape with margins of 28, but a dense table of eight stays upright with 20.
PageFormat formatOf(const HubTable& table) {
  const bool landscape = table.columnCount() >= 7 && !table.dense();
  return PageFormat::a4(landscape, table.dense() ? 20 : 28);
}

}  // namespace

QByteArray buildHubXlsx(const HubTable& table) {
  // The directory and all in it are removed when the function returns, so the bytes must be read
  // before that.
  QTemporaryDir dir;
  if (!dir.isValid()) return {};
  const QByteArray path = QFile::encodeName(dir.filePath(u"report.xlsx"_s));
  const QByteArray tmp = QFile::encodeName(dir.path());
  // With constant_memory a row is flushed once a later one is begun, so cells must be written from
  // the top row down. The library's temporary files go to the same directory and vanish with it.
  lxw_workbook_options options{.constant_memory = LXW_TRUE, .tmpdir = const_cast<char*>(tmp.constData())};
  lxw_workbook* book = workbook_new_opt(path.constData(), &options);
  if (!book) return {};
  lxw_worksheet* worksheet = workbook_add_worksheet(book, "Report");
  Sheet sheet(worksheet);

  lxw_format* title = workbook_add_format(book);
  format_set_bold(title);
  format_set_font_size(title, 14);
  lxw_format* label = workbook_add_format(book);
  format_set_bold(label);
  lxw_format* header = workbook_add_format(book);
  format_set_bold(header);
  format_set_font_color(header, LXW_COLOR_WHITE);
  format_set_bg_color(header, primaryFill);
  lxw_format* integer = workbook_add_format(book);
  format_set_num_format_index(integer, groupedInteger);
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "dd/mm/yyyy");
  lxw_format* totals = workbook_add_format(book);
  format_set_bold(totals);
  format_set_bg_color(totals, totalsFill);

  for (int column = 0; column < table.columnCount(); ++column) {
    worksheet_set_column(worksheet, lxw_col_t(column), lxw_col_t(column),
                         table.columns()[size_t(column)].isNumeric() ? 16 : 26, nullptr);
  }
  // With a subtitle and two pairs, the title is in row 0, the subtitle in 1 and the pairs in 2 and
  // 3; row 4 stays blank, the header is in 5 and the data starts in 6.
  lxw_row_t row = 0;
  sheet.text_(row++, 0, table.title(), title);
  if (!table.subtitle().isEmpty()) sheet.text_(row++, 0, table.subtitle(), nullptr);
  for (const HubPair& pair : table.summary()) {
    sheet.text_(row, 0, pair.label, label);
    sheet.text_(row++, 1, pair.value, nullptr);
  }
  ++row;
  for (int column = 0; column < table.columnCount(); ++column) {
    sheet.text_(row, lxw_col_t(column), table.columns()[size_t(column)].label, header);
  }
  ++row;
  for (int at = 0; at < table.rowCount(); ++at, ++row) {
    for (int column = 0; column < table.columnCount(); ++column) {
      const HubCell& cell = table.cell(at, column);
      const HubKind kind = table.columns()[size_t(column)].kind;
      lxw_format* format = kind == HubKind::date ? date
                           : table.columns()[size_t(column)].isNumeric() && std::holds_alternative<qint64>(cell)
                               ? integer
                               : nullptr;
      sheet.write(row, lxw_col_t(column), cell, format);
    }
  }
  if (table.totals()) {
    const auto& cells = table.totals()->cells;
    for (int column = 0; column < table.columnCount(); ++column) {
      // A totals row shorter than the table is filled up with default cells, so that the index
      // stays in range.
      sheet.write(row, lxw_col_t(column), column < int(cells.size()) ? cells[size_t(column)] : HubCell(), totals);
    }
  }
  // Closing is what writes the file, so reading it must come after, and a failed close gives empty
  // bytes.
  if (workbook_close(book) != LXW_NO_ERROR) return {};
  QFile file(QFile::decodeName(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray buildHubPdf(const HubTable& table, const QString& shopName) {
  const PageFormat format = formatOf(table);
  const bool landscape = format.size.width() > format.size.height();
  Document document(format);
  document.setTitle(table.title());
  document.add(headerBand(table, shopName));
  if (!table.summary().empty()) {
    document.add(spacer(10));
    document.add(summaryBand(table, landscape));
  }
  document.add(spacer(12));
  if (table.isEmpty()) {
    document.add(spacer(30));
    document.add(text(table.emptyText().isEmpty() ? u"Nothing to show."_s : table.emptyText(),
                      {.size = 11, .color = colours::grey, .align = Qt::AlignHCenter}));
    document.add(spacer(30));
  } else {
    document.add(tableBlock(table));
  }
  document.setFooter(
      [](int page, int pages) {
        return text(u"Page %1 of %2  ·  Kelvaro"_s.arg(page).arg(pages),
                    {.size = 8, .color = colours::grey, .align = Qt::AlignRight});
      },
      8);
  return document.toPdf();
}

QString hubFileName(const QString& title, qint64 epochMilliseconds, const QString& extension) {
  QString name = u"Kelvaro_"_s + title + u'_' + QString::number(epochMilliseconds);
  static const QString unsafe = u"\\/:*?\"<>|"_s;
  QString safe;
  bool inBlank = false;
  for (const QChar c : name) {
    // A run of white space becomes one underscore and each forbidden character a hyphen: the title
    // "Sales:  July" with 1700000000000 gives "Kelvaro_Sales-_July_1700000000000" before the
    // extension.
    if (c.isSpace()) {
      if (!inBlank) safe += u'_';
      inBlank = true;
      continue;
    }
    inBlank = false;
    safe += unsafe.contains(c) ? u'-' : c;
  }
  return safe + u'.' + extension;
}

DocumentRequest hubPdfRequest(HubTable table, qint64 epochMilliseconds) {
  QString title = table.title();
  QString fileName = hubFileName(title, epochMilliseconds, u"pdf"_s);
  const PageFormat format = formatOf(table);
  return {.title = std::move(title),
          .fileName = std::move(fileName),
          .format = format,
          .builder = [table = std::move(table)] { return buildHubPdf(table, currentShopBlock().name); }};
}

DocumentRequest madeHubPdfRequest(const HubTable& table, const QString& shopName, qint64 epochMilliseconds) {
  // Stands before the build; last() is read from it afterwards, and the builder offers those pages
  // each time before it returns the bytes.
  const PaintedPages painted;
  QByteArray bytes = AppLocalizer::inEnglish([&] { return buildHubPdf(table, shopName); });
  return {.title = table.title(),
          .fileName = hubFileName(table.title(), epochMilliseconds, u"pdf"_s),
          .format = formatOf(table),
          .builder = [bytes = std::move(bytes), pages = painted.last()] {
            PaintedPages::offer(pages);
            return bytes;
          }};
}

}  // namespace kelvaro::documents
