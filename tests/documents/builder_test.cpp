/*
 * Lays out documents made of text, tables, rows, codes and images, and reads the finished PDF back
 * to check what reached the paper. Most tests add blocks to a Document of some PageFormat, call
 * toPdf() and hand the bytes to PdfReader for page count, sizes, text, fonts and scanned codes.
 * The image and row tests need no PDF: they ask a block for its heightFor a given width, which is
 * enough to show how it was sized.
 */
#include <gmock/gmock.h>

#include "documents/builder/codes.h"
#include "documents/builder/document.h"
#include "documents/builder/table.h"
#include "pdf_reader.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

using test::PdfReader;
using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

// Row i holds i, two lines of text and i * 100, so row 57 reads 57, Item 57, detail 57 and 5700.
// The total is a fixed text rather than a sum: with 200 rows the largest amount is 20000, so
// 999999 can be found nowhere but in the totals row.
TableContent numberedRows(int count) {
  TableContent content;
  content.columns = {{Width::content()}, {Width::weight(1)}, {Width::of(80), Qt::AlignRight, Qt::AlignRight}};
  content.heading = {u"No"_s, u"Item"_s, u"Amount"_s};
  for (int i = 1; i <= count; ++i) {
    content.rows.push_back(
        {{QString::number(i)}, {u"Item %1"_s.arg(i), u"detail %1"_s.arg(i)}, {u"%1"_s.arg(i * 100)}});
  }
  content.totals = {{u""_s}, {u"Total"_s}, {u"999999"_s}};
  content.style.zebra = QColor(0xF3, 0xF7, 0xFF);
  content.style.gridWidth = 0.5;
  return content;
}

TEST(Builder, ALongTableRunsOnWithItsHeadingAndANumberedFooterOnEveryPage) {
  Document document(PageFormat::a4());
  document.add(text(u"Report"_s, {.size = 18, .bold = true}));
  document.add(table(numberedRows(200)));
  document.setFooter([](int page, int pages) { return text(u"page %1/%2"_s.arg(page).arg(pages)); });
  const PdfReader pdf(document.toPdf());

  ASSERT_TRUE(pdf.isSound());
  const int pages = pdf.pageCount();
  ASSERT_GT(pages, 2);
  EXPECT_NEAR(pdf.pageSize(1).width(), 595.28, 0.5);
  EXPECT_NEAR(pdf.pageSize(pages).height(), 841.89, 0.5);
  for (int page = 1; page <= pages; ++page) {
    EXPECT_THAT(pdf.text(page).toStdString(), AllOf(HasSubstr(u"Amount"_s.toStdString()),
                                                    HasSubstr(u"page %1/%2"_s.arg(page).arg(pages).toStdString())))
        << "page " << page;
  }
  // Every row is printed once, and the totals come last.
  const auto all = pdf.text();
  // Item 1 is also the start of Item 10 and Item 143, so the search takes in the blank or line
  // break that follows the number.
  for (const int i : {1, 57, 143, 200})
    EXPECT_EQ(all.count(u"Item %1 "_s.arg(i)) + all.count(u"Item %1\n"_s.arg(i)), 1);
  EXPECT_THAT(pdf.text(pages).toStdString(), HasSubstr("999999"));
  EXPECT_THAT(pdf.text(1).toStdString(), Not(HasSubstr("999999")));
}

TEST(Builder, TextTallerThanAPageSplitsBetweenLines) {
  QStringList words;
  for (int i = 0; i < 1500; ++i) words << u"word%1"_s.arg(i);
  Document document(PageFormat::a5());
  document.add(column({text(u"First"_s), text(words.join(u' '), {.size = 11})}, 4));
  const PdfReader pdf(document.toPdf());
  ASSERT_GE(pdf.pageCount(), 2);
  EXPECT_NEAR(pdf.pageSize(1).width(), 419.53, 0.5);
  // Line and page breaks become single blanks here, so a word at the end of a line is still
  // followed by the blank searched for. The last word has none after it.
  const auto all = pdf.text().simplified();
  EXPECT_THAT(all.toStdString(), AllOf(HasSubstr("word0 "), HasSubstr("word750 "), HasSubstr("word1499")));
}

