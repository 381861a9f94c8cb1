#pragma once

#include <QWidget>
#include <optional>

#include "desktop/reports/contact_form.h"
#include "modules/ledger/ledger_person.h"
#include "modules/ledger/person_saves.h"

class QLabel;
class QLineEdit;

namespace kelvaro {

namespace ui {
class PartHolder;
class PushButton;
}  // namespace ui

/// How much of a customer's credit limit is left, and the limit to set or remove. The field starts from the stored
/// limit and keeps what is typed; the pill and the hint follow the person and the shop's mode.
class CreditLimitCard final : public QWidget {
public:
  CreditLimitCard(const PersonSaves& saves, const LedgerPerson& person, QWidget* parent = nullptr);

  /// The person's figures as they stand now; the field keeps its text.
  void setPerson(const LedgerPerson& person);
  QLineEdit* limit() const { return limit_; }
  ui::PushButton* saveButton() const { return save_; }
  /// The pill's text; empty without a limit.
  QString pill() const { return pillText_; }
  void save();

private:
  void refresh();

  const PersonSaves& saves_;
  LedgerPerson person_;
  QString pillText_;
  ui::PartHolder* pill_ = nullptr;
  QLabel* hint_ = nullptr;
  QLineEdit* limit_ = nullptr;
  ui::PushButton* save_ = nullptr;
};

/// The contact of a customer or supplier, to edit and save. The fields start from the stored contact, and from the
/// person where it has none. Once saved, a later save updates the same contact.
class ContactCard final : public QWidget {
public:
  /// `directory` must outlive the card: its name field offers the saved parties of the person's side.
  ContactCard(const PersonSaves& saves, LedgerDirectoryNotifier& directory, const LedgerPerson& person,
              QWidget* parent = nullptr);

  /// The person's record as it stands now; the fields keep their text.
  void setPerson(const LedgerPerson& person);
  ContactForm* form() const { return form_; }
  ui::PushButton* saveButton() const { return save_; }
  /// The contact written by this card or the person's own; none before either.
  const OptionalText& contactId() const { return contactId_; }
  void save();

private:
  const PersonSaves& saves_;
  LedgerPerson person_;
  OptionalText contactId_;
  ContactForm* form_ = nullptr;
  ui::PushButton* save_ = nullptr;
};

}  // namespace kelvaro
