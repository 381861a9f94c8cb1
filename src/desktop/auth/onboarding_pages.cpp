/*
 * Builds the shop-setup and e-mail confirmation pages and runs their requests without blocking the
 * window. A press or Return starts a request, and its task goes into a small coroutine together
 * with a QPointer to the page, banner or dialog; once the answer is there, the coroutine checks
 * that this widget still exists before acting on it. QCoro tasks start at once and carry on when
 * the returned task is dropped, so callers keep none of them. The banner starts hidden, asks for
 * the e-mail's state itself and opens the code dialog, whose acceptance hides it again.
 */
#include "desktop/auth/onboarding_pages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/format/validators.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/auth_service.h"
#include "desktop/app/app_prompts.h"
#include "desktop/auth/auth_layout.h"
#include "l10n/app_trans.h"
#include "modules/auth/email_verification.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/field.h"
#include "ui/kit/gradient_header.h"
#include "ui/kit/header.h"
#include "ui/kit/layout.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

constexpr int formWidth = 560;
constexpr int noticeWidth = 440;
constexpr int mailIconSize = 72;

// Plain text format keeps a "<" in a translation from being read as markup. The palette is copied
// from the label, changed in one role and set back, so its other colours stay as they were.
QLabel* text(const QString& value, qreal size, ui::Weight weight, QRgb colour) {
  auto* line = new QLabel(value);
  line->setTextFormat(Qt::PlainText);
  line->setWordWrap(true);
  line->setFont(ui::textFont(size, weight));
  QPalette palette = line->palette();
  palette.setColor(QPalette::WindowText, QColor(colour));
  line->setPalette(palette);
  return line;
}

// An absent refusal becomes an empty error text, so the same call shows a new refusal and clears
// an old one.
bool passes(ui::TextInput* field, const std::optional<QString>& refusal) {
  field->setError(refusal.value_or(QString()));
  return !refusal;
}

// `created` leaves for the dashboard and `failed` tells the message; an outcome of another kind
// ends here without a word, and the page stays.
QCoro::Task<> saved(QPointer<ShopSetupPage> page, QCoro::Task<ShopSetupOutcome> creation) {
  const ShopSetupOutcome outcome = co_await std::move(creation);
  // The page may have been closed during the wait; a late answer must not navigate away from
  // whatever is open by then.
  if (!page) co_return;
  if (outcome.kind == ShopSetupOutcome::Kind::created) {
    AppNavigator::current().resetTo(route::dashboard);
  } else if (outcome.kind == ShopSetupOutcome::Kind::failed) {
    appPrompts().error("Could not create shop"_tr, outcome.message);
  }
}

// The one place that shows the banner: an answer of false leaves it as the constructor hid it.
QCoro::Task<> check(QPointer<VerifyEmailBanner> banner) {
  const bool unconfirmed = co_await EmailVerification::isUnconfirmed();
  if (banner && unconfirmed) banner->show();
}

// Closes the dialog only on a true answer. Otherwise it stays open for another code, and the
// reason reaches it through the error() connection made in enterCode().
QCoro::Task<> confirmed(QPointer<ui::DialogFrame> dialog, QCoro::Task<bool> confirmation) {
  const bool done = co_await std::move(confirmation);
  if (done && dialog) dialog->accept();
}

// Opens the code dialog and returns while it is still on screen. Everything it needs later is
// therefore on the heap: the dialog deletes itself on closing, and the handlers share the
// verification among them.
void enterCode(QPointer<VerifyEmailBanner> banner) {
  auto* dialog = new ui::DialogFrame({.title = "Confirm your email"_tr,
                                      .message = "We emailed you a 6-digit code."_tr,
                                      .confirmLabel = "Confirm"_tr,
                                      .cancelLabel = "Later"_tr},
                                     banner ? banner->window() : nullptr);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto verification = std::make_shared<EmailVerification>(appPrompts());
  // The dialog follows the verification's state rather than the calls that change it, so
  // confirming and resending report in the same way. No error gives an empty text, which clears
  // the old message.
  verification->error().changed().connect(
      dialog, [dialog, verification] { dialog->setError(verification->error().value().value_or(QString())); });
  verification->busy().changed().connect(dialog,
                                         [dialog, verification] { dialog->setBusy(verification->busy().value()); });
  auto* code = ui::TextField{.label = "Code"_tr, .maxLength = 6}.build();
  // A hint for on-screen keyboards only; it does not filter what a hardware keyboard types.
  code->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
  auto* again = ui::Button{.label = "Send a new code"_tr, .type = ui::ButtonType::text}.build();
  QObject::connect(again, &QAbstractButton::clicked, dialog, [verification] { verification->resend(); });
  dialog->setBody(ui::Column{code, ui::Row{again, ui::Stretch{}}}.gap(6).build());
  // The code is read when the user confirms, not when the dialog opens. The button and Return
  // share this handler, so both wait for the answer before the dialog closes.
  const auto confirm = [dialog, code, verification] { confirmed(dialog, verification->confirm(code->edit()->text())); };
  dialog->onConfirm(confirm);
  QObject::connect(code->edit(), &QLineEdit::returnPressed, dialog, confirm);
  // Only acceptance hides the banner; a dialog closed in another way leaves it there to be opened
  // again.
  QObject::connect(dialog, &QDialog::accepted, banner, [banner] {
    if (banner) banner->hide();
  });
  // Unlike exec(), open() returns at once and runs no nested event loop.
  dialog->open();
  code->edit()->setFocus();
}

}  // namespace

