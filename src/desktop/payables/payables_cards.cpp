/*
 * Builds two cards: one records a cash payment or receipt as a voucher, the other writes a payment
 * plan or a supplier's credit days. Both pick from OfferedPeople, which lists the people of the
 * current directory with a balance above 0. The cards hold only the key of the person chosen and
 * look the person up again through party(). Once OfferedPeople::follow has taken a new directory,
 * refresh has to run on each card, so that a choice no longer offered is dropped.
 */
#include "desktop/payables/payables_cards.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "data/models/party_type.h"
#include "l10n/app_trans.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/payables/payables.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/stat_tile.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// Gives 0 for an empty box or a number that does not parse, so callers test for less than 1 rather
// than for missing input.
Rupees numberIn(const QLineEdit* edit) {
  return parseInteger(digitsOf(edit->text())).value_or(0);
}

/// A field of a count or of days: at most four digits.
ui::TextInput* countField(const QString& label, const QString& text, const QString& hint = {}) {
  ui::TextInput* field = ui::TextField{.label = label, .hint = hint, .text = text}.build();
  // The pattern accepts an empty text, so the field can be cleared, and stops at four digits. The
  // input hint below only suggests a keyboard; the validator is what refuses letters.
  field->edit()->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,4}"_s), field->edit()));
  field->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
  return field;
}

QWidget* heading(ui::Icon icon, const QString& title) {
  using namespace ui;
  return Row{iconLabel(icon, 20, colour::primary), Text{.text = title, .size = 15, .weight = Weight::bold}.build(),
             Stretch{}}
      .gap(8)
      .build();
}

QString nobodyText(bool suppliers) {
  return suppliers ? "No supplier has an unpaid balance."_tr : "No customer owes you anything."_tr;
}

/// The drop-down of the offered people, showing `chosen` while it is offered. Filling the lists again moves the
/// current row of every drop-down over them, which is no choice of the user's.
ui::DropdownInput* peoplePicker(bool suppliers, OfferedPeople& people, const std::optional<QString>& chosen,
                                std::function<void(const QString&)> onChoose) {
  // The picker shows the model inside `people`, and its callback keeps a reference to `people`, so
  // that object must outlive the picker.
  ui::DropdownInput* picker = ui::Dropdown{.label = suppliers ? "Supplier"_tr : "Customer"_tr,
                                           .model = people.of(suppliers),
                                           .onChange =
                                               [onChoose = std::move(onChoose), &people](const QVariant& value) {
                                                 if (!people.filling() && value.isValid()) onChoose(value.toString());
                                               },
                                           .typeable = true}
                                  .build();
  picker->setValue(chosen ? QVariant(*chosen) : QVariant());
  return picker;
}

}  // namespace

void OfferedPeople::follow(std::shared_ptr<const LedgerDirectory> directory) {
  // Directories are compared by pointer, so handing over the same one again leaves the lists and
  // the pickers' current rows alone. A new one rebuilds both lists; null empties them.
  if (directory == directory_) return;
  directory_ = std::move(directory);
  // Stays set from the first clear to the last row appended, since either step can move a picker's
  // current row.
  filling_ = true;
  for (bool suppliers : {true, false}) {
    QStandardItemModel& model = suppliers ? suppliers_ : customers_;
    model.clear();
    if (!directory_) continue;
    for (const LedgerPerson& person : suppliers ? directory_->suppliers() : directory_->customers()) {
      // find applies the same limit, so a person left out of the list cannot be found by key
      // either.
      if (person.outstanding() <= 0) continue;
      auto* item = new QStandardItem(person.name() + u" · PKR "_s + PkrFormatter::formatNoPrefix(person.outstanding()));
      item->setData(person.key(), Qt::UserRole);
      item->setEditable(false);
      model.appendRow(item);
    }
  }
  filling_ = false;
}

// Null also stands for a known person whose balance has come down to 0, which is how the cards
// notice that a choice has lapsed.
const LedgerPerson* OfferedPeople::find(bool suppliers, const QString& key) const {
  if (!directory_) return nullptr;
  const LedgerPerson* person = suppliers ? directory_->supplier(key) : directory_->customer(key);
  return person && person->outstanding() > 0 ? person : nullptr;
}

// The pay-now card.

