/*
 * Edits the user's details and, for an owner, the shop's, through a controller shared with other
 * pages. The fields are bound to the controller's models, so saving hands over no text: the screen
 * checks the fields, then tells the controller to save. The controller's loading flag drives the
 * Save button and also blocks a second save. Changing the password and deleting the account are
 * coroutines around a dialog; they take copies of what they need first, since the screen may be
 * gone when they resume.
 */
#include "desktop/settings/profile_screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>

#include "core/interaction/user_prompts.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "desktop/settings/shop_logo_card.h"
#include "l10n/app_trans.h"
#include "modules/settings/profile_controller.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/bound_fields.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/field.h"
#include "ui/kit/header.h"
#include "ui/kit/layout.h"
#include "ui/kit/password_field.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// Counted in characters and used by the change-password dialog: five are refused, six pass.
constexpr int passwordMinimum = 6;

QLabel* caption(const QString& text) {
  return ui::Text{.text = text, .size = 14.5, .weight = ui::Weight::bold, .colour = ui::colour::primary}.build();
}

QLabel* note(const QString& text, QRgb colour = ui::colour::slate) {
  QLabel* label = ui::Text{.text = text, .size = 12.5, .colour = colour}.build();
  label->setWordWrap(true);
  return label;
}

}  // namespace

ProfileScreen::ProfileScreen(UserPrompts& prompts) : prompts_(prompts), profile_(ProfileController::shared(prompts)) {
  ProfileController& profile = *profile_;
  name_ = ui::BoundText{.label = "fullName"_tr,
                        .model = &profile.userName(),
                        .leadingIcon = ui::Icon::person,
                        .capitaliseWords = true}
              .build();
  email_ = ui::BoundText{.label = "email"_tr,
                         .model = &profile.userEmail(),
                         .keyboard = Qt::ImhEmailCharactersOnly,
                         .leftToRight = true,
                         .leadingIcon = ui::Icon::mail}
               .build();
  ui::TextInput* phone = ui::BoundText{.label = "mobileNumber"_tr,
                                       .model = &profile.userPhone(),
                                       .keyboard = Qt::ImhDialableCharactersOnly,
                                       .digitsOnly = true,
                                       .leftToRight = true,
                                       .leadingIcon = ui::Icon::phone}
                             .build();

  auto* form = new QWidget;
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  column->addWidget(caption("personalInformation"_tr));
  column->addWidget(name_);
  column->addWidget(email_);
  column->addWidget(phone);
  // Read once, when the page is built. For other roles shopName_ stays null, and validate() relies
  // on that to skip the shop's check.
  if (profile.isOwner()) {
    shopName_ = ui::BoundText{.label = "shopName"_tr,
                              .model = &profile.shopName(),
                              .leadingIcon = ui::Icon::store,
                              .capitaliseWords = true}
                    .build();
    column->addSpacing(8);
    column->addWidget(caption("businessShopSection"_tr));
    column->addWidget(ui::Card{shopLogoCard(prompts_), 16}.build());
    column->addWidget(shopName_);
    column->addWidget(ui::BoundText{
        .label = "city"_tr, .model = &profile.shopCity(), .leadingIcon = ui::Icon::store, .capitaliseWords = true}
                          .build());
    column->addWidget(ui::BoundText{.label = "addressArea"_tr,
                                    .model = &profile.shopAddress(),
                                    .leadingIcon = ui::Icon::store,
                                    .capitaliseWords = true}
                          .build());
    column->addWidget(ui::BoundText{.label = "shopPhone"_tr,
                                    .model = &profile.shopPhone(),
                                    .keyboard = Qt::ImhDialableCharactersOnly,
                                    .digitsOnly = true,
                                    .leftToRight = true,
                                    .leadingIcon = ui::Icon::phone}
                          .build());
  }
  save_ = ui::Button{.label = "saveChanges"_tr, .onPress = [this] { save(); }, .fullWidth = true}.build();
  column->addSpacing(6);
  column->addWidget(save_);
  QLabel* instant = note("changesSaveInstantly"_tr);
  instant->setAlignment(Qt::AlignCenter);
  column->addWidget(instant);
  column->addSpacing(8);
  column->addWidget(caption("security"_tr));
  column->addWidget(ui::Button{.label = "changePassword"_tr,
                               .icon = ui::Icon::lock,
                               .onPress = [this] { changePassword(); },
                               .type = ui::ButtonType::outlined,
                               .fullWidth = true}
                        .build());
  column->addSpacing(8);
  column->addWidget(caption("Delete account"_tr));
  column->addWidget(
      note("Permanently deletes your account and, if you own a shop, all of its data on our servers. "
           "This cannot be undone."_tr));
  column->addWidget(ui::Row{
      ui::Button{.label = "Delete my account"_tr,
                 .icon = ui::Icon::trash,
                 .onPress = [this] { deleteAccount(); },
                 .background = QColor(ui::colour::error)},
      ui::Stretch{}}.build());

  ui::Page{ui::Header{"myProfile"_tr, "editAccountInfo"_tr, ui::Icon::person}, ui::Card{form, 20}}.attachTo(this);

  const auto follow = [this] { save_->setLoading(profile_->isLoading().value()); };
  // The button is the connection's context, so the connection ends with it. The signal only tells
  // of changes, hence the direct call after it for a controller that is already loading.
  profile.isLoading().changed().connect(save_, follow);
  follow();
}

