#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include <QCoro/QCoroTask>

#include "modules/khata/mark_sold_form.h"
#include "ui/fields/party_name_field.h"
#include "ui/fields/payment_account_field.h"

class QLabel;

namespace kelvaro {

class DovraService;
class InvoiceBook;
class SyncTrigger;
class UserPrompts;

namespace ui {
class CardFrame;
class CashChangeCalculator;
class PartHolder;
class PushButton;
class QistBlock;
class Switch;
class TextInput;
}  // namespace ui

/// What the mark-sold page reads besides the store; each must outlive the page.
struct MarkSoldSources {
  DovraService& dovra;
  const InvoiceBook& invoices;
  UserPrompts& prompts;
  SyncTrigger& sync;
  /// Saved customers whose name or phone holds what is typed, for the buyer and the guarantor.
  std::function<std::vector<ui::PartyOption>(const QString& typed)> customers;
  ui::PaymentAccountField::Sources accounts;
  /// The names the sold-by field offers.
  std::vector<QString> salesmen;
};

/// The page of "/khata/sell": sells one phone in stock outside the till. The form gathers the price and day, the
/// buyer, how it is paid (with the change to hand back on cash), the return window, the warranty, the salesman, the
/// buyer's store credit and, on qist, the plan and its guarantor; "Confirm Sale" checks them, records the sale once,
/// shows it and goes back to the phone list. A failed recording leaves the form as it was, ready for another try.
class DesktopMarkSoldPage final : public QWidget {
public:
  DesktopMarkSoldPage(MarkSoldSources sources, QString phoneId, QWidget* parent = nullptr);
  ~DesktopMarkSoldPage() override;

  MarkSoldForm& form() { return form_; }
  ui::PushButton* confirmButton() const { return confirm_; }
  /// The calculator under a cash payment, or null.
  ui::CashChangeCalculator* changeCalculator() const { return change_; }
  /// As a press on "Confirm Sale" does; nothing while a recording is under way.
  void confirmSale();

private:
  void build(const PhoneRecord& phone);
  void refreshPhone();
  /// Asks the buyer's credit again; redraws when it changed.
  void refreshCredit();
  void showCredit();
  void refreshPayment();
  void refreshQist();
  void showErrors();
  void cancel();
  QCoro::Task<> confirming();

  MarkSoldSources sources_;
  MarkSoldForm form_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool saving_ = false;
  QWidget* body_ = nullptr;
  QLabel* missing_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* bought_ = nullptr;
  ui::PartHolder* profit_ = nullptr;
  ui::TextInput* price_ = nullptr;
  ui::PartHolder* payment_ = nullptr;
  ui::CashChangeCalculator* change_ = nullptr;
  Rupees changeFor_ = -1;
  ui::TextInput* reference_ = nullptr;
  QLabel* buyerTitle_ = nullptr;
  QLabel* problem_ = nullptr;
  ui::PartyNameField* buyerName_ = nullptr;
  ui::TextInput* buyerPhone_ = nullptr;
  ui::PartHolder* credit_ = nullptr;
  ui::QistBlock* qistBlock_ = nullptr;
  ui::PushButton* confirm_ = nullptr;
};

}  // namespace kelvaro
