#include "ui/kit/card.h"

#include <QBoxLayout>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/kit/text.h"
#include "ui/theme/kept_picture.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

CardFrame::CardFrame(int padding, int radius, QWidget* parent) : QWidget(parent), radius_(radius) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(padding + 1, padding + 1, padding + 1, padding + 1 + shadowRoom);
  layout->setSpacing(0);
  setAttribute(Qt::WA_TranslucentBackground);
}

QRectF CardFrame::face() const {
  return QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5 - shadowRoom);
}

void CardFrame::setFaceShown(bool shown) {
  faceShown_ = shown;
  if (corners_) corners_->setVisible(shown);
  update();
}

void CardFrame::setTint(const QColor& tint) {
  tint_ = tint;
  update();
}

void CardFrame::paintFace(QPainter& painter, QRectF box, int radius, const QColor& tint) {
  painter.setRenderHint(QPainter::Antialiasing);
  // A soft shadow, 4 px down: a few widening rounded shapes of very faint black.
  for (int step = 1; step <= 4; ++step) {
    QPainterPath shadow;
    shadow.addRoundedRect(box.translated(0, step).adjusted(-step / 2.0, 0, step / 2.0, 0), radius + step / 2.0,
                          radius + step / 2.0);
    painter.fillPath(shadow, QColor(0, 0, 0, 4));
  }
  QPainterPath shape;
  shape.addRoundedRect(box, radius, radius);
  painter.fillPath(shape, QColor(colour::surface));
  if (tint.isValid()) painter.fillPath(shape, tint);
  painter.setPen(QPen(QColor(colour::hairline), 1));
  painter.drawPath(shape);
}

namespace {

/// A card's face at its smallest, corners and a pixel of each edge and of the inside between them, with `ends`
/// pixels on either side of the middle and `ends` + the shadow's room below it.
struct FacePicture {
  QImage image;
  int ends;
};

const FacePicture& facePicture(int radius, const QColor& tint) {
  static QHash<QPair<int, QRgb>, FacePicture> made;
  const QPair<int, QRgb> key{radius, tint.isValid() ? tint.rgba() : 0u};
  auto found = made.find(key);
  if (found == made.end()) {
    // Past the corner's curve and its antialiased edge, and past the shadow's curve 4 px lower and 2 px wider, the
    // face no longer changes along its edges.
    const int ends = radius + 8;
    QImage image(2 * ends + 1, 2 * ends + 1 + CardFrame::shadowRoom, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    CardFrame::paintFace(painter, QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5 - CardFrame::shadowRoom), radius,
                         tint);
    painter.end();
    found = made.insert(key, {std::move(image), ends});
  }
  return *found;
}

}  // namespace

void CardFrame::paintEvent(QPaintEvent* event) {
  if (!faceShown_) return;
  QPainter painter(this);
  const FacePicture& picture = facePicture(radius_, tint_);
  const int e = picture.ends;
  const int below = e + shadowRoom;
  const int middleWidth = width() - 2 * e;
  const int middleHeight = height() - e - below;
  // Drawn shape by shape, a face costs the painter in proportion to its size, on every frame; most of a page is
  // cards. Cut from the small picture, the corners are copied, the edges stretched and the inside filled, and the
  // pixels are the same. Where the screen's pixels are not whole device pixels, the shapes are drawn.
  if (middleWidth < 1 || middleHeight < 1 || devicePixelRatioF() != 1.0) {
    paintFace(painter, face(), radius_, tint_);
    return;
  }
  const QImage& image = picture.image;
  const int right = width() - e;
  const int bottom = height() - below;
  // Only what the paint asks for is copied: a tall card's sides would otherwise cost a band for every few lines of
  // it, most of them out of sight. A source of one line or column is stretched over its target, any other copied
  // as large as it is.
  const QRect asked = event->rect();
  const auto copy = [&](const QRect& to, QRect from) {
    const QRect part = to & asked;
    if (part.isEmpty()) return;
    if (from.width() != 1) from = QRect(from.left() + part.left() - to.left(), from.top(), part.width(), from.height());
    if (from.height() != 1) from = QRect(from.left(), from.top() + part.top() - to.top(), from.width(), part.height());
    drawInBands(painter, part, image, from);
  };
  copy({0, 0, e, e}, {0, 0, e, e});
  copy({e, 0, middleWidth, e}, {e, 0, 1, e});
  copy({right, 0, e, e}, {e + 1, 0, e, e});
  copy({0, e, e, middleHeight}, {0, e, e, 1});
  painter.fillRect(QRect(e, e, middleWidth, middleHeight), image.pixelColor(e, e));
  copy({right, e, e, middleHeight}, {e + 1, e, e, 1});
  copy({0, bottom, e, below}, {0, e + 1, e, below});
  copy({e, bottom, middleWidth, below}, {e, e + 1, 1, below});
  copy({right, bottom, e, below}, {e + 1, e + 1, e, below});
}