ProfileScreen::~ProfileScreen() = default;

void ProfileScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, for example when a minimised window is
  // restored. Only a show made by the program itself refreshes the profile.
  if (!event->spontaneous()) profile_->refresh();
}

// Sets the error of each field on every call, with an empty string clearing an old one, so all
// failing fields are marked at once. The result is then read back from those errors.
bool ProfileScreen::validate() {
  const QString name = name_->edit()->text().trimmed();
  const QString email = email_->edit()->text().trimmed();
  name_->setError(name.isEmpty() ? QString("nameRequired"_tr) : QString());
  // The empty case comes first, so a blank address is reported as missing, not as invalid. Beyond
  // that only an "@" is looked for: "name.example" fails, "name@example" passes.
  email_->setError(email.isEmpty()         ? QString("validatorEmailRequired"_tr)
                   : !email.contains(u'@') ? QString("validatorEmailInvalid"_tr)
                                           : QString());
  bool passed = name_->error().isEmpty() && email_->error().isEmpty();
  if (shopName_) {
    shopName_->setError(shopName_->edit()->text().trimmed().isEmpty() ? QString("shopNameRequired"_tr) : QString());
    passed = passed && shopName_->error().isEmpty();
  }
  return passed;
}

void ProfileScreen::save() {
  // The loading test comes first, so a call during a running save does nothing and leaves the
  // field errors alone.
  if (profile_->isLoading().value() || !validate()) return;
  // Goes back only if the page is still the one on show; otherwise pop() would leave a page the
  // user has since moved to.
  if (profile_->save() && isVisible()) {
    if (auto* navigator = AppNavigator::maybeCurrent()) navigator->pop();
  }
}

