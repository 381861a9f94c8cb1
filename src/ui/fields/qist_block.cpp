/*
 * Makes the inputs and text lines for a sale on instalments and arranges them for one of two
 * places. The constructor creates the same widgets for both forms, then lays them out in a branch
 * of its own for each. Afterwards the form drives the block through three setters, which fill a
 * line and show or hide it; no amount is worked out here.
 */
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
#include "ui/kit/responsive_row.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

namespace {

constexpr int dueDayDigits = 2;
constexpr int installmentDigits = 2;

// A maxLength of 0 sets no limit of its own, as for the down payment, whose length is left to the
// input's default.
QLineEdit* digitsEdit(const QString& hint, int maxLength = 0) {
  auto* edit = bareLineEdit();
  edit->setPlaceholderText(hint);
  edit->setInputMethodHints(Qt::ImhDigitsOnly);
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

}  // namespace

QistBlock::QistBlock(std::function<std::vector<PartyOption>(const QString&)> people, Form form, QWidget* parent)
    : QWidget(parent), form_(form) {
  const bool till = form == Form::till;
  downPayment_ = digitsEdit(u"0"_s);
  installments_ = digitsEdit(till ? u"3"_s : QString(), installmentDigits);
  dueDay_ = digitsEdit(till ? "e.g. 5"_tr : "Optional — used to show the next due date"_tr, dueDayDigits);
  perInstallment_ = Text{.text = {}, .weight = Weight::semiBold, .colour = colour::warning}.build();
  note_ = Text{.text = {}, .size = 12.5, .colour = colour::slate}.build();
  error_ = Text{.text = {}, .size = 12.5, .colour = colour::error}.build();
  // The bill is too narrow for the guarantor's phone and CNIC side by side.
  guarantor_ = new GuarantorFields(std::move(people), till);
  // The three lines start out empty, and hiding them before they get a parent keeps them hidden
  // when the block is shown. Each comes back through its own setter.
  perInstallment_->hide();
  note_->hide();
  error_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  if (!till) {
    auto* terms = new ResponsiveRowView(new TextInput("Down Payment (PKR)"_tr, downPayment_, Icon::none),
                                        new TextInput("Number of Installments"_tr, installments_, Icon::none), 500, 0);
    layout->setSpacing(12);
    layout->addWidget(guarantor_);
    layout->addWidget(
        Card{.content = Column{terms, error_, new TextInput("Payment due on day of month"_tr, dueDay_, Icon::none),
                               perInstallment_, note_}
                            .gap(8),
             .padding = 14}
            .build());
    // The page for one sold phone is complete here; what follows builds the till's panel only.
    return;
  }
  // Three to a line where the bill is wide enough, else two, so that no label or field is cut.
  auto* terms = new QWidget;
  auto* termsLayout = new FlowLayout(terms);
  termsLayout->setContentsMargins({});
  termsLayout->setGap(8);
  // At 330 wide the three inputs share one line; at 329 there are two columns and the due day
  // moves to a second line.
  termsLayout->setColumns([](int width) { return width >= 330 ? 3 : 2; });
  for (auto* input : {new TextInput("DOWN PAYMENT"_tr, downPayment_, Icon::none),
                      new TextInput("INSTALLMENTS"_tr, installments_, Icon::none),
                      new TextInput("DUE DAY"_tr, dueDay_, Icon::none)}) {
    // Clears a minimum width set on the input or on the box inside it, since either could hold the
    // input wider than its column.
    input->setMinimumWidth(0);
    input->box()->setMinimumWidth(0);
    termsLayout->addWidget(input);
  }
  CardFrame* frame =
      Card{.content = Column{terms, error_, perInstallment_, note_,
                             Text{.text = "A qist sale needs the customer: enter their name and phone above."_tr,
                                  .size = 12.5,
                                  .colour = colour::slate},
                             guarantor_}
                          .gap(8),
           .padding = 14}
          .build();
  frame->setTint(colour::withOpacity(colour::caution, 0.08));
  layout->addWidget(frame);
}

void QistBlock::setPerInstallment(Rupees amount) {
  // Zero and negative amounts hide the line and leave its old text in place, unseen until the next
  // positive amount replaces it.
  perInstallment_->setVisible(amount > 0);
  if (amount <= 0) return;
  // The till's text is one translated phrase with the amount put in for @n, so a translation may
  // place the amount anywhere; the other form always puts it after the label.
  perInstallment_->setText(form_ == Form::till
                               ? "≈ PKR @n per installment"_tr.trParams({{"n", PkrFormatter::grouped(amount)}})
                               : "Per Installment"_tr + u": "_s + PkrFormatter::formatFull(amount));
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
