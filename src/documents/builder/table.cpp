#include "documents/builder/table.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <deque>
#include <map>
#include <mutex>

#include "documents/builder/line_setter.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

struct Sheet {
  TableContent content;
  /// The pages of a long document are painted on several threads at once: this guards `fonts` and `paintedTexts`.
  mutable std::mutex shared;
  /// The faces of the table's styles, made once and shared by its cells.
  mutable std::deque<std::pair<TextStyle, QFont>> fonts;
  mutable std::optional<QFont> bodyFace;
  /// The blocks of the body texts painted lately, by column: a long table repeats its days, names and amounts, and
  /// each is then laid out once. A bounded memo, not a copy of the rows; one for each thread that paints, since a
  /// block is laid out with its thread's fonts.
  using PaintedTexts = std::vector<QHash<QString, BlockPtr>>;
  mutable std::map<quint64, PaintedTexts> paintedTexts;
  static constexpr qsizetype maxPaintedTexts = 1'024;
  mutable qreal measuredFor = -1;
  mutable std::vector<qreal> widths;
  mutable std::vector<qreal> rowHeights;  ///< Body rows, then the totals row.
  mutable std::vector<qreal> rowTops;     ///< The sum of the heights before each row, and after the last.
  mutable qreal headingHeight = 0;
  mutable qreal bodyLineHeight = 0;  ///< One line of the body's style.
  /// The heights of the body texts met while measuring, by column; a bounded memo, not a copy of the rows.
  mutable std::vector<QHash<QString, qreal>> bodyHeights;
  static constexpr qsizetype maxKnownTexts = 2'048;

  std::size_t bodyCount() const { return content.source ? content.source->count() : content.rows.size(); }
  /// Hands `use` body row `index`, made afresh from the source or as held.
  template <class Use>
  void withBodyRow(std::size_t index, Use&& use) const {
    if (content.source) {
      use(content.source->row(index));
    } else {
      use(content.rows[index]);
    }
  }

  const TextStyle& styleOf(const TableCell& cell, const TextStyle& fallback) const {
    return cell.style ? *cell.style : fallback;
  }

  QFont fontOf(const TextStyle& style) const {
    const std::scoped_lock guard(shared);
    for (const auto& [known, font] : fonts) {
      if (known.size == style.size && known.bold == style.bold && known.italic == style.italic &&
          known.letterSpacing == style.letterSpacing)
        return font;
    }
    return fonts.emplace_back(style, documentFont(style)).second;
  }

  const QFont& bodyFont() const {
    if (!bodyFace) bodyFace = fontOf(content.style.body);
    return *bodyFace;
  }

  BlockPtr cellBlock(const TableCell& cell, const TextStyle& base, Qt::Alignment align) const {
    auto style = styleOf(cell, base);
    style.align = align;
    auto main = text(cell.text, style, fontOf(style));
    if (!cell.detail) return main;
    auto second = content.style.detail;
    second.align = align;
    return column({main, text(*cell.detail, second, fontOf(second))}, 1);
  }

  /// The memo of the body texts that this thread paints.
  PaintedTexts& paintedHere() const {
    const std::scoped_lock guard(shared);
    PaintedTexts& memo = paintedTexts[LineSetter::thisThread()];
    memo.resize(content.columns.size());
    return memo;
  }

  /// The block of a body cell, laid out once for the texts that its column repeats.
  BlockPtr bodyBlock(std::size_t column, const TableCell& cell, PaintedTexts& painted) const {
    const Qt::Alignment align = content.columns[column].align;
    if (cell.detail || cell.style) return cellBlock(cell, content.style.body, align);
    auto& known = painted[column];
    if (const auto found = known.constFind(cell.text); found != known.cend()) return *found;
    if (known.size() >= maxPaintedTexts) known.clear();
    return *known.insert(cell.text, cellBlock(cell, content.style.body, align));
  }

