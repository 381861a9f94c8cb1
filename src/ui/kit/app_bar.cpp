/*
 * Lays out a fixed-height bar as one row: an optional back button, the title, then the caller's
 * action widgets. Everything is put together in the constructor, and the paint handler draws only
 * the ground and the line beneath. Adding the actions to the row makes them children of the bar,
 * which then deletes them.
 */
#include "ui/kit/app_bar.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "l10n/app_trans.h"
#include "ui/kit/button.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

AppBar::AppBar(const QString& title, std::function<void()> onBack, std::vector<QWidget*> actions, QWidget* parent)
    : QWidget(parent), title_(title) {
  setFixedHeight(barHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  // The bottom margin of 1 keeps the row's widgets off the hairline, which paintEvent draws in the
  // last pixel row.
  row->setContentsMargins(16, 0, 20, 1);
  row->setSpacing(10);
  if (onBack) {
    // The arrow turns with the page in Urdu, as every icon of a mirrored button does.
    back_ = Button{.label = {},
                   .icon = Icon::chevronLeft,
                   .onPress = std::move(onBack),
                   .type = ButtonType::text,
                   .text = QColor(colour::ink),
                   .iconSize = 22}
                .build();
    back_->setFixedSize(40, 40);
    back_->setToolTip("back"_tr);
    back_->setAccessibleName("back"_tr);
    row->addWidget(back_);
  }
  auto* heading = new QLabel(title);
  // Plain text shows a title with angle brackets as written instead of reading it as markup.
  heading->setTextFormat(Qt::PlainText);
  heading->setFont(textFont(17, Weight::bold));
  QPalette palette = heading->palette();
  palette.setColor(QPalette::WindowText, QColor(colour::ink));
  heading->setPalette(palette);
  row->addWidget(heading, 1);
  for (QWidget* action : actions) row->addWidget(action);
}

void AppBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(colour::surface));
  painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(colour::hairline));
}

}  // namespace kelvaro::ui
