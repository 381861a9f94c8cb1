/*
 * Measures and paints the pieces a document is made of: wrapped text, drawn shapes, and containers
 * that arrange other blocks. The functions at the end hand out the private classes as BlockPtr. A
 * container asks its children for their heights at the width it means to give them and works the
 * same sizes out again when it paints, so heightFor and paint must agree for the same width. Text
 * and columns can be cut at a page end; the rest keep the base split, which gives no head, and so
 * move whole. Text alone keeps mutable state, guarded by a mutex.
 */
#include "documents/builder/blocks.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <mutex>
#include <optional>

#include "documents/builder/line_setter.h"

namespace kelvaro::documents {
namespace {

/// Wrapped text. The lines of the last width asked for are kept, since a block is measured and then painted at the
/// same width; on the thread that laid them out alone, since the shaped glyphs hold that thread's fonts (a document
/// is written on a worker and then shown by the window). A short plain text that fits is set as one line without the
/// layout, which a long table asks of nearly every cell. The pages of a long document are painted on several threads
/// at once, and a block placed on more than one of them is used by one at a time.
class TextBlock final : public Block {
public:
  // `firstLine` and `lineCount` choose a run of the laid-out lines; a count below zero means all
  // lines to the end. A cut piece carries the whole text and a run, not a shortened text, so its
  // lines break where they did before as long as it is laid out at the width it was split at.
  TextBlock(QString content, TextStyle style, const QFont& font, int firstLine = 0, int lineCount = -1)
      : content_(std::move(content)), style_(style), font_(font), firstLine_(firstLine), lineCount_(lineCount) {}

  // The mutex is not recursive. The public methods take it once and the private helpers rely on
  // its being held, so a call to heightFor from inside paint or split would deadlock.
  qreal heightFor(qreal width) const override {
    const std::scoped_lock used(using_);
    layOut(width);
    return rangeHeight();
  }

  // Measured once and then kept, since it depends on neither the width nor the thread. It is the
  // widest line of the whole text, even in a piece that holds only some of the lines.
  qreal naturalWidth() const override {
    const std::scoped_lock used(using_);
    if (natural_ < 0) {
      qreal widest = 0;
      LineSetter::Line line;
      if (LineSetter::of(style_, font_).set(content_, font_, line)) {
        widest = line.points();
      } else {
        QTextLayout layout(content_, font_, pointDevice());
        layout.beginLayout();
        for (auto each = layout.createLine(); each.isValid(); each = layout.createLine()) {
          // So wide that, in practice, only the breaks in the text itself end a line.
          each.setLineWidth(1e6);
          widest = std::max(widest, each.naturalTextWidth());
        }
        layout.endLayout();
      }
      // Rounded up to a hundredth with half a point to spare, so that text laid out at this very
      // width does not wrap over a rounding difference: 41.234 becomes 41.24, then 41.74.
      natural_ = std::ceil(widest * 100) / 100 + 0.5;
    }
    return natural_;
  }

  void paint(QPainter& painter, const QRectF& area) const override {
    const std::scoped_lock used(using_);
    layOut(area.width());
    painter.setPen(style_.color);
    const auto [first, last] = range();
    if (first >= last) return;
    // A piece that starts at a later line still begins at the top of its area, because the height
    // of the lines before it is taken off.
    const qreal top = lineY(first);
    for (int i = first; i < last; ++i) {
      const qreal width = lineWidth(i);
      qreal x = 0;
      if (style_.align & Qt::AlignRight) x = area.width() - width;
      // The centre test comes last and wins if both flags are set. In an area 100 wide, a line of
      // 40 starts at 60 when aligned right and at 30 when centred.
      if (style_.align & Qt::AlignHCenter) x = (area.width() - width) / 2;
      if (setter_) {
        setter_->paint(painter, font_, *plain_, area.topLeft() + QPointF(x, -top));
      } else {
        const auto line = layout_->lineAt(i);
        // QTextLine::draw adds the line's own position to the point it is given. Its x is
        // therefore taken out here, while its y, less `top`, sets the line's place within the
        // piece.
        line.draw(&painter, area.topLeft() + QPointF(x - line.x(), -top));
      }
    }
  }

