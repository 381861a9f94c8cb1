/*
 * Paints a clickable page shortcut by hand on top of QAbstractButton, in one of two looks. The
 * constructor hashes the path into a colour pair, and paintEvent combines that pair with the look,
 * the picked mark, the hover flag and the focus. A click goes to the caller's callback and leaves
 * the tile's own mark alone. Painting works from the rectangle the layout grants, so its measures
 * have to agree with sizeHint and heightForWidth.
 */
#include "ui/kit/link_tile.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <algorithm>
#include <array>
#include <cmath>

#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

constexpr std::array<LinkColours, 8> pairs{{{0xFFE3F2FD, 0xFF1565C0},
                                            {0xFFE0F2F1, 0xFF00897B},
                                            {0xFFF3E5F5, 0xFF7B1FA2},
                                            {0xFFFFF3E0, 0xFFE65100},
                                            {0xFFE8F5E9, 0xFF2E7D32},
                                            {0xFFFCE4EC, 0xFFAD1457},
                                            {0xFFE8EAF6, 0xFF283593},
                                            {0xFFFFF8E1, 0xFFFF8F00}}};

constexpr int pickerWidth = 132;

// FNV-1a over the UTF-16 code units: Qt's own hash is seeded differently in every run.
quint32 stableHash(const QString& text) {
  quint32 hash = 2166136261U;
  for (const QChar unit : text) {
    hash ^= unit.unicode();
    // The product wraps modulo 2^32 by the rules of unsigned arithmetic, and the hash relies on
    // it.
    hash *= 16777619U;
  }
  return hash;
}

}  // namespace

LinkColours linkColoursFor(const QString& path) {
  // The remainder picks the pair, so adding, removing or reordering pairs recolours existing
  // pages. An empty path keeps the starting value: 2166136261 % 8 is 5, the sixth pair.
  return pairs[stableHash(path) % pairs.size()];
}

LinkTile::LinkTile(const QString& path, QString icon, QString label, Look look, bool picked,
                   std::function<void()> onPress, QWidget* parent)
    : QAbstractButton(parent),
      path_(path),
      icon_(std::move(icon)),
      colours_(linkColoursFor(path)),
      look_(look),
      picked_(picked) {
  setText(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  if (look_ == Look::picker) {
    setFixedWidth(pickerWidth);
    // setChecked has no effect on a button that isn't checkable, so this order matters. The
    // checked state is for Qt and accessibility; painting reads picked_.
    setCheckable(true);
    setChecked(picked);
  }
  QSizePolicy policy(look_ == Look::large ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Preferred);
  policy.setHeightForWidth(look_ == Look::large);
  setSizePolicy(policy);
  connect(this, &QAbstractButton::clicked, this, [onPress = std::move(onPress)] {
    if (onPress) onPress();
  });
}

int LinkTile::heightForWidth(int width) const {
  // A width of 168 gives a height of 160, which matches sizeHint.
  return look_ == Look::large ? int(std::lround(width / 1.05)) : sizeHint().height();
}

QSize LinkTile::sizeHint() const {
  if (look_ == Look::large) return {168, 160};
  // The 36, 10 and 42 are the icon square, gap and text height that paintEvent uses for this look,
  // so change them together. The sum is 112.
  return {pickerWidth, 12 + 36 + 10 + 42 + 12};
}

void LinkTile::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void LinkTile::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void LinkTile::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ink(colours_.foreground);
  const bool large = look_ == Look::large;
  const qreal radius = large ? 18 : 14;
  // The inset leaves room for the outline, which straddles the edge of the face, and below a large
  // tile for the shadow, which reaches 3 px further down.
  const QRectF face = QRectF(rect()).adjusted(2, 2, -2, large ? -4 : -2);
  QPainterPath shape;
  shape.addRoundedRect(face, radius, radius);

  if (large) {
    // Three faint copies, 1, 2 and 3 px lower, overlap into a shadow that fades downwards. They
    // come before the face, which covers all but their lower rim.
    for (int step = 1; step <= 3; ++step) {
      QPainterPath shadow;
      shadow.addRoundedRect(face.translated(0, step), radius, radius);
      painter.fillPath(shadow, colour::withOpacity(colours_.foreground, hovered_ ? 0.07 : 0.04));
    }
    painter.fillPath(shape, QColor(colours_.background));
    painter.setPen(QPen(colour::withOpacity(colours_.foreground, hasFocus() ? 0.6 : 0.18), 1));
  } else {
    painter.fillPath(shape, picked_ ? QColor(colours_.background) : QColor(colour::background));
    // Focus thickens the border of an unpicked tile; a picked one has the thick border already.
    painter.setPen(picked_ ? QPen(ink, 1.6) : QPen(QColor(colour::inputBorder), hasFocus() ? 1.6 : 1));
  }
  painter.drawPath(shape);
  if (hasFocus()) paintFocusRing(painter, face, radius);

  // A small cell (six across a narrow window) shrinks the icon rather than cut it.
  const qreal square = large ? std::clamp(face.height() * 0.42, 28.0, 60.0) : 36;
  // Large tiles scale with the face, and icon, gap and text are centred as one block. At 168 by
  // 160 the face is 154 high: the square is held at 60, the gap at 12 and the text at 40, so the
  // block starts at 79 - 56 = 23.
  const qreal gap = large ? std::min(12.0, face.height() * 0.08) : 10;
  const qreal textHeight = large ? std::min(40.0, face.height() - square - gap - 8) : 42;
  const qreal top = large ? face.center().y() - (square + gap + textHeight) / 2 : face.top() + 12;
  const QRectF iconBox(large ? face.center().x() - square / 2 : face.left() + 12, top, square, square);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ink);
  painter.drawRoundedRect(iconBox, large ? 16 : 10, large ? 16 : 10);
  painter.setFont(iconFont(large ? square / 2 : 20));
  painter.setPen(QColor(colour::onPrimary));
  painter.drawText(iconBox, Qt::AlignCenter, icon_);

  const qreal side = large ? 6 : 12;
  const QRectF textBox(face.left() + side, iconBox.bottom() + gap, face.width() - 2 * side, textHeight);
  QFont font = textFont(large ? 14 : 13, Weight::bold);
  painter.setFont(font);
  painter.setPen(large ? ink : QColor(colour::ink));
  // At most two lines, the second cut short with an ellipsis.
  const QFontMetricsF metrics(font);
  QString shown = text();
  if (metrics.boundingRect(textBox, Qt::TextWordWrap, shown).height() > textBox.height()) {
    // Measured with the ellipsis in place, so the text still fits once it is added. The size check
    // keeps one character and ends the loop even where the box is too low for a single line.
    while (shown.size() > 1 &&
           metrics.boundingRect(textBox, Qt::TextWordWrap, shown + u'…').height() > textBox.height())
      shown.chop(1);
    shown += u'…';
  }
  // visualAlignment turns the leading edge into left or right by the layout direction.
  const Qt::Alignment across = large ? Qt::AlignHCenter : QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading);
  painter.drawText(textBox, int(across | Qt::AlignTop | Qt::TextWordWrap), shown);

  if (!large && picked_) {
    const QRectF badge(face.right() - 8 - 18, face.top() + 8, 18, 18);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(colour::success));
    painter.drawEllipse(badge);
    paintIcon(painter, badge, Icon::check, QColor(colour::onPrimary), 13);
  }
}

}  // namespace kelvaro::ui
