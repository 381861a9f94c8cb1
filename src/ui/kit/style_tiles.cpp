/*
 * Draws four miniature pages in a row and lets mouse or keys choose one. tileWidth() sets the
 * size, and tile() turns it into rectangles that serve both painting and hit testing, so a click
 * lands on what is drawn. Mouse and keys both end in pick(), which moves the mark and then calls
 * the callback, while setChosen() moves the mark silently. The miniature itself is a free function
 * that needs just a painter and a box.
 */
#include "ui/kit/style_tiles.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/kit/row_keys.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

// Equals the number of PageLook values, as indexes are cast to PageLook and back. The 30 that goes
// with it in the width sums is three gaps of 10 px.
constexpr int tiles = 4;
constexpr int narrowest = 64;
constexpr int widest = 140;
constexpr int labelRoom = 22;
/// The dark ink of the miniatures' strong marks.
constexpr QRgb darkInk = 0xFF111827;
constexpr QRgb lineGrey = 0xFFD1D5DB;
constexpr QRgb paleBlock = 0xFFF1F5F9;

// Mixes 12% of the accent into white, channel by channel: 100 becomes 12 + 224.4, cut to 236. The
// result is opaque, so it does not depend on what lies under it.
QColor tintOf(QRgb accent) {
  const QColor a(accent);
  const auto mix = [](int channel) { return int(channel * 0.12 + 255 * 0.88); };
  return {mix(a.red()), mix(a.green()), mix(a.blue())};
}

}  // namespace

// `y` runs down the page: each opening leaves it just under its header, and the text lines go on
// from there. In the classic look the header ends 24 px down and the lines stand at 32, 40 and 48.
void paintPageLook(QPainter& painter, const QRectF& box, PageLook look, QRgb accent) {
  const QColor ink(accent);
  const QColor tint = tintOf(accent);
  const QColor dark(darkInk);
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(colour::surface));
  painter.drawRoundedRect(box, 4, 4);
  const QRectF page = box.adjusted(6, 6, -6, -6);
  qreal y = page.top();
  const auto block = [&](const QRectF& rect, const QColor& fill) { painter.fillRect(rect, fill); };

  switch (look) {
    case PageLook::classic:
      block({page.left(), y, page.width(), 18}, ink);
      y += 18;
      block({page.left(), y, page.width(), 6}, tint);
      y += 6;
      break;
    case PageLook::modern:
      block({page.right() - 24, y, 24, 8}, ink);
      y += 11;
      block({page.left(), y, page.width(), 2}, ink);
      y += 5;
      block({page.left(), y, page.width(), 6}, ink);
      y += 6;
      break;
    case PageLook::bold:
      block({page.left(), y, page.width(), 18}, paleBlock);
      block({page.left(), y, 5, 18}, ink);
      y += 18;
      block({page.left(), y, page.width(), 6}, dark);
      y += 6;
      break;
    case PageLook::minimal:
      block({page.left(), y, 22, 6}, dark);
      block({page.right() - 16, y, 16, 6}, ink);
      y += 10;
      block({page.left(), y, page.width(), 1}, dark);
      y += 1;
      break;
  }

  y += 8;
  const QColor grey(lineGrey);
  const std::array<qreal, 3> lines{page.width(), qMin<qreal>(40, page.width()), page.width()};
  for (size_t i = 0; i < lines.size(); ++i) {
    block({page.left(), y, lines[i], 3}, grey);
    y += 8;
    if (look == PageLook::modern && i == 1) {
      block({page.left(), y, page.width(), 6}, tint);
      y += 10;
    }
  }

  // Measured up from the bottom corner, not from `y`, so a taller box puts its extra height
  // between the lines and the totals.
  const qreal right = page.right();
  const qreal bottom = page.bottom();
  switch (look) {
    case PageLook::classic:
      block({right - 34, bottom - 14, 34, 14}, tint);
      break;
    case PageLook::modern:
      block({right - 34, bottom - 11, 34, 11}, ink);
      break;
    case PageLook::bold:
      block({right - 34, bottom - 16, 34, 16}, paleBlock);
      block({right - 34, bottom - 16, 4, 16}, ink);
      break;
    case PageLook::minimal:
      block({right - 34, bottom - 1, 34, 1}, dark);
      break;
  }
  painter.restore();
}

