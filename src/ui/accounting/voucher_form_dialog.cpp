/*
 * Runs the form in which a cash receipt or payment is typed or an existing voucher is changed. The
 * constructor builds the inputs and fills them through `showFields`; on confirm, `fields` reads
 * them back and `save` passes the result to `form_`, closing the dialog unless the outcome keeps
 * it open. The chosen time and the linked purchase live in `when_` and `linked_` rather than in
 * their inputs, so both directions rely on these members. Changes to the party or the linked
 * purchase end in `refreshNotes`, which works the notes out afresh from the current state.
 */
#include "ui/accounting/voucher_form_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/format/pkr_formatter.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "data/models/party_type.h"
#include "documents/ledger/payment_announcements.h"
#include "l10n/app_trans.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/ledger/ledger_person.h"
#include "platform/clock.h"
#include "ui/accounting/account_types.h"
#include "ui/fields/party_candidates.h"
#include "ui/fields/party_name_field.h"
#include "ui/kit/card.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/kit/window_size.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

namespace {

// Both values stand for "no choice" inside the dropdowns only. `fields` turns `noParty` into an
// unset party type, and `linkPurchase` unlinks on `noPurchase` because no listed purchase matches
// it, so no purchase's `clientId` may equal it.
const QString noPurchase = u"none"_s;
const QString noParty = u"none"_s;

}  // namespace

VoucherFormDialog* VoucherFormDialog::open(QWidget* over, Sources sources, const QString& type, Start start) {
  // Checked before anything is built, because the constructor takes the first account of the list
  // without asking whether there is one.
  if (sources.parts.accounting.state().accounts().empty()) {
    sources.parts.prompts.info("No accounts yet"_tr,
                               "Add an account first — a voucher records money moving through one."_tr);
    return nullptr;
  }
  auto* dialog = new VoucherFormDialog(over ? over->window() : nullptr, std::move(sources), type, std::move(start));
  // Qualified because the static `open` of this class hides the one inherited from `QDialog`.
  dialog->QDialog::open();
  dialog->amount_->setFocus();
  return dialog;
}