  Split split(qreal width, qreal height, bool atTop) const override {
    const std::scoped_lock used(using_);
    layOut(width);
    const auto [first, last] = range();
    const qreal top = first < last ? lineY(first) : 0;
    int fit = first;
    while (fit < last) {
      if (lineY(fit) + lineHeight(fit) - top > height) break;
      ++fit;
    }
    // Without this forced line, Document::layout would get no head on a fresh page and would print
    // text taller than the page cut off, losing the remaining lines.
    if (fit == first && atTop && first < last) fit = first + 1;
    if (fit == first) return {};
    // A new block stands for the whole run, since this object has no shared pointer to itself to
    // give out.
    if (fit == last) return {std::make_shared<TextBlock>(content_, style_, font_, first, last - first), nullptr};
    return {std::make_shared<TextBlock>(content_, style_, font_, first, fit - first),
            std::make_shared<TextBlock>(content_, style_, font_, fit, last - fit)};
  }

private:
  // Keeps the last lines if the width, the thread and the font counter are all unchanged, and
  // makes them anew otherwise. Afterwards either `setter_` or `layout_` is set, never both, and
  // the helpers below depend on that. The counter is read before the work starts, so a font change
  // during it leads to a new layout next time.
  void layOut(qreal width) const {
    const quint64 here = LineSetter::thisThread();
    const unsigned fonts = LineSetter::fontsChanged();
    if ((layout_ || setter_) && width == width_ && laidOutOn_ == here && fonts == fonts_) return;
    width_ = width;
    laidOutOn_ = here;
    fonts_ = fonts;
    layout_.reset();
    setter_ = nullptr;
    // The whole text on one line that it fills short of its end reads the same set by hand as laid out.
    if (firstLine_ == 0) {
      auto& setter = LineSetter::of(style_, font_);
      if (!plain_) plain_.emplace();
      if (setter.set(content_, font_, *plain_) && setter.fits(*plain_, std::max<qreal>(width, 1))) {
        setter_ = &setter;
        return;
      }
      plain_.reset();
    }
    layout_ = std::make_unique<QTextLayout>(content_, font_, pointDevice());
    layout_->setTextOption(paragraphOption());
    layout_->beginLayout();
    qreal y = 0;
    for (auto line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
      // A cell squeezed to zero width or less is still laid out one point wide.
      line.setLineWidth(std::max<qreal>(width, 1));
      line.setPosition(QPointF(0, y));
      y += line.height();
    }
    layout_->endLayout();
  }

  int lineCount() const { return setter_ ? 1 : layout_->lineCount(); }
  qreal lineY(int i) const { return setter_ ? 0 : layout_->lineAt(i).y(); }
  qreal lineHeight(int i) const { return setter_ ? setter_->lineHeight() : layout_->lineAt(i).height(); }
  qreal lineWidth(int i) const { return setter_ ? plain_->points() : layout_->lineAt(i).naturalTextWidth(); }

  std::pair<int, int> range() const {
    const int count = lineCount();
    const int first = std::min(firstLine_, count);
    const int last = lineCount_ < 0 ? count : std::min(count, first + lineCount_);
    return {first, last};
  }

  // Taken from the top of the run's first line to the foot of its last, so that lines before the
  // run do not count. A run without lines is 0 tall for an empty text and one line of the font
  // otherwise.
  qreal rangeHeight() const {
    const auto [first, last] = range();
    if (first >= last) return content_.isEmpty() ? 0 : QFontMetricsF(font_, pointDevice()).height();
    return lineY(last - 1) + lineHeight(last - 1) - lineY(first);
  }

