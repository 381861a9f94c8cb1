#include "desktop/shell/desktop_shell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QVariantAnimation>

#include "core/navigation/nav_items.h"
#include "core/routing/router.h"
#include "desktop/shell/reminder_alerts.h"
#include "desktop/shell/sidebar.h"
#include "desktop/shell/sidebar_state.h"
#include "desktop/shell/top_bar.h"
#include "desktop/shell/update_banner.h"
#include "ui/kit/shell_scope.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro {

namespace {

constexpr int narrowBelow = 640;
constexpr int mediumBelow = 900;
constexpr int toggleSize = 28;
constexpr int toggleTop = 86;
constexpr int sideAnimationMs = 200;

/// The collapse toggle on the sidebar's edge: a small white tile with the "unfold" icon turned a quarter turn, two
/// chevrons pointing apart across the edge; it turns blue under the pointer.
class EdgeToggle final : public QAbstractButton {
public:
  explicit EdgeToggle(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(toggleSize, toggleSize);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool lit = underMouse() || hasFocus();
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(lit ? QColor(ui::colour::primary) : QColor(ui::colour::inputBorder), 1));
    painter.setBrush(QColor(ui::colour::surface));
    painter.drawRoundedRect(face, 8, 8);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(90);
    painter.translate(-width() / 2.0, -height() / 2.0);
    ui::paintIcon(painter, QRectF(rect()), ui::Icon::unfoldMore,
                  lit ? QColor(ui::colour::primary) : QColor(ui::colour::slate), 18);
  }
};

// The dimmed room beside the open drawer; a press on it closes the drawer.
class Scrim final : public QWidget {
public:
  explicit Scrim(std::function<void()> onPress, QWidget* parent) : QWidget(parent), onPress_(std::move(onPress)) {}

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter(this).fillRect(rect(), ui::colour::withOpacity(ui::colour::ink, 0.35));
  }
  void mousePressEvent(QMouseEvent* /*event*/) override { onPress_(); }

private:
  std::function<void()> onPress_;
};

}  // namespace

void desktopGoBack(Router& router, const QString& path) {
  if (router.canPop()) {
    router.pop();
    return;
  }
  router.go(NavItems::parentRouteFor(path));
}

DesktopShell::Layout DesktopShell::layoutFor(int width) {
  if (width < narrowBelow) return Layout::narrow;
  if (width < mediumBelow) return Layout::medium;
  return Layout::wide;
}

qreal DesktopShell::drawerWidth(int width) {
  return std::clamp(0.82 * width, 240.0, 300.0);
}

DesktopShell::DesktopShell(Router& router, QWidget* parent)
    : QWidget(parent),
      router_(router),
      sidebar_(new Sidebar(router, this)),
      topBar_(new TopBar([this] { goBack(); }, [this] { openDrawer(true); })),
      updateBanner_(new DesktopUpdateBanner),
      pageArea_(new QStackedWidget),
      column_(new QWidget(this)),
      scrim_(new Scrim([this] { openDrawer(false); }, this)) {
  ui::DesktopShellScope::mark(*this);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(ui::colour::background));
  setPalette(palette);

  auto* column = new QVBoxLayout(column_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(topBar_);
  column->addWidget(updateBanner_);
  column->addWidget(pageArea_, 1);
  scrim_->hide();

  auto* toggle = new EdgeToggle(this);
  connect(toggle, &QAbstractButton::clicked, this, [] { SidebarState::instance().toggleCollapsed(); });
  toggle_ = toggle;
  sidebar_->setOnNavigate([this] { openDrawer(false); });

  // Shortcuts act while the shell's window is the active one, not a dialog over it, and also while nothing in it
  // has the focus, as after a click on a sidebar entry or on a page's background.
  auto* back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
  back->setContext(Qt::WindowShortcut);
  connect(back, &QShortcut::activated, this, [this] {
    if (NavItems::isSubPage(path_)) goBack();
  });
  for (const auto& keys : {QKeySequence(Qt::CTRL | Qt::Key_K), QKeySequence(Qt::META | Qt::Key_K)}) {
    auto* search = new QShortcut(keys, this);
    search->setContext(Qt::WindowShortcut);
    connect(search, &QShortcut::activated, this, [this] { sidebar_->focusSearch(); });
  }
  qApp->installEventFilter(this);
  sideAnimation_ = new QVariantAnimation(this);
  sideAnimation_->setDuration(sideAnimationMs);
  sideAnimation_->setEasingCurve(QEasingCurve::InOutCubic);
  connect(sideAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { place(value.toInt()); });
  SidebarState::instance().changed().connect(this, [this] { arrange(layout_, true); });
  arrange(layoutFor(width()));
  new ReminderAlerts(this);
}

