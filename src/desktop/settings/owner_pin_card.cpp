/*
 * Shows whether the owner's PIN is on and runs the steps to set, change or remove it. The card
 * keeps no state of its own: rebuild() asks the approval service and replaces the whole content,
 * and both actions end in it. The actions are coroutines that wait on dialogs, during which the
 * card may be destroyed, so they hold it through a QPointer and test it before use. New digits
 * come from askNewPin(), which checks them before its dialog closes.
 */
#include "desktop/settings/owner_pin_card.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/interaction/user_prompts.h"
#include "core/services/audit_log.h"
#include "core/services/owner_approval.h"
#include "l10n/app_trans.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

constexpr int dialogWidth = 320;
constexpr QRgb pinOnColour = ui::colour::success;

class OwnerPinCard final : public QWidget {
public:
  explicit OwnerPinCard(UserPrompts& prompts) : prompts_(prompts) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(holder_);
    rebuild();
  }

  void rebuild() {
    auto& approval = Services::find<OwnerApproval>();
    const bool on = approval.isEnabled();
    auto* mark = ui::iconLabel(ui::Icon::lock, 22, on ? pinOnColour : ui::colour::hint);
    ui::PushButton* set = ui::Button{
        .label = on ? "Change PIN"_tr : "Set PIN"_tr, .onPress = [this] {
          change(QPointer<OwnerPinCard>(this), &prompts_);
        }}.build();
    QWidget* off = on ? static_cast<QWidget*>(ui::Button{.label = "Turn off"_tr,
                                                         .onPress = [this] { turnOff(QPointer(this)); },
                                                         .type = ui::ButtonType::outlined}
                                                  .build())
                      : new QWidget;
    QLabel* explanation =
        ui::Text{.text =
                     "With a PIN, staff cannot cancel an invoice, sell a phone below cost, or take back a phone "
                     "that still has a balance or came from someone new, without the owner entering it."_tr,
                 .size = 13,
                 .colour = ui::colour::slate}
            .build();
    explanation->setWordWrap(true);
    holder_->setPart(ui::Column{ui::Row{mark,
                                        ui::Text{.text = on ? "Owner PIN is on"_tr : "Owner PIN is off"_tr,
                                                 .size = 14.5,
                                                 .weight = ui::Weight::semiBold}
                                            .build(),
                                        ui::Stretch{}}
                                    .gap(10),
                                explanation, ui::Row{set, off, ui::Stretch{}}.gap(10)}
                         .gap(12)
                         .build());
  }

private:
  // Static, so that nothing after a wait can reach a destroyed card through `this`; the prompts
  // come in as a pointer for the same reason.
  static QCoro::Task<> change(QPointer<OwnerPinCard> card, UserPrompts* prompts) {
    auto& approval = Services::find<OwnerApproval>();
    // Only an existing PIN has to be entered first. With none set, the && stops early and the flow
    // goes straight to the new PIN.
    if (approval.isEnabled() && !co_await prompts->askOwnerApproval("Enter your current PIN to change it."_tr))
      co_return;
    if (!card) co_return;
    const std::optional<QString> pin = co_await askNewPin(card);
    // Nothing is stored if the user cancelled or the card went away while the dialog was open.
    if (!pin || !card) co_return;
    try {
      // Failure comes in two forms: a refusal with its own message in the result, and an
      // exception, which gets the general message below.
      if (const Result<> set = Services::find<OwnerApproval>().setPin(*pin); set) {
        AuditLog::record(u"approval.pin_set"_s, u"Owner PIN set or changed"_s);
        prompts->success("Owner PIN saved"_tr, "Risky actions now ask for it."_tr);
      } else {
        prompts->error("PIN"_tr, set.error().message);
      }
    } catch (const std::exception&) {
      prompts->error("PIN"_tr, "Something went wrong. Please try again."_tr);
    }
    if (card) card->rebuild();
  }

  QCoro::Task<> turnOff(QPointer<OwnerPinCard> card) {
    // Taken from the member before the first wait, because `this` may be gone when the coroutine
    // resumes.
    UserPrompts& prompts = prompts_;
    if (!co_await prompts.askOwnerApproval("Enter your PIN to turn approvals off."_tr)) co_return;
    try {
      Services::find<OwnerApproval>().clear();
      AuditLog::record(u"approval.pin_removed"_s, u"Owner PIN removed"_s);
    } catch (const std::exception&) {
      prompts.error("PIN"_tr, "Something went wrong. Please try again."_tr);
    }
    // Also reached after a failure; the card then shows whatever state the service reports.
    if (card) card->rebuild();
  }

  UserPrompts& prompts_;
  ui::PartHolder* holder_ = new ui::PartHolder;
};

}  // namespace

QWidget* ownerPinCard(UserPrompts& prompts) {
  return new OwnerPinCard(prompts);
}

QCoro::Task<std::optional<QString>> askNewPin(QWidget* parent) {
  QPointer<ui::DialogFrame> dialog =
      new ui::DialogFrame({.title = "New owner PIN"_tr, .confirmLabel = "Save"_tr, .cancelLabel = "Cancel"_tr},
                          parent ? parent->window() : nullptr);
  dialog->setFixedWidth(dialogWidth);
  const auto pinField = [](const QString& label) {
    ui::TextInput* field = ui::TextField{.label = label, .obscured = true, .maxLength = 8}.build();
    // The pattern has to accept short input, or typing could not begin, so the lower limit is left
    // to the confirm step: "123" can be typed but not saved. The field owns its validator.
    field->edit()->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,8}"_s), field->edit()));
    field->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
  };
  ui::TextInput* first = pinField("New PIN (4–8 digits)"_tr);
  ui::TextInput* again = pinField("Type it again"_tr);
  dialog->setBody(ui::Column{first, again}.gap(12).build());
  QString chosen;
  // `chosen` is captured by reference. It lives in this coroutine's frame, which stays suspended
  // in openAndWait() while the dialog is open.
  dialog->onConfirm([dialog = dialog.data(), first, again, &chosen] {
    const QString pin = first->edit()->text();
    // Length is checked before equality, so "123" typed twice gets the message about digits. An
    // error leaves the dialog open with both entries in place.
    if (!OwnerApproval::isValidPin(pin)) {
      dialog->setError("Use 4 to 8 digits."_tr);
    } else if (pin != again->edit()->text()) {
      dialog->setError("The two PINs do not match."_tr);
    } else {
      // Must be set before accept(), which ends the wait and lets the coroutine return the value.
      chosen = pin;
      dialog->accept();
    }
  });
  first->edit()->setFocus();
  if (!co_await ui::openAndWait(dialog)) co_return std::nullopt;
  co_return chosen;
}

}  // namespace kelvaro