PayNowCard::PayNowCard(PayablesCardSources sources, OfferedPeople& people, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)), people_(people) {
  using namespace ui;
  switch_ = new PartHolder;
  picker_ = new PartHolder;
  accounts_ = new PartHolder;
  nobody_ = Text{.text = {}, .size = 12.5, .colour = colour::slate}.build();
  qist_ =
      Column{
          Text{.text =
                   "This customer pays by qist. Record the instalment on their statement so the plan stays right."_tr,
               .colour = colour::warning}
              .build(),
          Button{.label = "Open statement"_tr,
                 .icon = Icon::arrowForward,
                 .onPress =
                     [this] {
                       if (const LedgerPerson* person = party()) sources_.openStatement(*person);
                     },
                 .type = ButtonType::outlined}
              .build()}
          .gap(10)
          .build();
  amountField_ = MoneyField{.label = "Amount (PKR)"_tr}.build();
  amount_ = amountField_->edit();
  balance_ = Text{.text = {}, .size = 12.5, .colour = colour::slate}.build();
  auto* note = TextField{.label = "Note (optional)"_tr}.build();
  note_ = note->edit();
  button_ = Button{.label = {}, .icon = Icon::check, .onPress = [this] { record(); }, .fullWidth = true}.build();
  hint_ = Text{.text = {}, .size = 12, .colour = colour::slate}.build();
  form_ = Column{amountField_, balance_, accounts_, note, button_, hint_}.gap(10).build();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(Card{
      Column{heading(Icon::wallet, "Pay or receive cash now"_tr), switch_, picker_, nobody_, qist_, form_}.gap(12), 16}
                        .build());
  // Has to come last: it fills the holders and writes to the labels and the button made above, and
  // through refresh decides whether the form or the statement link is seen.
  setSupplier(true);
}

// The card keeps a key and not a pointer, because follow can replace the directory the person came
// from. Each call therefore sees the balance in the current directory.
const LedgerPerson* PayNowCard::party() const {
  return chosen_ ? people_.find(supplier_, *chosen_) : nullptr;
}

// Switching sides drops the choice and the amount, as a key is looked up only among the people of
// the side shown. The note and the chosen account stay.
void PayNowCard::setSupplier(bool supplier) {
  using namespace ui;
  supplier_ = supplier;
  chosen_.reset();
  amount_->clear();
  switch_->setPart(new TwoWaySwitch(
      supplier_, {.label = "Pay a supplier"_tr, .icon = Icon::arrowUp, .colour = QColor(colour::error)},
      {.label = "Receive from a customer"_tr, .icon = Icon::arrowDown, .colour = QColor(colour::success)},
      [this](bool left) {
        // The left half stands for the supplier. Pressing the side already shown must not reach
        // setSupplier, which would clear the choice and the amount.
        if (left != supplier_) setSupplier(left);
      }));
  button_->setText(supplier_ ? "Record payment"_tr : "Record receipt"_tr);
  hint_->setText(supplier_ ? "A payment with no purchase chosen settles their oldest unpaid purchases first."_tr
                           : "It reduces what this customer owes on their invoices."_tr);
  refresh();
}

void PayNowCard::choose(const QString& key) {
  chosen_ = key;
  const LedgerPerson* person = party();
  amount_->setText(person && person->outstanding() >= 1 ? QString::number(person->outstanding()) : QString());
  showParty();
}

// Rebuilds both pickers but leaves the amount and note as typed. A lapsed choice is dropped first,
// because the people picker is built to show chosen_.
void PayNowCard::refresh() {
  using namespace ui;
  // A party that owes nothing any more is no longer offered, and no longer chosen.
  if (chosen_ && !party()) chosen_.reset();
  picker_->setPart(peoplePicker(supplier_, people_, chosen_, [this](const QString& key) { choose(key); }));
  nobody_->setText(nobodyText(supplier_));
  nobody_->setVisible(people_.of(supplier_)->rowCount() == 0);
  const Records<Account> accounts = Payables::settleAccounts(sources_.accounting.state().accounts());
  std::vector<DropdownEntry> entries;
  for (const auto& account : accounts) entries.push_back({account->name, account->clientId});
  // account_ is kept even while it is missing from the list: the first account is shown meanwhile,
  // and the user's own choice returns once it is listed again. record repeats this rule on a
  // freshly read list.
  const bool listed =
      account_ && std::ranges::any_of(accounts, [&](const auto& a) { return a->clientId == *account_; });
  auto* picker = Dropdown{
      .label = supplier_ ? "Pay from"_tr : "Receive into"_tr,
      .entries = std::move(entries),
      .current = listed             ? QVariant(*account_)
                 : accounts.empty() ? QVariant()
                                    : QVariant(accounts.front()->clientId),
      .onChange = [this](const QVariant& value) {
        account_ = value.toString();
      }}.build();
  accounts_->setPart(picker);
  showParty();
}

