#pragma once

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include "core/services/services.h"
#include "core/state/screen_controller.h"
#include "data/models/role.h"

namespace kelvaro {

class UserPrompts;

/// The roles of the session's shop, as the staff and HR pages show them, and the owner's changes to them. Roles live
/// on the shop's server; every change goes through the offline outbox and is applied here at once, from the
/// server's answer or else from what was typed (a role made offline keeps its negative id until the list is loaded
/// again), and the list is written back to the read cache. The list is emptied and loaded again whenever the
/// session's shop changes, so that one shop never sees or caches another's roles. UI thread only.
class RolesController final : public ScreenController, public AppService {
public:
  /// `prompts` must outlive the controller.
  explicit RolesController(UserPrompts& prompts);

  /// The program's one controller, registered on first use.
  static RolesController& get(UserPrompts& prompts);

  /// In the server's order; new roles at the end.
  const ListValue<Role>& roles() const { return roles_; }
  /// True while a create or an update runs.
  const FieldValue<bool>& isLoading() const { return isLoading_; }
  /// The roles a staff member may be given: all but the owner's, in list order.
  std::vector<Role> assignableRoles() const;

  /// Replaces the list from the server, or else the cache; with neither, the list stays.
  QCoro::Task<> loadRoles();
  /// True when the role was created or queued; false when the user may not ("staff.create"), with nothing sent,
  /// queued or cached, when the server refused it, or when it could not be queued (told as an error). Texts as
  /// typed; they are trimmed here.
  QCoro::Task<bool> createRole(QString description, QString name, QStringList permissions);
  /// As `createRole`, asking "staff.edit".
  QCoro::Task<bool> updateRole(Role role, QString description, QString name, QStringList permissions);
  /// Copies the role; asks "staff.create".
  QCoro::Task<> duplicateRole(Role role);

  /// How many of each catalogue module's actions `permissions` grants, in catalogue order.
  static std::vector<std::pair<QString, ModuleCount>> countsOf(const QStringList& permissions);

protected:
  void onInit() override;

private:
  /// The roles with `role` in place of those with the id `replacing`, or at the end, written to the cache.
  std::vector<Role> cached(const Role& role, std::optional<qint64> replacing) const;
  /// The session's shop when the loading began is still the session's.
  bool stillFor(const QString& shopId) const;

  UserPrompts& prompts_;
  ListValue<Role>& roles_;
  FieldValue<bool>& isLoading_;
  Connection shopChanged_;
};

}  // namespace kelvaro
