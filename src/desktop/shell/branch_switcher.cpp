/*
 * Paints the sidebar's head, opens the branch menu from it, and runs the dialogs that list, add
 * and rename branches. The branch notifier holds the shared state: the menu and dialogs only ask
 * it for a change, and its signal then repaints the header and refills an open list. It is looked
 * up at each use and may be absent, in which case the header still paints and the actions do
 * nothing. Refused or failed writes are told through the application's prompts.
 */
#include "desktop/shell/branch_switcher.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/branches/branch_notifier.h"
#include "core/interaction/failed_writes.h"
#include "core/providers/current_shop.h"
#include "data/models/shop_model.h"
#include "desktop/app/app_prompts.h"
#include "l10n/app_trans.h"
#include "ui/kit/button.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/window_size.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// Also the height of the two text lines, which take half each.
constexpr int logoSize = 40;
// These two travel in the same action data as branch ids, so neither may equal the id of a branch.
const QString allBranches = u"__all"_s;
const QString manageBranches = u"__manage"_s;

// Returns a copy, so a caller's branches stay put while a menu is open and the notifier moves on.
// Without a notifier it is a default state.
BranchState branchState() {
  const auto* notifier = Services::maybeFind<BranchNotifier>();
  return notifier ? notifier->state().value() : BranchState{};
}

// Plain text, so a branch name that contains markup is shown as it was typed.
QLabel* plain(const QString& text, qreal size, ui::Weight weight, QRgb colour) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(ui::textFont(size, weight));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(colour));
  label->setPalette(palette);
  return label;
}

// The failure of an add or a rename, as the branch store words it.
void tellRefused(const Refusal& refusal) {
  appPrompts().error("Branch"_tr, refusal.message);
}

// Returns as soon as the dialog is open. The handlers run later, so they hold a copy of the id and
// not the `branch` reference, which may be gone by then.
void renameBranch(QWidget* over, const Branch& branch) {
  if (Access::deny(permission::settingsEdit, appPrompts())) return;
  auto* dialog = new QDialog(over);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle("Rename branch"_tr);
  auto* field = ui::TextField{.label = "Name"_tr, .text = branch.name}.build();
  auto* cancel = ui::Button{.label = "Cancel"_tr, .type = ui::ButtonType::text}.build();
  auto* save = ui::Button{.label = "Save"_tr}.build();
  // Closed only once written: a refusal or a failed write keeps what was typed for another try.
  const auto write = [dialog, field, id = branch.id] {
    auto* notifier = Services::maybeFind<BranchNotifier>();
    if (!notifier) return;
    // Goes by id, so the name shown when the dialog opened plays no part in finding the branch.
    if (auto renamed = refusingFailure([&] { return notifier->rename(id, field->edit()->text()); }); !renamed) {
      tellRefused(renamed.error());
      return;
    }
    dialog->accept();
  };
  QObject::connect(cancel, &QAbstractButton::clicked, dialog, &QDialog::reject);
  QObject::connect(save, &QAbstractButton::clicked, dialog, write);
  QObject::connect(field->edit(), &QLineEdit::returnPressed, dialog, write);
  ui::Column{plain("Rename branch"_tr, 18, ui::Weight::bold, ui::colour::ink), field,
             ui::Row{ui::Stretch{}, cancel, save}}
      .margins({24, 24, 24, 20})
      .attachTo(dialog);
  dialog->setMinimumWidth(360);
  // Doesn't block, unlike `exec`; the dialog deletes itself on closing.
  dialog->open();
  field->edit()->setFocus();
  field->edit()->selectAll();
}

}  // namespace

// Both signals only ask for a repaint. The title and subtitle are worked out while painting, so
// there is no stored text to keep in step.
BranchHeader::BranchHeader(const CurrentShop& shop, QWidget* parent) : QAbstractButton(parent), shop_(shop) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setToolTip("Switch branch"_tr);
  setAccessibleName("Switch branch"_tr);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connections_.push_back(shop.changed().connect([this] { update(); }));
  if (const auto* notifier = Services::maybeFind<BranchNotifier>()) {
    connections_.push_back(notifier->state().changed().connect([this] { update(); }));
  }
  connect(this, &QAbstractButton::clicked, this, [this] { openMenu(); });
}

void BranchHeader::setCompact(bool compact) {
  compact_ = compact;
  // The rail shows the logo alone, and no menu.
  setEnabled(!compact);
  update();
}