void PayNowCard::showParty() {
  const LedgerPerson* person = party();
  // A customer with an active plan and less than 1 rupee due on invoices gets the statement link
  // instead of the form. With 0 on invoices and one plan the form is hidden; with 500 on invoices
  // it stays. Suppliers keep the form in every case.
  const bool qist = person && person->isCustomer() && person->invoiceDue() < 1 && !person->activePlans().empty();
  qist_->setVisible(qist);
  form_->setVisible(!qist);
  balance_->setVisible(person != nullptr);
  if (person) balance_->setText("Balance"_tr + u": "_s + PkrFormatter::format(person->outstanding()));
}

void PayNowCard::record() {
  if (busy_) return;
  const LedgerPerson* person = party();
  const Rupees amount = numberIn(amount_);
  if (!person || amount < 1) {
    sources_.prompts.error("Choose who and enter an amount"_tr);
    return;
  }
  const Records<Account> accounts = Payables::settleAccounts(sources_.accounting.state().accounts());
  Shared<Account> account;
  for (const auto& candidate : accounts) {
    if (account_ && candidate->clientId == *account_) account = candidate;
  }
  if (!account && !accounts.empty()) account = accounts.front();
  // An error from the check is shown in its own words; the text about adding an account is for a
  // list that passes the check while no account was found.
  if (const Result<> usable = Payables::checkSettleAccounts(accounts); !usable || !account) {
    sources_.prompts.error(usable ? QString("Add a cash or bank account first"_tr) : usable.error().message);
    return;
  }
  busy_ = true;
  button_->setLoading(true);
  const QString note = note_->text().trimmed();
  const bool supplier = supplier_;
  Shared<Voucher> voucher;
  tellingFailure(sources_.prompts, [&] {
    voucher = sources_.accounting.addVoucher({.account = account,
                                              .amount = amount,
                                              .date = Clock::now(),
                                              .description = note,
                                              .partyType = supplier ? party_type::supplier : party_type::customer,
                                              .type = supplier ? voucher_type::payment : voucher_type::receive,
                                              .partyName = person->name(),
                                              .partyPhone = person->phone()});
  });
  // Reset before the test for a voucher, since a failed write would otherwise leave the button
  // loading and every later press ignored.
  busy_ = false;
  button_->setLoading(false);
  // A failed write leaves voucher null, and the amount, note and choice stay for another try.
  if (!voucher) return;
  amount_->clear();
  note_->clear();
  chosen_.reset();
  sources_.prompts.success(supplier ? "Payment recorded"_tr : "Receipt recorded"_tr,
                           voucher->number + u" · "_s + PkrFormatter::format(amount) + u" · "_s + account->name);
  refresh();
}

// The plan card.