StyleTiles::StyleTiles(QStringList labels, PageLook chosen, QRgb accent, std::function<void(PageLook)> onPick,
                       QWidget* parent)
    : QWidget(parent),
      labels_(std::move(labels)),
      chosen_(chosen),
      accent_(accent),
      onPick_(std::move(onPick)),
      focused_(int(chosen)) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Without this flag a layout would not ask heightForWidth(), and the tiles would lose their
  // proportions.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// A width of 430 gives 100, 200 gives 64 (from 42) and 1000 gives 140 (from 242).
int StyleTiles::tileWidth(int width) {
  return qBound(narrowest, (width - 30) / tiles, widest);
}

int StyleTiles::heightForWidth(int width) const {
  return qRound(tileWidth(width) * 1.3);
}

QSize StyleTiles::sizeHint() const {
  return {tiles * widest + 30, qRound(widest * 1.3)};
}

QSize StyleTiles::minimumSizeHint() const {
  return {tiles * narrowest + 30, qRound(narrowest * 1.3)};
}

// The width the tiles leave is shared among the three gaps: at 710 the tiles are 140 wide with 150
// to spare, so they start at 0, 190, 380 and 570. Right to left, index 0 takes the last slot.
QRectF StyleTiles::tile(int index) const {
  const int across = tileWidth(width());
  const qreal spare = qMax(0, width() - tiles * across);
  const qreal step = across + spare / (tiles - 1);
  const int slot = layoutDirection() == Qt::RightToLeft ? tiles - 1 - index : index;
  return {slot * step, 0, qreal(across), qRound(across * 1.3) - 1.0};
}

int StyleTiles::tileAt(QPoint point) const {
  for (int i = 0; i < tiles; ++i) {
    if (tile(i).contains(point)) return i;
  }
  return -1;
}

void StyleTiles::setChosen(PageLook look) {
  chosen_ = look;
  focused_ = int(look);
  update();
}

void StyleTiles::setAccent(QRgb accent) {
  accent_ = accent;
  update();
}

// A miss arrives here as −1 and is dropped. The mark moves before the callback runs, so the
// callback sees the new choice in chosen().
void StyleTiles::pick(int index) {
  if (index < 0 || index >= tiles) return;
  setChosen(PageLook(index));
  if (onPick_) onPick_(chosen_);
}

void StyleTiles::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pick(tileAt(event->position().toPoint()));
}

void StyleTiles::keyPressEvent(QKeyEvent* event) {
  if (!takeRowKey(*this, *event, focused_, tiles, [this](int index) { pick(index); })) QWidget::keyPressEvent(event);
}

void StyleTiles::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < tiles; ++i) {
    const QRectF box = tile(i);
    const bool chosen = i == int(chosen_);
    const qreal border = chosen ? 2.5 : 1;
    // A pen is centred on its path, so half its width is taken off each side to keep the border
    // inside the tile.
    const QRectF frame = box.adjusted(border / 2, border / 2, -border / 2, -border / 2);
    const QRectF picture = frame.adjusted(5, 5, -5, -labelRoom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(colour::background));
    painter.drawRoundedRect(frame, metric::tileRadius - 2, metric::tileRadius - 2);
    paintPageLook(painter, picture, PageLook(i), accent_);
    QColor edge(chosen ? colour::primary : colour::inputBorder);
    if (!chosen && hasFocus() && i == focused_) edge = QColor(colour::primary);
    painter.setPen(QPen(edge, border));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, metric::tileRadius - 2, metric::tileRadius - 2);
    painter.setPen(QColor(chosen ? colour::primary : colour::slate));
    painter.setFont(textFont(12, chosen ? Weight::bold : Weight::medium));
    const QRectF line(frame.left(), frame.bottom() - labelRoom, frame.width(), labelRoom - 2);
    painter.drawText(line, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(labels_.value(i), Qt::ElideRight, int(line.width()) - 4));
  }
}

}  // namespace kelvaro::ui
