/*
 * Turns part of a voucher's amount into a loan repayment, in one coroutine that runs from checks
 * through a dialog to the write. Each check that fails ends it with 0, so the dialog is built only
 * once an open loan on the voucher's side is found. One `LoanBook` serves both the search and the
 * repayment, and it stays in the coroutine while the dialog is open.
 */
#include "ui/loans/loan_offer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <algorithm>

#include "core/format/pkr_formatter.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "data/models/voucher.h"
#include "l10n/app_trans.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/loans/loan_book.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

QCoro::Task<Rupees> offerLoanRepayment(QPointer<QWidget> view, LoanOfferSources sources, LoanOfferRequest request) {
  const QString name = request.partyName.trimmed();
  const QString phone = request.partyPhone.trimmed();
  // Either a name or a phone is enough to look the person up; only when both are blank is there
  // nobody to ask about.
  if ((name.isEmpty() && phone.isEmpty()) || !request.account || request.amount < 1) co_return 0;
  const bool receive = request.type == voucher_type::receive;
  const QString direction = receive ? loan_direction::given : loan_direction::taken;
  // Loans of every branch count.
  const LoanBook book(sources.dovra, sources.sync, sources.prompts, sources.shopId, false);
  // The search has two steps: this one collects the ids of the person's open loans on this side,
  // and the next finds the party that holds one of them. The repayment needs that party's key,
  // which the request doesn't carry.
  QSet<QString> open;
  for (const LoanSummary& loan : book.forPerson(name, phone)) {
    if (loan.loan->direction == direction && loan.outstanding() > 0) open.insert(loan.loan->clientId);
  }
  if (open.isEmpty()) co_return 0;
  std::optional<PartyLoans> party;
  for (PartyLoans& candidate : book.parties(direction)) {
    const bool holds = std::ranges::any_of(candidate.loans,
                                           [&](const LoanSummary& loan) { return open.contains(loan.loan->clientId); });
    if (holds) {
      party = std::move(candidate);
      break;
    }
  }
  if (!party) co_return 0;
  const Rupees owed = party->outstanding();
  // With 50,000 received and 30,000 owed the limit is 30,000; with 10,000 received it is 10,000.
  // The field starts at this figure.
  const Rupees limit = std::min(request.amount, owed);

  const QString owedText = PkrFormatter::format(owed);
  const QString amountText = PkrFormatter::format(request.amount);
  const QString message =
      receive ? "@name still owes you @owed on a loan. Use some of this @amount to repay it?"_tr.trParams(
                    {{"name", party->name}, {"owed", owedText}, {"amount", amountText}})
              : "You still owe @name @owed on a loan. Use some of this @amount to repay it?"_tr.trParams(
                    {{"name", party->name}, {"owed", owedText}, {"amount", amountText}});
  QPointer dialog = new ui::DialogFrame({.title = "Repay a loan with this?"_tr,
                                         .message = message,
                                         .confirmLabel = "Repay the loan"_tr,
                                         .cancelLabel = "No, keep it separate"_tr},
                                        view);
  ui::TextInput* field = ui::MoneyField{.label = "Towards the loan (PKR)"_tr}.build();
  field->edit()->setText(QString::number(limit));
  dialog->setBody(ui::Column{
      field,
      ui::Text{.text = "The rest is saved as an ordinary voucher."_tr, .size = 12, .colour = ui::colour::slate}.build()}
                      .gap(8)
                      .build());
  ui::focusOncePlaced(field->edit());
  QLineEdit* edit = field->edit();
  // The confirm handler writes here by reference. That holds because this coroutine's frame
  // outlives the wait below.
  Rupees chosen = 0;
  dialog->onConfirm([&chosen, edit, limit, dialog] {
    // Text that isn't a whole number reads as 0 and so repays nothing; 40,000 typed against a
    // limit of 30,000 becomes 30,000.
    chosen = std::clamp<Rupees>(edit->text().trimmed().toLongLong(), 0, limit);
    dialog->accept();
  });
  if (!co_await ui::openAndWait(dialog)) co_return 0;
  // The view may have been destroyed while the dialog was open, so it is checked again before
  // anything is written.
  if (chosen < 1 || !view) co_return 0;

  const Result<> repaid = refusingFailure([&] {
    return book.repayParty(direction, party->key, *request.account, chosen, request.date,
                           QString("Repaid with a voucher"_tr), sources.accounting);
  });
  if (!repaid) {
    sources.prompts.error("error"_tr, repaid.error().message);
    co_return 0;
  }
  sources.prompts.success("Loan repaid"_tr, PkrFormatter::format(chosen));
  co_return chosen;
}

QCoro::Task<Rupees> LoanRepaymentOffer::offer(LoanOfferRequest request) {
  co_return co_await offerLoanRepayment(QApplication::activeWindow(), sources_(), std::move(request));
}

}  // namespace kelvaro