  QString content_;
  TextStyle style_;
  QFont font_;
  int firstLine_;
  int lineCount_;
  mutable std::unique_ptr<QTextLayout> layout_;
  mutable LineSetter* setter_ = nullptr;  ///< Set when the text is one plain line, in `plain_`.
  mutable std::optional<LineSetter::Line> plain_;
  mutable std::mutex using_;
  mutable quint64 laidOutOn_ = 0;
  mutable unsigned fonts_ = 0;
  mutable qreal width_ = -1;
  mutable qreal natural_ = -1;
};

// The two sizes are independent, and the width also counts towards the natural width of a column
// that holds the spacer.
class SpacerBlock final : public Block {
public:
  SpacerBlock(qreal height, qreal width) : height_(height), width_(width) {}
  qreal heightFor(qreal /*width*/) const override { return height_; }
  qreal naturalWidth() const override { return width_; }
  void paint(QPainter& /*painter*/, const QRectF& /*area*/) const override {}

private:
  qreal height_;
  qreal width_;
};

// Keeps the base's natural width of 0, so a row that gives it its natural width leaves it
// invisible.
class RuleBlock final : public Block {
public:
  RuleBlock(qreal thickness, QColor color, qreal above, qreal below)
      : thickness_(thickness), color_(color), above_(above), below_(below) {}
  qreal heightFor(qreal /*width*/) const override { return above_ + thickness_ + below_; }
  void paint(QPainter& painter, const QRectF& area) const override {
    painter.fillRect(QRectF(area.left(), area.top() + above_, area.width(), thickness_), color_);
  }

private:
  qreal thickness_;
  QColor color_;
  qreal above_;
  qreal below_;
};

// Aligns sideways only; the top is the area's own. For a size 40 wide in an area from 10 to 110,
// right alignment starts at 70 and centring at 40. The size is not reduced to fit, so callers that
// need that must do it first.
QRectF placed(QSizeF size, const QRectF& area, Qt::Alignment align) {
  qreal x = area.left();
  if (align & Qt::AlignRight) x = area.right() - size.width();
  if (align & Qt::AlignHCenter) x = area.left() + (area.width() - size.width()) / 2;
  return {QPointF(x, area.top()), size};
}

class ImageBlock final : public Block {
public:
  // `picture_` is declared before `height_` and so already holds the image when the null test
  // reads it. Swapping the two fields would break this.
  ImageBlock(QImage picture, qreal height, Qt::Alignment align)
      : picture_(std::move(picture)), height_(picture_.isNull() ? 0 : height), align_(align) {}
  qreal heightFor(qreal width) const override { return sizeFor(width).height(); }
  qreal naturalWidth() const override { return picture_.isNull() ? 0 : height_ * picture_.width() / picture_.height(); }
  void paint(QPainter& painter, const QRectF& area) const override {
    if (picture_.isNull()) return;
    painter.drawImage(placed(sizeFor(area.width()), area, align_), picture_);
  }

private:
  // The largest size with the picture's proportions inside `width` by `height_`. A picture of 200
  // by 100 at height 50 is naturally 100 wide; given only 60 it shrinks to 60 by 30, and the
  // height the block reports falls with it.
  QSizeF sizeFor(qreal width) const {
    if (picture_.isNull()) return {0, 0};
    return QSizeF(picture_.width(), picture_.height()).scaled(QSizeF(width, height_), Qt::KeepAspectRatio);
  }
  QImage picture_;
  qreal height_;
  Qt::Alignment align_;
};

class CircleBlock final : public Block {
public:
  CircleBlock(qreal diameter, QColor fill, QColor outline, Qt::Alignment align)
      : diameter_(diameter), fill_(fill), outline_(outline), align_(align) {}
  qreal heightFor(qreal /*width*/) const override { return diameter_; }
  qreal naturalWidth() const override { return diameter_; }
  void paint(QPainter& painter, const QRectF& area) const override {
    painter.save();
    // The pen is centred on the edge of the circle, so an outline of 0.8 reaches 0.4 beyond the
    // diameter that was measured.
    painter.setPen(outline_.alpha() == 0 ? QPen(Qt::NoPen) : QPen(outline_, 0.8));
    painter.setBrush(fill_);
    painter.drawEllipse(placed(QSizeF(diameter_, diameter_), area, align_));
    painter.restore();
  }

private:
  qreal diameter_;
  QColor fill_;
  QColor outline_;
  Qt::Alignment align_;
};

class StrokeBlock final : public Block {
public:
  explicit StrokeBlock(Stroke line) : line_(std::move(line)) {}
  qreal heightFor(qreal /*width*/) const override { return line_.size.height(); }
  qreal naturalWidth() const override { return line_.size.width(); }
  void paint(QPainter& painter, const QRectF& area) const override {
    const auto target = placed(line_.size, area, line_.align);
    painter.save();
    // Each call acts on a point before the calls made earlier, so a point is first moved from the
    // corner of `box` to the origin, then scaled, then moved to the target. With a box of 24 by 24
    // and a size of 12 by 12, the far corner lands 12 right of and 12 below the target's corner.
    QTransform transform;
    transform.translate(target.left(), target.top());
    transform.scale(target.width() / line_.box.width(), target.height() / line_.box.height());
    transform.translate(-line_.box.left(), -line_.box.top());
    // The path is transformed rather than the painter, so the line width stays in points however
    // much the path is scaled.
    QPen pen(line_.color, line_.width, Qt::SolidLine, line_.cap, line_.join);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(transform.map(line_.path));
    painter.restore();
  }

private:
  Stroke line_;
};

class BoxBlock final : public Block {
public:
  BoxBlock(BlockPtr child, BoxStyle style) : child_(std::move(child)), style_(style) {}

