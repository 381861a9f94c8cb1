/*
 * Exports a HubTable as a workbook and as a PDF and checks what a reader of either file would
 * find. The workbook is unpacked and its XML compared literally, style numbers included; the PDF
 * goes through PdfReader for its text and the shape of its page. The sample function makes tables
 * with awkward cells for both formats. The last test covers the language of a table and the name
 * of its file.
 */
#include "documents/reports/hub_export.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include "l10n/app_localizer.h"
#include "l10n/app_trans.h"
#include "pdf_reader.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

using test::PdfReader;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

/// One part of a workbook, unpacked by another program.
QString partOf(const QByteArray& workbook, const QString& part) {
  // An xlsx file is a zip archive, and unzip -p writes the named part to standard output. The
  // program has to be on the path; if it cannot run or finds no such part, the result is empty and
  // the HasSubstr checks fail.
  QTemporaryDir dir;
  QFile file(dir.filePath(u"book.xlsx"_s));
  if (!file.open(QIODevice::WriteOnly) || file.write(workbook) != workbook.size()) return {};
  // Closing flushes the buffer; without it unzip could read a file cut short.
  file.close();
  QProcess unzip;
  unzip.start(u"unzip"_s, {u"-p"_s, file.fileName(), part});
  unzip.waitForFinished();
  return QString::fromUtf8(unzip.readAllStandardOutput());
}

// Needs at least 3 columns: the first three are fixed, and a smaller number would cut the rows but
// not the headings. The totals are those of two rows, -1,234,567 twice, whatever the row count.
HubTable sample(int columns, bool dense = false, int rows = 2) {
  HubTableParts parts{.title = u"Day book"_s, .subtitle = u"City Mobiles  ·  All dates"_s, .dense = dense};
  parts.columns = {{.label = u"Date"_s, .kind = HubKind::date},
                   {.label = u"Party"_s, .kind = HubKind::text},
                   {.label = u"Amount"_s, .kind = HubKind::money}};
  while (static_cast<int>(parts.columns.size()) < columns) parts.columns.push_back({.label = u"Notes"_s});
  for (int row = 0; row < rows; ++row) {
    // The cells are chosen to go wrong easily: a time that a date column must drop, a text that
    // looks like a formula, and a bell character, which XML 1.0 does not allow.
    HubRow cells{DateTime::local(2026, 3, 5, 14, 10), row == 0 ? u"=1+1"_s : u"Ali\u0007 Raza"_s, qint64{-1'234'567}};
    cells.resize(size_t(columns), QString());
    parts.rows.push_back(std::move(cells));
  }
  HubTotals totals{.cells = {{}, u"Total"_s, qint64{-2'469'134}}};
  totals.cells.resize(size_t(columns));
  parts.totals = std::move(totals);
  parts.summary = {{u"Money in"_s, u"PKR 0"_s}, {u"Net"_s, u"PKR -2,469,134"_s}};
  return HubTable(std::move(parts));
}

TEST(HubExport, TheWorkbookHasItsHeaderUnderTheSummaryAndTypedCells) {
  const QByteArray book = buildHubXlsx(sample(3));
  ASSERT_FALSE(book.isEmpty());
  EXPECT_THAT(partOf(book, u"xl/workbook.xml"_s).toStdString(), HasSubstr("name=\"Report\""));
  // 46086 is the day number of 5 March 2026, 63 days after 46023 for 1 January, and it has no
  // fraction because the time is dropped. The two rows fill 7 and 8, which puts the totals in row
  // 9. The text =1+1 stays an inline string, with no f element that a spreadsheet would compute.
  const std::string sheet = partOf(book, u"xl/worksheets/sheet1.xml"_s).toStdString();
  // Title, subtitle, two pairs, a blank row: the header is the sixth row, the data from the seventh.
  EXPECT_THAT(sheet,
              AllOf(HasSubstr("<c r=\"A1\" s=\"1\" t=\"inlineStr\"><is><t>Day book</t>"),
                    HasSubstr("<c r=\"A3\" s=\"2\" t=\"inlineStr\"><is><t>Money in</t>"),
                    HasSubstr("<c r=\"A6\" s=\"3\" t=\"inlineStr\"><is><t>Date</t>"),
                    HasSubstr("<c r=\"A7\" s=\"4\"><v>46086</v>"), HasSubstr("<c r=\"C7\" s=\"5\"><v>-1234567</v>"),
                    HasSubstr("<c r=\"B7\" t=\"inlineStr\"><is><t>=1+1</t>"), Not(HasSubstr("<f>")),
                    HasSubstr("<t>Ali Raza</t>"), HasSubstr("<c r=\"C9\" s=\"6\"><v>-2469134</v>")));
  // Format 164 is the first number open to a workbook's own formats, and 3 is the built-in #,##0.
  const std::string styles = partOf(book, u"xl/styles.xml"_s).toStdString();
  // Styles are numbered as they are first used: 4 the date, 5 the grouped integer, 6 the totals.
  EXPECT_THAT(
      styles,
      AllOf(
          HasSubstr("<numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"),
          HasSubstr("<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
                    "<xf numFmtId=\"3\"")));

  // Without a subtitle the header moves up a row.
  HubTableParts bare{.title = u"Low stock"_s, .columns = {{.label = u"Item"_s}}};
  // With no summary either, the title is row 1, row 2 is blank and the header is row 3. Its style
  // is 2 here, not 3, because no summary label took a number before it.
  EXPECT_THAT(partOf(buildHubXlsx(HubTable(std::move(bare))), u"xl/worksheets/sheet1.xml"_s).toStdString(),
              HasSubstr("<row r=\"3\"><c r=\"A3\" s=\"2\" t=\"inlineStr\"><is><t>Item</t>"));
}

