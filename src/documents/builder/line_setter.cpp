#include "documents/builder/line_setter.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QTextLayout>
#include <atomic>
#include <memory>

#include "documents/builder/fonts.h"
#include "platform/text.h"

namespace kelvaro::documents {

/// The setters of one thread, whether a `Painting` lives on it, and the glyphs of a `Batch` not painted yet.
struct LineSetters {
  std::vector<std::unique_ptr<LineSetter>> known;
  bool painting = false;
  QPainter* batching = nullptr;
  QRawFont batchFace;
  QPen batchPen;
  QList<quint32> batchGlyphs;
  QList<QPointF> batchPositions;
  LineSetter::Line scratch;  ///< The line of a text painted at once, kept for its room.

  void flush() {
    if (batchGlyphs.isEmpty()) return;
    QGlyphRun run;
    run.setRawFont(batchFace);
    run.setGlyphIndexes(batchGlyphs);
    run.setPositions(batchPositions);
    const QPen current = batching->pen();
    batching->setPen(batchPen);
    batching->drawGlyphRun(QPointF(0, 0), run);
    batching->setPen(current);
    batchGlyphs.clear();
    batchPositions.clear();
  }

  static LineSetters& here() {
    thread_local LineSetters setters;
    return setters;
  }
};

namespace {

/// A text as the layout sets it on one line: what a setter learns from.
struct Laid {
  QList<quint32> glyphs;
  QList<QPointF> positions;
  int advance = 0;  ///< In 64ths of a point, trailing spaces included.
  int natural = 0;  ///< The width the layout gives the line.
  qreal ascent = 0;
  qreal height = 0;
  bool inFace = false;  ///< One line, all of it in `face`.
};

int sixtyFourths(qreal points) {
  // The layout counts in 64ths and turns a point into them by cutting off the rest, as here.
  return static_cast<int>(points * 64);
}

Laid laid(const QString& text, const QFont& font, const QRawFont& face) {
  QTextLayout layout(text, font, pointDevice());
  layout.setTextOption(paragraphOption());
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(1e6);
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
  Laid result;
  if (layout.lineCount() != 1) return result;
  result.advance = sixtyFourths(line.horizontalAdvance());
  result.natural = sixtyFourths(line.naturalTextWidth());
  result.ascent = line.ascent();
  result.height = line.height();
  result.inFace = true;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    if (run.rawFont() != face) result.inFace = false;
    result.glyphs += run.glyphIndexes();
    result.positions += run.positions();
  }
  return result;
}

}  // namespace

LineSetter::Painting::Painting() : outermost_(!LineSetters::here().painting) {
  LineSetters::here().painting = true;
}

LineSetter::Painting::~Painting() {
  if (!outermost_) return;
  auto& setters = LineSetters::here();
  setters.painting = false;
  setters.batchFace = QRawFont();
  for (const auto& setter : setters.known) setter->face_ = QRawFont();
}

namespace {
std::atomic<unsigned> fontChanges{1};
}  // namespace

unsigned LineSetter::fontsChanged() {
  static const bool watching = [] {
    if (qGuiApp) QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, [] { ++fontChanges; });
    return true;
  }();
  (void)watching;
  return fontChanges.load(std::memory_order_relaxed);
}

quint64 LineSetter::thisThread() {
  static std::atomic<quint64> threads{0};
  thread_local const quint64 serial = ++threads;
  return serial;
}

LineSetter::Batch::Batch(QPainter& painter) : outer_(LineSetters::here().batching) {
  auto& setters = LineSetters::here();
  if (outer_) setters.flush();
  setters.batching = &painter;
}

LineSetter::Batch::~Batch() {
  auto& setters = LineSetters::here();
  setters.flush();
  setters.batching = outer_;
  // The face is Qt's, which must not outlive the thread's fonts.
  if (!outer_) setters.batchFace = QRawFont();
}

LineSetter& LineSetter::of(const TextStyle& style, const QFont& font) {
  auto& setters = LineSetters::here();
  LineSetter* found = nullptr;
  for (const auto& setter : setters.known) {
    const TextStyle& known = setter->style_;
    if (known.size == style.size && known.bold == style.bold && known.italic == style.italic &&
        known.letterSpacing == style.letterSpacing) {
      found = setter.get();
      break;
    }
  }
  if (!found) found = setters.known.emplace_back(new LineSetter(style)).get();
  if (found->learnt_ != fontsChanged()) found->learn(font);
  return *found;
}

void LineSetter::learn(const QFont& font) {
  learnt_ = fontsChanged();
  usable_ = false;
  face_ = QRawFont();
  glyph_.fill(0);
  pairs_.assign(count * count, unknown);
  // Spacing added to letters or words is applied after shaping, and is left to the layout.
  if (font.letterSpacing() != 0 || font.wordSpacing() != 0) return;
  const QRawFont face = QRawFont::fromFont(QFont(font, pointDevice()));
  const Laid digit = laid(u"0"_s, font, face);
  if (!digit.inFace || digit.glyphs.size() != 1) return;
  lineHeight_ = digit.height;
  ascent_ = sixtyFourths(digit.ascent);
  for (char16_t c = first; c <= last; ++c) {
    const Laid alone = laid(QString(QChar(c)), font, face);
    // A character set apart from the others, or on a line of another height, is left to the layout.
    if (!alone.inFace || alone.glyphs.size() != 1 || alone.glyphs[0] == 0 ||
        alone.positions[0] != QPointF(0, digit.ascent) || alone.ascent != digit.ascent || alone.height != digit.height)
      continue;
    glyph_[c - first] = alone.glyphs[0];
    alone_[c - first] = alone.advance;
    overhang_[c - first] = alone.natural - alone.advance;
  }
  usable_ = true;
}