  // Content 12 tall with padding of 4 above and below gives 20, or 30 if the style asks for a
  // least height of 30.
  qreal heightFor(qreal width) const override {
    const qreal inner = innerWidth(width);
    const qreal content = child_ ? child_->heightFor(inner) : 0;
    return std::max(style_.height, content + style_.padding.top() + style_.padding.bottom());
  }
  // A fixed width already includes the padding; a natural one has it added to the child's.
  qreal naturalWidth() const override {
    if (style_.width > 0) return style_.width;
    return (child_ ? child_->naturalWidth() : 0) + style_.padding.left() + style_.padding.right();
  }

  void paint(QPainter& painter, const QRectF& area) const override {
    const qreal width = style_.width > 0 ? std::min(style_.width, area.width()) : area.width();
    // The frame takes the box's own height, not that of the area, so a taller area is not filled.
    const QRectF frame(area.topLeft(), QSizeF(width, heightFor(area.width())));
    painter.save();
    if (style_.fill.alpha() != 0) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(style_.fill);
      painter.drawRoundedRect(frame, style_.radius, style_.radius);
    }
    if (style_.borderWidth > 0 && style_.border.alpha() != 0) paintBorder(painter, frame);
    // The painter's state is restored before the child paints, so the pen and brush of the box do
    // not reach it.
    painter.restore();
    if (child_) {
      const auto inner = frame.marginsRemoved(style_.padding);
      child_->paint(painter, QRectF(inner.topLeft(), QSizeF(inner.width(), child_->heightFor(inner.width()))));
    }
  }

private:
  // A fixed width is cut down to the width on offer. A box of 200 in 150, with padding of 5 on
  // each side, leaves its child 140. The result stops at 0 when the padding takes up everything.
  qreal innerWidth(qreal width) const {
    const qreal outer = style_.width > 0 ? std::min(style_.width, width) : width;
    return std::max<qreal>(0, outer - style_.padding.left() - style_.padding.right());
  }

  // The line is moved in by half its thickness so that the stroke stays inside the frame: a border
  // of 2 runs 1 point in. Rounded corners are drawn only when all four sides are chosen; fewer
  // sides are straight lines, even over a rounded fill.
  void paintBorder(QPainter& painter, const QRectF& frame) const {
    const qreal half = style_.borderWidth / 2;
    const auto line = frame.adjusted(half, half, -half, -half);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(style_.border, style_.borderWidth));
    if (style_.borderSides == allSides) {
      painter.drawRoundedRect(line, style_.radius, style_.radius);
      return;
    }
    if (style_.borderSides & Side::left) painter.drawLine(line.topLeft(), line.bottomLeft());
    if (style_.borderSides & Side::top) painter.drawLine(line.topLeft(), line.topRight());
    if (style_.borderSides & Side::right) painter.drawLine(line.topRight(), line.bottomRight());
    if (style_.borderSides & Side::bottom) painter.drawLine(line.bottomLeft(), line.bottomRight());
  }

  BlockPtr child_;
  BoxStyle style_;
};

class ColumnBlock final : public Block {
public:
  ColumnBlock(std::vector<BlockPtr> children, qreal gap) : children_(std::move(children)), gap_(gap) {}

