/*
 * Draws the strip above a page, with a menu button, a back button and the trail of labels that
 * leads to the page. The constructor builds the buttons and an empty crumb row once; show() then
 * switches the buttons and refills the row for a path. trail() and showsBack() read their answers
 * from the widgets themselves, so no second copy has to be kept in step.
 */
#include "desktop/shell/top_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "core/navigation/nav_items.h"
#include "l10n/app_trans.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro {

namespace {

constexpr int barHeight = 56;

QToolButton* iconButton(ui::Icon icon, const QString& tooltip, bool outlined) {
  auto* button = new QToolButton;
  button->setIcon(ui::toQIcon(icon, QColor(ui::colour::ink), 20));
  button->setIconSize({20, 20});
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  button->setCursor(Qt::PointingHandCursor);
  // Auto-raise draws the frame only under the pointer; an outlined button keeps it.
  button->setAutoRaise(!outlined);
  button->setFixedSize(36, 36);
  return button;
}

QLabel* crumb(const QString& text, bool last) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setFont(ui::textFont(last ? 16 : 13.5, last ? ui::Weight::bold : ui::Weight::medium));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(last ? ui::colour::ink : ui::colour::slate));
  label->setPalette(palette);
  // The current page takes what room is left and is cut short first; the trail before it keeps its width.
  label->setSizePolicy(last ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Overrides the label's own minimum, the width of its text, so that a long title can shrink.
  label->setMinimumWidth(24);
  return label;
}

}  // namespace

QIcon menuLinesIcon(int size, const QColor& colour) {
  // Twice the pixels at ratio 2: size 20 makes a 40 by 40 pixmap, still drawn in units of 20.
  QPixmap pixmap(size * 2, size * 2);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal stroke = 0.1 * size;
  painter.setPen(QPen(colour, stroke, Qt::SolidLine, Qt::RoundCap));
  // Round caps reach half a stroke past each end. At size 20 the stroke is 2, so the middle line
  // runs from 1 to 19 and its caps just touch the edges.
  const qreal end = size - stroke / 2;
  // Three lines of different lengths, the middle one the longest.
  for (const auto [height, start] : {std::pair{0.18, 0.25}, std::pair{0.5, 0.0}, std::pair{0.82, 0.45}}) {
    painter.drawLine(QPointF(start * size + stroke / 2, height * size), QPointF(end, height * size));
  }
  painter.end();
  return QIcon(pixmap);
}

TopBar::TopBar(std::function<void()> onBack, std::function<void()> onMenu, QWidget* parent)
    : QWidget(parent),
      menu_(iconButton(ui::Icon::none, "Menu"_tr, false)),
      back_(iconButton(ui::Icon::chevronLeft, "back"_tr.tr() + QStringLiteral("  (Alt + ←)"), true)),
      crumbs_(new QWidget) {
  setFixedHeight(barHeight);
  menu_->setIcon(menuLinesIcon(20, QColor(ui::colour::ink)));
  connect(menu_, &QToolButton::clicked, this, std::move(onMenu));
  connect(back_, &QToolButton::clicked, this, std::move(onBack));
  auto* row = new QHBoxLayout(this);
  // The bottom pixel stays free for the hairline that paintEvent() draws.
  row->setContentsMargins(ui::metric::pagePadding - 8, 0, ui::metric::pagePadding, 1);
  row->setSpacing(10);
  row->addWidget(menu_);
  row->addWidget(back_);
  row->addWidget(crumbs_, 1);
  // Installs itself on crumbs_; show() casts it back to this type.
  new QHBoxLayout(crumbs_);
  crumbs_->layout()->setContentsMargins(0, 0, 0, 0);
}

void TopBar::show(const QString& path, bool compact) {
  menu_->setVisible(compact);
  back_->setVisible(NavItems::isSubPage(path));
  auto* row = static_cast<QHBoxLayout*>(crumbs_->layout());
  // takeAt() gives up the item but not its widget, so both are deleted; a label left behind would
  // still turn up in trail().
  while (QLayoutItem* item = row->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  auto keys = NavItems::breadcrumbKeysFor(path);
  // Compact keeps the current page alone. The size test also keeps end() - 1 off an empty list.
  if (compact && keys.size() > 1) keys.erase(keys.begin(), keys.end() - 1);
  row->setSpacing(6);
  for (size_t i = 0; i < keys.size(); ++i) {
    const bool last = i + 1 == keys.size();
    if (i > 0) {
      auto* chevron = new QLabel;
      const ui::Icon arrow = layoutDirection() == Qt::RightToLeft ? ui::Icon::chevronLeft : ui::Icon::chevronRight;
      chevron->setPixmap(ui::toQIcon(arrow, QColor(ui::colour::hint), 16).pixmap(16, 16));
      row->addWidget(chevron);
    }
    row->addWidget(crumb(keys[i].tr(), last), last ? 1 : 0);
  }
}

QStringList TopBar::trail() const {
  QStringList texts;
  for (const QLabel* label : crumbs_->findChildren<QLabel*>()) {
    // The chevrons are labels too, but hold a pixmap and no text.
    if (!label->text().isEmpty()) texts.push_back(label->text());
  }
  return texts;
}

bool TopBar::showsBack() const {
  // isHidden() reflects the button's own flag, whereas isVisible() would be false while the window
  // is not shown.
  return !back_->isHidden();
}

void TopBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(ui::colour::surface));
  painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(ui::colour::hairline));
}

}  // namespace kelvaro
