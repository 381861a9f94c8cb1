/*
 * Takes one payment against an invoice and hands it to an InvoiceCollection, which does the
 * recording. The amount sits in an observable shared with its input, and the account is remembered
 * as a shared record that is checked again whenever the account list changes. Confirming runs
 * record(), which leaves the dialog open unless a voucher comes back. The caller's callback gets
 * true from record() or false from the rejected signal, and recorded_ keeps the two apart.
 */
#include "desktop/sales/collect_invoice_dialog.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "documents/ledger/payment_announcements.h"
#include "l10n/app_trans.h"
#include "modules/accounting/accounting_notifier.h"
#include "platform/clock.h"
#include "platform/observable.h"
#include "ui/kit/button.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/layout.h"
#include "ui/kit/number_input.h"
#include "ui/kit/text.h"
#include "ui/kit/window_size.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using namespace ui;

CollectInvoiceDialog* CollectInvoiceDialog::open(QWidget* over, CollectSources sources, const Invoice& invoice,
                                                 Rupees owed, std::function<void(bool recorded)> done) {
  auto* dialog = new CollectInvoiceDialog(over ? over->window() : nullptr, std::move(sources), invoice, owed);
  dialog->done_ = std::move(done);
  // Covers cancelling and closing without a payment. A recorded payment goes through accept(),
  // which does not emit rejected.
  QObject::connect(dialog, &QDialog::rejected, dialog, [dialog] {
    if (!dialog->recorded_ && dialog->done_) dialog->done_(false);
  });
  // The class's own static open() hides the inherited one, so the base is named. It returns at
  // once, which lets the focus be set on a dialog already shown and makes the result arrive
  // through done_.
  dialog->QDialog::open();
  dialog->amount_->edit()->setFocus();
  // Selecting the proposed amount lets the first key typed replace it.
  dialog->amount_->edit()->selectAll();
  return dialog;
}

// The base is built before any member, so the title comes from a temporary InvoiceCollection. For
// the same reason the base must read `sources` before sources_ moves from it, and collection_ then
// reads sources_, which has to stay declared ahead of it.
CollectInvoiceDialog::CollectInvoiceDialog(QWidget* parent, CollectSources sources, const Invoice& invoice, Rupees owed)
    : DialogFrame({.title = InvoiceCollection(sources.accounting, invoice, owed).title(),
                   .confirmLabel = "Record payment"_tr,
                   .cancelLabel = "Cancel"_tr},
                  parent),
      sources_(std::move(sources)),
      collection_(sources_.accounting, invoice, owed),
      amountText_(std::make_unique<Observable<QString>>(collection_.amountText())) {
  setObjectName(u"collectInvoice"_s);
  setAttribute(Qt::WA_DeleteOnClose);

  amount_ = new NumberInput("AMOUNT RECEIVED"_tr, *amountText_, {.digits = 12});
  amount_->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
  accounts_ = new QStandardItemModel(this);
  account_ = new DropdownInput("INTO ACCOUNT"_tr, {}, accounts_, false);
  // The dropdown deals in client ids, so the id is looked up again in the current accounts. An id
  // that matches none leaves the previous choice standing.
  account_->onChange([this](const QVariant& value) {
    for (const Shared<Account>& account : sources_.accounting.state().accounts()) {
      if (account->clientId == value.toString()) chosen_ = account;
    }
  });
  auto* owes = Text{.text = collection_.owesLine(), .weight = Weight::semiBold}.build();
  owes->setWordWrap(true);
  auto* body = Column{owes, amount_, account_}.gap(metric::rowGap).build();
  body->setFixedWidth(window_size::dialogContentWidth(parent, 400));
  setBody(body);
  showAccounts();

  // An account added elsewhere while the dialog is open shows up at once.
  following_ = sources_.accounting.changed().connect([this] { showAccounts(); });
  onConfirm([this] { record(); });
}

void CollectInvoiceDialog::showAccounts() {
  const Records<Account>& accounts = sources_.accounting.state().accounts();
  // Accounts are compared by id and not by pointer. A choice that has left the list is dropped,
  // and the first account takes its place; with no accounts at all, chosen_ stays null and is
  // passed to the collection that way.
  if (chosen_ &&
      std::ranges::none_of(accounts, [&](const Shared<Account>& a) { return a->clientId == chosen_->clientId; }))
    chosen_ = nullptr;
  if (!chosen_ && !accounts.empty()) chosen_ = accounts.front();
  accounts_->clear();
  for (const Shared<Account>& account : accounts) {
    auto* item = new QStandardItem(account->name);
    item->setData(account->clientId, Qt::UserRole);
    accounts_->appendRow(item);
  }
  // The rows were just rebuilt, so the choice has to be set on the dropdown again.
  if (chosen_) account_->setValue(chosen_->clientId);
}

void CollectInvoiceDialog::record() {
  setError({});
  Shared<Voucher> voucher;
  // A false result means the write failed. Nothing is closed or reported to done_, so the entry
  // stays in place for another try.
  if (!tellingFailure(sources_.prompts, [&] {
        voucher =
            collection_.record(amountText_->value(), chosen_, sources_.accounting.state().accounts(), Clock::now());
      })) {
    return;
  }
  if (!voucher) {
    // Without an error of its own the cash book refused and has said why; the dialog stays as it is.
    if (collection_.error()) setError(*collection_.error());
    return;
  }
  documents::announceVoucher(sources_.prompts, sources_.openDocument, voucher, "Payment recorded"_tr);
  // Set before the dialog closes, so that the rejected handler cannot report false for a payment
  // that was taken.
  recorded_ = true;
  accept();
  // Still valid after accept(): deletion on close is deferred to the event loop, so done_ exists
  // until this call returns.
  if (done_) done_(true);
}

}  // namespace kelvaro
