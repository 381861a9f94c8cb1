#include "ui/feedback/toast.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <vector>

#include "l10n/app_trans.h"
#include "ui/kit/button.h"
#include "ui/kit/layout.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

QRgb colourOf(ToastKind kind) {
  switch (kind) {
    case ToastKind::success:
      return colour::success;
    case ToastKind::error:
      return colour::error;
    case ToastKind::warning:
      return colour::warning;
    case ToastKind::info:
      break;
  }
  return colour::primary;
}

Icon iconOf(ToastKind kind) {
  switch (kind) {
    case ToastKind::success:
      return Icon::checkCircle;
    case ToastKind::error:
      return Icon::error;
    case ToastKind::warning:
      return Icon::warning;
    case ToastKind::info:
      break;
  }
  return Icon::info;
}

constexpr int maxWidth = 520;
constexpr int bottomGap = 24;
/// The room kept between a toast and a control it stands clear of, and from the host's edges.
constexpr int clearance = 8;
/// A toast shown less than this before the page changes was raised for the change, and stays.
constexpr qint64 raisedForTheMoveMs = 500;

/// Where the controls of `host` stand that a toast must not cover: its buttons and input fields in sight, in its
/// coordinates. What lies in `toast` itself does not count.
std::vector<QRect> controlsOf(const QWidget* host, const QWidget* toast) {
  std::vector<QRect> found;
  for (QWidget* widget : host->findChildren<QWidget*>()) {
    const bool control = qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                         qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget);
    if (!control || !widget->isVisible() || widget->window() != host->window()) continue;
    if (toast && (widget == toast || toast->isAncestorOf(widget))) continue;
    // Only what is in sight: a row scrolled out of its list is not covered.
    const QRect seen = widget->visibleRegion().boundingRect();
    if (!seen.isEmpty()) found.push_back(seen.translated(widget->mapTo(host, QPoint(0, 0))));
  }
  return found;
}

/// The place of a toast of `size` at the foot of `area`, moved up past every control it would cover; none when no
/// place clear of them is left.
std::optional<QRect> clearPlace(QSize size, const QRect& area, const std::vector<QRect>& controls) {
  QRect spot(area.center().x() - size.width() / 2, area.bottom() + 1 - bottomGap - size.height(), size.width(),
             size.height());
  for (size_t tries = 0; tries <= controls.size(); ++tries) {
    const auto covered = std::ranges::find_if(controls, [&](const QRect& control) { return control.intersects(spot); });
    if (covered == controls.end()) return spot;
    spot.moveBottom(covered->top() - clearance);
    if (spot.top() < area.top() + clearance) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

ToastView::ToastView(Toast toast, QWidget* parent) : QWidget(parent), toast_(std::move(toast)) {
  setAttribute(Qt::WA_TranslucentBackground);
  auto* layout = new QHBoxLayout(this);
  // Room for the icon at the start of the line, which is the right in Urdu.
  layout->setContentsMargins(startEndMargins(this, 52, 12, 12, 12));
  layout->setSpacing(12);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto makeLabel = [&](const QString& text, const QFont& font, QRgb colour) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(colour));
    label->setPalette(palette);
    return label;
  };
  texts->addWidget(makeLabel(toast_.title, textFont(14, Weight::semiBold), colour::onPrimary));
  if (!toast_.message.isEmpty()) texts->addWidget(makeLabel(toast_.message, textFont(13), 0xFFCFD8DC));
  layout->addLayout(texts, 1);

  if (toast_.action) {
    auto* action = Button{.label = toast_.action->label,
                          .onPress = toast_.action->handler,
                          .type = ButtonType::text,
                          .text = QColor(0xFF90CAF9)}
                       .build();
    layout->addWidget(action);
  }
  auto* close =
      Button{.label = {}, .icon = Icon::close, .type = ButtonType::text, .text = QColor(colour::hint)}.build();
  close->setFixedSize(32, 32);
  close->setToolTip("Close"_tr);
  close->setAccessibleName("Close"_tr);
  QObject::connect(close, &QAbstractButton::clicked, this, [this] { deleteLater(); });
  layout->addWidget(close, 0, Qt::AlignTop);
  setAccessibleName(toast_.title);
}