  /// The height of a row; `body` is the setter of the body's face, for a body row.
  qreal measureCells(const std::vector<TableCell>& cells, const TextStyle& base, LineSetter* body = nullptr) const {
    const auto& pad = content.style.padding;
    qreal height = 0;
    for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
      const bool plain = body && !cells[c].detail && !cells[c].style;
      if (plain &&
          (content.columns[c].oneLine || body->fits(cells[c].text, bodyFont(), widths[c] - pad.left() - pad.right()))) {
        height = std::max(height, bodyLineHeight);
        continue;
      }
      // A long table repeats its texts (a party, a description): each is laid out once per column.
      if (plain) {
        auto& known = bodyHeights[c];
        const auto found = known.constFind(cells[c].text);
        if (found != known.cend()) {
          height = std::max(height, *found);
          continue;
        }
      }
      const auto block = cellBlock(cells[c], base, content.columns[c].align);
      const qreal cell = block->heightFor(widths[c] - pad.left() - pad.right());
      if (plain) {
        auto& known = bodyHeights[c];
        if (known.size() >= maxKnownTexts) known.clear();
        known.insert(cells[c].text, cell);
      }
      height = std::max(height, cell);
    }
    return height + pad.top() + pad.bottom();
  }

  void measure(qreal width) const {
    if (measuredFor == width) return;
    measuredFor = width;
    const auto& pad = content.style.padding;
    const std::size_t count = content.columns.size();
    widths.assign(count, 0);
    qreal taken = 0;
    qreal weights = 0;
    for (std::size_t c = 0; c < count; ++c) {
      const auto& column = content.columns[c];
      if (column.width.kind == Width::fixed) widths[c] = column.width.value;
      if (column.width.kind == Width::natural) {
        qreal widest = c < content.heading.size() ? text(content.heading[c], content.style.heading)->naturalWidth() : 0;
        for (std::size_t r = 0; r < bodyCount(); ++r) {
          withBodyRow(r, [&](const std::vector<TableCell>& cells) {
            if (c < cells.size())
              widest = std::max(widest, cellBlock(cells[c], content.style.body, {})->naturalWidth());
          });
        }
        widths[c] = widest + pad.left() + pad.right();
      }
      if (column.width.kind == Width::weighted) {
        weights += column.width.value;
      } else {
        taken += widths[c];
      }
    }
    const qreal free = std::max<qreal>(0, width - taken);
    for (std::size_t c = 0; c < count; ++c) {
      if (content.columns[c].width.kind == Width::weighted && weights > 0) {
        widths[c] = free * content.columns[c].width.value / weights;
      }
    }
    std::vector<TableCell> heading;
    for (const auto& title : content.heading) heading.push_back({title});
    headingHeight = heading.empty() ? 0 : measureCells(heading, content.style.heading);
    bodyLineHeight = text(u"0"_s, content.style.body, fontOf(content.style.body))->heightFor(width);
    LineSetter& bodySetter = LineSetter::of(content.style.body, bodyFont());
    bodyHeights.assign(count, {});
    {
      const std::scoped_lock guard(shared);
      paintedTexts.clear();
    }
    rowHeights.clear();
    rowHeights.reserve(bodyCount() + 1);
    for (std::size_t r = 0; r < bodyCount(); ++r) {
      withBodyRow(r, [&](const std::vector<TableCell>& cells) {
        rowHeights.push_back(measureCells(cells, content.style.body, &bodySetter));
      });
    }
    if (!content.totals.empty()) rowHeights.push_back(measureCells(content.totals, content.style.totals));
    // A part's height is then one subtraction, so that laying out a long table stays linear in its rows.
    bodyHeights.clear();
    rowTops.assign(rowHeights.size() + 1, 0);
    for (std::size_t i = 0; i < rowHeights.size(); ++i) rowTops[i + 1] = rowTops[i] + rowHeights[i];
  }

  /// Paints a row; `memo` is the memo of this thread, for a body row.
  void paintCells(QPainter& painter, const std::vector<TableCell>& cells, const TextStyle& base, qreal top,
                  qreal height, qreal left, QColor fill, bool heading, PaintedTexts* memo = nullptr) const {
    const bool body = memo != nullptr;
    const auto& pad = content.style.padding;
    qreal total = 0;
    for (const auto w : widths) total += w;
    if (fill.alpha() != 0) painter.fillRect(QRectF(left, top, total, height), fill);
    qreal x = left;
    {
      // The cells of a row keep apart, so that their plain lines can go out as one run.
      const LineSetter::Batch row(painter);
      LineSetter* const plain = body ? &LineSetter::of(content.style.body, bodyFont()) : nullptr;
      for (std::size_t c = 0; c < widths.size(); ++c) {
        if (c < cells.size()) {
          const auto& cell = cells[c];
          const auto& column = content.columns[c];
          const qreal inner = widths[c] - pad.left() - pad.right();
          // A plain body cell is painted as its text block would paint it, without making one.
          bool painted = false;
          if (plain && !cell.detail && !cell.style) {
            painter.setPen(content.style.body.color);
            painted = plain->paint(painter, cell.text, bodyFont(),
                                   QRectF(x + pad.left(), top + pad.top(), inner, bodyLineHeight), column.align);
          }
          if (!painted) {
            const auto block =
                body ? bodyBlock(c, cell, *memo) : cellBlock(cell, base, heading ? column.headingAlign : column.align);
            block->paint(painter, QRectF(x + pad.left(), top + pad.top(), inner, block->heightFor(inner)));
          }
        }
        x += widths[c];
      }
    }
    if (content.style.gridWidth > 0) {
      painter.save();
      painter.setPen(QPen(content.style.grid, content.style.gridWidth));
      painter.setBrush(Qt::NoBrush);
      if (content.style.rulesUnderRowsOnly) {
        painter.drawLine(QLineF(left, top + height, left + total, top + height));
      } else {
        std::vector<QRectF> frames;
        frames.reserve(widths.size());
        x = left;
        for (const auto w : widths) {
          frames.emplace_back(x, top, w, height);
          x += w;
        }
        painter.drawRects(frames.data(), static_cast<int>(frames.size()));
      }
      painter.restore();
    }
  }
};

