/*
 * Checks that a long PDF written in parts reads like one document after joining: pages in order,
 * exact sizes, fonts with names of their own, table rows neither lost nor doubled. It also checks
 * that dropping a document stops the writing early, and that joinPdfs() throws on a part it cannot
 * read instead of returning a file. labels() makes the sample pages for several of the tests, and
 * PdfReader examines the results with outside tools.
 */
#include "documents/builder/pdf_joiner.h"

#include <gmock/gmock.h>

#include "documents/builder/document.h"
#include "documents/builder/table.h"
#include "pdf_reader.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

using test::PdfReader;
using testing::HasSubstr;

/// A label of its own on each page, a text whose brackets and escapes the joiner must carry as they are.
Document labels(int count) {
  // 50 x 30 mm is about 141.73 x 85.04 points, so rounding to whole points would show up in the
  // size checks.
  Document document(PageFormat::label(QSizeF(50, 30) * (72 / 25.4), 4));
  document.setTitle(u"Labels (all) \\ »ok«"_s);
  for (int i = 1; i <= count; ++i) {
    // Pages are added between labels and not before the first, which keeps the number of pages
    // equal to count.
    if (i > 1) document.newPage();
    document.add(text(u"Label %1 (of %2) >> endobj"_s.arg(i).arg(count)));
  }
  return document;
}

TEST(PdfInParts, ALongDocumentHasEveryPageInOrderWithItsTextAndExactSize) {
  constexpr int count = 60;
  const Document document = labels(count);
  const Layout layout = document.layout();
  PdfProgress progress;
  const QByteArray bytes = document.toPdf(layout, &progress);
  const PdfReader pdf(bytes);

  ASSERT_TRUE(pdf.isSound());
  ASSERT_EQ(pdf.pageCount(), count);
  // Each part embeds subsets of its own, and no two subsets share a name.
  QStringList subsets;
  // Latin-1 turns each byte into one character, so the pattern can search the raw file, binary
  // streams included.
  for (const auto& match : QRegularExpression(u"/FontName /(\\S+)"_s).globalMatch(QString::fromLatin1(bytes)))
    subsets << match.captured(1);
  EXPECT_GT(subsets.size(), 1);
  // removeDuplicates() returns how many entries it took out, so 0 means that the names all differ.
  EXPECT_EQ(subsets.removeDuplicates(), 0) << subsets.join(u' ').toStdString();
  EXPECT_EQ(progress.written.load(), count);
  for (int page = 1; page <= count; ++page) {
    EXPECT_THAT(pdf.text(page).toStdString(), HasSubstr(u"Label %1 (of 60) >> endobj"_s.arg(page).toStdString()));
  }
  for (const int page : {1, 31, count}) {
    EXPECT_NEAR(pdf.pageSize(page).width(), layout.pages[0].size.width(), 0.001) << "page " << page;
    EXPECT_NEAR(pdf.pageSize(page).height(), layout.pages[0].size.height(), 0.001) << "page " << page;
  }
}

TEST(PdfInParts, ATableRunsOnAcrossThePartsWithEveryRowOnce) {
  TableContent content;
  content.columns = {{Width::content()}, {Width::weight(1)}};
  content.heading = {u"No"_s, u"Item"_s};
  for (int i = 1; i <= 1500; ++i) content.rows.push_back({{QString::number(i)}, {u"Item %1"_s.arg(i)}});
  Document document(PageFormat::a5());
  document.add(table(content));
  document.setFooter([](int page, int pages) { return text(u"page %1/%2"_s.arg(page).arg(pages)); });
  const PdfReader pdf(document.toPdf());

  ASSERT_TRUE(pdf.isSound());
  const int pages = pdf.pageCount();
  ASSERT_GE(pages, 24);
  const QString all = pdf.text();
  qsizetype at = 0;
  for (int page = 1; page <= pages; ++page) {
    // The search goes on from the last footer found, so one that stands too early gives -1 and
    // fails. The slash keeps "page 1/" from matching page 11.
    at = all.indexOf(u"page %1/%2"_s.arg(page).arg(pages), at);
    ASSERT_GE(at, 0) << "page " << page << " is missing or out of order";
  }
  // The closing word boundary keeps "Item 1" from also counting Item 10 or Item 1500.
  for (const int i : {1, 700, 1500}) EXPECT_EQ(all.count(QRegularExpression(u"\\bItem %1\\b"_s.arg(i))), 1) << i;
}