  // Gaps lie between children only: three children of 10 with a gap of 4 take 38.
  qreal heightFor(qreal width) const override {
    qreal height = 0;
    for (const auto& child : children_) height += child->heightFor(width);
    if (children_.size() > 1) height += gap_ * static_cast<qreal>(children_.size() - 1);
    return height;
  }
  qreal naturalWidth() const override {
    qreal widest = 0;
    for (const auto& child : children_) widest = std::max(widest, child->naturalWidth());
    return widest;
  }
  void paint(QPainter& painter, const QRectF& area) const override {
    qreal y = area.top();
    for (const auto& child : children_) {
      const qreal height = child->heightFor(area.width());
      child->paint(painter, QRectF(area.left(), y, area.width(), height));
      y += height + gap_;
    }
  }

  // Takes whole children until one does not fit, then asks that one to cut itself. With children
  // of 40, a gap of 5 and a height of 100, two end at 40 and 85; the third would start at 90 and
  // is offered the 10 points left. If it gives no head, the rest starts with it whole.
  Split split(qreal width, qreal height, bool atTop) const override {
    std::vector<BlockPtr> head;
    qreal used = 0;
    for (std::size_t i = 0; i < children_.size(); ++i) {
      const qreal top = head.empty() ? 0 : used + gap_;
      const qreal childHeight = children_[i]->heightFor(width);
      if (top + childHeight <= height) {
        head.push_back(children_[i]);
        used = top + childHeight;
        continue;
      }
      std::vector<BlockPtr> rest;
      // Only a child that opens the page must give up a first part; a later one may refuse and
      // move on whole.
      const bool childAtTop = atTop && head.empty();
      auto cut = children_[i]->split(width, height - top, childAtTop);
      // A first child that cannot be cut goes on this page cut off, and the others follow on the next.
      if (!cut.head && childAtTop) cut.head = children_[i];
      if (cut.head) head.push_back(cut.head);
      // With nothing placed and no page top, the missing head tells the caller to try the whole
      // column on the next page.
      if (head.empty()) return {};
      if (cut.head) {
        if (cut.rest) rest.push_back(cut.rest);
      } else {
        rest.push_back(children_[i]);
      }
      // The children after the cut keep their order, and the blocks themselves are shared, not
      // copied. The rest is again a column, so it can be split on the next page in turn.
      rest.insert(rest.end(), children_.begin() + static_cast<std::ptrdiff_t>(i) + 1, children_.end());
      return {std::make_shared<ColumnBlock>(std::move(head), gap_),
              rest.empty() ? nullptr : std::make_shared<ColumnBlock>(std::move(rest), gap_)};
    }
    return {std::make_shared<ColumnBlock>(std::move(head), gap_), nullptr};
  }

private:
  std::vector<BlockPtr> children_;
  qreal gap_;
};

class RowBlock final : public Block {
public:
  RowBlock(std::vector<RowItem> children, RowStyle style) : children_(std::move(children)), style_(style) {}

  qreal heightFor(qreal width) const override {
    qreal height = 0;
    for (const auto& line : lines(width)) height += line.height + (height > 0 ? style_.lineGap : 0);
    return height;
  }
  // A weighted child counts with its natural width here, as there is no row width yet to share
  // out.
  qreal naturalWidth() const override {
    qreal width = 0;
    for (const auto& child : children_) {
      width += child.width.kind == Width::fixed ? child.width.value : child.block->naturalWidth();
    }
    if (children_.size() > 1) width += style_.gap * static_cast<qreal>(children_.size() - 1);
    return width;
  }
  void paint(QPainter& painter, const QRectF& area) const override {
    qreal y = area.top();
    for (const auto& line : lines(area.width())) {
      for (const auto& cell : line.cells) {
        const qreal height = children_[cell.index].block->heightFor(cell.width);
        qreal top = y;
        // A child 10 shorter than its line moves down 5 when centred and 10 when set at the
        // bottom.
        if (style_.align & Qt::AlignVCenter) top += (line.height - height) / 2;
        if (style_.align & Qt::AlignBottom) top += line.height - height;
        children_[cell.index].block->paint(painter, QRectF(area.left() + cell.x, top, cell.width, height));
      }
      y += line.height + style_.lineGap;
    }
  }

private:
  struct Cell {
    std::size_t index;
    qreal x;
    qreal width;
  };
  struct Line {
    std::vector<Cell> cells;
    qreal height = 0;
  };

  qreal widthOf(const RowItem& child) const {
    return child.width.kind == Width::fixed ? child.width.value : child.block->naturalWidth();
  }