namespace {

/// Above the card's children: the page background outside the rounded face, and the border over the edge.
class CardCorners : public QWidget {
public:
  explicit CardCorners(CardFrame* card) : QWidget(card), card_(card) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    const QRectF face = card_->face();
    const qreal r = card_->radius();
    const QRect corners[] = {
        QRect(0, 0, qCeil(r), qCeil(r)), QRect(width() - qCeil(r), 0, qCeil(r), qCeil(r)),
        QRect(0, qFloor(face.bottom() - r), qCeil(r), qCeil(r) + CardFrame::shadowRoom + 1),
        QRect(width() - qCeil(r), qFloor(face.bottom() - r), qCeil(r), qCeil(r) + CardFrame::shadowRoom + 1)};
    QPainter painter(this);
    for (const QRect& corner : corners) {
      if (!event->rect().intersects(corner)) continue;
      // The corners are painted with everything under them, again and again: each is drawn once for where the
      // face stands in it.
      const QRectF local = face.translated(-corner.topLeft());
      const QString key = u"cardCorner|%1|%2|%3|%4|%5"_s.arg(r)
                              .arg(local.left())
                              .arg(local.top())
                              .arg(local.right())
                              .arg(local.bottom());
      paintKept(painter, corner.topLeft(), corner.size(), key, [&](QPainter& into) {
        into.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(local, r, r);
        QPainterPath outside;
        outside.addRect(QRectF(QPointF(0, 0), QSizeF(corner.size())));
        into.fillPath(outside.subtracted(shape), QColor(colour::background));
        into.setPen(QPen(QColor(colour::hairline), 1));
        into.drawPath(shape);
      });
    }
  }

private:
  CardFrame* card_;
};

}  // namespace

void CardFrame::roundChildren() {
  if (corners_) return;
  corners_ = new CardCorners(this);
  corners_->setGeometry(rect());
  corners_->raise();
  corners_->show();
}

void CardFrame::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (corners_) {
    corners_->setGeometry(rect());
    corners_->raise();
  }
}

namespace {

QLabel* boldTitle(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setFont(textFont(15, Weight::bold));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(colour::ink));
  label->setPalette(palette);
  // A Latin title on an Urdu page still stands beside the card's icon.
  return atLineStart(label);
}

class SmallTile : public QWidget {
public:
  explicit SmallTile(Icon icon) : icon_(icon) { setFixedSize(32, 32); }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::withOpacity(colour::primary, 0.1));
    painter.drawRoundedRect(QRectF(rect()), 9, 9);
    paintIcon(painter, QRectF(rect()), icon_, QColor(colour::primary), 18);
  }

private:
  Icon icon_;
};

}  // namespace

QWidget* iconTile(Icon icon) {
  return new SmallTile(icon);
}

CardFrame* SectionCard::build() const {
  auto* card = new CardFrame(padding);
  auto* layout = static_cast<QVBoxLayout*>(card->layout());
  if (!title.isEmpty()) {
    layout->addWidget(boldTitle(title));
    layout->addSpacing(12);
  }
  layout->addWidget(content.widget());
  return card;
}

CardFrame* FormCard::build() const {
  auto* card = new CardFrame(padding);
  auto* layout = static_cast<QVBoxLayout*>(card->layout());
  auto* head = new QHBoxLayout;
  head->setSpacing(10);
  head->addWidget(new SmallTile(icon));
  auto* shown = boldTitle(title);
  shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  head->addWidget(shown, 1);
  layout->addLayout(head);
  layout->addSpacing(14);
  layout->addWidget(content.widget());
  return card;
}

CardFrame* Card::build() const {
  auto* card = new CardFrame(padding);
  static_cast<QVBoxLayout*>(card->layout())->addWidget(content.widget());
  return card;
}

}  // namespace kelvaro::ui
