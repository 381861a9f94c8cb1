#include "desktop/shell/sidebar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "core/navigation/nav_items.h"
#include "core/navigation/routes.h"
#include "core/providers/current_shop.h"
#include "core/providers/sync_status.h"
#include "core/routing/app_navigator.h"
#include "core/routing/router.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/sync/sync_service.h"
#include "data/models/shop_model.h"
#include "data/models/user_model.h"
#include "desktop/app/app_prompts.h"
#include "desktop/shell/branch_switcher.h"
#include "desktop/shell/nav_button.h"
#include "desktop/shell/sidebar_state.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"
#include "ui/kit/field.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

/// The scrolled list of entries. It stands where the list it replaces stood, so that a group opened or shut moves
/// nothing under the pointer; made for a new page, it then shows the page's entry whole, above the sync line and
/// the user card, also as the window changes its height.
class EntryScroll final : public QScrollArea {
public:
  EntryScroll(int startAt, bool revealActive) : startAt_(startAt), revealActive_(revealActive) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The wheel scrolls the list; a bar would be the only light thing on the panel.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
  }

  /// Where the list that replaces this one starts: where this one stands, or would once laid out.
  int position() const { return laidOut_ || startAt_ < 0 ? verticalScrollBar()->value() : startAt_; }
  /// Made for a new page and not laid out yet: the list that replaces it still has the page's entry to show.
  bool stillToReveal() const { return revealActive_ && !laidOut_; }

protected:
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    QWidget* list = widget();
    if (!list) return;
    laidOut_ = true;
    // The entries stand where their layout puts them only once it has run.
    if (list->layout()) list->layout()->activate();
    // The list is laid out more than once as the panel settles; each time it goes back where it started.
    if (startAt_ >= 0) verticalScrollBar()->setValue(startAt_);
    if (!revealActive_) return;
    for (NavButton* entry : list->findChildren<NavButton*>()) {
      if (entry->isActive() && entry->isVisibleTo(list)) ensureWidgetVisible(entry, 0, 12);
    }
  }
  void wheelEvent(QWheelEvent* event) override {
    // Scrolled by the user, the list stays where they leave it.
    startAt_ = -1;
    revealActive_ = false;
    QScrollArea::wheelEvent(event);
  }

private:
  int startAt_;
  bool revealActive_;
  bool laidOut_ = false;
};

/// The key that reaches the search field, shown after its text.
class ShortcutBadge final : public QWidget {
public:
  ShortcutBadge() {
#ifdef Q_OS_MACOS
    text_ = u"\u2318K"_s;
#else
    text_ = u"Ctrl K"_s;
#endif
    font_ = ui::textFont(10.5, ui::Weight::semiBold);
    setFixedSize(QFontMetrics(font_).horizontalAdvance(text_) + 12, 20);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(ui::colour::hairline), 1));
    painter.setBrush(QColor(ui::colour::background));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    painter.setFont(font_);
    painter.setPen(QColor(ui::colour::slate));
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.drawText(rect(), Qt::AlignCenter, text_);
  }

private:
  QString text_;
  QFont font_;
};

constexpr int avatarSize = 36;
constexpr int flyoutWidth = 220;

/// The menu of a rail's group, beside the rail on the panel's deep blue: the group's entries as rows, the one
/// under the pointer tinted. A press outside it or Escape closes it.
class Flyout final : public QWidget {
public:
  explicit Flyout(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The pointer's moves outside it still reach it, so that the rail can switch to another group's menu.
    setMouseTracking(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    setFixedWidth(flyoutWidth);
  }
  void add(NavButton* entry) { static_cast<QVBoxLayout*>(layout())->addWidget(entry); }
  std::function<void()> onHidden;

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(QPointF(0, 0), QPointF(width(), height()));
    gradient.setColorAt(0, ui::colour::darker(ui::colour::primary, 0.25));
    gradient.setColorAt(1, ui::colour::darker(ui::colour::primary, 0.5));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), ui::metric::tileRadius, ui::metric::tileRadius);
    painter.fillPath(shape, gradient);
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    // A window cannot be see-through without a compositor, so the rounded corners are cut out of it.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), ui::metric::tileRadius, ui::metric::tileRadius);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
  }
  void hideEvent(QHideEvent* event) override {
    QWidget::hideEvent(event);
    if (onHidden) onHidden();
  }
};

