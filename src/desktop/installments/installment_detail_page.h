#pragma once

#include <QString>
#include <QWidget>

#include "documents/actions/document_request.h"
#include "modules/installments/installment_view.h"
#include "modules/installments/installments_notifier.h"
#include "ui/fields/payment_account_field.h"

class QLabel;

namespace kelvaro {

class DovraService;
class QistPaymentRows;
class SyncTrigger;
class UserPrompts;

namespace ui {
class DateInput;
class PartHolder;
class PushButton;
class ResponsiveRowView;
class TableCardView;
class TextInput;
}  // namespace ui

/// What the qist pages read and write through. Every service must outlive the pages.
struct QistPageSources {
  DovraService& dovra;
  UserPrompts& prompts;
  SyncTrigger& sync;
  ui::PaymentAccountField::Sources accounts;
  /// Opens the receipt that a recorded payment offers.
  documents::DocumentOpener openDocument;
};

/// The page of "/installments/detail": one phone's qist plan, what is paid and outstanding, who bought it and who
/// stands guarantor, every payment newest first, and a panel that collects the next payment. The panel stands
/// beside the history from 901 px of width, below it when narrower. "No phone selected" alone when no phone has the
/// id. The panel's form keeps its date and account while the page is open; a recorded payment empties the amount
/// and note and is announced with its receipt.
class DesktopInstallmentDetailPage final : public QWidget {
public:
  DesktopInstallmentDetailPage(QistPageSources sources, QString phoneId, QWidget* parent = nullptr);
  ~DesktopInstallmentDetailPage() override;

  PaymentForm& form() { return form_; }
  const InstallmentsNotifier& notifier() const { return notifier_; }
  ui::ResponsiveRowView* body() const { return body_; }
  /// What "Add Payment" does: refuses a wrong amount by a toast, else records the form's payment.
  void addPayment();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void refresh();
  QWidget* summary(const InstallmentView& view) const;
  QWidget* panel();
  void followForm();

  QistPageSources sources_;
  InstallmentsNotifier notifier_;
  PaymentForm form_;
  QistPaymentRows* rows_;
  QLabel* none_ = nullptr;
  QWidget* shown_ = nullptr;
  QLabel* title_ = nullptr;
  QWidget* editQist_ = nullptr;
  ui::PartHolder* figures_ = nullptr;
  QLabel* count_ = nullptr;
  ui::TableCardView* history_ = nullptr;
  ui::ResponsiveRowView* body_ = nullptr;
  QWidget* paidOff_ = nullptr;
  QWidget* collect_ = nullptr;
  ui::DateInput* date_ = nullptr;
  QLabel* owed_ = nullptr;
  ui::PaymentAccountField* method_ = nullptr;
  ui::TextInput* note_ = nullptr;
  ui::PushButton* add_ = nullptr;
  std::vector<Connection> watching_;
};

}  // namespace kelvaro