// An existing voucher decides the title and the confirm label before `type` is looked at, while
// the confirm colour follows `type` alone. `sources_` is declared before `form_`, so `form_` is
// built from the stored parts and not from the parameter already moved from.
VoucherFormDialog::VoucherFormDialog(QWidget* parent, Sources sources, const QString& type, Start start)
    : DialogFrame({.title = start.existing                  ? QString("Edit voucher"_tr) + u' ' + start.existing->number
                            : type == voucher_type::receive ? u"Cash receive voucher"_s
                                                            : u"Cash payment voucher"_s,
                   .confirmLabel = start.existing                  ? QString("Save changes"_tr)
                                   : type == voucher_type::receive ? QString("Record receipt"_tr)
                                                                   : QString("Record payment"_tr),
                   .cancelLabel = "Cancel"_tr,
                   .confirmColour = QColor(type == voucher_type::receive ? colour::success : colour::error)},
                  parent),
      sources_(std::move(sources)),
      form_(sources_.parts, type, start.existing) {
  setObjectName(u"voucherForm"_s);
  // Closing destroys the object, which is why `save` follows the dialog through a `QPointer` while
  // it waits.
  setAttribute(Qt::WA_DeleteOnClose);
  const bool receipt = form_.isReceipt();
  AccountingNotifier& accounting = sources_.parts.accounting;
  const Shared<Voucher>& existing = start.existing;
  // Only a new payment can settle a purchase. For a receipt or an edit the list stays empty, and
  // `purchase_` and `purchaseHint_` then stay null. An override that is present but empty also
  // counts, and offers nothing.
  if (!receipt && !existing) {
    purchases_ = start.payablesOverride ? *start.payablesOverride
                                        : accounting.unpaidPurchases(*sources_.parts.ledgers.directory());
  }

  // Account types stay as written in every language, as do the titles and the line under them.
  std::vector<DropdownEntry> accounts;
  for (const Shared<Account>& account : accounting.state().accounts()) {
    accounts.push_back(
        {.label = account->name + u" ("_s + accountTypeLabel(account->type) + u')', .value = account->clientId});
  }
  account_ = Dropdown{.label = "Account"_tr, .entries = std::move(accounts)}.build();

  auto* amount = TextField{.label = "Amount"_tr, .hint = "Enter amount in PKR"_tr, .maxLength = 12}.build();
  amount_ = amount->edit();
  // The pattern lets an empty text through as well as digits, so a blank amount can reach `form_`
  // and is not stopped here.
  amount_->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), amount_));
  amount_->setInputMethodHints(Qt::ImhDigitsOnly);
  // Holds the full moment, though the date field shows only its day.
  when_ = existing ? existing->date : Clock::now();
  date_ = DateField{.label = "Date *"_tr,
                    .date = when_.toLocal().date(),
                    .onChange =
                        [this](QDate day) {
                          // Only the day is replaced; the time of day is carried over. A voucher
                          // of 14:35:20 on 3 March moved to 1 March becomes 14:35:20 on 1 March.
                          // Converting to local time first keeps the hour in the same zone as the
                          // day shown.
                          const DateTime local = when_.toLocal();
                          when_ = DateTime::local(day.year(), day.month(), day.day(), local.hour(), local.minute(),
                                                  local.second());
                        },
                    .bounds = {.first = QDate(2015, 1, 1), .last = QDate(2100, 1, 1)}}
              .build();
  auto* description =
      TextArea{.label = "Description"_tr,
               .hint = receipt ? QString("e.g. Payment from customer"_tr) : QString("e.g. Shop rent"_tr),
               .minLines = 2,
               .maxLines = 2}
          .build();
  // The built text area is a wrapper, so its editor is looked up by type. The wrapper must hold
  // one, since `description_` is used without a null check.
  description_ = description->findChild<QPlainTextEdit*>();

  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins({});
  layout->setSpacing(metric::rowGap);
  layout->addWidget(Text{.text = receipt ? u"Money coming in to the shop."_s : u"Money going out of the shop."_s,
                         .colour = colour::slate}
                        .build());
  layout->addWidget(account_);
  layout->addWidget(Row{amount, date_}.stretch(0, 1).stretch(1, 1).build());
  layout->addWidget(description);

  if (!purchases_.empty()) {
    std::vector<DropdownEntry> choices{{.label = "Not linked to a purchase"_tr, .value = noPurchase}};
    // Fetched once before the loop, so the balances in the list are all worked out from the same
    // directory.
    const auto ledgers = sources_.parts.ledgers.directory();
    for (const Shared<PhoneRecord>& phone : purchases_) {
      // A name made of spaces alone counts as missing; any other name is shown as stored, outer
      // spaces included.
      const QString seller = phone->sellerName.trimmed().isEmpty() ? QString("Unknown supplier"_tr) : phone->sellerName;
      choices.push_back(
          {.label = phone->brand + u' ' + phone->model + u" — "_s + seller + u' ' +
                    "(owes PKR @v1)"_tr.trParams(
                        {{"v1", PkrFormatter::grouped(AccountingNotifier::purchaseOutstanding(*phone, *ledgers))}}),
           .value = phone->clientId});
    }
    purchase_ = Dropdown{
        .label = "Settling A Purchase"_tr,
        .hint = "Select if settling a credit purchase"_tr,
        .entries = std::move(choices),
        .current = noPurchase,
        .onChange = [this](const QVariant& value) {
          linkPurchase(value);
        }}.build();
    purchaseHint_ = Text{.size = 12, .colour = colour::slate}.build();
    layout->addWidget(purchase_);
    layout->addWidget(purchaseHint_);
  }
  supplierNote_ = Text{.weight = Weight::semiBold, .colour = colour::warning}.build();
  layout->addWidget(supplierNote_);

  auto* phone = TextField{.label = "Phone"_tr, .maxLength = 20}.build();
  phone_ = phone->edit();
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  // `phone_` has to exist by now because the name field is given it. `partyType_` is still null
  // here and the callbacks use it, so none of them may run before the dropdown below is built.
  name_ = new PartyNameField(
      {.label = "Name"_tr,
       .candidates =
           [this](const QString& typed) {
             // The directory is asked for at each search, and both suppliers and customers are
             // offered whichever way the money moves.
             return partyCandidates(*sources_.parts.ledgers.directory(), {.suppliers = true, .customers = true}, typed);
           },
       .phone = phone_,
       .onPicked =
           [this](const PartyOption& picked) {
             // A picked person fills in the party type only while none is chosen. If "Other" was
             // set by hand, picking a supplier leaves it at "Other". The notes are refreshed
             // separately below, since the name can change while the type does not.
             if (!partyType_->value().isValid() || partyType_->value().toString() == noParty)
               partyType_->setValue(picked.tag == PartyTag::supplier ? party_type::supplier : party_type::customer);
             refreshNotes();
           },
       .onChanged = [this](const QString&) { refreshNotes(); }});
  // `textEdited` reports typing but not `setText`, so code that fills the phone itself has to call
  // `refreshNotes`, as `showFields` does.
  QObject::connect(phone_, &QLineEdit::textEdited, this, [this] { refreshNotes(); });
  partyType_ = Dropdown{
      .label = "Party Type"_tr,
      .entries = {{.label = "Not linked to anyone"_tr, .value = noParty},
                  {.label = "Customer"_tr, .value = party_type::customer},
                  {.label = "Supplier"_tr, .value = party_type::supplier},
                  {.label = "Other"_tr, .value = party_type::other}},
      .current = noParty,
      .onChange = [this](const QVariant&) {
        refreshNotes();
      }}.build();
  layout->addWidget(SectionCard{.title = receipt ? u"Received from (optional)"_s : u"Paid to (optional)"_s,
                                .content = Column{name_, phone, partyType_}.gap(metric::rowGap)}
                        .build());

  column->setFixedWidth(window_size::dialogContentWidth(parent, 460));
  setScrollingBody(column);

  VoucherFormFields shown{.account = accounting.state().accounts().front(), .date = when_};
  if (existing) {
    for (const Shared<Account>& account : accounting.state().accounts()) {
      if (existing->accountClientId == account->clientId) shown.account = account;
    }
    // Written as plain digits without grouping, the only form the amount's validator accepts: 1500
    // becomes "1500".
    shown.amountText = QString::number(existing->amount);
    shown.description = existing->description.value_or(QString());
    shown.partyName = existing->partyName.value_or(QString());
    shown.partyPhone = existing->partyPhone.value_or(QString());
    shown.partyType = existing->partyType;
  } else {
    // Without a starting amount the field stays empty, so its hint shows instead of a 0.
    shown.amountText = start.amount ? QString::number(*start.amount) : QString();
    shown.description = start.description;
    shown.partyName = start.partyName;
    shown.partyPhone = start.partyPhone;
    shown.partyType = start.partyType;
  }
  // Has to come after every input is built, as it writes to them and then refreshes the notes.
  showFields(shown);
  onConfirm([this] { save(); });
}