QString iconText(QLatin1StringView ligature) {
  return QString(ligature);
}

QString userName() {
  const auto* session = Services::maybeFind<AuthService>();
  const auto user = session ? session->currentUser().value() : nullptr;
  return user && !user->name.trimmed().isEmpty() ? user->name : "appName"_tr.tr();
}

QString userEmail() {
  const auto* session = Services::maybeFind<AuthService>();
  const auto user = session ? session->currentUser().value() : nullptr;
  return user ? user->email : QString();
}

// The user's avatar, name and e-mail at the foot of the panel; pressed, it opens the user's menu.
class UserCard final : public QAbstractButton {
public:
  explicit UserCard(bool compact) : compact_(compact) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(userName());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {240, avatarSize + 20}; }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF face = QRectF(rect()).adjusted(2, 2, -2, -2);
    QPainterPath back;
    back.addRoundedRect(face, ui::metric::controlRadius, ui::metric::controlRadius);
    painter.fillPath(back, ui::colour::withOpacity(ui::colour::onPrimary, underMouse() ? 0.16 : 0.1));

    const QString name = userName();
    QRectF avatar(0, 0, avatarSize, avatarSize);
    avatar.moveCenter(face.center());
    if (!compact_) avatar.moveLeft(rtl ? face.right() - 10 - avatarSize : face.left() + 10);
    QPainterPath tile;
    tile.addRoundedRect(avatar, 10, 10);
    painter.fillPath(tile, QColor(ui::colour::surface));
    painter.setPen(QColor(ui::colour::primary));
    painter.setFont(ui::textFont(16, ui::Weight::bold));
    painter.drawText(avatar, Qt::AlignCenter, name.left(1).toUpper());
    if (compact_) return;

    const QString email = userEmail();
    const qreal start = avatar.right() + 10;
    QRectF lines = rtl ? QRectF(face.left() + 34, face.top(), avatar.left() - 10 - face.left() - 34, face.height())
                       : QRectF(start, face.top(), face.right() - 34 - start, face.height());
    const auto align = Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
    painter.setPen(QColor(ui::colour::onPrimary));
    painter.setFont(ui::textFont(13.5, ui::Weight::semiBold));
    const QRectF nameBox = email.isEmpty() ? lines : lines.adjusted(0, 0, 0, -lines.height() / 2 + 2);
    // What the user typed reads in its own direction, also inside a mirrored panel.
    painter.setLayoutDirection(name.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(nameBox, align | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(name, Qt::ElideRight, int(lines.width())));
    painter.setLayoutDirection(Qt::LeftToRight);
    if (!email.isEmpty()) {
      painter.setPen(ui::colour::withOpacity(ui::colour::onPrimary, 0.7));
      painter.setFont(ui::textFont(11.5));
      painter.drawText(lines.adjusted(0, lines.height() / 2 - 2, 0, 0), align | Qt::TextSingleLine,
                       painter.fontMetrics().elidedText(email, Qt::ElideRight, int(lines.width())));
    }
    QRectF chevron(rtl ? face.left() + 8 : face.right() - 28, face.top(), 20, face.height());
    ui::paintIcon(painter, chevron, ui::Icon::swapVertical, ui::colour::withOpacity(ui::colour::onPrimary, 0.7), 18);
  }

private:
  bool compact_;
};

}  // namespace