PlanCard::PlanCard(PayablesCardSources sources, OfferedPeople& people, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)), people_(people), first_(Clock::now().addDays(30)) {
  using namespace ui;
  switch_ = new PartHolder;
  picker_ = new PartHolder;
  shapeSwitch_ = new PartHolder;
  everySwitch_ = new PartHolder;
  nobody_ = Text{.text = {}, .size = 12.5, .colour = colour::slate}.build();
  auto* days = countField("Credit days (new purchases)"_tr, {}, "e.g. 30"_tr);
  creditDays_ = days->edit();
  saveDays_ =
      Button{
          .label = "Save"_tr, .onPress = [this] { saveCreditDays(); }, .type = ButtonType::outlined, .fullWidth = false}
          .build();
  // The card stands in a narrow side column: each field takes its whole width, so that no label or box is cut.
  terms_ = Column{days, Row{saveDays_, Stretch{}}.build(), Divider{}.build()}.gap(12).build();
  auto* total = MoneyField{.label = "Amount to schedule (PKR)"_tr}.build();
  total_ = total->edit();
  paymentsField_ = countField("Number of payments"_tr, u"3"_s);
  payments_ = paymentsField_->edit();
  eachField_ = MoneyField{.label = "Amount each time (PKR)"_tr}.build();
  each_ = eachField_->edit();
  each_->setText(u"200000"_s);
  const QDate today = Clock::now().date();
  // The days on offer run from yesterday to 1825 days ahead, counted from the day the card was
  // built.
  firstInput_ = DateField{.label = "First payment"_tr,
                          .date = first_.date(),
                          .onChange = [this](QDate day) { setFirstDate(day); },
                          .bounds = {.first = today.addDays(-1), .last = today.addDays(1825)}}
                    .build();
  daysField_ = countField("Days between payments"_tr, u"30"_s);
  daysBetween_ = daysField_->edit();
  button_ =
      Button{.label = "Create payment plan"_tr, .icon = Icon::check, .onPress = [this] { create(); }, .fullWidth = true}
          .build();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(
      Card{Column{heading(Icon::repeat, "Payment plan & credit days"_tr), switch_, picker_, nobody_, terms_, total,
                  paymentsField_, eachField_, shapeSwitch_, firstInput_, everySwitch_, daysField_, button_}
               .gap(12),
           16}
          .build());
  // Both calls are needed to complete the card: setSupplier builds the picker of people, while
  // showShape builds the two shape switches and hides the fields that the starting shape does not
  // use.
  setSupplier(true);
  showShape();
}

const LedgerPerson* PlanCard::party() const {
  return chosen_ ? people_.find(supplier_, *chosen_) : nullptr;
}

// Credit days are offered for suppliers alone, so their whole block is hidden on the customer
// side. The plan's shape and first date carry over between the sides; the choice and the amount do
// not.
void PlanCard::setSupplier(bool supplier) {
  using namespace ui;
  supplier_ = supplier;
  chosen_.reset();
  total_->clear();
  switch_->setPart(new TwoWaySwitch(
      supplier_, {.label = "I pay a supplier"_tr, .icon = Icon::arrowUp, .colour = QColor(colour::error)},
      {.label = "I collect from a customer"_tr, .icon = Icon::arrowDown, .colour = QColor(colour::success)},
      [this](bool left) {
        if (left != supplier_) setSupplier(left);
      }));
  terms_->setVisible(supplier_);
  refresh();
}

void PlanCard::choose(const QString& key) {
  chosen_ = key;
  const LedgerPerson* person = party();
  total_->setText(person && person->outstanding() >= 1 ? QString::number(person->outstanding()) : QString());
  // A customer, or a supplier with no credit days saved, gives none and so empties the box, which
  // would otherwise still show the days of the person chosen before.
  const std::optional<qint64> days =
      person && supplier_ ? Payables(sources_.dovra, sources_.sync, sources_.shopId).creditDays(person->key())
                          : std::nullopt;
  creditDays_->setText(days ? QString::number(*days) : QString());
  showParty();
}

void PlanCard::refresh() {
  if (chosen_ && !party()) chosen_.reset();
  picker_->setPart(peoplePicker(supplier_, people_, chosen_, [this](const QString& key) { choose(key); }));
  nobody_->setText(nobodyText(supplier_));
  nobody_->setVisible(people_.of(supplier_)->rowCount() == 0);
  showParty();
}

void PlanCard::showParty() {
  // Credit days are stored under a person's key, so without a choice there is nothing to save them
  // to.
  saveDays_->setEnabled(party() != nullptr);
}

void PlanCard::setFixed(bool fixed) {
  fixed_ = fixed;
  showShape();
}

void PlanCard::setMonthly(bool monthly) {
  monthly_ = monthly;
  showShape();
}

void PlanCard::setFirstDate(QDate day) {
  // Only the day changes; the hour and minute held in first_ carry over. With 14:30 held, choosing
  // 5 March gives 5 March at 14:30.
  first_ = DateTime::local(day.year(), day.month(), day.day(), first_.hour(), first_.minute());
  firstInput_->setDate(day);
}