// Collects the passwords in a dialog, then lets the controller make the change after the dialog
// has closed. Cancelling ends it before the controller is called.
QCoro::Task<> ProfileScreen::changePassword() {
  const QPointer<ProfileScreen> self(this);
  const std::shared_ptr<ProfileController> profile = profile_;
  UserPrompts* prompts = &prompts_;
  auto* dialog = new ui::DialogFrame(
      {.title = "changePassword"_tr, .confirmLabel = "update"_tr, .cancelLabel = "cancel"_tr}, window());
  ui::TextInput* current =
      ui::PasswordField{.label = "currentPassword"_tr, .hint = "Enter current password"_tr}.build();
  // Built before the new-password field, which needs the pointer for `alsoShows`, although it
  // stands below it in the dialog.
  ui::TextInput* confirm =
      ui::PasswordField{.label = "confirmNewPassword"_tr, .hint = "Confirm new password"_tr}.build();
  ui::TextInput* next =
      ui::PasswordField{.label = "newPassword"_tr, .hint = "Enter new password"_tr, .alsoShows = {confirm}}.build();
  dialog->setBody(ui::Column{current, next, confirm}.gap(12).build());
  // Keeps the dialog's confirm button off while the controller is busy. The dialog is the context,
  // so the connection goes when it does.
  const auto follow = [dialog, profile] { dialog->confirmButton()->setEnabled(!profile->isLoading().value()); };
  profile->isLoading().changed().connect(dialog, follow);
  follow();
  dialog->onConfirm([dialog, prompts, current, next, confirm] {
    // The first failing check wins and only its message is shown. With a current password given,
    // "12345" is refused for its length, and "123456" with a different confirmation for the
    // mismatch. The dialog stays open each time, as accept() is not reached.
    const QString error = current->edit()->text().isEmpty()                 ? QString("enterCurrentPassword"_tr)
                          : next->edit()->text().size() < passwordMinimum   ? QString("validatorPasswordMinLength"_tr)
                          : confirm->edit()->text() != next->edit()->text() ? QString("validatorPasswordMismatch"_tr)
                                                                            : QString();
    if (!error.isEmpty()) {
      prompts->info("error"_tr, error);
      return;
    }
    dialog->accept();
  });
  ui::focusOncePlaced(current->edit());
  const QPointer<ui::TextInput> keptCurrent(current);
  const QPointer<ui::TextInput> keptNext(next);
  // Read before the dialog goes: it is deleted once it has closed.
  QString oldPassword;
  QString newPassword;
  // The references point into this coroutine's frame, which is suspended in openAndWait() while
  // the dialog can still emit. Only accepting copies the texts.
  QObject::connect(dialog, &QDialog::accepted, dialog, [&oldPassword, &newPassword, keptCurrent, keptNext] {
    if (keptCurrent) oldPassword = keptCurrent->edit()->text();
    if (keptNext) newPassword = keptNext->edit()->text();
  });
  if (!co_await ui::openAndWait(dialog)) co_return;
  co_await profile->changePassword(oldPassword, newPassword);
  Q_UNUSED(self);
}

// Unlike the password change, the request runs while the dialog is still open, so a refusal can be
// shown in it and the user can try again.
QCoro::Task<> ProfileScreen::deleteAccount() {
  const QPointer<ProfileScreen> self(this);
  const std::shared_ptr<ProfileController> profile = profile_;
  auto* dialog = new ui::DialogFrame({.title = "Delete your account?"_tr,
                                      .message = "Your account and, if you own a shop, all of its records will be "
                                                 "erased from our servers. Staff of your shop lose access. This "
                                                 "cannot be undone."_tr,
                                      .confirmLabel = "Delete forever"_tr,
                                      .cancelLabel = "Cancel"_tr,
                                      .destructive = true},
                                     window());
  ui::TextInput* password =
      ui::TextField{.label = "Password (Google accounts: type your email)"_tr, .obscured = true}.build();
  dialog->setBody(password);
  const QPointer<ui::DialogFrame> open(dialog);
  dialog->onConfirm([open, password, profile]() -> void {
    // The inner lambda captures nothing and takes its data as parameters, because a coroutine
    // copies parameters into its frame, while captures would die with the temporary lambda at the
    // end of this statement. The handler itself returns at once and does not wait for the task.
    [](QPointer<ui::DialogFrame> open, QPointer<ui::TextInput> password,
       std::shared_ptr<ProfileController> profile) -> QCoro::Task<> {
      if (!open || !password) co_return;
      // Clears the message of an earlier try before the dialog is marked busy for this one.
      open->setError({});
      open->setBusy(true);
      // An empty optional means the account was deleted; otherwise it holds the translation key of
      // the reason. Blanks around the entry are dropped.
      const std::optional<QString> refused = co_await profile->deleteAccount(password->edit()->text().trimmed());
      // The dialog may have been destroyed during the request, so the pointer is tested again
      // before it is touched.
      if (!open) co_return;
      open->setBusy(false);
      if (!refused) {
        open->accept();
        co_return;
      }
      open->setError(AppTrans::translate(*refused));
    }(open, password, profile);
  });
  ui::focusOncePlaced(password->edit());
  // The dialog is accepted only after a successful deletion, so a true result here means the
  // account is gone and the program can move to the sign-in page.
  if (!co_await ui::openAndWait(dialog)) co_return;
  if (auto* navigator = AppNavigator::maybeCurrent()) navigator->resetTo(route::login);
  Q_UNUSED(self);
}

}  // namespace kelvaro