Sidebar::Sidebar(Router& router, QWidget* parent) : QWidget(parent), router_(router), layout_(new QVBoxLayout(this)) {
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  // Room at the sides for the collapse toggle, which stands on the panel's edge.
  layout_->setContentsMargins(panelMargin + 10, panelMargin, panelMargin + 10, panelMargin + 6);
  layout_->setSpacing(8);
  auto* session = Services::maybeFind<AuthService>();
  auto* dovra = Services::maybeFind<DovraService>();
  if (session && dovra) shop_ = std::make_unique<CurrentShop>(session->shopId(), dovra->box(boxes::shops));

  if (shop_) {
    header_ = new BranchHeader(*shop_, this);
    layout_->addWidget(header_);
  }
  searchBox_ = ui::SearchField{.hint = "Search"_tr,
                               .onChange = [](const QString& text) { SidebarState::instance().setQuery(text); },
                               .onClear = {},
                               .text = SidebarState::instance().query()}
                   .build();
  search_ = qobject_cast<QLineEdit*>(static_cast<ui::FieldBox*>(searchBox_)->input());
  if (auto* row = qobject_cast<QHBoxLayout*>(searchBox_->layout())) row->addWidget(new ShortcutBadge);
  // Enter opens the entry chosen among what the search found, the first until an arrow key chooses another.
  connect(search_, &QLineEdit::returnPressed, this, [this] {
    const auto found = sidebarSearch(search_->text(), NavAudience::current(), shop_ ? shop_->value().get() : nullptr);
    if (chosen_ >= 0 && size_t(chosen_) < found.size()) go(found[size_t(chosen_)]->path);
  });
  connect(search_, &QLineEdit::textChanged, this, [this] { chosen_ = 0; });
  search_->installEventFilter(this);
  layout_->addWidget(searchBox_);

  const auto later = [this] {
    if (std::exchange(rebuildQueued_, true)) return;
    QTimer::singleShot(0, this, [this] {
      rebuildQueued_ = false;
      rebuild();
    });
  };
  connections_.push_back(SidebarState::instance().changed().connect(later));
  if (shop_) connections_.push_back(shop_->changed().connect(later));
  if (session) connections_.push_back(session->currentUser().changed().connect(later));
  if (const auto* sync = Services::maybeFind<SyncService>()) {
    syncStatus_ = std::make_unique<SyncStatusWatch>(*sync);
    // The status changes as every sync begins and ends, as after each sale: only its line is made again.
    connections_.push_back(syncStatus_->changed().connect([this] {
      if (std::exchange(syncLineQueued_, true)) return;
      QTimer::singleShot(0, this, [this] {
        syncLineQueued_ = false;
        refreshSyncLine();
      });
    }));
  }
  rebuild();
}

Sidebar::~Sidebar() {
  // The menu's handlers read this sidebar's members, which are gone before its children are.
  if (auto* open = static_cast<Flyout*>(flyout_.data())) {
    open->onHidden = nullptr;
    delete open;
  }
}

bool Sidebar::isCollapsed() const {
  return forcedCollapsed_ || SidebarState::instance().collapsed();
}

void Sidebar::setLocation(const QString& path) {
  if (path == location_) return;
  location_ = path;
  rebuild();
}

void Sidebar::setForcedCollapsed(bool forced) {
  if (forced == forcedCollapsed_) return;
  forcedCollapsed_ = forced;
  rebuild();
}

void Sidebar::focusSearch() {
  if (search_ && searchBox_->isVisible()) search_->setFocus(Qt::ShortcutFocusReason);
}

void Sidebar::go(const QString& path) {
  if (onNavigate_) onNavigate_();
  router_.go(path);
}

void Sidebar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF panel = QRectF(rect()).adjusted(panelMargin, panelMargin, -panelMargin, -panelMargin);
  QLinearGradient gradient(panel.topLeft(), panel.bottomRight());
  gradient.setColorAt(0, QColor(ui::colour::primary));
  gradient.setColorAt(1, ui::colour::darker(ui::colour::primary, 0.45));
  QPainterPath path;
  path.addRoundedRect(panel, ui::metric::cardRadius, ui::metric::cardRadius);
  painter.fillPath(path, gradient);
}