void PlanCard::showShape() {
  using namespace ui;
  shapeSwitch_->setPart(new TwoWaySwitch(!fixed_, {.label = "Equal payments"_tr, .colour = QColor(colour::primary)},
                                         {.label = "Fixed amount each time"_tr, .colour = QColor(colour::primary)},
                                         [this](bool left) {
                                           // Left means equal payments, the opposite of fixed_,
                                           // hence the reversed test: left being true while fixed_
                                           // is true is a change, and setFixed then gets false.
                                           if (left == fixed_) setFixed(!left);
                                         }));
  everySwitch_->setPart(new TwoWaySwitch(monthly_, {.label = "Every month"_tr, .colour = QColor(colour::primary)},
                                         {.label = "Every N days"_tr, .colour = QColor(colour::primary)},
                                         [this](bool left) {
                                           if (left != monthly_) setMonthly(left);
                                         }));
  // Hidden fields keep their text, so switching back shows what was typed. create still reads them
  // all: with a fixed amount the hidden count is passed on beside amountEach.
  paymentsField_->setVisible(!fixed_);
  eachField_->setVisible(fixed_);
  daysField_->setVisible(!monthly_);
}

void PlanCard::create() {
  if (busy_) return;
  const LedgerPerson* person = party();
  const Rupees total = numberIn(total_);
  const qint64 payments = numberIn(payments_);
  const Rupees each = numberIn(each_);
  // Only the field of the shape in use has to be filled: a fixed plan needs the amount each time,
  // equal payments need a count. The count's test also keeps total / payments further down from
  // dividing by zero.
  if (!person || total < 1 || (fixed_ ? each < 1 : payments < 1)) {
    sources_.prompts.error("Choose a supplier, an amount and the number of payments"_tr);
    return;
  }
  // Asked once the input is complete but before busy_ is set, so a denied user finds the button
  // and the typed values unchanged.
  if (Access::deny(permission::accountingCreate, sources_.prompts)) return;
  // An empty box or 0 is sent as 30, the number the box starts with, and the value goes along with
  // a monthly plan too.
  const qint64 days = numberIn(daysBetween_);
  busy_ = true;
  button_->setLoading(true);
  const auto rows = refusingFailure([&] {
    return Payables(sources_.dovra, sources_.sync, sources_.shopId)
        .createPlan({.partyKey = person->key(),
                     .partyName = person->name(),
                     .partyPhone = person->phone(),
                     .partyType = supplier_ ? party_type::supplier : party_type::customer,
                     .total = total,
                     .payments = payments,
                     .amountEach = fixed_ ? std::optional(each) : std::nullopt,
                     .firstDate = first_,
                     .monthly = monthly_,
                     .daysBetween = days == 0 ? 30 : days});
  });
  busy_ = false;
  button_->setLoading(false);
  // A plan refused keeps what was typed.
  if (!rows) {
    sources_.prompts.error(rows.error().message);
    return;
  }
  chosen_.reset();
  total_->clear();
  // A fixed plan asks for no count, so the message takes it from the rows that came back. Equal
  // payments show total / payments, for example 90000 / 3 = 30000.
  const auto written = qint64(rows->size());
  sources_.prompts.success("Payment plan created"_tr,
                           fixed_ ? PkrFormatter::format(each) + u" × "_s + QString::number(written)
                                  : QString::number(written) + u" × "_s + PkrFormatter::format(total / payments));
  refresh();
}

void PlanCard::saveCreditDays() {
  const LedgerPerson* person = party();
  if (!person) return;
  const qint64 days = numberIn(creditDays_);
  // Saving 0 or an empty box removes the credit days, while 45 stores 45. After a failure the
  // function ends here, so that no success message follows the one about the failure.
  if (!tellingFailure(sources_.prompts, [&] {
        Payables(sources_.dovra, sources_.sync, sources_.shopId)
            .setCreditDays(person->key(), days == 0 ? std::nullopt : std::optional(days), person->name(),
                           person->phone());
      })) {
    return;
  }
  if (days == 0) {
    sources_.prompts.success("Credit days removed"_tr);
  } else {
    sources_.prompts.success("Credit days saved"_tr, QString::number(days) + u' ' + "days"_tr);
  }
}

}  // namespace kelvaro
