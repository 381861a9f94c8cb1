#include "ui/fields/qist_block.h"

#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "ui/fields/guarantor_fields.h"
#include "ui/kit/card.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

namespace {

constexpr int dueDayDigits = 2;
constexpr int installmentDigits = 2;

QLineEdit* digitsEdit(const QString& hint, int maxLength = 0) {
  auto* edit = bareLineEdit();
  edit->setPlaceholderText(hint);
  edit->setInputMethodHints(Qt::ImhDigitsOnly);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

}  // namespace

QistBlock::QistBlock(std::function<std::vector<PartyOption>(const QString&)> people, QWidget* parent)
    : QWidget(parent) {
  downPayment_ = digitsEdit(u"0"_s);
  installments_ = digitsEdit(u"3"_s, installmentDigits);
  dueDay_ = digitsEdit("e.g. 5"_tr, dueDayDigits);
  perInstallment_ = Text{.text = {}, .weight = Weight::semiBold, .colour = colour::warning}.build();
  note_ = Text{.text = {}, .size = 12.5, .colour = colour::slate}.build();
  error_ = Text{.text = {}, .size = 12.5, .colour = colour::error}.build();
  guarantor_ = new GuarantorFields(std::move(people), false);
  perInstallment_->hide();
  note_->hide();
  error_->hide();

  CardFrame* frame =
      Card{.content = Column{Row{new TextInput("Down payment"_tr, downPayment_, Icon::none),
                                 new TextInput("Installments"_tr, installments_, Icon::none),
                                 new TextInput("Due day"_tr, dueDay_, Icon::none)}
                                 .gap(8),
                             error_, perInstallment_, note_,
                             Text{.text = "A qist sale needs the customer: enter their name and phone above."_tr,
                                  .size = 12.5,
                                  .colour = colour::slate},
                             guarantor_}
                          .gap(8),
           .padding = 14}
          .build();
  frame->setTint(colour::withOpacity(colour::caution, 0.08));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(frame);
}

void QistBlock::setPerInstallment(Rupees amount) {
  perInstallment_->setVisible(amount > 0);
  if (amount > 0)
    perInstallment_->setText("≈ PKR @n per installment"_tr.trParams({{"n", PkrFormatter::grouped(amount)}}));
}

void QistBlock::setNote(const QString& note) {
  note_->setText(note);
  note_->setVisible(!note.isEmpty());
}

void QistBlock::setDownPaymentError(const QString& error) {
  error_->setText(error);
  error_->setVisible(!error.isEmpty());
}

}  // namespace kelvaro::ui