// A shop that isn't loaded and one with an empty name both give the application's name.
QString BranchHeader::title() const {
  const auto& shop = shop_.value();
  return shop && !shop->name.isEmpty() ? shop->name : "appName"_tr.tr();
}

// With fewer than two branches this is the city, or empty without a shop. With two or more it is
// "All branches" when none is current, otherwise the current one's name. A current id that isn't
// in the list gives an empty line.
QString BranchHeader::subtitle() const {
  const BranchState state = branchState();
  if (state.branches.size() < 2) return shop_.value() ? shop_.value()->city : QString();
  if (!state.currentId) return "All branches"_tr;
  const auto current = std::ranges::find(state.branches, *state.currentId, &Branch::id);
  return current == state.branches.end() ? QString() : current->name;
}

// 68 high: 16 above the logo, 40 for it and 12 below, matching the top offset used in painting.
QSize BranchHeader::sizeHint() const {
  return {240, logoSize + 28};
}

void BranchHeader::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  QRectF logo(0, 16, logoSize, logoSize);
  if (compact_) {
    logo.moveCenter({width() / 2.0, logo.center().y()});
  } else {
    // At a width of 240 the logo spans 16 to 56, or 188 to 228 when mirrored.
    logo.moveLeft(rtl ? width() - 12 - logoSize : 16);
  }
  QPainterPath tile;
  tile.addRoundedRect(logo, 11, 11);
  painter.fillPath(tile, QColor(ui::colour::surface));
  ui::paintIcon(painter, logo, ui::Icon::store, QColor(ui::colour::primary), 24);
  if (compact_) return;

  const qreal textStart = logo.right() + 12;
  // Leaves room for the chevron on the far side. At a width of 240 the text spans 68 to 204 and
  // the chevron 208 to 228; mirrored, the text spans 40 to 176 and the chevron 12 to 32. Change
  // the offsets here and those of the chevron together.
  QRectF lines = rtl ? QRectF(16 + 24, logo.top(), logo.left() - 12 - 40, logoSize)
                     : QRectF(textStart, logo.top(), width() - textStart - 12 - 24, logoSize);
  // The side is chosen by the panel's direction. `AlignAbsolute` keeps it there, because the
  // painter's own direction is set for each text below and would otherwise swap left and right.
  const auto align = Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
  painter.setPen(QColor(ui::colour::onPrimary));
  painter.setFont(ui::textFont(15, ui::Weight::bold));
  // The shop's name and city read in their own direction, also inside a mirrored panel.
  painter.setLayoutDirection(title().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  // Elided with the painter's current metrics, so the font has to be set before this; the same
  // goes for the subtitle.
  painter.drawText(lines.adjusted(0, 0, 0, -logoSize / 2.0), align,
                   painter.fontMetrics().elidedText(title(), Qt::ElideRight, int(lines.width())));
  painter.setLayoutDirection(subtitle().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  painter.setPen(ui::colour::withOpacity(ui::colour::onPrimary, 0.7));
  painter.setFont(ui::textFont(12.5));
  painter.drawText(lines.adjusted(0, logoSize / 2.0, 0, 0), align,
                   painter.fontMetrics().elidedText(subtitle(), Qt::ElideRight, int(lines.width())));
  QRectF chevron(rtl ? 12 : width() - 12 - 20, logo.top(), 20, logoSize);
  ui::paintIcon(painter, chevron, ui::Icon::swapVertical, ui::colour::withOpacity(ui::colour::onPrimary, 0.7), 18);
}

// Works on one copy of the state from start to end. With fewer than two branches, the menu holds
// only the entry that manages them.
void BranchHeader::openMenu() {
  const BranchState state = branchState();
  QMenu menu(this);
  const bool several = state.branches.size() >= 2;
  const QIcon check = ui::toQIcon(ui::Icon::check, QColor(ui::colour::primary));
  const QIcon store = ui::toQIcon(ui::Icon::store, QColor(ui::colour::slate));
  if (several && state.canSeeAll) {
    // The check mark sits here when no branch is current, which is how the state expresses all of
    // them.
    QAction* all = menu.addAction(state.currentId ? store : check, "All branches"_tr);
    all->setData(allBranches);
  }
  if (several) {
    for (const Branch& branch : state.branches) {
      const bool current = state.currentId && *state.currentId == branch.id;
      // Qt reads a single ampersand in an action's text as a shortcut mark, so "B&B" is passed as
      // "B&&B" to appear as written. The replacement works on a copy of the name.
      QAction* item = menu.addAction(current ? check : store, QString(branch.name).replace(u'&', u"&&"_s));
      item->setData(branch.id);
    }
    menu.addSeparator();
  }
  menu.addAction(ui::toQIcon(ui::Icon::settings, QColor(ui::colour::slate)), "Manage branches"_tr)
      ->setData(manageBranches);
  // Blocks until the menu closes and gives null when it is dismissed. The action belongs to
  // `menu`, so its data is read before this method returns.
  const QAction* chosen = menu.exec(mapToGlobal(QPoint(0, height() + 6)));
  if (!chosen) return;
  const QString value = chosen->data().toString();
  // Handled before the selection, so that this marker is never passed on as a branch id.
  if (value == manageBranches) {
    showManageBranches(window());
    return;
  }
  if (auto* notifier = Services::maybeFind<BranchNotifier>()) {
    // The marker for all branches becomes an empty optional; any other value is the id itself.
    tellingFailure(appPrompts(),
                   [&] { notifier->select(value == allBranches ? OptionalText() : OptionalText(value)); });
  }
}

void showManageBranches(QWidget* over) {
  auto* dialog = new QDialog(over);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle("Branches"_tr);
  auto* list = new QWidget;
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  // Empties the list and builds it again from the current state. It runs once before the dialog
  // opens and then on each change of state.
  const auto fill = [rows, dialog] {
    while (QLayoutItem* item = rows->takeAt(0)) {
      // Deleted at once. A rename button's handler has returned by the time a rename is saved,
      // since its dialog doesn't block.
      delete item->widget();
      delete item;
    }
    for (const Branch& branch : branchState().branches) {
      auto* rename =
          ui::Button{.label = "Rename branch"_tr, .icon = ui::Icon::edit, .type = ui::ButtonType::text}.build();
      // Captures the branch by value: the state being looped over is a temporary that ends with
      // the loop.
      QObject::connect(rename, &QAbstractButton::clicked, dialog, [dialog, branch] { renameBranch(dialog, branch); });
      auto* names = ui::Column{plain(branch.name, 14, ui::Weight::semiBold, ui::colour::ink),
                               branch.id == branch_id::main
                                   ? ui::Item(plain("Main branch"_tr, 12, ui::Weight::regular, ui::colour::slate))
                                   : ui::Item(ui::Space{0})}
                        .gap(2)
                        .build();
      rows->addWidget(ui::Row{names, ui::Stretch{}, rename}.build());
    }
  };
  fill();
  // Neither adding nor renaming refills the list itself; new rows and names appear through this
  // connection.
  if (const auto* notifier = Services::maybeFind<BranchNotifier>()) notifier->state().changed().connect(dialog, fill);

  auto* name = ui::TextField{.hint = "New branch name"_tr}.build();
  auto* add = ui::Button{.label = "Add"_tr}.build();
  const auto addBranch = [name] {
    if (Access::deny(permission::settingsEdit, appPrompts())) return;
    auto* notifier = Services::maybeFind<BranchNotifier>();
    if (!notifier) return;
    // The notifier decides whether the name is acceptable. On a refusal the text stays in the
    // field for another try.
    auto added = refusingFailure([&] { return notifier->add(name->edit()->text()); });
    if (!added) {
      tellRefused(added.error());
      return;
    }
    name->edit()->clear();
    // Shows the name as the notifier returned it, not the text of the field, which has just been
    // cleared.
    appPrompts().success("Branch added"_tr, added->name);
  };
  QObject::connect(add, &QAbstractButton::clicked, dialog, addBranch);
  QObject::connect(name->edit(), &QLineEdit::returnPressed, dialog, addBranch);
  auto* done = ui::Button{.label = "Done"_tr, .type = ui::ButtonType::text}.build();
  QObject::connect(done, &QAbstractButton::clicked, dialog, &QDialog::accept);
  ui::Column{
      plain("Branches"_tr, 18, ui::Weight::bold, ui::colour::ink),
      plain("Invoices, accessory stock and the activity log are kept per branch. Phones, cash and balances stay "
            "shop-wide."_tr,
            12.5, ui::Weight::regular, ui::colour::slate),
      list,
      ui::Row{name, add}.stretch(0, 1),
      ui::Row{ui::Stretch{}, done},
  }
      .margins({24, 24, 24, 20})
      .attachTo(dialog);
  dialog->setMinimumWidth(ui::window_size::dialogContentWidth(over, 420));
  dialog->open();
}

}  // namespace kelvaro