QSize ToastView::sizeHint() const {
  const int width = qMin(maxWidth, qMax(420, QWidget::sizeHint().width()));
  return {width, layout()->heightForWidth(width)};
}

void ToastView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -3);
  for (int step = 1; step <= 3; ++step) {
    QPainterPath shadow;
    shadow.addRoundedRect(box.translated(0, step), 12, 12);
    painter.fillPath(shadow, QColor(0, 0, 0, 14));
  }
  QPainterPath shape;
  shape.addRoundedRect(box, 12, 12);
  painter.fillPath(shape, QColor(colour::ink));
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  const QRectF stripe(mirrored ? box.right() - 4 : box.left(), box.top() + 10, 4, box.height() - 20);
  painter.fillRect(stripe, QColor(colourOf(toast_.kind)));
  const QRectF iconBox(mirrored ? box.right() - 44 : box.left() + 16, box.top() + 12, 24, 24);
  paintIcon(painter, iconBox, iconOf(toast_.kind), QColor(colourOf(toast_.kind)).lighter(150), 22);
}

ToastHost::ToastHost(QWidget* window) : QObject(window), window_(window) {
  window_->installEventFilter(this);
}

QWidget* ToastHost::shownOn() const {
  QWidget* modal = QApplication::activeModalWidget();
  // Only a dialog of this window: one of another window shows that window's toasts.
  for (QWidget* over = modal; over; over = over->parentWidget()) {
    if (over->window() == window_) return modal->isVisible() ? modal : window_;
  }
  return window_;
}

void ToastHost::show(Toast toast) {
  dismiss();
  if (host_ && host_ != window_) host_->removeEventFilter(this);
  host_ = shownOn();
  if (host_ != window_) host_->installEventFilter(this);
  auto* view = new ToastView(std::move(toast), host_);
  current_ = view;
  QObject::connect(view, &QObject::destroyed, this, [this, view] {
    if (current_ == view) current_ = nullptr;
  });
  if (view->closesByItself()) {
    QTimer::singleShot(view->toast().duration, view, [view] { view->deleteLater(); });
  }
  shownFor_.start();
  if (view->toast().action) {
    // Using the action also closes the toast.
    for (auto* button : view->findChildren<QAbstractButton*>()) {
      if (!button->text().isEmpty()) QObject::connect(button, &QAbstractButton::clicked, view, &QObject::deleteLater);
    }
  }
  place();
  view->show();
  view->raise();
}

void ToastHost::leavePage() {
  // A toast that stays until closed, as a reminder, goes along to the next page.
  if (!current_ || !current_->toast().action || !current_->closesByItself()) return;
  if (shownFor_.isValid() && shownFor_.elapsed() < raisedForTheMoveMs) return;
  dismiss();
}

void ToastHost::dismiss() {
  if (!current_) return;
  current_->hide();
  current_->deleteLater();
  current_ = nullptr;
}

void ToastHost::place() {
  if (!current_ || !host_) return;
  // A dialog that runs past the foot of the window shows only the part within it.
  QRect area = host_->rect();
  if (host_ != window_) {
    const QRect inWindow(host_->mapFromGlobal(window_->mapToGlobal(QPoint(0, 0))), window_->size());
    if (const QRect shown = area.intersected(inWindow); shown.height() > 0) area = shown;
  }
  const QSize size = current_->sizeHint();
  const int width = qMax(1, qMin(size.width(), area.width() - 32));
  const int height = qMin(qMax(current_->layout()->heightForWidth(width), current_->minimumSizeHint().height()),
                          qMax(1, area.height() - 2 * clearance));
  const QSize shape(width, height);
  const QRect foot(area.center().x() - width / 2, qMax(area.top(), area.bottom() + 1 - bottomGap - height), width,
                   height);
  current_->setGeometry(clearPlace(shape, area, controlsOf(host_, current_)).value_or(foot));
}

bool ToastHost::eventFilter(QObject* watched, QEvent* event) {
  if (watched == host_ && event->type() == QEvent::Resize) place();
  // A dialog that closes on its success takes its toast along: the window shows what is left of it.
  if (watched == host_ && host_ != window_ && event->type() == QEvent::Hide && current_) {
    host_->removeEventFilter(this);
    host_ = window_;
    current_->setParent(window_);
    place();
    current_->show();
    current_->raise();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kelvaro::ui
