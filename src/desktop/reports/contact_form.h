#pragma once

#include <QWidget>
#include <memory>

#include "modules/ledger/contact_fields.h"

class QLineEdit;
class QPlainTextEdit;

namespace kelvaro {

class LedgerDirectoryNotifier;

namespace ui {
class PartyNameField;
}

/// The five fields of a customer's or supplier's contact, one below the other: the name, which offers the shop's
/// saved parties of the same side and fills the phone and CNIC of the one picked, the phone, the CNIC, the address
/// and the notes. It holds what is typed and writes nothing.
class ContactForm final : public QWidget {
public:
  /// `directory` must outlive the form; the parties are read from it as the name is typed.
  ContactForm(LedgerDirectoryNotifier& directory, bool customer, QWidget* parent = nullptr);

  ContactFields fields() const;
  void setFields(const ContactFields& fields);
  ui::PartyNameField* nameField() const { return name_; }
  QLineEdit* nameEdit() const;
  QLineEdit* phoneEdit() const { return phone_; }
  QLineEdit* cnicEdit() const { return cnic_; }
  QLineEdit* addressEdit() const { return address_; }
  QPlainTextEdit* notesEdit() const { return notes_; }

private:
  ui::PartyNameField* name_ = nullptr;
  QLineEdit* phone_ = nullptr;
  QLineEdit* cnic_ = nullptr;
  QLineEdit* address_ = nullptr;
  QPlainTextEdit* notes_ = nullptr;
};

}  // namespace kelvaro