QWidget* Sidebar::entryList() {
  const bool collapsed = isCollapsed();
  const NavAudience audience = NavAudience::current();
  const ShopModel* shop = shop_ ? shop_->value().get() : nullptr;
  const NavLeaf* activeLeaf = NavItems::leafForLocation(location_);
  const QString active = activeLeaf ? activeLeaf->path : QString();

  auto* list = new QWidget;
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  const auto addLeaf = [&](const NavLeaf& leaf, bool nested) {
    auto* entry = new NavButton(iconText(leaf.icon), leaf.labelKey.tr(), list);
    entry->setActive(leaf.path == active);
    entry->setNested(nested);
    entry->setCompact(collapsed);
    connect(entry, &QAbstractButton::clicked, this, [this, path = leaf.path] { go(path); });
    column->addWidget(entry);
  };

  const QString query = SidebarState::instance().query();
  if (!collapsed && !query.trimmed().isEmpty()) {
    const auto found = sidebarSearch(query, audience, shop);
    for (const NavLeaf* leaf : found) addLeaf(*leaf, false);
    // The entry Enter opens stands out from the rest.
    if (chosen_ >= 0 && size_t(chosen_) < found.size()) {
      if (auto* chosen = dynamic_cast<NavButton*>(column->itemAt(chosen_)->widget())) {
        chosen->setHighlighted(true);
        chosen->setAccessibleDescription(u"chosen"_s);
      }
    }
    if (found.empty()) {
      auto* nothing = new NavButton(QString(), "Nothing matches"_tr, list);
      nothing->setEnabled(false);
      column->addWidget(nothing);
    }
    column->addStretch();
    return list;
  }

  for (const NavLeaf& leaf : NavItems::all()) {
    const bool fixed = leaf.path == route::dashboard || leaf.path == route::today || leaf.path == route::khata;
    if (fixed && sidebarShows(leaf, audience, shop)) addLeaf(leaf, false);
  }
  for (const NavGroup& group : NavItems::groups()) {
    std::vector<const NavLeaf*> visible;
    for (const NavLeaf& leaf : group.leaves) {
      if (sidebarShows(leaf, audience, shop)) visible.push_back(&leaf);
    }
    // A group the user may open nothing of leaves no trace.
    if (visible.empty()) continue;
    const QString key = QString::fromLatin1(group.labelKey.source());
    const bool holdsActive = std::ranges::any_of(visible, [&](const NavLeaf* leaf) { return leaf->path == active; });
    const bool open = SidebarState::instance().isExpanded(key);
    auto* header = new NavButton(iconText(group.icon), group.labelKey.tr(), list);
    header->setCompact(collapsed);
    header->setHighlighted(holdsActive && (!open || collapsed));
    header->setActive(collapsed && holdsActive);
    column->addWidget(header);
    if (collapsed) {
      // In the rail a group opens as a menu beside its icon, as soon as the pointer rests on it.
      header->setAttribute(Qt::WA_Hover);
      header->installEventFilter(this);
      railGroups_.push_back({header, key, visible});
      connect(header, &QAbstractButton::clicked, this, [this, key] {
        const bool justClosedHere = closedKey_ == key && closedSince_.isValid() && closedSince_.elapsed() < 300;
        setOpenFlyout(flyoutKey_ == key || justClosedHere ? QString() : key);
      });
      continue;
    }
    header->setTrailing(open ? NavButton::Trailing::arrowUp : NavButton::Trailing::arrowDown);
    connect(header, &QAbstractButton::clicked, this, [key] { SidebarState::instance().toggleGroup(key); });
    if (open) {
      for (const NavLeaf* leaf : visible) addLeaf(*leaf, true);
    }
  }
  column->addStretch();
  return list;
}

QWidget* Sidebar::syncLine() {
  const auto* sync = Services::maybeFind<SyncService>();
  if (!sync) return nullptr;
  const bool collapsed = isCollapsed();
  const SyncStatus status = syncStatus_ ? syncStatus_->value() : SyncStatus{};
  const QColor colour = status.tone() == SyncStatus::Tone::failed   ? QColor(ui::colour::error).lighter(190)
                        : status.tone() == SyncStatus::Tone::synced ? QColor(ui::colour::success).lighter(210)
                                                                    : QColor(ui::colour::warning).lighter(170);
  QString tooltip;
  if (status.lastError) {
    tooltip = *status.lastError;
  } else if (!status.lastSyncAt) {
    tooltip = "Tap to sync"_tr;
  } else {
    tooltip = "Last synced @t — tap to sync now"_tr.trParams({{"t", relativeTime(*status.lastSyncAt, Clock::now())}});
  }
  auto* line = new NavButton(status.lastError ? u"sync_problem"_s : u"sync"_s, status.label());
  line->setTint(colour);
  line->setActive(true);
  line->setCompact(collapsed);
  line->setDot(collapsed);
  line->setToolTip(tooltip);
  line->setEnabled(status.canStartSync());
  connect(line, &QAbstractButton::clicked, this, [] {
    if (auto* service = Services::maybeFind<SyncService>()) service->triggerSync();
  });
  return line;
}

