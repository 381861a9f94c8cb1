#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "core/state/screen_controller.h"
#include "data/models/user_model.h"

namespace kelvaro {

class UserPrompts;

/// A cashier as the add form gives them. Texts as typed; they are trimmed here.
struct NewCashier {
  QString name;
  QString email;
  OptionalText phone;
  QString pin;
  bool canSeeBuyPrice = false;
  std::optional<qint64> roleId;
  OptionalText roleName;
};

/// The per-user flags that the owner may set apart from a role.
struct StaffFlags {
  bool canDownloadReports = false;
  bool canEditShop = false;
  bool canManageExpenses = false;
  bool canManageStaff = false;
  bool canSeeBuyPrice = false;
  bool canViewReports = false;
};

/// The staff page's list of the shop's active users and what the owner does to them. Each change is made here at
/// once and sent to the server through the offline outbox, so that it reaches the server later when offline. A
/// request path names a user by `pathSegment` of their id; a change of a user whose id it refuses, or (but for a
/// removal) whose id is no whole number, is made on this device only. Each operation asks its permission first and
/// does nothing, after the no-access toast, without it. Held by a `std::shared_ptr`, which an operation keeps until
/// it ends; UI thread only.
class StaffController : public ScreenController, public std::enable_shared_from_this<StaffController> {
public:
  explicit StaffController(UserPrompts& prompts);

  /// The shop's active users, the owner first, then by name.
  const ListValue<std::shared_ptr<const UserModel>>& staffList() const { return staffList_; }
  /// True while a cashier is being added.
  const FieldValue<bool>& isLoading() const { return isLoading_; }

  /// Downloads the staff when online (a failure is passed over), then lists them; each time the page is shown.
  QCoro::Task<> open();
  void loadStaff();

  /// Stores the user and the check value of the PIN together and lists them at once, then or later on the server.
  /// True once stored; false, after the toast that says why, when refused or not written.
  QCoro::Task<bool> addStaff(NewCashier cashier);
  /// Throws what the store throws, with the old PIN kept here and nothing queued for the server.
  QCoro::Task<> resetPin(QString userId, QString pin);
  /// Takes the user off the list at once; a refusal of the server, or a failure to queue the removal, puts them back.
  QCoro::Task<> removeStaff(QString userId);
  /// Writes the user's rights here, and `alongside` (what else the same save writes) in the same commit, then sends
  /// the rights to the server. Throws what the store throws, with neither written. When the change cannot be queued
  /// for the server, puts the rights back, and by `putBack` what `alongside` wrote, in one commit, and throws.
  QCoro::Task<> updatePermissions(QString userId, StaffFlags flags, std::function<void()> alongside = {},
                                  std::function<void()> putBack = {});
  /// True when assigned; false, with nothing changed here, when refused here or by the server or not written.
  QCoro::Task<bool> assignRole(QString userId, qint64 roleId, QString roleName);

  /// The role's flags of the older per-user scheme, from the cached roles of the session's shop; empty when it is
  /// not cached.
  static std::vector<std::pair<QString, bool>> roleFlags(std::optional<qint64> roleId);

private:
  UserPrompts& prompts_;
  ListValue<std::shared_ptr<const UserModel>>& staffList_;
  FieldValue<bool>& isLoading_;
};

}  // namespace kelvaro
