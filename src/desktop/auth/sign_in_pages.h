#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "modules/auth/auth_notifier.h"

namespace kelvaro {

namespace ui {
class PushButton;
class TextInput;
}  // namespace ui

/// Acts on a sign-in's outcome: a session opens the dashboard (or shop setup while it has no shop) in place of
/// every page before; a refusal shows its title and message; a sign-in refused as a second one does nothing.
void handleAuthResult(const AuthResult& result);

/// The page of "/login": e-mail and password (or a cashier's PIN), the password-reset dialog and the way to
/// registration.
class LoginPage final : public QWidget {
public:
  explicit LoginPage(QWidget* parent = nullptr);
  ~LoginPage() override;

  ui::TextInput* email() const { return email_; }
  ui::TextInput* password() const { return password_; }
  ui::PushButton* submit() const { return submit_; }
  /// Checks the form and signs in; nothing starts while a field is refused.
  void signIn();

private:
  AuthNotifier auth_;
  ui::TextInput* email_;
  ui::TextInput* password_;
  ui::PushButton* submit_;
  Connection busy_;
};

/// The page of "/register": a new owner's name, e-mail and password.
class RegisterPage final : public QWidget {
public:
  explicit RegisterPage(QWidget* parent = nullptr);
  ~RegisterPage() override;

  ui::TextInput* name() const { return name_; }
  ui::TextInput* email() const { return email_; }
  ui::TextInput* password() const { return password_; }
  ui::TextInput* confirmation() const { return confirmation_; }
  ui::PushButton* submit() const { return submit_; }
  void registerOwner();

private:
  AuthNotifier auth_;
  ui::TextInput* name_;
  ui::TextInput* email_;
  ui::TextInput* password_;
  ui::TextInput* confirmation_;
  ui::PushButton* submit_;
  Connection busy_;
};

/// Asks for the e-mail of a forgotten password and sends the reset link; a press outside does not close it.
void showForgotPasswordDialog(QWidget* over, const QString& email);

}  // namespace kelvaro