TEST(Builder, ARowTallerThanAPageIsCutOffAndTheRowsAfterItStillPrint) {
  QStringList words;
  for (int i = 0; i < 3000; ++i) words << u"w%1"_s.arg(i);
  TableContent content;
  content.columns = {{Width::weight(1)}};
  content.heading = {u"Notes"_s};
  content.rows = {{{words.join(u' ')}}, {{u"after 1"_s}}, {{u"after 2"_s}}};
  Document document(PageFormat::a5());
  document.add(text(u"Title"_s)).add(table(std::move(content))).add(text(u"closing line"_s));
  const PdfReader pdf(document.toPdf());
  ASSERT_TRUE(pdf.isSound());
  EXPECT_THAT(pdf.text().toStdString(), AllOf(HasSubstr("after 2"), HasSubstr("closing line"), HasSubstr("w0 ")));
}

TEST(Builder, TheRollIsAsTallAsItsContent) {
  auto roll = [](int lines) {
    Document document(PageFormat::roll80());
    for (int i = 0; i < lines; ++i) document.add(text(u"Line %1"_s.arg(i)));
    return PdfReader(document.toPdf()).pageSize();
  };
  const auto short_ = roll(3);
  const auto long_ = roll(200);
  // 80 mm is 80 * 72 / 25.4 = 226.77 points, whatever the number of lines.
  EXPECT_NEAR(short_.width(), 226.77, 0.5);
  EXPECT_NEAR(long_.width(), 226.77, 0.5);
  // 200 lines are about 67 times as many as 3; the lower bound of 20 leaves room for height that
  // does not grow with the lines.
  EXPECT_GT(long_.height(), short_.height() * 20);
}

TEST(Builder, LabelPagesHoldOneLabelEach) {
  Document document(PageFormat::label(QSizeF(144, 72), 4));
  document.add(text(u"A"_s)).newPage().add(text(u"B"_s)).newPage().add(text(u"C"_s));
  const PdfReader pdf(document.toPdf());
  EXPECT_EQ(pdf.pageCount(), 3);
  EXPECT_NEAR(pdf.pageSize(2).height(), 72, 0.5);
  EXPECT_THAT(pdf.text(3).toStdString(), HasSubstr("C"));
}

TEST(Builder, EveryPageHasItsExactSizeNotOneOfWholePoints) {
  // 50 mm come to 141.732 points, so a page rounded to 142 would miss the tolerance of 0.001
  // below.
  constexpr qreal pointsPerMm = 72 / 25.4;
  // A 50 × 30 mm label, a size just under a whole number whose rounding gains a digit, and a roll.
  for (const PageFormat& format : {PageFormat::label(QSizeF(50, 30) * pointsPerMm, 4),
                                   PageFormat::label(QSizeF(99.6, 9.7), 2), PageFormat::roll80()}) {
    Document document(format);
    document.add(text(u"A"_s)).newPage().add(text(u"B"_s));
    const PdfReader pdf(document.toPdf());
    ASSERT_TRUE(pdf.isSound());
    const QSizeF size = pdf.pageSize(pdf.pageCount());
    EXPECT_NEAR(size.width(), format.size.width(), 0.001);
    // A roll's height comes from its content, so there is no fixed one to compare with.
    if (!format.growsWithContent) EXPECT_NEAR(size.height(), format.size.height(), 0.001);
  }
}

TEST(Builder, TextIsEmbeddedAndAnUrduNameUsesAnArabicFace) {
  Document document(PageFormat::a4());
  document.add(row({{text(u"Customer"_s), Width::content()}, {text(u"محمد علی موبائل"_s), Width::weight(1)}}));
  const PdfReader pdf(document.toPdf());
  const auto fonts = pdf.fonts().join(u';').toStdString();
  EXPECT_THAT(fonts, HasSubstr("NotoSans"));
  EXPECT_THAT(fonts, HasSubstr("NotoNaskhArabic"));
  for (const auto& font : pdf.fonts()) EXPECT_TRUE(font.endsWith(u" emb"_s)) << font.toStdString();
  EXPECT_THAT(pdf.text().toStdString(), HasSubstr("Customer"));
}