void Sidebar::refreshSyncLine() {
  // A rebuild on its way makes the line with the rest.
  if (rebuildQueued_) return;
  if (!syncLine_ || layout_->indexOf(syncLine_) < 0) {
    rebuild();
    return;
  }
  QWidget* line = syncLine();
  if (!line) {
    rebuild();
    return;
  }
  const bool focused = syncLine_->hasFocus();
  delete layout_->replaceWidget(syncLine_, line);
  syncLine_->hide();
  syncLine_->deleteLater();
  syncLine_ = line;
  if (focused) line->setFocus(Qt::OtherFocusReason);
}

QWidget* Sidebar::userCard() {
  auto* card = new UserCard(isCollapsed());
  connect(card, &QAbstractButton::clicked, this, [this, card] {
    QMenu menu(card);
    const QString email = userEmail();
    QAction* who = menu.addAction(email.isEmpty() ? userName() : userName() + u" · "_s + email);
    who->setEnabled(false);
    menu.addSeparator();
    menu.addAction(ui::toQIcon(ui::Icon::settings, QColor(ui::colour::slate)), "Account settings"_tr)
        ->setData(u"account"_s);
    menu.addAction(ui::toQIcon(ui::Icon::info, QColor(ui::colour::slate)), "Notifications"_tr)
        ->setData(u"notifications"_s);
    menu.addSeparator();
    menu.addAction(ui::toQIcon(ui::Icon::close, QColor(ui::colour::error)), "logout"_tr)->setData(u"logout"_s);
    // Beside the rail, on the page's side of it, or above the full card; always inside the window, which in Urdu
    // has the sidebar at its right edge.
    const QSize size = menu.sizeHint();
    const QRect cardBox(card->mapToGlobal(QPoint(0, 0)), card->size());
    const bool mirrored = card->isRightToLeft();
    QPoint at;
    if (isCollapsed()) {
      at = QPoint(mirrored ? cardBox.left() - 8 - size.width() : cardBox.right() + 1 + 8, cardBox.top());
    } else {
      at = QPoint(mirrored ? cardBox.right() + 1 - size.width() : cardBox.left(), cardBox.top() - size.height() - 6);
    }
    const QRect area(window()->mapToGlobal(QPoint(0, 0)), window()->size());
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    const QAction* chosen = menu.exec(at);
    if (!chosen) return;
    const QString value = chosen->data().toString();
    if (onNavigate_) onNavigate_();
    if (value == u"account") {
      router_.go(route::settingsProfile);
    } else if (value == u"notifications") {
      router_.go(route::settingsNotifications);
    } else if (value == u"logout") {
      confirmLogout(window());
    }
  });
  return card;
}

const RailGroup* Sidebar::railGroupAt(const QPoint& global) const {
  for (const RailGroup& group : railGroups_) {
    if (group.icon->isVisible() && group.icon->rect().contains(group.icon->mapFromGlobal(global))) return &group;
  }
  return nullptr;
}

void Sidebar::setOpenFlyout(const QString& key) {
  if (key == flyoutKey_) return;
  if (QWidget* open = flyout_) {
    flyout_ = nullptr;
    flyoutKey_.clear();
    open->close();
  }
  const auto group = std::ranges::find(railGroups_, key, &RailGroup::key);
  if (key.isEmpty() || group == railGroups_.end()) return;

  const NavLeaf* activeLeaf = NavItems::leafForLocation(location_);
  auto* menu = new Flyout(this);
  for (const NavLeaf* leaf : group->leaves) {
    auto* entry = new NavButton(QString(), leaf->labelKey.tr(), menu);
    entry->setNested(true);
    entry->setActive(activeLeaf && leaf->path == activeLeaf->path);
    connect(entry, &QAbstractButton::clicked, this, [this, path = leaf->path] {
      setOpenFlyout(QString());
      go(path);
    });
    menu->add(entry);
  }
  // Closed by a press outside it or by Escape: the rail forgets it.
  menu->onHidden = [this, menu, key] {
    if (flyout_ != menu) return;
    flyout_ = nullptr;
    flyoutKey_.clear();
    closedKey_ = key;
    closedSince_.start();
  };
  menu->installEventFilter(this);
  flyout_ = menu;
  flyoutKey_ = key;
  menu->adjustSize();
  // Just beyond the panel's edge, level with the group's icon.
  const NavButton* icon = group->icon;
  const int top = icon->mapTo(this, QPoint(0, 0)).y();
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const int x = rtl ? panelMargin - 6 - menu->width() : width() - panelMargin + 6;
  menu->move(mapToGlobal(QPoint(x, top)));
  menu->show();
}

