#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "core/state/screen_controller.h"
#include "modules/auth/auth_notifier.h"
#include "platform/observable.h"

namespace kelvaro {

class UserPrompts;

/// The signed-in user's own details, and the owner's shop details, credit-limit mode and module switches, as the
/// settings and profile pages edit them. Each save writes the records and the edit waiting for upload
/// ("pending_profile_" + user id, "pending_shop_" + shop id, merged over what still waits) in one commit, then
/// asks for one sync. It finds the storage service and the session in `Services`; UI thread only. Held by a
/// `std::shared_ptr`, which a password change or an account deletion keeps until it ends.
class ProfileController : public ScreenController, public std::enable_shared_from_this<ProfileController> {
public:
  /// `ownerHashRounds` is the digest count of the offline owner records, which tests lower.
  explicit ProfileController(UserPrompts& prompts, int ownerHashRounds = AuthNotifier::ownerHashRounds);

  /// The one controller of the session, shared by the pages that show it while any of them lives.
  static std::shared_ptr<ProfileController> shared(UserPrompts& prompts);

  bool isOwner() const;
  const FieldValue<bool>& isLoading() const { return isLoading_; }

  Observable<QString>& userName() { return fields_[0]; }
  Observable<QString>& userEmail() { return fields_[1]; }
  Observable<QString>& userPhone() { return fields_[2]; }
  Observable<QString>& shopName() { return fields_[3]; }
  Observable<QString>& shopCity() { return fields_[4]; }
  Observable<QString>& shopAddress() { return fields_[5]; }
  Observable<QString>& shopPhone() { return fields_[6]; }
  const FieldValue<QString>& creditLimitMode() const { return creditLimitMode_; }

  /// Fills the fields and switches from the user's and the shop's records again, unless something was typed or
  /// switched since they were last filled or saved. A page calls it each time it is shown.
  void refresh();

  /// Writes the user and, for the owner, the shop's four details; leaves the edits for the upload; asks for a sync
  /// and says so. False, with nothing written and an error toast, when the store fails.
  bool save();

  bool moduleOn(const QString& moduleKey) const;
  bool pageOn(const QString& pageKey) const;
  /// Change the switches only; nothing is stored until `saveModules`.
  void toggleModule(const QString& moduleKey, bool on);
  void togglePage(const QString& pageKey, bool on);
  /// The owner's: stores the switches on the shop and for the upload. Nothing without a shop or for anyone else. A
  /// failed write is told as an error, with nothing stored and the switches as they were chosen.
  void saveModules();
  /// The owner's: "off", "warn" or "block", stored at once. Nothing without a shop or for anyone else. True when
  /// stored; a failed write is told as an error and leaves the mode as it was.
  bool saveCreditLimitMode(const QString& mode);

  /// Sends the change through the outbox (queued while offline) and says how it went; never throws. Once the
  /// server took it, or it was queued with a current password that opens the offline owner record, that record
  /// takes the new password.
  QCoro::Task<> changePassword(QString current, QString password);
  /// Deletes the account on the server, then the offline owner records, then signs out. None on success, else the
  /// text to show; never throws.
  QCoro::Task<std::optional<QString>> deleteAccount(QString confirmation);

  /// The module list as `saveModules` stores it: none while every module and page is on.
  std::optional<QStringList> normalisedModules() const;

private:
  void fill();
  bool typedSinceFill() const;
  void materialiseAllOn();
  QStringList pagesOf(const QString& moduleKey) const;

  UserPrompts& prompts_;
  int ownerHashRounds_;
  FieldValue<bool>& isLoading_;
  FieldValue<QString>& creditLimitMode_;
  SetValue<QString>& enabledModules_;
  FieldValue<bool>& modulesLoaded_;
  std::array<Observable<QString>, 7> fields_;
  /// What the fields held when last filled or saved.
  std::array<QString, 7> filled_;
  bool switchedSinceFill_ = false;
  QString filledFor_;
};

}  // namespace kelvaro
