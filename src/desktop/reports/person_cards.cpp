/*
 * Shows a person's credit limit and contact details as two cards that write through PersonSaves.
 * Each card keeps its own copy of the person, which setPerson replaces without touching the text
 * being edited. The limit card reads the stored limit again at every refresh, so saving updates
 * its pill straight away; the contact card instead remembers the id it last wrote and passes it to
 * the next save.
 */
#include "desktop/reports/person_cards.h"

#include <QLabel>
#include <QLineEdit>

#include "core/format/pkr_formatter.h"
#include "data/models/shop_model.h"
#include "l10n/app_trans.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/pill.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

CreditLimitCard::CreditLimitCard(const PersonSaves& saves, const LedgerPerson& person, QWidget* parent)
    : QWidget(parent), saves_(saves), person_(person) {
  using namespace ui;
  pill_ = new PartHolder;
  hint_ = Text{.text = {}, .size = 12}.build();
  hint_->setWordWrap(true);
  ui::TextInput* field = TextField{.label = "setCreditLimit"_tr, .hint = u"PKR 0"_s}.build();
  limit_ = field->edit();
  limit_->setInputMethodHints(Qt::ImhDigitsOnly);
  // The field stays empty when no limit is stored; a stored limit of 0 is still shown as 0, since
  // the test is on the optional and not on the number.
  if (const auto profile = saves_.profileOf(person_); profile && profile->creditLimit) {
    limit_->setText(QString::number(*profile->creditLimit));
  }
  save_ = Button{.label = "Save"_tr, .onPress = [this] { save(); }, .fullWidth = true}.build();
  connect(limit_, &QLineEdit::returnPressed, this, [this] { save(); });
  Column{Card{Column{Row{Text{.text = "creditLimit"_tr, .size = 16, .weight = Weight::bold}.build(), Stretch{}, pill_},
                     field, save_, hint_}
                  .gap(14)}}
      .attachTo(this);
  refresh();
}

void CreditLimitCard::setPerson(const LedgerPerson& person) {
  person_ = person;
  refresh();
}

// Sets the limit against what the person owes: a limit of 50,000 with 62,000 outstanding leaves
// -12,000, shown as over by 12,000 in the danger tone. Exactly 0 left still counts as available.
void CreditLimitCard::refresh() {
  const auto profile = saves_.profileOf(person_);
  pillText_.clear();
  if (profile && profile->creditLimit) {
    const Rupees remaining = *profile->creditLimit - person_.outstanding();
    const bool over = remaining < 0;
    pillText_ = over ? "overLimitBy"_tr.trParams({{"amount", PkrFormatter::format(-remaining)}})
                     : "stillAvailable"_tr.trParams({{"amount", PkrFormatter::format(remaining)}});
    pill_->setPart(new ui::PillView(pillText_, over ? ui::PillTone::danger : ui::PillTone::success));
  } else {
    pill_->setPart(nullptr);
  }
  const bool enforced = saves_.creditLimitMode() != credit_limit_mode::off;
  hint_->setText(enforced ? QString("creditLimitHint"_tr) : QString("creditLimitNotEnforced"_tr));
  ui::setTextColour(hint_, enforced ? ui::colour::slate : ui::colour::warning);
}

void CreditLimitCard::save() {
  save_->setEnabled(false);
  saves_.saveCreditLimit(person_, limit_->text());
  save_->setEnabled(true);
  refresh();
}

ContactCard::ContactCard(const PersonSaves& saves, LedgerDirectoryNotifier& directory, const LedgerPerson& person,
                         QWidget* parent)
    : QWidget(parent), saves_(saves), person_(person), contactId_(person.records().contactClientId) {
  using namespace ui;
  form_ = new ContactForm(directory, person.isCustomer());
  form_->setFields(saves_.contactFieldsOf(person_));
  save_ = Button{.label = "Save"_tr, .onPress = [this] { save(); }, .fullWidth = true}.build();
  Column{
      Card{Column{Text{.text = "contactDetails"_tr, .size = 16, .weight = Weight::bold}.build(), form_, save_}.gap(14)}}
      .attachTo(this);
}

void ContactCard::setPerson(const LedgerPerson& person) {
  person_ = person;
  // An id already held wins over the one in the new record, so that the next save still goes to
  // the contact this card wrote.
  if (!contactId_) contactId_ = person.records().contactClientId;
}

void ContactCard::save() {
  save_->setEnabled(false);
  // A save that gives nothing back leaves the id as it was.
  if (const auto written = saves_.saveContact(person_, contactId_, form_->fields())) contactId_ = written->clientId;
  save_->setEnabled(true);
}

}  // namespace kelvaro