ShopSetupPage::ShopSetupPage(QWidget* parent)
    : QWidget(parent),
      shopName_(ui::TextField{.label = "shopName"_tr}.build()),
      ownerName_(ui::TextField{.label = "ownerName"_tr}.build()),
      area_(ui::TextField{.label = "area"_tr}.build()),
      submit_(ui::Button{.label = "saveAndContinue"_tr, .onPress = [this] { save(); }, .fullWidth = true}.build()) {
  connect(area_->edit(), &QLineEdit::returnPressed, this, [this] { save(); });
  // The connection is kept in a member declared after `setup_`, so it is destroyed before the
  // notifier it listens to.
  busy_ = setup_.busy().changed().connect([this] { submit_->setLoading(setup_.busy().value()); });

  auto* form = ui::Card{ui::Column{
                            text("Welcome to Kelvaro"_tr, 24, ui::Weight::extraBold, ui::colour::ink),
                            text("Setup your shop to start earning"_tr, 14, ui::Weight::regular, ui::colour::slate),
                            shopName_,
                            ownerName_,
                            area_,
                            submit_,
                        }
                            .gap(12),
                        24}
                   .build();
  // The card keeps its 560 pixels however wide the window is; in a narrower one the scroll area
  // scrolls sideways instead of squeezing the fields.
  form->setFixedWidth(formWidth);
  auto* holder = new QWidget;
  auto* centre = new QVBoxLayout(holder);
  centre->setContentsMargins(ui::metric::pagePadding, ui::metric::pagePadding, ui::metric::pagePadding,
                             ui::metric::pagePadding);
  centre->addWidget(form, 0, Qt::AlignHCenter);
  // Takes the spare height, so the card stays at the top of a tall window.
  centre->addStretch();
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(holder);

  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(ui::colour::background));
  setPalette(palette);
  // A scroll area makes its widget fill its own background, so the holder is given the page's
  // colour outright.
  holder->setPalette(palette);
  // The hidden banner takes no room in the column; the layout makes space for it once check()
  // shows it.
  ui::Column{
      new ui::GradientHeaderView({.title = "setupShop"_tr, .icon = ui::Icon::store}),
      new VerifyEmailBanner,
      scroll,
  }
      .margins({ui::metric::pagePadding, ui::metric::pagePadding, ui::metric::pagePadding, 0})
      .gap(ui::metric::rowGap)
      .attachTo(this);
  ui::focusOncePlaced(shopName_->edit());
}

ShopSetupPage::~ShopSetupPage() = default;

// Reached from the button and from Return in the area field. The two names are checked here; the
// area is handed on as typed.
void ShopSetupPage::save() {
  const bool shopOk = passes(shopName_, Validators::minLength(shopName_->edit()->text(), "Shop Name"_tr));
  const bool ownerOk = passes(ownerName_, Validators::minLength(ownerName_->edit()->text(), "Owner Name"_tr));
  // Both checks have run by now, so two bad names are marked together. Joining the calls with &&
  // would leave the second unmarked until the first was mended.
  if (!shopOk || !ownerOk) return;
  saved(this, setup_.createShop(area_->edit()->text(), shopName_->edit()->text(), ownerName_->edit()->text()));
}

