#pragma once

#include <QPointer>
#include <QStringList>
#include <optional>

#include <QCoro/QCoroTask>

#include "data/models/role.h"

class QWidget;

namespace kelvaro {

class RolesController;

namespace ui {
class DialogFrame;
}

/// The dialog of a new role or of `existing`: its name, its description and its keys, chosen module by module from
/// the catalogue; keys outside the catalogue stay as they were. It saves through `roles`, which must outlive it and
/// closes once the role was created or saved; refused, it stays open with what was typed. Returns once it has closed.
QCoro::Task<> showRoleFormDialog(QWidget* parent, RolesController* roles, std::optional<Role> existing = {});

/// The dialog itself, open: for tests that press its parts. Null while none is open.
QPointer<ui::DialogFrame> openRoleForm();

}  // namespace kelvaro
