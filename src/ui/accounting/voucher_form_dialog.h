#pragma once

#include <QString>
#include <optional>

#include "data/models/phone_record.h"
#include "data/models/voucher.h"
#include "data/records.h"
#include "documents/actions/document_request.h"
#include "modules/accounting/voucher_form.h"
#include "ui/feedback/dialog_frame.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kelvaro::ui {

class DateInput;
class DropdownInput;
class PartyNameField;

/// The voucher form: a new receipt or payment, or a change of a typed voucher. It saves through `VoucherForm`
/// and announces a new voucher with a toast that opens its slip.
class VoucherFormDialog final : public DialogFrame {
public:
  struct Sources {
    VoucherForm::Parts parts;
    /// Opens the slip the toast of a new voucher offers; it must outlive the toast.
    documents::DocumentOpener openDocument;
  };
  /// What a new voucher starts with, and the purchases a payment may settle in place of the shop's unpaid ones.
  struct Start {
    Shared<Voucher> existing;
    std::optional<Rupees> amount;
    QString description;
    QString partyName;
    QString partyPhone;
    OptionalText partyType;
    std::optional<Records<PhoneRecord>> payablesOverride;
  };

  /// Opens over `over`'s window and returns at once; null, after saying why, while the shop has no account. The
  /// dialog deletes itself when it closes.
  static VoucherFormDialog* open(QWidget* over, Sources sources, const QString& type, Start start = {});

  DropdownInput* accountInput() const { return account_; }
  QLineEdit* amountEdit() const { return amount_; }
  QPlainTextEdit* descriptionEdit() const { return description_; }
  QLineEdit* nameEdit() const;
  QLineEdit* phoneEdit() const { return phone_; }
  DropdownInput* partyTypeInput() const { return partyType_; }
  /// Null while the form offers no purchase to settle.
  DropdownInput* purchaseInput() const { return purchase_; }
  DateInput* dateInput() const { return date_; }
  /// The balance owed to the supplier named, while the form names one.
  QLabel* supplierNote() const { return supplierNote_; }
  const VoucherForm& form() const { return form_; }

private:
  VoucherFormDialog(QWidget* parent, Sources sources, const QString& type, Start start);
  VoucherFormFields fields() const;
  void showFields(const VoucherFormFields& fields);
  void linkPurchase(const QVariant& id);
  void refreshNotes();
  void save();

  Sources sources_;
  VoucherForm form_;
  Records<PhoneRecord> purchases_;
  Shared<PhoneRecord> linked_;
  DateTime when_;
  DropdownInput* account_ = nullptr;
  QLineEdit* amount_ = nullptr;
  DateInput* date_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  DropdownInput* purchase_ = nullptr;
  QLabel* purchaseHint_ = nullptr;
  QLabel* supplierNote_ = nullptr;
  PartyNameField* name_ = nullptr;
  QLineEdit* phone_ = nullptr;
  DropdownInput* partyType_ = nullptr;
};

}  // namespace kelvaro::ui
