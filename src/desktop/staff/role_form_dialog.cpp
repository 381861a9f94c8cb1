/*
 * Builds the form for creating or editing a role and waits until it closes. The chosen permission
 * keys live in one shared Selection. Each tap on a chip, a module's check row or a bulk button
 * changes that selection and then rebuilds the whole list of cards from it, so the cards only
 * mirror it. Name and description stay in their fields until the user confirms, when a separate
 * coroutine saves through the controller and closes the dialog on success.
 */
#include "desktop/staff/role_form_dialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "core/access/permission_keys.h"
#include "l10n/app_trans.h"
#include "modules/staff/roles_controller.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/check_row.h"
#include "ui/kit/chip.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/text.h"
#include "ui/kit/window_size.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// A QPointer turns null by itself once the dialog is destroyed, so nothing has to reset it. A
// second dialog opened meanwhile would take its place here.
QPointer<ui::DialogFrame> shown;

/// The keys chosen, in the order they were chosen.
class Selection {
public:
  // Stored keys may repeat; dropping repeats keeps the count shown true, so "a", "b", "a" counts
  // as 2.
  explicit Selection(QStringList keys) : keys_(std::move(keys)) { keys_.removeDuplicates(); }

  const QStringList& keys() const { return keys_; }
  bool contains(const QString& key) const { return keys_.contains(key); }
  void add(const QString& key) {
    if (!contains(key)) keys_.append(key);
  }
  void remove(const QString& key) { keys_.removeAll(key); }
  void toggle(const QString& key) { contains(key) ? remove(key) : add(key); }
  void clear() { keys_.clear(); }

private:
  QStringList keys_;
};

QColor tintOf(QRgb colour) {
  QColor tint(colour);
  tint.setAlphaF(0.12);
  return tint;
}

// The full keys of a module's actions, in catalogue order, built the same way as the key behind
// each chip.
QStringList keysOf(const PermissionModule& module) {
  QStringList keys;
  for (const PermissionAction& action : module.actions) keys.append(module.permissionOf(action));
  return keys;
}

}  // namespace

QPointer<ui::DialogFrame> openRoleForm() {
  return shown;
}

