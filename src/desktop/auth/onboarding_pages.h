#pragma once

#include <QWidget>

#include "modules/auth/auth_notifier.h"
#include "modules/onboarding/shop_setup_notifier.h"

namespace kelvaro {

namespace ui {
class PushButton;
class TextInput;
}  // namespace ui

/// The page of "/shop-setup": an owner without a shop names it, and lands on the dashboard.
class ShopSetupPage final : public QWidget {
public:
  explicit ShopSetupPage(QWidget* parent = nullptr);
  ~ShopSetupPage() override;

  ui::TextInput* shopName() const { return shopName_; }
  ui::TextInput* ownerName() const { return ownerName_; }
  ui::TextInput* area() const { return area_; }
  ui::PushButton* submit() const { return submit_; }
  void save();

private:
  ShopSetupNotifier setup_;
  ui::TextInput* shopName_;
  ui::TextInput* ownerName_;
  ui::TextInput* area_;
  ui::PushButton* submit_;
  Connection busy_;
};

/// The notice on the shop-setup page while the server reports the owner's e-mail as unconfirmed, with the way to
/// enter the e-mailed code. Hidden in an offline session, and whenever the server cannot be asked.
class VerifyEmailBanner final : public QWidget {
public:
  explicit VerifyEmailBanner(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;
};

/// The page of "/verify-email": asks the server to send the verification e-mail again.
class VerifyEmailPage final : public QWidget {
public:
  explicit VerifyEmailPage(QString email, QWidget* parent = nullptr);

private:
  QString email_;
  AuthNotifier auth_;
};

}  // namespace kelvaro
