/*
 * Builds the sign-in and registration pages and the password-reset dialog, and carries each form
 * from typing to outcome. Submitting checks every field, marks the refused ones and starts a
 * request only when none is left; a coroutine then waits for the answer and drops it if the page
 * or dialog has gone. Sign-in and registration both end in handleAuthResult(), which picks the
 * next page or shows the failure. Until a form is first submitted its fields show no refusals;
 * after that, a refused field is checked again as the user types.
 */
#include "desktop/auth/sign_in_pages.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <functional>

#include "core/format/validators.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "desktop/app/app_prompts.h"
#include "desktop/auth/auth_layout.h"
#include "l10n/app_trans.h"
#include "ui/kit/button.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/theme/theme.h"

namespace kelvaro {

namespace {

// Shown as plain text, so a translation cannot bring in markup. It wraps by default; pinHint()
// turns that off for its single line.
QLabel* greyLine(const QString& text, qreal size, bool italic = false) {
  auto* line = new QLabel(text);
  line->setTextFormat(Qt::PlainText);
  line->setWordWrap(true);
  QFont font = ui::textFont(size);
  font.setItalic(italic);
  line->setFont(font);
  QPalette palette = line->palette();
  palette.setColor(QPalette::WindowText, QColor(ui::colour::slate));
  line->setPalette(palette);
  return line;
}

// One line under the password: a wrapped label beside the fields would squeeze them.
QLabel* pinHint() {
  QLabel* hint = greyLine("Cashiers: type the 4–6 digit PIN your owner gave you."_tr, 12);
  hint->setWordWrap(false);
  return hint;
}

// Shows the field's refusal under it, and tells whether there was none.
bool passes(ui::TextInput* field, const std::optional<QString>& refusal) {
  field->setError(refusal.value_or(QString()));
  return !refusal;
}

// Once a field shows a refusal, every edit of `source` checks it again, so that a mended field turns back from red.
void recheckWhileRefused(ui::TextInput* field, QLineEdit* source, std::function<std::optional<QString>()> check) {
  // textEdited fires for the user's typing and not for setText(), so text filled in by code starts
  // no check. With `field` as the context, the connection ends when the field does.
  QObject::connect(source, &QLineEdit::textEdited, field, [field, check = std::move(check)] {
    // A field without a refusal is left alone, so nobody is told off halfway through a first
    // entry. A check that fails for another reason replaces the message.
    if (!field->error().isEmpty()) field->setError(check().value_or(QString()));
  });
}

// An eye at the end of each field that shows or hides what is typed in all of them.
void addEye(std::initializer_list<ui::TextInput*> fields) {
  // The handlers run long after this call, when the initializer list's array no longer exists, so
  // they hold a copy of the pointers.
  const std::vector<ui::TextInput*> all(fields);
  for (ui::TextInput* field : all) {
    QToolButton* eye = nullptr;
    eye = field->box()->addTrailing(ui::Icon::visibility, "Show password"_tr, [all] {
      // The first field decides for all of them, which keeps them in step: with two hidden fields,
      // a press on either eye shows both and the next press hides both.
      const bool hidden = all.front()->edit()->echoMode() == QLineEdit::Password;
      for (ui::TextInput* each : all) each->edit()->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
    });
    // Keeps the cursor in the field when the eye is pressed, and keeps Tab going from field to
    // field.
    eye->setFocusPolicy(Qt::NoFocus);
  }
}

// `obscured` starts the field hidden; such fields are then passed to addEye() by the page.
ui::TextInput* field(const QString& label, const QString& hint = {}, bool obscured = false) {
  auto* input = ui::TextField{.label = label, .hint = hint, .obscured = obscured}.build();
  // As tall as its label, box and error need: a wrapped line beside it must not squeeze it.
  input->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return input;
}

// The page may be gone when the answer comes: then nothing is shown and nothing opens.
QCoro::Task<> signedIn(QPointer<LoginPage> page, QCoro::Task<AuthResult> signIn) {
  const AuthResult result = co_await std::move(signIn);
  if (page) handleAuthResult(result);
}

// Greets the new owner only after a real sign-in, then leaves the navigation or the failure
// message to handleAuthResult(). That call may replace the page, so nothing touches `page` after
// it.
QCoro::Task<> registered(QPointer<RegisterPage> page, QCoro::Task<AuthResult> registration) {
  const AuthResult result = co_await std::move(registration);
  if (!page) co_return;
  if (std::holds_alternative<AuthSignedIn>(result)) {
    appPrompts().success("Welcome to Kelvaro!"_tr, "Your account is ready. Let's set up your shop."_tr);
  }
  handleAuthResult(result);
}

// The notifier and the address are held by the coroutine itself, so the request can finish even
// when the dialog and its handlers are deleted meanwhile.
QCoro::Task<> sendReset(QPointer<QDialog> dialog, std::shared_ptr<AuthNotifier> auth, QString email) {
  const auto failed = co_await auth->forgotPassword(email);
  if (!dialog) co_return;
  // A failure keeps the dialog open with the address still in it, ready for another try.
  if (failed) {
    appPrompts().error(AppTrans::translate(failed->title), AppTrans::translate(failed->message));
    co_return;
  }
  // Closed before the message appears, so the message does not come up over a finished dialog.
  dialog->accept();
  appPrompts().success("Email Sent"_tr,
                       "Password reset link sent to @v1. Check your inbox."_tr.trParams({{"v1", email}}));
}

}  // namespace

void handleAuthResult(const AuthResult& result) {
  if (const auto* signedIn = std::get_if<AuthSignedIn>(&result)) {
    // The choice rests on `hasShop`: an owner who has just registered without a shop goes to set
    // one up, and a returning one goes straight to the dashboard.
    AppNavigator::current().resetTo(signedIn->hasShop ? route::dashboard : route::shopSetup);
  } else if (const auto* failed = std::get_if<AuthFailed>(&result)) {
    appPrompts().error(AppTrans::translate(failed->title), AppTrans::translate(failed->message));
  }
}

// Makes the fields first, then their checks and key handling, then the layout, and sets the tab
// order last.
LoginPage::LoginPage(QWidget* parent)
    : QWidget(parent),
      email_(field("email"_tr, "you@example.com")),
      password_(field("Password or cashier PIN"_tr, {}, true)),
      submit_(ui::Button{.label = "login"_tr, .onPress = [this] { signIn(); }, .fullWidth = true}.build()) {
  email_->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  addEye({password_});
  recheckWhileRefused(email_, email_->edit(), [this] { return Validators::email(email_->edit()->text()); });
  recheckWhileRefused(password_, password_->edit(),
                      [this] { return Validators::passwordOrPin(password_->edit()->text()); });
  // Return walks through the form: from the e-mail to the password, and from there to signing in.
  connect(email_->edit(), &QLineEdit::returnPressed, password_->edit(), [this] { password_->edit()->setFocus(); });
  connect(password_->edit(), &QLineEdit::returnPressed, this, [this] { signIn(); });
  // Reads the e-mail at the moment of the press, so what is already typed need not be typed again
  // in the dialog.
  auto* forgot = ui::Button{.label = "forgotPassword"_tr,
                            .onPress = [this] { showForgotPasswordDialog(this, email_->edit()->text()); },
                            .type = ui::ButtonType::text}
                     .build();
  auto* registerLink = ui::Button{.label = "register"_tr,
                                  .onPress = [] { AppNavigator::current().push(route::registration); },
                                  .type = ui::ButtonType::text,
                                  .text = QColor(ui::colour::onPrimary)}
                           .build();
  // Only the notifier's busy state drives the button, so it goes back to normal after a failure as
  // well as after a success.
  busy_ = auth_.busy().changed().connect([this] { submit_->setLoading(auth_.busy().value()); });

  attachAuthColumn(
      this, {
                authBrandHeader(),
                authFormCard("login"_tr, "welcomeBackSubtitle"_tr,
                             ui::Column{
                                 email_,
                                 password_,
                                 pinHint(),
                                 ui::Row{ui::Stretch{}, forgot},
                                 submit_,
                             }
                                 .gap(10)),
                ui::Row{ui::Stretch{}, whiteLine("dontHaveAccount"_tr, 14, false), registerLink, ui::Stretch{}}.gap(0),
            });
  // Qt needs both widgets of a tab order in the same window, so this follows attachAuthColumn().
  // It takes Tab from the password to the login button, past the reset link that stands between
  // them.
  setTabOrder(email_->edit(), password_->edit());
  setTabOrder(password_->edit(), submit_);
  ui::focusOncePlaced(email_->edit());
}

LoginPage::~LoginPage() = default;

void LoginPage::signIn() {
  // Both checks run before the test below, so an empty form shows its refusals together rather
  // than one per press.
  const bool emailOk = passes(email_, Validators::email(email_->edit()->text()));
  const bool passwordOk = passes(password_, Validators::passwordOrPin(password_->edit()->text()));
  if (!emailOk || !passwordOk) return;
  signedIn(this, auth_.loginWithEmail(email_->edit()->text(), password_->edit()->text()));
}

// Four fields with the same checks as registerOwner(), so a field that turns back from red while
// typing also passes on submit if it is left unchanged.
RegisterPage::RegisterPage(QWidget* parent)
    : QWidget(parent),
      name_(field("fullName"_tr)),
      email_(field("email"_tr, "you@example.com")),
      password_(field("password"_tr, {}, true)),
      confirmation_(field("confirmPassword"_tr, {}, true)),
      submit_(ui::Button{.label = "register"_tr, .onPress = [this] { registerOwner(); }, .fullWidth = true}.build()) {
  addEye({password_, confirmation_});
  // Captures nothing, so each check can hold its own copy.
  const auto text = [](const ui::TextInput* input) { return input->edit()->text(); };
  recheckWhileRefused(name_, name_->edit(), [this, text] { return Validators::name(text(name_)); });
  recheckWhileRefused(email_, email_->edit(), [this, text] { return Validators::email(text(email_)); });
  recheckWhileRefused(password_, password_->edit(), [this, text] { return Validators::password(text(password_)); });
  // Reads both fields at the time of the check, so it compares what they hold then.
  const auto same = [this, text] { return Validators::confirmPassword(text(confirmation_), text(password_)); };
  recheckWhileRefused(confirmation_, confirmation_->edit(), same);
  // A mismatch can be mended from either side, so typing in the password also checks the
  // confirmation again. With "abcd1234" against "abcd123", removing the 4 from the first clears
  // the refusal just as adding it to the second does.
  recheckWhileRefused(confirmation_, password_->edit(), same);
  connect(confirmation_->edit(), &QLineEdit::returnPressed, this, [this] { registerOwner(); });
  // Back to the page under this one (the sign-in page); nothing when this page was opened by itself.
  const auto back = [] { AppNavigator::current().pop(); };
  auto* backButton = ui::Button{.label = {},
                                .icon = ui::Icon::chevronLeft,
                                .onPress = back,
                                .type = ui::ButtonType::text,
                                .text = QColor(ui::colour::onPrimary)}
                         .build();
  // The button has an icon and no label, so the tooltip names it for the mouse and the accessible
  // name for screen readers.
  backButton->setToolTip("back"_tr);
  backButton->setAccessibleName("back"_tr);
  auto* login = ui::Button{.label = "alreadyHaveAccount"_tr, .onPress = back, .type = ui::ButtonType::text}.build();
  busy_ = auth_.busy().changed().connect([this] { submit_->setLoading(auth_.busy().value()); });

  attachAuthColumn(this, {
                             ui::Row{backButton, whiteLine("createAccountHeadline"_tr, 22, true), ui::Stretch{}},
                             authFormCard("register"_tr, {},
                                          ui::Column{name_, email_, password_, confirmation_, submit_,
                                                     ui::Row{ui::Stretch{}, login, ui::Stretch{}}}
                                              .gap(10)),
                         });
  ui::focusOncePlaced(name_->edit());
}

RegisterPage::~RegisterPage() = default;

// Runs all four checks before deciding, so each wrong field is marked on the same press. The
// confirmation is checked against the password even when the password itself was refused.
void RegisterPage::registerOwner() {
  const bool nameOk = passes(name_, Validators::name(name_->edit()->text()));
  const bool emailOk = passes(email_, Validators::email(email_->edit()->text()));
  const bool passwordOk = passes(password_, Validators::password(password_->edit()->text()));
  const bool sameOk =
      passes(confirmation_, Validators::confirmPassword(confirmation_->edit()->text(), password_->edit()->text()));
  if (!nameOk || !emailOk || !passwordOk || !sameOk) return;
  registered(this, auth_.registerOwner(name_->edit()->text(), email_->edit()->text(), password_->edit()->text(),
                                       confirmation_->edit()->text()));
}

// Opens the dialog over `over` and returns at once; it deletes itself when closed. `email` only
// fills the field at the start and may be changed there.
void showForgotPasswordDialog(QWidget* over, const QString& email) {
  auto* dialog = new QDialog(over);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setModal(true);
  dialog->setWindowTitle("forgotPassword"_tr);
  // The dialog has a notifier of its own, so a reset under way puts the loading state on its Send
  // button and not on the login page's.
  auto auth = std::make_shared<AuthNotifier>();
  auto* address = ui::TextField{.label = "email"_tr, .hint = "Enter your email"_tr, .text = email}.build();
  auto* cancel = ui::Button{.label = "cancel"_tr, .type = ui::ButtonType::text}.build();
  auto* send = ui::Button{.label = "Send Reset Link"_tr}.build();
  QObject::connect(cancel, &QAbstractButton::clicked, dialog, &QDialog::reject);
  // Send does not close the dialog; sendReset() does, once the request has succeeded.
  QObject::connect(send, &QAbstractButton::clicked, dialog,
                   [dialog, auth, address] { sendReset(dialog, auth, address->edit()->text()); });
  auth->busy().changed().connect(dialog, [send, auth] { send->setLoading(auth->busy().value()); });
  auto* title = new QLabel("forgotPassword"_tr);
  title->setFont(ui::textFont(18, ui::Weight::bold));
  ui::Column{
      title,
      greyLine("Enter your email and we'll send a reset link."_tr, 14),
      address,
      greyLine("For cashiers: contact your shop owner to reset your PIN."_tr, 12, true),
      ui::Row{ui::Stretch{}, cancel, send},
  }
      .margins({24, 24, 24, 20})
      .attachTo(dialog);
  dialog->setMinimumWidth(400);
  dialog->open();
}

}  // namespace kelvaro
