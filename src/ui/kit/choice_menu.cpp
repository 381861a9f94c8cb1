/*
 * Builds a popup of hand-painted rows from the entries, places it by the anchor and gives one row
 * the focus. A mouse click and Enter both end in the row's clicked signal, whose handler closes
 * the popup first and then runs the entry's onChoose. The popup owns its rows and deletes itself
 * after closing, so a pointer to it must not be kept beyond that.
 */
#include "ui/kit/choice_menu.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

constexpr int rowHeight = 48;
constexpr int markColumn = 24;
constexpr int sidePadding = 12;
constexpr int inset = 6;
constexpr int markSize = 18;

QFont rowFont(bool chosen) {
  return textFont(14, chosen ? Weight::bold : Weight::regular);
}

/// One entry: the mark of the current choice in its column, then the label.
class ChoiceRow final : public QAbstractButton {
public:
  ChoiceRow(const QString& label, bool chosen) : chosen_(chosen) {
    setText(label);
    setAccessibleName(label);
    setCheckable(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Repaints the row as the pointer enters and leaves, which the highlight in paintEvent relies
    // on.
    setAttribute(Qt::WA_Hover);
    setFont(rowFont(chosen));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(rowHeight);
  }
  bool chosen() const { return chosen_; }
  // Counts one sidePadding more at the end than paintEvent reserves, so a row at its hinted width
  // shows its label unshortened.
  QSize sizeHint() const override {
    return {
        sidePadding + markColumn + metric::labelGap + QFontMetrics(font()).horizontalAdvance(text()) + 2 * sidePadding,
        rowHeight};
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || hasFocus()) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(colour::chip));
      painter.drawRoundedRect(QRectF(rect()).adjusted(inset, 2, -inset, -2), 8, 8);
    }
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    const auto place = [&](qreal x, qreal w) { return mirrored ? width() - x - w : x; };
    const QRgb tone = chosen_ ? colour::primary : colour::ink;
    if (chosen_) {
      // Centres the 18 px mark in its 24 px column: 12 + 3 = 15 from the leading edge.
      const qreal x = sidePadding + (markColumn - markSize) / 2.0;
      paintIcon(painter, QRectF(place(x, markSize), (height() - markSize) / 2.0, markSize, markSize), Icon::check,
                QColor(tone), markSize);
    }
    // The label starts past the mark column even in rows without a mark, so all labels line up.
    const qreal left = sidePadding + markColumn + metric::labelGap;
    const qreal room = width() - left - sidePadding;
    painter.setPen(QColor(tone));
    painter.setFont(font());
    const QString shown = QFontMetrics(font()).elidedText(text(), Qt::ElideRight, int(room));
    // visualAlignment gives an absolute side, so the painter does not mirror it a second time.
    painter.drawText(QRectF(place(left, room), 0, room, height()),
                     Qt::AlignVCenter | QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading), shown);
  }

private:
  bool chosen_;
};

/// The line between two groups.
class ChoiceDivider final : public QWidget {
public:
  ChoiceDivider() { setFixedHeight(9); }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setPen(QPen(QColor(colour::hairline), 1));
    painter.drawLine(QPointF(0, height() / 2.0), QPointF(width(), height() / 2.0));
  }
};

/// The menu's window: white with a hairline border and rounded corners.
class ChoicePopup final : public QWidget {
public:
  explicit ChoicePopup(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, inset, 0, inset);
    column->setSpacing(0);
  }
  void add(QWidget* line) { static_cast<QVBoxLayout*>(layout())->addWidget(line); }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(colour::inputBorder), 1));
    painter.setBrush(QColor(colour::surface));
    // Half a pixel in, the 1 px border falls on whole pixels instead of blurring over two.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), metric::tileRadius, metric::tileRadius);
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    // A window cannot be see-through without a compositor, so the rounded corners are cut out of it.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), metric::tileRadius, metric::tileRadius);
    // The mask does not follow the window's size by itself, so it is cut anew on each resize.
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
  }
  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Down:
        // Dividers are passed over, since a plain QWidget takes no focus.
        focusNextPrevChild(true);
        return;
      case Qt::Key_Up:
        focusNextPrevChild(false);
        return;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (auto* row = dynamic_cast<ChoiceRow*>(focusWidget())) row->click();
        return;
      default:
        // The base class closes a popup on Escape, so other keys have to reach it.
        QWidget::keyPressEvent(event);
    }
  }
};

}  // namespace

QWidget* ChoiceMenu::openBelow(QWidget& anchor) const {
  auto* popup = new ChoicePopup(&anchor);
  // A window does not inherit the direction of its parent widget, so it is passed on by hand.
  popup->setLayoutDirection(anchor.layoutDirection());
  ChoiceRow* focused = nullptr;
  for (const Entry& entry : entries) {
    if (entry.divider) {
      popup->add(new ChoiceDivider);
      continue;
    }
    auto* row = new ChoiceRow(entry.label, entry.chosen);
    // The handler is copied into the connection, so the ChoiceMenu may be gone by the time a row
    // is clicked. close() only schedules the deletion, which leaves the copy intact while it runs.
    QObject::connect(row, &QAbstractButton::clicked, row, [popup, choose = entry.onChoose] {
      popup->close();
      if (choose) choose();
    });
    popup->add(row);
    // The first row is the fallback and a chosen one replaces it. With A, B chosen and C, the
    // focus goes to A, then B, and C leaves it there.
    if (!focused || entry.chosen) focused = row;
  }
  popup->adjustSize();
  popup->resize(std::max(popup->width(), anchor.width()), popup->height());

  // Under the anchor, lined up with its leading edge, and kept on the screen.
  const bool mirrored = anchor.layoutDirection() == Qt::RightToLeft;
  // Mirrored, the right edges meet: an anchor 100 px wide and a popup of 220 give a local x of
  // -120.
  QPoint at = anchor.mapToGlobal(QPoint(mirrored ? anchor.width() - popup->width() : 0, anchor.height() + 4));
  if (const QScreen* screen = anchor.screen()) {
    const QRect room = screen->availableGeometry();
    // std::clamp needs its upper bound at or above the lower one. The inner max ensures that for a
    // popup wider than the screen, which then starts at the left edge.
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - popup->width())));
    // With no room below, the popup goes above the anchor. If the screen ends at 1039, a popup 204
    // high at 900 would reach 1104; with the anchor's top at 856 it moves to 856 - 204 - 4 = 648.
    if (at.y() + popup->height() > room.bottom()) at.setY(anchor.mapToGlobal(QPoint()).y() - popup->height() - 4);
  }
  popup->move(at);
  popup->show();
  if (focused) focused->setFocus(Qt::PopupFocusReason);
  return popup;
}

}  // namespace kelvaro::ui