VerifyEmailBanner::VerifyEmailBanner(QWidget* parent) : QWidget(parent) {
  auto* enter = ui::Button{.label = "Enter code"_tr, .type = ui::ButtonType::text}.build();
  connect(enter, &QAbstractButton::clicked, this, [this] { enterCode(this); });
  auto* row = new QVBoxLayout(this);
  row->setContentsMargins(16, 8, 12, 8);
  row->addWidget(
      ui::Row{text("Confirm your email to protect your account."_tr, 14, ui::Weight::semiBold, ui::colour::ink), enter}
          .gap(12)
          .stretch(0, 1)
          .build());
  // An explicit hide() keeps the banner from appearing along with its parent page before the
  // answer is known.
  hide();
  check(this);
}

void VerifyEmailBanner::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath box;
  // Moves the outline in by half a pixel, so that the one-pixel pen stays inside the widget: at a
  // width of 100 the right edge lies at 99.5 and its stroke covers 99 to 100.
  box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::metric::tileRadius, ui::metric::tileRadius);
  painter.fillPath(box, ui::colour::withOpacity(ui::colour::warning, 0.12));
  painter.setPen(ui::colour::withOpacity(ui::colour::warning, 0.5));
  painter.drawPath(box);
}

VerifyEmailPage::VerifyEmailPage(QString email, QWidget* parent) : QWidget(parent), email_(std::move(email)) {
  auto* resendButton = ui::Button{.label = "resendEmail"_tr, .type = ui::ButtonType::outlined}.build();
  connect(resendButton, &QAbstractButton::clicked, this, [this] {
    // The page and the task are parameters, not captures: a coroutine keeps its parameters across
    // the wait, while the lambda object itself is gone after this statement.
    [](QPointer<VerifyEmailPage> page, QCoro::Task<bool> resending) -> QCoro::Task<> {
      const bool sent = co_await std::move(resending);
      if (!page) co_return;
      if (sent) {
        appPrompts().success("Email Sent"_tr, "Verification email sent. Check your inbox."_tr);
      } else {
        appPrompts().error("Error"_tr, "Could not resend email. Try again."_tr);
      }
    }(this, auth_.resendVerification(email_));
  });
  // Back to the page that opened this one; opened on its own, back to the sign-in page.
  const auto leave = [] {
    if (!AppNavigator::current().pop()) AppNavigator::current().resetTo(route::login);
  };
  auto* back = ui::Button{.label = "Back to Login"_tr, .onPress = leave, .type = ui::ButtonType::text}.build();
  auto* icon = new QLabel;
  // Rendered at the size it is shown at, so the label never scales it.
  icon->setPixmap(ui::toQIcon(ui::Icon::mail, QColor(ui::colour::primary), mailIconSize).pixmap(mailIconSize));
  auto* headline = text("verifyEmail"_tr, 22, ui::Weight::bold, ui::colour::ink);
  auto* message = text("verifyEmailMsg"_tr, 14, ui::Weight::regular, ui::colour::slate);
  headline->setAlignment(Qt::AlignCenter);
  message->setAlignment(Qt::AlignCenter);
  // The texts take the column's width, so that they wrap there; the icon and the buttons stand in its middle.
  auto* column = new QWidget;
  column->setMaximumWidth(noticeWidth);
  auto* lines = new QVBoxLayout(column);
  lines->setContentsMargins(0, 40, 0, 0);
  lines->setSpacing(12);
  lines->addWidget(icon, 0, Qt::AlignHCenter);
  lines->addWidget(headline);
  lines->addWidget(message);
  lines->addSpacing(8);
  lines->addWidget(resendButton, 0, Qt::AlignHCenter);
  lines->addWidget(back, 0, Qt::AlignHCenter);
  lines->addStretch();
  auto* body = new QWidget;
  auto* centred = new QHBoxLayout(body);
  centred->setContentsMargins(ui::metric::pagePadding, 0, ui::metric::pagePadding, ui::metric::pagePadding);
  // Added without an alignment, which lets the column grow up to its 440 pixels; with one it would
  // be held to its size hint and the texts would wrap too early.
  centred->addWidget(column);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(body);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins({});
  page->setSpacing(0);
  // The bar's back button and the button under the text share `leave`, so both end on the same
  // page.
  page->addWidget(new ui::AppBar("verifyEmail"_tr, leave));
  page->addWidget(scroll, 1);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(ui::colour::background));
  setPalette(palette);
}

}  // namespace kelvaro
