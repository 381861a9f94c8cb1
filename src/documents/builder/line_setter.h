#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QStringView>
#include <array>
#include <vector>

#include "documents/builder/fonts.h"

class QPainter;

namespace kelvaro::documents {

/// Sets a short text of printable ASCII on one line as the text layout does, without laying it out: a long table is
/// mostly such cells (days, numbers, amounts), and laying each out costs more than all else it takes to print it. The
/// glyph and advance of each character, and of each character before another (kerning), are read from the layout
/// once per face and thread, and the line is painted as glyphs at the very points the layout would paint them.
/// A text it cannot vouch for is left to the layout: another script, a character the face lacks, a pair the face
/// joins into one glyph or moves in a way that reaches past the pair, a space at the end.
class LineSetter {
public:
  /// The setter of `font`, which is `documentFont(style)`, on this thread, made on first use. It lives as long as
  /// the thread and holds nothing of Qt's fonts, which end before the thread's last moments; it learns afresh when
  /// the program's fonts change.
  static LineSetter& of(const TextStyle& style, const QFont& font);
  /// Counts the changes of the program's fonts: what was set before a change is set again.
  static unsigned fontsChanged();
  /// This thread, told apart from every thread before it (a later thread may have the address of an ended one's
  /// QThread): a setter, and a line shaped with the fonts of a thread, serve on that thread alone.
  static quint64 thisThread();

  /// While it lives, the setters of this thread keep the faces they paint in, found once rather than for each line.
  class Painting {
  public:
    Painting();
    ~Painting();
    Painting(const Painting&) = delete;
    Painting& operator=(const Painting&) = delete;

  private:
    bool outermost_;
  };

  /// A text set on one line: its glyphs and their advances, in 64ths of a point as the layout counts them.
  struct Line {
    QList<quint32> glyphs;
    std::vector<int> advances;
    /// The sum of the advances and, as the layout counts a line's width, the ink of the last glyph past its advance.
    int width = 0;
    /// The sum and the farthest any glyph's ink reaches past its advance: the layout breaks a line that would not
    /// hold a glyph's ink, and keeps on one line a text that holds all of them with a point to spare.
    int reach = 0;
    qreal points() const { return width / 64.0; }
  };

  /// While it lives, the lines painted on this thread with `painter` go out together, as one run of glyphs for each
  /// face and colour that follow one another, when it ends: a PDF then holds one text object for a row rather than
  /// one for each cell, with every glyph where it was. Lines painted under it must not overlap what else is painted
  /// under it, which then comes first.
  class Batch {
  public:
    explicit Batch(QPainter& painter);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

  private:
    QPainter* outer_;
  };

  /// Sets `text` in `font`, the setter's own, into `line`, or returns false when the layout must set it.
  bool set(QStringView text, const QFont& font, Line& line);
  /// Whether `text` can be set and then surely fits on one line `width` points wide.
  bool fits(QStringView text, const QFont& font, qreal width);
  /// Whether `line` surely fits on one line `width` points wide.
  bool fits(const Line& line, qreal width) const;

  /// The height of one line, as the layout gives it for a text of this face alone.
  qreal lineHeight() const { return lineHeight_; }

  /// Paints `line` with the left end of its baseline where the layout would put it for a line whose top left is
  /// `topLeft`, in the painter's pen.
  void paint(QPainter& painter, const QFont& font, const Line& line, QPointF topLeft);
  /// Paints `text` as a text block of it paints in `area`, placed by `align`, when it can set it and it fits the
  /// area's width; otherwise paints nothing and returns false.
  bool paint(QPainter& painter, QStringView text, const QFont& font, const QRectF& area, Qt::Alignment align);

private:
  explicit LineSetter(const TextStyle& style) : style_(style) {}
  friend struct LineSetters;
  void learn(const QFont& font);

  static constexpr char16_t first = 0x20;
  static constexpr char16_t last = 0x7E;
  static constexpr int count = last - first + 1;
  /// Walks the glyphs of `text`, handing each with its advance to `use`, and gives the last glyph's overhang and the
  /// largest; false when the layout must set it.
  template <class Use>
  bool walk(QStringView text, const QFont& font, int& end, int& most, Use&& use);
  /// The advance of a character before another, learnt when first needed.
  int advanceBefore(int left, int right, const QFont& font);

  TextStyle style_;
  unsigned learnt_ = 0;  ///< The count of font changes when it learnt.
  QRawFont face_;        ///< Held while a `Painting` lives.
  bool usable_ = false;
  qreal lineHeight_ = 0;
  int ascent_ = 0;                      ///< In 64ths of a point.
  std::array<quint32, count> glyph_{};  ///< 0 for a character that the face does not set alone.
  std::array<int, count> alone_{};      ///< The advance of a character at the end of a line.
  std::array<int, count> overhang_{};   ///< How far its ink reaches past that advance.
  static constexpr int unknown = -1'000'000;
  static constexpr int joined = -1'000'001;
  std::vector<int> pairs_;  ///< By left * count + right: the left's advance, `unknown`, or `joined`.
};

}  // namespace kelvaro::documents