  // Works out the cells for heightFor and paint alike, so both see the same arrangement at the
  // same width. Each child is measured at its final width, and the tallest sets the height of its
  // line.
  std::vector<Line> lines(qreal width) const {
    std::vector<Line> result;
    if (style_.wraps) {
      Line line;
      qreal x = 0;
      for (std::size_t i = 0; i < children_.size(); ++i) {
        const qreal childWidth = std::min(width, widthOf(children_[i]));
        // The first child of a line is placed without this test, so no line is left empty. With a
        // width of 100, a gap of 5 and children of 40, two start at 0 and 45; the third would end
        // at 130 and opens a new line.
        if (!line.cells.empty() && x + childWidth > width) {
          result.push_back(std::move(line));
          // Moving the line out leaves its old height behind, which would otherwise carry over to
          // the next line.
          line = {};
          x = 0;
        }
        line.cells.push_back({i, x, childWidth});
        line.height = std::max(line.height, children_[i].block->heightFor(childWidth));
        x += childWidth + style_.gap;
      }
      if (!line.cells.empty()) result.push_back(std::move(line));
      return result;
    }
    // The size is unsigned, so for an empty row the subtraction would wrap round to a huge number
    // of gaps.
    qreal taken = style_.gap * static_cast<qreal>(children_.empty() ? 0 : children_.size() - 1);
    qreal weights = 0;
    for (const auto& child : children_) {
      if (child.width.kind == Width::weighted) {
        weights += child.width.value;
      } else {
        taken += widthOf(child);
      }
    }
    // Children that ask for more than the row has are not shrunk; the weighted ones are then left
    // with 0.
    const qreal free = std::max<qreal>(0, width - taken);
    Line line;
    qreal x = 0;
    for (std::size_t i = 0; i < children_.size(); ++i) {
      const auto& child = children_[i];
      // In a row 200 wide with a gap of 10, a fixed child of 60 and weights 1 and 2, the gaps and
      // the fixed child take 80 of it. The other 120 is shared as 40 and 80, and the children
      // start at 0, 70 and 120. Weights that add up to 0 give no width instead of a division by
      // zero.
      const qreal childWidth =
          child.width.kind == Width::weighted ? (weights > 0 ? free * child.width.value / weights : 0) : widthOf(child);
      line.cells.push_back({i, x, childWidth});
      line.height = std::max(line.height, child.block->heightFor(childWidth));
      x += childWidth + style_.gap;
    }
    result.push_back(std::move(line));
    return result;
  }

  std::vector<RowItem> children_;
  RowStyle style_;
};

}  // namespace

BlockPtr text(QString content, TextStyle style) {
  return std::make_shared<TextBlock>(std::move(content), style, documentFont(style));
}
BlockPtr text(QString content, TextStyle style, const QFont& font) {
  return std::make_shared<TextBlock>(std::move(content), style, font);
}
BlockPtr spacer(qreal height, qreal width) {
  return std::make_shared<SpacerBlock>(height, width);
}
BlockPtr rule(qreal thickness, QColor color, qreal above, qreal below) {
  return std::make_shared<RuleBlock>(thickness, color, above, below);
}
// Bytes that fail to decode become a null QImage, which ImageBlock measures as 0 and does not
// paint.
BlockPtr image(const QByteArray& bytes, qreal height, Qt::Alignment align) {
  return image(QImage::fromData(bytes), height, align);
}
BlockPtr image(QImage picture, qreal height, Qt::Alignment align) {
  return std::make_shared<ImageBlock>(std::move(picture), height, align);
}
BlockPtr circle(qreal diameter, QColor fill, QColor outline, Qt::Alignment align) {
  return std::make_shared<CircleBlock>(diameter, fill, outline, align);
}
BlockPtr stroke(Stroke line) {
  return std::make_shared<StrokeBlock>(std::move(line));
}
BlockPtr box(BlockPtr child, BoxStyle style) {
  return std::make_shared<BoxBlock>(std::move(child), style);
}
BlockPtr column(std::vector<BlockPtr> children, qreal gap) {
  return std::make_shared<ColumnBlock>(std::move(children), gap);
}
BlockPtr row(std::vector<RowItem> children, RowStyle style) {
  return std::make_shared<RowBlock>(std::move(children), style);
}

}  // namespace kelvaro::documents