bool Sidebar::eventFilter(QObject* watched, QEvent* event) {
  if (watched == search_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Down && key != Qt::Key_Up) return QWidget::eventFilter(watched, event);
    const auto found = sidebarSearch(search_->text(), NavAudience::current(), shop_ ? shop_->value().get() : nullptr);
    if (found.empty()) return true;
    const int last = int(found.size()) - 1;
    chosen_ = std::clamp(chosen_ + (key == Qt::Key_Down ? 1 : -1), 0, last);
    rebuild();
    return true;
  }
  if (event->type() == QEvent::Enter) {
    for (const RailGroup& group : railGroups_) {
      if (group.icon == watched) setOpenFlyout(group.key);
    }
  } else if (event->type() == QEvent::MouseMove && watched == flyout_) {
    // The open menu holds the pointer; moving it onto another group's icon switches the menu.
    const RailGroup* under = railGroupAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    if (under && under->key != flyoutKey_) {
      const QString key = under->key;
      QTimer::singleShot(0, this, [this, key] { setOpenFlyout(key); });
    }
  }
  return QWidget::eventFilter(watched, event);
}

void Sidebar::rebuild() {
  const bool collapsed = isCollapsed();
  railGroups_.clear();
  if (!collapsed) setOpenFlyout(QString());
  if (header_) header_->setCompact(collapsed);
  searchBox_->setVisible(!collapsed);

  // Everything below the search is made again: a few dozen rows, far cheaper than keeping them in step.
  const auto* before = static_cast<const EntryScroll*>(entries_.data());
  const int startAt = before ? before->position() : 0;
  const bool newPage = std::exchange(listedFor_, location_) != location_ || !before || before->stillToReveal();
  while (layout_->count() > (header_ ? 2 : 1)) {
    QLayoutItem* item = layout_->takeAt(layout_->count() - 1);
    if (QWidget* widget = item->widget()) widget->deleteLater();
    delete item;
  }
  auto* scroll = new EntryScroll(startAt, newPage);
  entries_ = scroll;
  QWidget* list = entryList();
  scroll->setWidget(list);
  // The scroll area fills what it holds; the panel's gradient must show through.
  list->setAutoFillBackground(false);
  layout_->addWidget(scroll, 1);
  if (!collapsed && !SidebarState::instance().query().trimmed().isEmpty() && chosen_ > 0 &&
      chosen_ < list->layout()->count()) {
    if (QWidget* chosen = list->layout()->itemAt(chosen_)->widget()) scroll->ensureWidgetVisible(chosen);
  }

  syncLine_ = syncLine();
  if (syncLine_) layout_->addWidget(syncLine_);
  const auto settings = std::ranges::find(NavItems::all(), route::settings, &NavLeaf::path);
  const NavAudience audience = NavAudience::current();
  if (settings != NavItems::all().end() && sidebarShows(*settings, audience, shop_ ? shop_->value().get() : nullptr)) {
    const NavLeaf* activeLeaf = NavItems::leafForLocation(location_);
    auto* entry = new NavButton(iconText(settings->icon), settings->labelKey.tr());
    entry->setActive(activeLeaf && activeLeaf->path == route::settings);
    entry->setCompact(collapsed);
    connect(entry, &QAbstractButton::clicked, this, [this] { go(route::settings); });
    layout_->addWidget(entry);
  }
  layout_->addWidget(userCard());
}

void confirmLogout(QWidget* over) {
  [](QPointer<QWidget> window) -> QCoro::Task<> {
    UserPrompts& prompts = appPrompts();
    const bool confirmed = co_await prompts.confirm(
        {.title = "logoutConfirm"_tr, .message = "logoutMsg"_tr, .confirmLabel = "logout"_tr, .destructive = true});
    if (!confirmed || !window) co_return;
    auto* session = Services::maybeFind<AuthService>();
    if (!session) co_return;
    try {
      session->clearSession();
    } catch (const std::exception& error) {
      prompts.error("Error"_tr, QString::fromUtf8(error.what()));
      co_return;
    }
    AppNavigator::current().resetTo(route::login);
  }(over);
}

}  // namespace kelvaro
