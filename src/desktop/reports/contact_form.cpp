/*
 * Builds the contact form's five inputs and copies their contents to and from a ContactFields. The
 * name field is tied to the directory for its suggestions and to the phone and CNIC inputs, which
 * it is handed at construction. Nothing is checked or stored here: whoever owns the form reads
 * fields() when it wants to save.
 */
#include "desktop/reports/contact_form.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "l10n/app_trans.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "ui/fields/party_candidates.h"
#include "ui/fields/party_name_field.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

// The phone and CNIC inputs are made before the name, although the name stands on top, because
// PartyNameField is given pointers to both. Made the other way round, it would receive null
// pointers.
ContactForm::ContactForm(LedgerDirectoryNotifier& directory, bool customer, QWidget* parent) : QWidget(parent) {
  using namespace ui;
  auto* phone = TextField{.label = "Phone"_tr, .hint = "e.g. 03001234567"_tr, .maxLength = 20}.build();
  phone_ = phone->edit();
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  auto* cnic = TextField{.label = "CNIC"_tr, .hint = "e.g. 35201-xxxxxxx-x"_tr, .maxLength = 20}.build();
  cnic_ = cnic->edit();
  auto* address = TextField{.label = "Address"_tr, .hint = "Address"_tr, .maxLength = 200}.build();
  address_ = address->edit();
  QWidget* notes = TextArea{.label = "Notes"_tr, .hint = "Notes"_tr, .minLines = 2, .maxLines = 3}.build();
  // The text area comes back as a plain widget, so its editor is looked up among the children;
  // fields() and setFields() use the pointer without a check.
  notes_ = notes->findChild<QPlainTextEdit*>();
  name_ = new PartyNameField({.label = "Name"_tr + u" *"_s,
                              .hint = customer ? "e.g. Ali Raza"_tr : "e.g. Madina Mobile Traders"_tr,
                              .candidates =
                                  [&directory, customer](const QString& typed) {
                                    // Asked with each text typed, so it reads the directory as it
                                    // is then. Exactly one side is switched on, so a customer form
                                    // does not suggest suppliers.
                                    return partyCandidates(*directory.directory(),
                                                           {.suppliers = !customer, .customers = customer}, typed);
                                  },
                              .phone = phone_,
                              .cnic = cnic_});
  // Enter on the name goes on to the phone.
  connect(name_->edit(), &QLineEdit::returnPressed, phone_, [this] { phone_->setFocus(); });
  Column{name_, phone, cnic, address, notes}.gap(metric::rowGap).attachTo(this);
}

QLineEdit* ContactForm::nameEdit() const {
  return name_->edit();
}

// Returns the texts exactly as typed, without trimming; a field left empty gives an empty string.
ContactFields ContactForm::fields() const {
  return {.name = name_->edit()->text(),
          .phone = phone_->text(),
          .cnic = cnic_->text(),
          .address = address_->text(),
          .notes = notes_->toPlainText()};
}

// Replaces all five texts, so a member left empty in the argument clears its input.
void ContactForm::setFields(const ContactFields& fields) {
  name_->edit()->setText(fields.name);
  phone_->setText(fields.phone);
  cnic_->setText(fields.cnic);
  address_->setText(fields.address);
  notes_->setPlainText(fields.notes);
}

}  // namespace kelvaro
