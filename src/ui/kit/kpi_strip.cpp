#include "ui/kit/kpi_strip.h"

#include <QPainter>

#include "ui/kit/card.h"
#include "ui/kit/layout.h"

namespace kelvaro::ui {

namespace {

/// A tile: the tinted icon square, then label, value (shrunk to fit) and hint.
class KpiTile : public CardFrame {
public:
  explicit KpiTile(KpiItem item) : CardFrame(0), item_(std::move(item)) {
    setAccessibleName(item_.label + QStringLiteral(": ") + item_.value);
    setAccessibleDescription(item_.hint);
    setMinimumHeight(hint());
  }
  QSize sizeHint() const override { return {220, hint()}; }
  const KpiItem& item() const { return item_; }
  /// A new figure of the same height: painted again, with nothing laid out again.
  void setItem(KpiItem item) {
    if (item == item_) return;
    item_ = std::move(item);
    setAccessibleName(item_.label + QStringLiteral(": ") + item_.value);
    setAccessibleDescription(item_.hint);
    update();
  }
  bool hasHeightForWidth() const override { return false; }

protected:
  void paintEvent(QPaintEvent* event) override {
    CardFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = face().adjusted(16, 16, -16, -16);
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    QRectF text = inner;
    QFont label = textFont(10.5, Weight::bold);
    label.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    const QString caption = item_.label.toUpper();
    // A narrow tile, four to a short row, gives the icon's room to its figure, and so does a tile whose caption,
    // figure or hint would not stand whole beside the icon.
    if (showsIcon(inner.width())) {
      const QRectF square(mirrored ? inner.right() - 42 : inner.left(), inner.center().y() - 21, 42, 42);
      painter.setPen(Qt::NoPen);
      painter.setBrush(colour::withOpacity(item_.colour.rgb(), 0.12));
      painter.drawRoundedRect(square, 12, 12);
      paintIcon(painter, square, item_.icon, item_.colour, 21);
      if (mirrored)
        text.setRight(square.left() - 12);
      else
        text.setLeft(square.right() + 12);
    }
    const auto align = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading);
    // A long caption is set smaller and closer, down to a size still read at a glance, before it is cut.
    for (qreal size = 10; QFontMetricsF(label).horizontalAdvance(caption) > text.width() && size >= 9; size -= 0.5) {
      label = textFont(size, Weight::bold);
      label.setLetterSpacing(QFont::AbsoluteSpacing, size > 9.5 ? 0.4 : 0);
    }
    const qreal blockHeight = 16 + 3 + 28 + (item_.hint.isEmpty() ? 0 : 17);
    qreal y = inner.center().y() - blockHeight / 2;
    painter.setFont(label);
    painter.setPen(QColor(colour::slate));
    painter.drawText(QRectF(text.left(), y, text.width(), 16), align | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(caption, Qt::ElideRight, qRound(text.width())));
    y += 19;
    QFont value = textFont(19, Weight::extraBold);
    const qreal wanted = QFontMetricsF(value).horizontalAdvance(item_.value);
    if (wanted > text.width() && wanted > 0) value.setPixelSize(qMax(9, int(19 * text.width() / wanted)));
    painter.setFont(value);
    painter.setPen(QColor(colour::ink));
    // The figure runs in its own direction at the tile's leading edge: "-PKR 500" keeps its minus in front in Urdu.
    painter.save();
    painter.setLayoutDirection(item_.value.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(QRectF(text.left(), y, text.width(), 28), align | Qt::AlignAbsolute | Qt::AlignVCenter,
                     item_.value);
    painter.restore();
    y += 28;
    if (!item_.hint.isEmpty()) {
      // A long hint too is set smaller, a little, before it gives way to its short form or is cut.
      const auto fitted = [&](const QString& shown) {
        QFont font = textFont(11.5);
        for (qreal size = 11; QFontMetricsF(font).horizontalAdvance(shown) > text.width() && size >= 10; size -= 0.5)
          font = textFont(size);
        return font;
      };
      QFont hintFont = fitted(item_.hint);
      const bool whole =
          item_.shortHint.isEmpty() || QFontMetricsF(hintFont).horizontalAdvance(item_.hint) <= text.width();
      if (!whole) hintFont = fitted(item_.shortHint);
      painter.setFont(hintFont);
      painter.setPen(QColor(colour::hint));
      painter.drawText(
          QRectF(text.left(), y, text.width(), 17), align | Qt::AlignVCenter,
          painter.fontMetrics().elidedText(whole ? item_.hint : item_.shortHint, Qt::ElideRight, qRound(text.width())));
    }
  }

private:
  int hint() const { return item_.hint.isEmpty() ? 84 : 100; }
  bool showsIcon(qreal width) const {
    const qreal beside = width - iconRoom;
    if (width < iconFrom) return false;
    QFont label = textFont(10.5, Weight::bold);
    label.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return QFontMetricsF(label).horizontalAdvance(item_.label.toUpper()) <= beside &&
           QFontMetricsF(textFont(19, Weight::extraBold)).horizontalAdvance(item_.value) <= beside &&
           QFontMetricsF(textFont(11.5)).horizontalAdvance(item_.hint) <= beside;
  }
  static constexpr qreal iconFrom = 180;
  /// The icon's square and its gap to the text.
  static constexpr qreal iconRoom = 54;
  KpiItem item_;
};

}  // namespace

int KpiStrip::tilesPerRow(int count, int width) {
  if (width >= 1000) return qMax(1, count);
  // Up to four figures share one line rather than take two, so that a short window still shows the rows under
  // them.
  // Six take two lines of three rather than three of two.
  if (width >= 640) return count <= 4 ? qMax(1, count) : (count % 3 == 0 ? 3 : 2);
  return 1;
}

QWidget* KpiStrip::build() const {
  auto* widget = new QWidget;
  auto* flow = new FlowLayout(widget);
  flow->setContentsMargins({});
  flow->setGap(14);
  const int count = static_cast<int>(items.size());
  flow->setColumns([count](int width) { return tilesPerRow(count, width); });
  for (const auto& item : items) {
    auto* tile = new KpiTile(item);
    if (tileHeight > 0) tile->setFixedHeight(tileHeight);
    flow->addWidget(tile);
  }
  return widget;
}

bool KpiStrip::showOn(QWidget* strip) const {
  if (!strip) return false;
  std::vector<KpiTile*> tiles;
  for (QWidget* child : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (auto* tile = dynamic_cast<KpiTile*>(child)) tiles.push_back(tile);
  }
  if (tiles.size() != items.size()) return false;
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i]->item().hint.isEmpty() != items[i].hint.isEmpty()) return false;
  }
  for (size_t i = 0; i < tiles.size(); ++i) tiles[i]->setItem(items[i]);
  return true;
}

}  // namespace kelvaro::ui