QLineEdit* VoucherFormDialog::nameEdit() const {
  return name_->edit();
}

// Takes a snapshot of the form. Text comes from the inputs, but the date and the purchase come
// from `when_` and `linked_`. The account stays unset if its id is no longer in the list.
VoucherFormFields VoucherFormDialog::fields() const {
  VoucherFormFields fields{.amountText = amount_->text(),
                           .date = when_,
                           .description = description_->toPlainText(),
                           .partyName = name_->edit()->text(),
                           .partyPhone = phone_->text(),
                           .purchase = linked_};
  const QString accountId = account_->value().toString();
  for (const Shared<Account>& account : sources_.parts.accounting.state().accounts()) {
    if (account->clientId == accountId) fields.account = account;
  }
  const QString type = partyType_->value().toString();
  if (!type.isEmpty() && type != noParty) fields.partyType = type;
  return fields;
}

// The counterpart of `fields`, except that it writes neither the date nor the purchase: callers
// keep `when_` and `linked_` right themselves. An unset account leaves the present choice alone.
void VoucherFormDialog::showFields(const VoucherFormFields& fields) {
  if (fields.account) account_->setValue(fields.account->clientId);
  amount_->setText(fields.amountText);
  // `setPlainText` resets the cursor and the undo history, so a text that is already right is not
  // set again.
  if (description_->toPlainText() != fields.description) description_->setPlainText(fields.description);
  name_->edit()->setText(fields.partyName);
  phone_->setText(fields.partyPhone);
  partyType_->setValue(fields.partyType.value_or(noParty));
  refreshNotes();
}

