#include "ui/khata/phone_return_dialog.h"

#include <QPlainTextEdit>
#include <QPointer>

#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "data/models/sale_reversal.h"
#include "l10n/app_trans.h"
#include "modules/khata/phone_actions.h"
#include "platform/text.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

std::optional<Rupees> typedAmount(const QString& text) {
  QString digits;
  for (const QChar c : text) {
    if (c >= u'0' && c <= u'9') digits += c;
  }
  if (digits.isEmpty()) return std::nullopt;
  return parseInteger(digits);
}

namespace {

// What a typed box holds, or none when it is blank.
OptionalText typed(const QPlainTextEdit* edit) {
  const QString text = edit->toPlainText().trimmed();
  return text.isEmpty() ? OptionalText() : OptionalText(text);
}

QWidget* line(const QString& text) {
  return ui::Text{.text = text}.build();
}

}  // namespace

ui::DialogFrame* openPhoneReturnDialog(QWidget* over, const PhoneRecord& phone, PhoneReturn way, PhoneActions& actions,
                                       UserPrompts& prompts) {
  using namespace ui;
  const bool sale = way == PhoneReturn::sale;
  const Rupees paid = sale ? actions.refundableFor(phone) : PhoneActions::paidToSupplier(phone);
  const QString title = sale ? "Return sale — @v1 @v2"_tr.trParams({{"v1", phone.brand}, {"v2", phone.model}})
                             : "Return @v1 @v2"_tr.trParams({{"v1", phone.brand}, {"v2", phone.model}});
  auto* dialog =
      new DialogFrame({.title = title, .confirmLabel = "Confirm Return"_tr, .cancelLabel = "Cancel"_tr}, over);
  dialog->setAttribute(Qt::WA_DeleteOnClose);

  const auto area = [](AppTrans label, AppTrans hint) {
    return TextArea{.label = label, .hint = hint, .minLines = 2, .maxLines = 2}.build();
  };
  QWidget* reason = area("Reason"_tr, "Enter reason (optional)"_tr);
  QWidget* note = area("Note"_tr, "Enter note (optional)"_tr);
  auto settlement = std::make_shared<QString>(settlement_kind::adjust);
  TextInput* amount = nullptr;
  QWidget* settle = nullptr;
  if (paid > 0) {
    amount = TextField{.label = "Settlement Amount"_tr, .hint = "Enter amount in PKR"_tr, .text = QString::number(paid)}
                 .build();
    const QString paidLine =
        sale ? "Already paid by customer: PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(paid)}})
             : "Already paid to supplier: PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(paid)}});
    settle =
        Column{line(paidLine),
               Dropdown{.label = "Settlement"_tr,
                        .entries = {{.label = "Refund (cash back)"_tr, .value = settlement_kind::refund},
                                    {.label = "Credit (against future purchase)"_tr, .value = settlement_kind::credit},
                                    {.label = "Adjust (settled outside Kelvaro)"_tr, .value = settlement_kind::adjust}},
                        .current = settlement_kind::adjust,
                        .onChange =
                            [settlement](const QVariant& value) {
                              *settlement = value.isValid() ? value.toString() : settlement_kind::adjust;
                            }},
               amount}
            .gap(8)
            .build();
  }
  const auto optional = [](QWidget* widget) { return widget ? Item(widget) : Item(Space{0}); };
  dialog->setBody(Column{optional(sale ? line("This reverses the sale and puts the phone back In-Stock."_tr) : nullptr),
                         reason, optional(settle), note}
                      .build());

  QPointer<DialogFrame> guard = dialog;
  const QString phoneId = phone.clientId;
  const QString brand = phone.brand;
  const QString model = phone.model;
  dialog->onConfirm([=, &actions, &prompts] {
    if (!guard) return;
    const auto* reasonEdit = reason->findChild<QPlainTextEdit*>();
    const auto* noteEdit = note->findChild<QPlainTextEdit*>();
    const Rupees typedPaid = amount ? typedAmount(amount->edit()->text()).value_or(paid) : paid;
    const Settlement chosen{.kind = *settlement, .amount = paid < 1 ? 0 : typedPaid};
    const OptionalText why = reasonEdit ? typed(reasonEdit) : std::nullopt;
    const OptionalText said = noteEdit ? typed(noteEdit) : std::nullopt;
    guard->accept();
    Result<> done;
    try {
      done =
          sale ? actions.returnSale(phoneId, why, chosen, said) : actions.returnToSupplier(phoneId, why, chosen, said);
    } catch (const std::exception& failure) {
      prompts.error("Error"_tr, QString::fromUtf8(failure.what()));
      return;
    }
    if (!done) {
      prompts.error("Error"_tr, done.error().message);
      return;
    }
    prompts.success("Returned"_tr, sale ? "@v1 @v2 sent back to In-Stock."_tr.trParams({{"v1", brand}, {"v2", model}})
                                        : "@v1 @v2 sent back to supplier."_tr.trParams({{"v1", brand}, {"v2", model}}));
  });
  dialog->open();
  return dialog;
}

}  // namespace kelvaro