TEST(HubExport, ThePdfTurnsForSevenColumnsAndKeepsADenseSheetPortrait) {
  const PdfReader six(buildHubPdf(sample(6), u"City Mobiles"_s));
  ASSERT_TRUE(six.isSound());
  EXPECT_LT(six.pageSize().width(), six.pageSize().height());
  const std::string text = six.text(1).simplified().toStdString();
  EXPECT_THAT(text, AllOf(HasSubstr("City Mobiles"), HasSubstr("Day book"), HasSubstr("05/03/2026"),
                          HasSubstr("-1,234,567"), HasSubstr("-2,469,134"), HasSubstr("Page 1 of 1 · Kelvaro")));
  // The rows carry no time; the header's own time of printing may read anything.
  EXPECT_THAT(text.substr(text.find("Day book")), Not(HasSubstr("2:10")));

  const PdfReader seven(buildHubPdf(sample(7), u"City Mobiles"_s));
  EXPECT_GT(seven.pageSize().width(), seven.pageSize().height());
  const PdfReader dense(buildHubPdf(sample(12, true), u"City Mobiles"_s));
  EXPECT_LT(dense.pageSize().width(), dense.pageSize().height());

  const PdfReader empty(buildHubPdf(sample(3, false, 0), u"City Mobiles"_s));
  EXPECT_THAT(empty.text(1).toStdString(), HasSubstr("Nothing to show."));
}

TEST(HubExport, AColumnOfLongTextsTakesTheRoomThatShortDatesAndClocksDoNotNeed) {
  HubTableParts parts{.title = u"Sale report"_s};
  for (const auto& [label, kind] : {std::pair{u"Date"_s, HubKind::date},
                                    {u"Time"_s, HubKind::text},
                                    {u"Type"_s, HubKind::text},
                                    {u"Customer"_s, HubKind::text},
                                    {u"Item"_s, HubKind::text},
                                    {u"Qty"_s, HubKind::number},
                                    {u"Sale amount"_s, HubKind::money},
                                    {u"Cost"_s, HubKind::money},
                                    {u"Profit"_s, HubKind::money},
                                    {u"Sold by"_s, HubKind::text}}) {
    parts.columns.push_back({.label = label, .kind = kind});
  }
  for (int row = 0; row < 30; ++row) {
    parts.rows.push_back({DateTime::local(2026, 3, 5), u"2:10 PM"_s, u"Phone"_s, u"Ali Raza"_s,
                          u"Samsung Galaxy A15 · 35678901234560%1"_s.arg(row % 10), qint64{1}, qint64{1'215'000},
                          qint64{1'100'000}, qint64{115'000}, u"Bilal"_s});
  }
  const PdfReader pdf(buildHubPdf(HubTable(std::move(parts)), u"City Mobiles"_s));
  const QStringList lines = pdf.text(1).split(u'\n');
  // If the item column were too narrow, its text would wrap and no extracted line would hold the
  // item, the date and the amount together. The IMEI looked for is that of row 0, where row % 10
  // adds a final 0.
  EXPECT_TRUE(std::ranges::any_of(lines,
                                  [](const QString& line) {
                                    return line.contains(u"Samsung Galaxy A15 · 356789012345600"_s) &&
                                           line.contains(u"05/03/2026"_s) && line.contains(u"1,215,000"_s);
                                  }))
      << "an item and its IMEI on one line with its row: " << pdf.text(1).toStdString();
}

TEST(HubExport, BothComeOutInEnglishForAUserShownUrdu) {
  AppLocalizer::setLanguage(Language::urdu);
  // It takes a function, not a finished table, because the labels are looked up while the table is
  // built; one built beforehand would already be in Urdu.
  const HubTable table = hubTableInEnglish(
      [] { return HubTable({.title = "Day book"_tr, .columns = {{.label = "Money in"_tr, .kind = HubKind::money}}}); });
  AppLocalizer::setLanguage(Language::english);
  EXPECT_EQ(table.title(), u"Day book"_s);
  EXPECT_EQ(table.columns()[0].label, u"Money in"_s);
  // Blanks become underscores and the colon a hyphen, while the ampersand stays.
  EXPECT_EQ(hubFileName(u"Profit & Loss: March"_s, 5, u"xlsx"_s), u"Kelvaro_Profit_&_Loss-_March_5.xlsx"_s);
}

}  // namespace
}  // namespace kelvaro::documents