/// A block that drops the document it is painted in, as the window does when the user closes the preview.
class Dropping final : public Block {
public:
  explicit Dropping(PdfProgress& progress) : progress_(&progress) {}
  qreal heightFor(qreal) const override { return 10; }
  // paint() is const, but the progress is held by pointer, so the flag can still be set.
  void paint(QPainter&, const QRectF&) const override { progress_->dropped = true; }

private:
  PdfProgress* progress_;
};

TEST(PdfInParts, ADroppedDocumentStopsInEveryPart) {
  PdfProgress progress;
  Document document(PageFormat::a5());
  document.add(std::make_shared<Dropping>(progress));
  // This makes 201 pages, with the dropping block on the first.
  for (int i = 0; i < 200; ++i) document.newPage().add(text(u"Page"_s));
  const Layout layout = document.layout();
  EXPECT_THROW(document.toPdf(layout, &progress), DocumentDropped);
  // The first part stops after its first page, and every other part at most one page after that.
  EXPECT_LT(progress.written.load(), 100);
}

TEST(PdfJoiner, RefusesAPartItCannotRead) {
  const QByteArray good = labels(2).toPdf();
  // The check that the text is present matters: replacing a missing text changes nothing, and the
  // case would then test an undamaged file. The auto return type yields a copy, so no reference to
  // the local array gets out.
  auto changed = [&](const char* from, const char* to) {
    QByteArray bytes = good;
    EXPECT_TRUE(bytes.contains(from)) << from;
    return bytes.replace(from, to);
  };
  // The line break in "/Type /Page\n" limits that change to the pages themselves; the tree's own
  // /Type /Pages does not match.
  const struct {
    const char* what;
    QByteArray part;
  } cases[] = {
      {"not a PDF", "hello"},
      {"cut off", good.first(good.size() / 2)},
      {"without its table", good.first(good.lastIndexOf("startxref"))},
      {"encrypted", changed("/Root", "/Encrypt 1 0 R\n/Root")},
      {"a tree of two levels", changed("/Type /Page\n", "/Type /Pages\n")},
      {"a stream longer than said", changed("stream\n", "stream\n  ")},
      {"an unknown value", changed("/Type /Catalog", "/Type @Catalog")},
      {"a reference to a later generation", changed("/Parent 3 0 R", "/Parent 3 1 R")},
  };
  // Each damaged part is tried after a good one and before it, so its place must not decide
  // whether it is noticed.
  for (const auto& [what, part] : cases) {
    EXPECT_THROW(joinPdfs({good, part}), UnreadablePdf) << what;
    EXPECT_THROW(joinPdfs({part, good}), UnreadablePdf) << what;
  }
  // Two undamaged parts do join, which ties the failures above to the damage.
  EXPECT_NO_THROW(joinPdfs({good, good}));
}

TEST(PdfJoiner, JoinsPartsOfOtherPageSizesInOrder) {
  const QByteArray first = labels(1).toPdf();
  Document other(PageFormat::a5());
  other.setTitle(u"Other"_s);
  other.add(text(u"Second part"_s));
  const PdfReader pdf(joinPdfs({first, other.toPdf()}));
  ASSERT_TRUE(pdf.isSound());
  ASSERT_EQ(pdf.pageCount(), 2);
  EXPECT_THAT(pdf.text(2).toStdString(), HasSubstr("Second part"));
  EXPECT_NEAR(pdf.pageSize(2).width(), 419.53, 0.5);
  EXPECT_NEAR(pdf.pageSize(1).width(), 50 * 72 / 25.4, 0.001);
}

}  // namespace
}  // namespace kelvaro::documents
