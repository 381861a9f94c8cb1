#include "documents/builder/line_setter.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <gmock/gmock.h>

#include "documents/builder/blocks.h"
#include "documents/builder/fonts.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

struct Glyphs {
  QList<quint32> indexes;
  QList<int> x;  ///< In 64ths of a point.
  int width = 0;
};

/// The glyphs of `text` on one line as the text layout sets them.
Glyphs laidOut(const QString& text, const QFont& font) {
  QTextLayout layout(text, font, pointDevice());
  layout.setTextOption(paragraphOption());
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(1e6);
  layout.endLayout();
  Glyphs glyphs;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    glyphs.indexes += run.glyphIndexes();
    for (const QPointF& at : run.positions()) glyphs.x.append(static_cast<int>(at.x() * 64));
  }
  glyphs.width = static_cast<int>(line.naturalTextWidth() * 64);
  return glyphs;
}

Glyphs setByHand(const LineSetter::Line& line) {
  Glyphs glyphs{.indexes = line.glyphs, .width = line.width};
  int x = 0;
  for (const int advance : line.advances) {
    glyphs.x.append(x);
    x += advance;
  }
  return glyphs;
}

// The cells of a statement and a stock list, and pairs that faces kern ("AV", "To") or join ("fi"): whatever the
// setter takes on must come out glyph for glyph where the layout puts it.
TEST(LineSetter, SetsAPlainLineWithTheLayoutsGlyphsAndKerning) {
  for (const TextStyle& style : {TextStyle{.size = 8.5}, TextStyle{.size = 9, .bold = true}}) {
    const QFont font = documentFont(style);
    auto& setter = LineSetter::of(style, font);
    int set = 0;
    for (const QString& text :
         {u"18/06/2026"_s, u"CRV-000042"_s, u"CPV-008888"_s, u"12,345,678"_s, u"-25,500"_s, u"Samsung Galaxy A54"_s,
          u"Muhammad Bilal"_s, u"AVATAR To Yo Wa"_s, u"office fifty"_s, u"(0300) 1234567 #4 @ 50%"_s, u"-"_s}) {
      LineSetter::Line line;
      if (!setter.set(text, font, line)) continue;
      ++set;
      const Glyphs byHand = setByHand(line);
      const Glyphs layout = laidOut(text, font);
      EXPECT_EQ(byHand.indexes, layout.indexes) << text.toStdString();
      EXPECT_EQ(byHand.x, layout.x) << text.toStdString();
      EXPECT_EQ(byHand.width, layout.width) << text.toStdString();
    }
    EXPECT_GE(set, 8) << "days, numbers, amounts and names are set by hand";
  }
}

TEST(LineSetter, LeavesToTheLayoutWhatItCannotVouchFor) {
  const TextStyle style{.size = 8.5};
  const QFont font = documentFont(style);
  auto& setter = LineSetter::of(style, font);
  LineSetter::Line line;
  for (const QString& text : {u"محمد بلال"_s, u"Ali محمد"_s, u"Café"_s, u"Total "_s, u""_s, u"two\nlines"_s})
    EXPECT_FALSE(setter.set(text, font, line)) << text.toStdString();

  const TextStyle spaced{.size = 8.5, .letterSpacing = 1};
  EXPECT_FALSE(LineSetter::of(spaced, documentFont(spaced)).set(u"KHATA LIST"_s, documentFont(spaced), line));
}

// A block of plain text paints the very pixels that the layout's own line paints, wherever it stands, and is aligned
// by the width the layout gives it, the ink of a last "%" past its advance included.
TEST(LineSetter, APlainTextPaintsAsItsLaidOutLine) {
  const TextStyle style{.size = 20, .align = Qt::AlignRight};
  const QFont font = documentFont(style);
  for (const QRectF& area : {QRectF(3, 4, 300, 40), QRectF(10.3, 7.77, 251.123, 40)}) {
    QImage byHand(320, 60, QImage::Format_ARGB32);
    byHand.fill(Qt::white);
    QImage layout = byHand;
    {
      QPainter painter(&byHand);
      text(u"CRV-000042  12,345 50%"_s, style, font)->paint(painter, area);
    }
    {
      QTextLayout laid(u"CRV-000042  12,345 50%"_s, font, pointDevice());
      laid.setTextOption(paragraphOption());
      laid.beginLayout();
      QTextLine line = laid.createLine();
      line.setLineWidth(area.width());
      laid.endLayout();
      QPainter painter(&layout);
      painter.setPen(Qt::black);
      line.draw(&painter, area.topLeft() + QPointF(area.width() - line.naturalTextWidth(), 0));
    }
    EXPECT_EQ(byHand, layout) << area.left();
  }
}

}  // namespace
}  // namespace kelvaro::documents
