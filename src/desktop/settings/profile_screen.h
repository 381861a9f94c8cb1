#pragma once

#include <QWidget>
#include <memory>

#include <QCoro/QCoroTask>

namespace kelvaro {

class ProfileController;
class UserPrompts;

namespace ui {
class PushButton;
class TextInput;
}  // namespace ui

/// The page of "/settings/profile": the user's own details and, for the owner, the shop's, checked when saved; the
/// change of password and the deletion of the account, each in a dialog. It edits through the session's profile
/// controller, which it shares with the settings page.
class ProfileScreen final : public QWidget {
public:
  explicit ProfileScreen(UserPrompts& prompts);
  ~ProfileScreen() override;

  /// Checks the fields and, when they pass, saves and goes back.
  void save();
  /// The checks' messages under the fields; true when every field passes.
  bool validate();
  /// The change-password dialog; it runs the change once its own checks pass.
  QCoro::Task<> changePassword();
  /// Asks for the password and deletes the account; signed out, the program goes back to the sign-in page.
  QCoro::Task<> deleteAccount();

protected:
  void showEvent(QShowEvent* event) override;

private:
  UserPrompts& prompts_;
  std::shared_ptr<ProfileController> profile_;
  ui::TextInput* name_;
  ui::TextInput* email_;
  ui::TextInput* shopName_ = nullptr;
  ui::PushButton* save_;
};

}  // namespace kelvaro