TEST(Builder, EveryKindOfCodeReadsBackFromAThermalRendering) {
  Document document(PageFormat::a4());
  document.add(code(CodeKind::qr, u"https://example.test/verify/abc-123"_s, {.width = 80, .height = 80}));
  document.add(spacer(20));
  document.add(code(CodeKind::code128, u"356789012345678"_s, {.width = 180, .height = 40, .showDigits = true}));
  document.add(spacer(20));
  document.add(code(CodeKind::code128, u"KV-AB12CD"_s, {.width = 140, .height = 40}));
  document.add(spacer(20));
  // Twelve digits go in and the check digit is worked out: 17 from the odd places plus 3 * 22 from
  // the even ones is 83, and 7 more reach the next ten, hence 5901234123457 below.
  document.add(code(CodeKind::ean13, u"590123412345"_s, {.width = 120, .height = 50}));
  const PdfReader pdf(document.toPdf());
  const auto codes = pdf.codes();
  EXPECT_THAT(codes, Contains(u"QR-Code:https://example.test/verify/abc-123"_s));
  EXPECT_THAT(codes, Contains(u"CODE-128:356789012345678"_s));
  EXPECT_THAT(codes, Contains(u"CODE-128:KV-AB12CD"_s));
  EXPECT_THAT(codes, Contains(u"EAN-13:5901234123457"_s));
  EXPECT_THAT(pdf.text().toStdString(), HasSubstr("356789012345678"));
}

// Code 128 takes 11 modules a letter plus 35 for start, check and stop, so 26 letters need 321
// modules, about an eighth of a point each in 40 points.
TEST(Builder, ACodeThatCannotBePrintedLeavesItsTextAndNoBars) {
  Document document(PageFormat::a4());
  // Far too long for 40 points, and letters that EAN-13 cannot hold.
  document.add(
      code(CodeKind::code128, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s, {.width = 40, .height = 30, .showDigits = true}));
  document.add(code(CodeKind::ean13, u"not digits"_s, {.width = 120, .height = 50}));
  const PdfReader pdf(document.toPdf());
  EXPECT_TRUE(pdf.codes().isEmpty());
  EXPECT_THAT(pdf.text().toStdString(), HasSubstr("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

TEST(Builder, AnImageThatDoesNotDecodeTakesNoRoom) {
  const auto broken = image(QByteArray("not an image"), 44);
  EXPECT_EQ(broken->heightFor(200), 0);
  QImage square(10, 10, QImage::Format_RGB32);
  square.fill(Qt::red);
  EXPECT_EQ(image(square, 44)->heightFor(200), 44);
  EXPECT_EQ(image(square, 44)->heightFor(20), 20) << "scaled to fit the width";
}

TEST(Builder, RowsShareTheirWidthAfterFixedAndNaturalChildren) {
  // Two weighted children of 1 and 3 share what is left of 400 after 100 fixed and a 20 pt gap each.
  const auto probe = [](qreal expectedWidth) {
    // Gives 10 at the expected width and 1000 at any other, so a row height of 10 proves that all
    // three children got theirs.
    struct Probe final : Block {
      explicit Probe(qreal w) : expected(w) {}
      qreal expected;
      qreal heightFor(qreal width) const override { return std::abs(width - expected) < 0.01 ? 10 : 1000; }
      void paint(QPainter& /*painter*/, const QRectF& /*area*/) const override {}
    };
    return std::make_shared<Probe>(expectedWidth);
  };
  // 400 - 100 - 2 * 20 leaves 260, a quarter of which is 65 and three quarters 195.
  const auto line =
      row({{probe(100), Width::of(100)}, {probe(65), Width::weight(1)}, {probe(195), Width::weight(3)}}, {.gap = 20});
  EXPECT_EQ(line->heightFor(400), 10);
  // 150 + 10 + 150 = 310 fits into 400, while a third child would need 470. Each line is as tall
  // as its tallest child, and the gap is not added between the lines.
  const auto wrapping = row({{spacer(10, 150)}, {spacer(20, 150)}, {spacer(30, 150)}}, {.gap = 10, .wraps = true});
  EXPECT_EQ(wrapping->heightFor(400), 20 + 30) << "two on the first line, one on the second";
}

}  // namespace
}  // namespace kelvaro::documents
