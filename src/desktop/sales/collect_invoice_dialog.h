#pragma once

#include <functional>
#include <memory>

#include "data/models/account.h"
#include "data/models/invoice.h"
#include "data/records.h"
#include "documents/actions/document_request.h"
#include "modules/sales/invoice_collection.h"
#include "platform/observable.h"
#include "platform/signal.h"
#include "ui/feedback/dialog_frame.h"

class QStandardItemModel;

namespace kelvaro {

class AccountingNotifier;
class UserPrompts;

namespace ui {
class DropdownInput;
class NumberInput;
}  // namespace ui

/// What the collect dialog reads and writes through. All must outlive the dialog.
struct CollectSources {
  AccountingNotifier& accounting;
  UserPrompts& prompts;
  /// Opens the receipt that the toast of a recorded payment offers; it must outlive the toast.
  documents::DocumentOpener openDocument;
};

/// The dialog that takes a payment from the customer of an invoice that still owes: how much came in and into which
/// of the shop's accounts, recorded as a receipt from that customer. It follows the account list while it is open.
class CollectInvoiceDialog final : public ui::DialogFrame {
public:
  /// Opens the dialog over `over`'s window; `done` gets true once a payment was recorded, false when it was
  /// cancelled or closed. The dialog deletes itself when it closes.
  static CollectInvoiceDialog* open(QWidget* over, CollectSources sources, const Invoice& invoice, Rupees owed,
                                    std::function<void(bool recorded)> done);

  ui::NumberInput* amountInput() const { return amount_; }
  ui::DropdownInput* accountInput() const { return account_; }

private:
  CollectInvoiceDialog(QWidget* parent, CollectSources sources, const Invoice& invoice, Rupees owed);
  /// The accounts as they stand now, keeping the one chosen while it is there.
  void showAccounts();
  void record();

  CollectSources sources_;
  InvoiceCollection collection_;
  Shared<Account> chosen_;
  std::unique_ptr<Observable<QString>> amountText_;
  ui::NumberInput* amount_ = nullptr;
  ui::DropdownInput* account_ = nullptr;
  QStandardItemModel* accounts_ = nullptr;
  std::function<void(bool)> done_;
  bool recorded_ = false;
  Connection following_;
};

}  // namespace kelvaro