int LineSetter::advanceBefore(int left, int right, const QFont& font) {
  int& known = pairs_[static_cast<std::size_t>(left) * count + static_cast<std::size_t>(right)];
  if (known != unknown) return known;
  QString text(2, Qt::Uninitialized);
  text[0] = QChar(char16_t(first + left));
  text[1] = QChar(char16_t(first + right));
  const Laid pair = laid(text, font, face_.isValid() ? face_ : QRawFont::fromFont(QFont(font, pointDevice())));
  const qreal baseline = ascent_ / 64.0;
  // Kerning that moves the left glyph's advance alone reads the same in any longer text; anything else does not.
  const bool plain = pair.inFace && pair.glyphs.size() == 2 && pair.glyphs[0] == glyph_[left] &&
                     pair.glyphs[1] == glyph_[right] && pair.positions[0] == QPointF(0, baseline) &&
                     pair.positions[1].y() == baseline &&
                     pair.advance - sixtyFourths(pair.positions[1].x()) == alone_[right];
  known = plain ? sixtyFourths(pair.positions[1].x()) : joined;
  return known;
}

template <class Use>
bool LineSetter::walk(QStringView text, const QFont& font, int& end, int& most, Use&& use) {
  if (!usable_ || text.isEmpty() || text.back() == u' ') return false;
  int previous = -1;
  most = 0;
  for (const QChar c : text) {
    const int at = c.unicode() - first;
    if (at < 0 || at >= count || glyph_[static_cast<std::size_t>(at)] == 0) return false;
    most = std::max(most, overhang_[static_cast<std::size_t>(at)]);
    if (previous >= 0) {
      const int advance = advanceBefore(previous, at, font);
      if (advance == joined) return false;
      use(glyph_[static_cast<std::size_t>(previous)], advance);
    }
    previous = at;
  }
  use(glyph_[static_cast<std::size_t>(previous)], alone_[static_cast<std::size_t>(previous)]);
  end = overhang_[static_cast<std::size_t>(previous)];
  return true;
}

bool LineSetter::set(QStringView text, const QFont& font, Line& line) {
  line.glyphs.clear();
  line.advances.clear();
  line.width = 0;
  line.reach = 0;
  line.glyphs.reserve(text.size());
  line.advances.reserve(static_cast<std::size_t>(text.size()));
  int end = 0;
  int most = 0;
  const bool set = walk(text, font, end, most, [&](quint32 glyph, int advance) {
    line.glyphs.append(glyph);
    line.advances.push_back(advance);
    line.width += advance;
  });
  line.reach = line.width + most;
  line.width += end;
  return set;
}

bool LineSetter::fits(QStringView text, const QFont& font, qreal width) {
  int sum = 0;
  int end = 0;
  int most = 0;
  return walk(text, font, end, most, [&](quint32, int advance) { sum += advance; }) &&
         sum + most + 64 <= sixtyFourths(width);
}

bool LineSetter::paint(QPainter& painter, QStringView text, const QFont& font, const QRectF& area,
                       Qt::Alignment align) {
  Line& line = LineSetters::here().scratch;
  if (!set(text, font, line) || !fits(line, std::max<qreal>(area.width(), 1))) return false;
  qreal x = 0;
  if (align & Qt::AlignRight) x = area.width() - line.points();
  if (align & Qt::AlignHCenter) x = (area.width() - line.points()) / 2;
  paint(painter, font, line, area.topLeft() + QPointF(x, 0));
  return true;
}

bool LineSetter::fits(const Line& line, qreal width) const {
  return line.reach + 64 <= sixtyFourths(width);
}

void LineSetter::paint(QPainter& painter, const QFont& font, const Line& line, QPointF topLeft) {
  const bool painting = LineSetters::here().painting;
  if (painting && !face_.isValid()) face_ = QRawFont::fromFont(QFont(font, pointDevice()));
  const QRawFont face = painting ? face_ : QRawFont::fromFont(QFont(font, pointDevice()));
  // The layout puts the first glyph at the line's left end and its baseline one ascent below the top, each turned
  // into 64ths on its own, and every next glyph one advance on.
  auto& setters = LineSetters::here();
  const bool batched = setters.batching == &painter;
  if (batched && !setters.batchGlyphs.isEmpty() && (setters.batchFace != face || setters.batchPen != painter.pen()))
    setters.flush();
  QList<QPointF> own;
  QList<QPointF>& positions = batched ? setters.batchPositions : own;
  positions.reserve(positions.size() + line.glyphs.size());
  int x = sixtyFourths(topLeft.x());
  const qreal y = (sixtyFourths(topLeft.y()) + ascent_) / 64.0;
  for (const int advance : line.advances) {
    positions.append(QPointF(x / 64.0, y));
    x += advance;
  }
  if (batched) {
    if (setters.batchGlyphs.isEmpty()) {
      setters.batchFace = face;
      setters.batchPen = painter.pen();
    }
    setters.batchGlyphs += line.glyphs;
    return;
  }
  QGlyphRun run;
  run.setRawFont(face);
  run.setGlyphIndexes(line.glyphs);
  run.setPositions(positions);
  painter.drawGlyphRun(QPointF(0, 0), run);
}

}  // namespace kelvaro::documents