void VoucherFormDialog::linkPurchase(const QVariant& id) {
  Shared<PhoneRecord> chosen;
  for (const Shared<PhoneRecord>& phone : purchases_) {
    if (phone->clientId == id.toString()) chosen = phone;
  }
  VoucherFormFields now = fields();
  // Choosing "not linked" drops the link only; the amount and the party already in the form stay
  // as they are.
  if (!chosen) {
    linked_ = nullptr;
    refreshNotes();
    return;
  }
  // Works on a snapshot that includes what has been typed so far, and the result is then shown in
  // the inputs.
  VoucherForm::link(now, chosen, AccountingNotifier::purchaseOutstanding(*chosen, *sources_.parts.ledgers.directory()));
  // Set before `showFields`, whose closing `refreshNotes` reads `linked_` to choose the hint.
  linked_ = chosen;
  showFields(now);
}

// Reads the inputs and `linked_` and changes only the two notes, so it may be called at any time
// once the form is built, and as often as needed.
void VoucherFormDialog::refreshNotes() {
  if (purchaseHint_) {
    // The second line stays as written in every language.
    purchaseHint_->setText(linked_ ? u"Reduces this purchase's balance by the amount once recorded."_s
                                   : QString("appliedToOldest"_tr));
  }
  const LedgerPerson* supplier = nullptr;
  // The supplier's balance matters only when money goes out to a party marked as supplier. In
  // every other case `supplier` stays null and the note is hidden.
  if (!form_.isReceipt() && partyType_->value().toString() == party_type::supplier) {
    supplier =
        AccountingNotifier::supplierFor(name_->edit()->text(), phone_->text(), *sources_.parts.ledgers.directory());
  }
  supplierNote_->setVisible(supplier != nullptr);
  if (supplier) {
    supplierNote_->setText(
        "supplierBalanceDueMsg"_tr.trParams({{"amount", u"PKR "_s + PkrFormatter::grouped(supplier->outstanding())}}));
  }
}

void VoucherFormDialog::save() {
  setError({});
  setBusy(true);
  // The lambda captures nothing and takes all it needs as parameters, because a coroutine keeps
  // its parameters in its own frame while captures would end with the temporary lambda. `prompts`
  // is passed separately so that a failure can still be told once the dialog is gone.
  [](QPointer<VoucherFormDialog> dialog, UserPrompts* prompts, VoucherFormFields fields) -> QCoro::Task<> {
    VoucherSave outcome = VoucherSave::stays;
    try {
      // The callback lets the form ask, while saving, whether the dialog still exists and is on
      // screen.
      outcome = co_await dialog->form_.save(std::move(fields), [dialog] { return dialog && dialog->isVisible(); });
    } catch (const std::exception& failure) {
      // Told as an error, and nothing was written: what was typed stays for another try.
      tellFailedWrite(*prompts, failure);
      if (dialog) dialog->setBusy(false);
      co_return;
    }
    // The dialog may have been closed and deleted during the wait, so the pointer is tested before
    // any further use.
    if (!dialog) co_return;
    dialog->setBusy(false);
    if (outcome == VoucherSave::stays) co_return;
    // Without a stored voucher the dialog closes with no announcement.
    if (const Shared<Voucher>& stored = dialog->form_.stored()) {
      documents::announceVoucher(
          dialog->sources_.parts.prompts, dialog->sources_.openDocument, stored,
          dialog->form_.isReceipt() ? QString("Receipt recorded"_tr) : QString("Payment recorded"_tr));
    }
    // Comes last, because accepting closes the dialog and so leads to its deletion.
    dialog->accept();
  }(this, &sources_.parts.prompts, fields());
}

}  // namespace kelvaro::ui
