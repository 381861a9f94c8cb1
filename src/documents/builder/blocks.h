#pragma once

#include <QImage>
#include <QMarginsF>
#include <QPainterPath>
#include <QString>
#include <vector>

#include "documents/builder/block.h"
#include "documents/builder/fonts.h"

namespace kelvaro::documents {

/// Wrapped text in one style. Splits between lines.
BlockPtr text(QString content, TextStyle style = {});
/// The same in `font`, which must be `documentFont(style)` made once for many texts: a table sets thousands of cells
/// in a few faces, and one font finds its glyphs once.
BlockPtr text(QString content, TextStyle style, const QFont& font);

/// Empty space: `height` tall in a column, `width` wide in a row.
BlockPtr spacer(qreal height, qreal width = 0);

/// A horizontal line across the width, with room above and below.
BlockPtr rule(qreal thickness = 0.6, QColor color = QColor(0xBD, 0xBD, 0xBD), qreal above = 0, qreal below = 0);

/// An image decoded from `bytes`, `height` tall, scaled to fit and placed by `align`. Bytes that do not decode give
/// a block of no height, so that a broken logo leaves no gap.
BlockPtr image(const QByteArray& bytes, qreal height, Qt::Alignment align = Qt::AlignHCenter);
BlockPtr image(QImage picture, qreal height, Qt::Alignment align = Qt::AlignHCenter);

/// A filled circle of `diameter`, with an optional outline, placed by `align`.
BlockPtr circle(qreal diameter, QColor fill, QColor outline = Qt::transparent, Qt::Alignment align = Qt::AlignLeft);

/// A stroked path given in its own units within `box`; it is scaled to `size` and placed by `align`.
struct Stroke {
  QPainterPath path;
  QRectF box;
  QSizeF size;
  QColor color = Qt::black;
  qreal width = 1;
  Qt::PenCapStyle cap = Qt::RoundCap;
  Qt::PenJoinStyle join = Qt::RoundJoin;
  Qt::Alignment align = Qt::AlignLeft;
};
BlockPtr stroke(Stroke line);

/// Which sides of a box carry a border.
enum Side : unsigned { left = 1, top = 2, right = 4, bottom = 8, allSides = 15 };

struct BoxStyle {
  QMarginsF padding;
  QColor fill = Qt::transparent;
  qreal radius = 0;
  QColor border = Qt::transparent;
  qreal borderWidth = 0;
  unsigned borderSides = allSides;
  qreal width = 0;   ///< A fixed width; 0 takes the width given.
  qreal height = 0;  ///< A least height; 0 takes the content's.
};
/// `child` inside padding, on a fill, with rounded corners and borders on the sides chosen.
BlockPtr box(BlockPtr child, BoxStyle style);

/// Children one under another, `gap` apart. Splits between children, and inside the child that is cut by the page.
BlockPtr column(std::vector<BlockPtr> children, qreal gap = 0);

/// How much of a row's width a child takes.
struct Width {
  enum Kind { fixed, natural, weighted } kind = weighted;
  qreal value = 1;
  static Width of(qreal points) { return {fixed, points}; }
  static Width content() { return {natural, 0}; }
  static Width weight(qreal share) { return {weighted, share}; }
};
struct RowItem {
  BlockPtr block;
  Width width = Width::weight(1);
};
struct RowStyle {
  qreal gap = 0;
  Qt::Alignment align = Qt::AlignTop;  ///< Vertical placement of the shorter children.
  bool wraps = false;                  ///< Children at natural width, moved to a new line when full.
  qreal lineGap = 0;
};
/// Children side by side. Fixed and natural children take their widths first, weighted ones share the rest.
BlockPtr row(std::vector<RowItem> children, RowStyle style = {});

}  // namespace kelvaro::documents