/// The rows [from, to) of a sheet, with the heading when it is shown on this part.
class TablePart final : public Block {
public:
  TablePart(std::shared_ptr<const Sheet> sheet, std::size_t from, std::size_t to, bool heading)
      : sheet_(std::move(sheet)), from_(from), to_(to), heading_(heading) {}

  qreal heightFor(qreal width) const override {
    sheet_->measure(width);
    return (heading_ ? sheet_->headingHeight : 0) + sheet_->rowTops[to_] - sheet_->rowTops[from_];
  }

  void paint(QPainter& painter, const QRectF& area) const override {
    sheet_->measure(area.width());
    const auto& content = sheet_->content;
    qreal y = area.top();
    if (heading_) {
      std::vector<TableCell> cells;
      for (const auto& title : content.heading) cells.push_back({title});
      sheet_->paintCells(painter, cells, content.style.heading, y, sheet_->headingHeight, area.left(),
                         content.style.headingFill, true);
      y += sheet_->headingHeight;
    }
    const std::size_t bodyRows = sheet_->bodyCount();
    auto& painted = sheet_->paintedHere();
    for (std::size_t i = from_; i < to_; ++i) {
      const qreal height = sheet_->rowHeights[i];
      if (i < bodyRows) {
        const QColor fill = i % 2 == 1 ? content.style.zebra : QColor(Qt::transparent);
        sheet_->withBodyRow(i, [&](const std::vector<TableCell>& cells) {
          sheet_->paintCells(painter, cells, content.style.body, y, height, area.left(), fill, false, &painted);
        });
      } else {
        sheet_->paintCells(painter, content.totals, content.style.totals, y, height, area.left(),
                           content.style.totalsFill, false);
      }
      y += height;
    }
  }

  Split split(qreal width, qreal height, bool atTop) const override {
    sheet_->measure(width);
    qreal used = heading_ ? sheet_->headingHeight : 0;
    std::size_t fit = from_;
    while (fit < to_ && used + sheet_->rowHeights[fit] <= height) used += sheet_->rowHeights[fit++];
    if (fit == from_ && atTop && from_ < to_) fit = from_ + 1;
    if (fit == from_) return {};
    if (fit == to_) return {std::make_shared<TablePart>(sheet_, from_, to_, heading_), nullptr};
    const bool headingAgain = !sheet_->content.heading.empty() && sheet_->content.style.repeatHeading;
    return {std::make_shared<TablePart>(sheet_, from_, fit, heading_),
            std::make_shared<TablePart>(sheet_, fit, to_, headingAgain)};
  }

private:
  std::shared_ptr<const Sheet> sheet_;
  std::size_t from_;
  std::size_t to_;
  bool heading_;
};

}  // namespace

BlockPtr table(TableContent content) {
  auto sheet = std::make_shared<Sheet>();
  sheet->content = std::move(content);
  const std::size_t rows = sheet->bodyCount() + (sheet->content.totals.empty() ? 0 : 1);
  const bool heading = !sheet->content.heading.empty();
  return std::make_shared<TablePart>(std::move(sheet), 0, rows, heading);
}

}  // namespace kelvaro::documents