void DesktopShell::show(const QString& path) {
  path_ = path;
  sidebar_->setLocation(path);
  topBar_->show(path, layout_ == Layout::narrow);
}

void DesktopShell::goBack() {
  desktopGoBack(router_, path_);
}

void DesktopShell::openDrawer(bool open) {
  if (layout_ != Layout::narrow) return;
  scrim_->setVisible(open);
  sidebar_->setVisible(open);
  if (open) {
    scrim_->setGeometry(rect());
    scrim_->raise();
    sidebar_->setGeometry(0, 0, int(drawerWidth(width())), height());
    sidebar_->raise();
  }
}

void DesktopShell::arrange(Layout layout, bool animate) {
  layout_ = layout;
  sidebar_->setForcedCollapsed(layout == Layout::medium);
  const bool narrow = layout == Layout::narrow;
  const int target = narrow ? 0 : (sidebar_->isCollapsed() ? Sidebar::railWidth : Sidebar::fullWidth);
  if (narrow) {
    sidebar_->setVisible(scrim_->isVisible());
  } else {
    scrim_->hide();
    sidebar_->setVisible(true);
  }
  toggle_->setVisible(layout == Layout::wide);
  // The toggle's name stays in English in every language, as the sidebar's own texts around it are chosen to.
  const QString toggleName =
      sidebar_->isCollapsed() ? QStringLiteral("Expand sidebar") : QStringLiteral("Collapse sidebar");
  toggle_->setToolTip(toggleName);
  toggle_->setAccessibleName(toggleName);
  toggle_->raise();
  topBar_->show(path_, narrow);

  if (animate && !narrow && side_ > 0 && side_ != target) {
    if (sideAnimation_->state() == QAbstractAnimation::Running && sideAnimation_->endValue().toInt() == target) {
      return;
    }
    sideAnimation_->stop();
    sideAnimation_->setStartValue(side_);
    sideAnimation_->setEndValue(target);
    sideAnimation_->start();
    return;
  }
  sideAnimation_->stop();
  place(target);
}

void DesktopShell::place(int side) {
  side_ = side;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  if (side > 0) sidebar_->setGeometry(rtl ? width() - side : 0, 0, side, height());
  column_->setGeometry(rtl ? 0 : side, 0, width() - side, height());
  // Centred on the panel's visible edge, half over the page beside it; it moves with the edge.
  const int edge = side - Sidebar::panelMargin;
  toggle_->move(rtl ? width() - edge - toggleSize / 2 : edge - toggleSize / 2, toggleTop);
}

void DesktopShell::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  arrange(layoutFor(width()));
  if (scrim_->isVisible()) openDrawer(true);
}

bool DesktopShell::eventFilter(QObject* watched, QEvent* event) {
  // The mouse's back button anywhere in the shell.
  if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::BackButton) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && (widget == this || isAncestorOf(widget)) && NavItems::isSubPage(path_)) {
      goBack();
      return true;
    }
  }
  // A line edit takes Ctrl+K for itself (it cuts to the end of the line), so the search shortcut never fires while
  // one has the focus: the key is caught on its way there. A key that fired the shortcut comes no further.
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (key->key() == Qt::Key_K && (modifiers == Qt::ControlModifier || modifiers == Qt::MetaModifier) && widget &&
        widget->window() == window() && isAncestorOf(widget)) {
      sidebar_->focusSearch();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace kelvaro