// `existing` is taken by value because the coroutine is suspended while the dialog is open, and a
// reference could end before it resumes.
QCoro::Task<> showRoleFormDialog(QWidget* parent, RolesController* roles, std::optional<Role> existing) {
  using namespace ui;
  const bool editing = existing.has_value();
  QPointer<DialogFrame> dialog = new DialogFrame({.title = editing ? u"Edit role"_s : u"New role"_s,
                                                  .confirmLabel = editing ? "Save role"_tr : "Create role"_tr,
                                                  .cancelLabel = "Cancel"_tr},
                                                 parent ? parent->window() : nullptr);
  shown = dialog;
  auto selection = std::make_shared<Selection>(editing ? existing->permissions : QStringList());

  TextInput* name =
      TextField{.label = "Role name *"_tr, .text = editing ? existing->name : QString(), .maxLength = 100}.build();
  TextInput* description = TextField{.label = "Description"_tr,
                                     .text = editing ? existing->description.value_or(QString()) : QString(),
                                     .maxLength = 250}
                               .build();
  QWidget* nameColumn = name;
  if (editing && existing->isSystem) {
    // A disabled field still returns its text, so saving a built-in role sends its old name along
    // unchanged.
    name->edit()->setEnabled(false);
    nameColumn = Column{name, Text{.text = u"Built-in roles keep their name."_s, .size = 12, .colour = colour::slate}}
                     .gap(4)
                     .build();
  }
  QObject::connect(name->edit(), &QLineEdit::textEdited, name, [name] { name->setError({}); });
  auto* names = new ResponsiveRowView(nameColumn, description, 640, 0);

  auto* choices = new PartHolder;
  choices->setSpacing(10);
  // The chips outlive this frame, so they hold the rebuilding by a shared pointer, which holds itself weakly.
  const auto rebuildNow = std::make_shared<std::function<void()>>();
  *rebuildNow = [choices, selection, weak = std::weak_ptr(rebuildNow)] {
    // Each button's handler holds the function strongly, which keeps it alive after this coroutine
    // has ended. This local copy also keeps it alive during a rebuild, when clearing the parts can
    // drop the old handlers.
    const auto rebuild = [strong = weak.lock()] {
      if (strong) (*strong)();
    };
    // The list is made anew on every tap: it stays where the user had scrolled it.
    QScrollArea* scroll = nullptr;
    // On the first run `choices` has no parent yet, so no scroll area is found and there is no
    // position to restore.
    for (QWidget* up = choices->parentWidget(); up && !scroll; up = up->parentWidget()) {
      scroll = qobject_cast<QScrollArea*>(up);
    }
    const int scrolled = scroll ? scroll->verticalScrollBar()->value() : 0;
    // The guard runs when the rebuild is finished. The value is set one event loop turn later,
    // because until the new cards are laid out the scroll bar could still have a shorter range and
    // clamp it.
    const auto restore = qScopeGuard([scroll = QPointer(scroll), scrolled] {
      if (!scroll) return;
      QTimer::singleShot(0, scroll, [scroll, scrolled] {
        if (scroll) scroll->verticalScrollBar()->setValue(scrolled);
      });
    });
    choices->clearParts();
    QWidget* bar = Row{Text{.text = "@v1 permissions selected"_tr.trParams({{"v1", qint64(selection->keys().size())}}),
                            .weight = Weight::semiBold},
                       Stretch{},
                       Button{.label = "Select all"_tr,
                              .onPress =
                                  [selection, rebuild] {
                                    for (const PermissionModule& module : permissionModules()) {
                                      for (const QString& key : keysOf(module)) selection->add(key);
                                    }
                                    rebuild();
                                  },
                              .type = ButtonType::text},
                       Button{.label = "Clear all"_tr,
                              .onPress =
                                  [selection, rebuild] {
                                    selection->clear();
                                    rebuild();
                                  },
                              .type = ButtonType::text}}
                       .build();
    choices->addPart(bar);
    for (const PermissionModule& module : permissionModules()) {
      const QStringList keys = keysOf(module);
      const auto chosen = std::ranges::count_if(keys, [&](const QString& key) { return selection->contains(key); });
      // With 4 keys, 3 chosen gives mixed, 4 gives checked and 0 gives neither. A module without
      // actions has 0 of 0 chosen and must not count as complete.
      const bool all = !keys.isEmpty() && chosen == keys.size();
      CheckRowView* whole = CheckRow{
          .title = "Select all in this module"_tr,
          .checked = all,
          .mixed = chosen > 0 && !all,
          .onToggle = [selection, keys, all, rebuild](bool) {
            // The tap goes by `all` as it was when the row was built, not by the box's new state:
            // a mixed module is completed first, and only a complete one is emptied.
            for (const QString& key : keys) all ? selection->remove(key) : selection->add(key);
            rebuild();
          }}.build();
      auto* chips = new QWidget;
      auto* flow = new FlowLayout(chips);
      flow->setContentsMargins(0, 0, 0, 0);
      flow->setGap(8);
      for (const PermissionAction& action : module.actions) {
        const QString key = module.permissionOf(action);
        const bool on = selection->contains(key);
        // A sensitive action keeps its warning colours whether chosen or not; the icon and the
        // selected state tell the two apart.
        const bool sensitive = action.isSensitive();
        flow->addWidget(Chip{.label = action.label,
                             .selected = on,
                             .onTap =
                                 [selection, key, rebuild] {
                                   selection->toggle(key);
                                   rebuild();
                                 },
                             .icon = on ? Icon::check : Icon::circleOutline,
                             .background = sensitive ? tintOf(colour::caution) : QColor(),
                             .text = sensitive ? QColor(colour::warning) : QColor(),
                             .border = sensitive ? QColor(colour::caution) : QColor()}
                            .build());
      }
      // The module's label is shown as the catalogue writes it.
      choices->addPart(Card{
          Column{Row{Text{.text = QString::fromUtf8(module.label.source()), .weight = Weight::bold}, Stretch{}, whole},
                 chips}
              .gap(10),
          14}
                           .build());
    }
  };
  (*rebuildNow)();

  QWidget* body = Column{names, choices}.gap(16).build();
  dialog->setScrollingBody(body);
  dialog->setFixedWidth(window_size::dialogContentWidth(parent, 640) + 48);

  dialog->onConfirm([dialog = dialog.data(), roles, existing, name, description, selection] {
    // Only the check trims; the name is handed to the controller as typed.
    if (name->edit()->text().trimmed().isEmpty()) {
      name->setError("Enter a name."_tr);
      name->edit()->setFocus();
      return;
    }
    dialog->setBusy(true);
    // The values are passed as arguments because a coroutine copies its parameters into its frame,
    // while captures would die with this temporary lambda at the first suspension.
    [](QPointer<DialogFrame> dialog, RolesController* roles, std::optional<Role> existing, QString name,
       QString description, QStringList keys) -> QCoro::Task<> {
      bool saved = false;
      // Nobody awaits this task, so an exception is caught here and treated like a refusal: the
      // busy state ends and the dialog stays open.
      try {
        saved = existing ? co_await roles->updateRole(*existing, description, name, keys)
                         : co_await roles->createRole(description, name, keys);
      } catch (const std::exception&) {
        saved = false;
      }
      // The dialog can be gone by the time the save returns.
      if (!dialog) co_return;
      dialog->setBusy(false);
      if (saved) dialog->accept();
    }(dialog, roles, existing, name->edit()->text(), description->edit()->text(), selection->keys());
  });
  name->edit()->setFocus();
  co_await openAndWait(dialog);
}

}  // namespace kelvaro
