/*
 * Shows a person's loans as a card that is rebuilt whole at each refresh. Setting the person,
 * showing the widget and changes in the data it watches all lead to `refresh`, which reads the
 * loans anew, works out the figures and then replaces the part held by `body_`. The loans, figures
 * and net line are kept as members beside the widgets, so the accessors tell what the last refresh
 * worked out.
 */
#include "ui/loans/person_loans_card.h"

#include <QBoxLayout>
#include <QLabel>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "platform/clock.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/layout.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// Left to right even in a right-to-left language, so that the currency and the digits keep their
// order.
QLabel* amountLabel(const QString& text, QRgb colour, qreal size = 13.5, ui::Weight weight = ui::Weight::semiBold) {
  QLabel* label = ui::Text{.text = text, .size = size, .weight = weight, .colour = colour}.build();
  label->setLayoutDirection(Qt::LeftToRight);
  return label;
}

QWidget* total(const QString& label, Rupees amount, QRgb colour) {
  using namespace ui;
  return Row{Text{.text = label, .colour = colour::slate}.build(), Stretch{},
             amountLabel(PkrFormatter::format(amount), colour, 17, Weight::bold)}
      .build();
}

}  // namespace

PersonLoansCard::PersonLoansCard(PersonLoansSources sources, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)), body_(new ui::PartHolder) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(body_);
  DovraService& dovra = sources_.dovra;
  // The stored boxes cover the loans and what is posted against them. The directory, where the
  // person's other balances come from, reports its changes separately and so has its own watcher
  // below.
  new ui::RefreshOnChanges(*this, {&dovra.box(boxes::loans), &dovra.box(boxes::vouchers), &dovra.box(boxes::accounts)},
                           [this] { refresh(); });
  new ui::RefreshOnChanges(*this, sources_.directory.changed(), [this] { refresh(); });
}

void PersonLoansCard::setPerson(const LedgerPerson& person) {
  // Copies what a refresh needs instead of keeping the `LedgerPerson`. The key and the side are
  // enough to find the person's current balances in the directory later.
  person_ = Shown{.key = person.key(), .name = person.name(), .phone = person.phone(), .supplier = person.isSupplier()};
  refresh();
}

// Catches up with what changed while the card was hidden.
void PersonLoansCard::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

void PersonLoansCard::refresh() {
  using namespace ui;
  // Cleared before the early returns, so that a card without a person or without loans leaves no
  // figures of the previous one behind.
  loans_.clear();
  figures_ = {};
  netLine_.clear();
  if (!person_) {
    body_->setPart(nullptr);
    return;
  }
  const Shown& person = *person_;
  // Loans of every branch count.
  loans_ = LoanBook(sources_.dovra, sources_.sync, sources_.prompts, sources_.shopId, false)
               .forPerson(person.name, person.phone);
  if (loans_.empty()) {
    body_->setPart(nullptr);
    return;
  }
  // Owed to the shop is the person's debit, owed by it their credit: a supplier's unpaid bills are credit.
  if (const auto directory = sources_.directory.directory()) {
    // The side picks the list to search, since the key alone doesn't say whether a customer or a
    // supplier is meant. A person not found there leaves both balances at 0, and the net then
    // rests on the loans alone.
    const LedgerPerson* now = person.supplier ? directory->supplier(person.key) : directory->customer(person.key);
    if (now) {
      figures_.receivable = now->debit();
      figures_.payable = now->credit();
    }
  }
  // The loan's direction picks the total that its outstanding amount is added to.
  for (const LoanSummary& loan : loans_) (loan.isGiven() ? figures_.given : figures_.taken) += loan.outstanding();

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins({});
  column->setSpacing(10);
  auto* open = Button{.label = "Open Loans"_tr,
                      .onPress = [] { AppNavigator::current().push(route::accountsLoans); },
                      .type = ButtonType::text,
                      .height = 32}
                   .build();
  column->addWidget(Row{iconLabel(Icon::people, 20, colour::primary),
                        Text{.text = "Loans"_tr, .size = 15, .weight = Weight::bold}.build(), Stretch{}, open}
                        .gap(8)
                        .build());
  if (figures_.given > 0) column->addWidget(total("Owes the shop"_tr, figures_.given, colour::error));
  if (figures_.taken > 0) column->addWidget(total("Shop owes"_tr, figures_.taken, colour::warning));
  // A net line appears only when there is something to set off: another balance, or loans open
  // both ways. With loans on one side alone it would repeat the total above it.
  if (figures_.receivable + figures_.payable > 0 || (figures_.given > 0 && figures_.taken > 0)) {
    column->addWidget(Divider{}.build());
    const Rupees net = figures_.net();
    // With 5,000 given, 2,000 taken and 4,000 payable the net is 5,000 - 2,000 - 4,000 = -1,000.
    // The line reads "Net: you owe him", and the amount is shown as 1,000, since the words already
    // carry the sign.
    netLine_ = net > 0 ? "Net: he owes you"_tr : net < 0 ? "Net: you owe him"_tr : "All squared up"_tr;
    const QRgb tone = net > 0 ? colour::error : net < 0 ? colour::warning : colour::success;
    // A net of 0 gets an empty widget, as the row takes a third part in either case.
    QWidget* amount = net == 0 ? new QWidget : amountLabel(PkrFormatter::format(net < 0 ? -net : net), tone, 15);
    column->addWidget(
        Row{Text{.text = netLine_, .weight = Weight::semiBold, .colour = tone}.build(), Stretch{}, amount}.build());
  }
  // There is at least one loan by now, so nothing open on either side means that they are all
  // repaid. They are still listed below.
  if (figures_.given == 0 && figures_.taken == 0) {
    column->addWidget(
        Text{.text = "All loans settled"_tr, .weight = Weight::semiBold, .colour = colour::success}.build());
  }
  column->addWidget(Divider{}.build());
  // Read once, so that every loan is judged overdue against the same moment.
  const DateTime now = Clock::now();
  for (const LoanSummary& summary : loans_) {
    const LoanEntry& loan = *summary.loan;
    QString detail = DateFormatter::toShort(loan.date) + u" · PKR "_s + PkrFormatter::formatNoPrefix(loan.amount);
    if (summary.repaid() >= 1) {
      detail += u" · "_s + "Repaid"_tr + u" PKR "_s + PkrFormatter::formatNoPrefix(summary.repaid());
    }
    // A loan of 10,000 with 4,000 repaid shows 6,000 on the right and the 4,000 in its detail
    // line; at 0 left the word "Settled" takes the amount's place.
    const Rupees left = summary.outstanding();
    QWidget* right = left != 0 ? amountLabel(u"PKR "_s + PkrFormatter::formatNoPrefix(left),
                                             summary.isOverdue(now) ? colour::error : colour::ink)
                               : amountLabel("Settled"_tr, colour::success);
    column->addWidget(
        Row{Column{Text{.text = loan.number + u" · "_s + (loan.isGiven() ? "Loan given"_tr : "Loan taken"_tr),
                        .weight = Weight::semiBold,
                        .oneLine = true}
                       .build(),
                   Text{.text = detail, .size = 12, .colour = colour::slate}.build()}
                .gap(2)
                .build(),
            Stretch{}, right}
            .build());
  }
  body_->setPart(Card{content, 16}.build());
}

}  // namespace kelvaro
