#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "modules/installments/invoice_plan_status.h"
#include "modules/sales/invoice_register.h"
#include "platform/signal.h"
#include "ui/fields/payment_account_field.h"

namespace kelvaro {

class AccountingNotifier;
class DovraService;
class StockBook;
class UserPrompts;

class InvoicesCompactView;

namespace ui {
class RegisterView;
}

/// The invoices shown, as table rows, with what is owed on each.
class InvoiceRows final : public QAbstractTableModel {
public:
  enum Column { invoice, date, customer, total, owed, actions, columnCount_ };

  /// Both must outlive the rows.
  InvoiceRows(const DovraService& dovra, const InvoiceBook& book) : dovra_(dovra), book_(book) {}
  /// The invoices at `shown` in `listed`, in that order: a key typed in the search costs the places it keeps.
  void show(std::shared_ptr<const Records<Invoice>> listed, std::vector<std::uint32_t> shown, DueMap owed);
  const Invoice& invoiceAt(int row) const { return *listed_->at(shown_.at(static_cast<size_t>(row))); }
  /// What the invoice of the row still owes; none when it owes nothing.
  std::optional<Rupees> owedAt(int row) const;
  bool hasPlan(int row) const { return facts(row).plan.has_value(); }
  bool isFullyReturned(int row) const { return facts(row).returned; }
  /// Not fully returned, and some accessory of its bill can still come back.
  bool canReturnItems(int row) const { return facts(row).canReturnItems; }
  /// The total less what came back of it, and what came back.
  Rupees netTotalAt(int row) const { return facts(row).netTotal; }
  Rupees returnedValueAt(int row) const { return facts(row).returnedValue; }
  /// The chip of the bill's instalment plan; none for a bill without one.
  std::optional<PlanChipLine> planAt(int row) const { return facts(row).plan; }
  /// While the table leaves out the date column, the day stands under the invoice's number.
  void setDayUnderNumber(bool under);
  bool dayUnderNumber() const { return dayUnderNumber_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  /// What a row shows beyond its invoice, worked out the first time the row is asked for: only the rows in sight
  /// cost anything.
  struct Facts {
    bool returned = false;
    Rupees returnedValue = 0;
    Rupees netTotal = 0;
    bool canReturnItems = false;
    std::optional<PlanChipLine> plan;
  };
  const Facts& facts(int row) const;

  const DovraService& dovra_;
  const InvoiceBook& book_;
  std::shared_ptr<const Records<Invoice>> listed_ = std::make_shared<const Records<Invoice>>();
  std::vector<std::uint32_t> shown_;
  DueMap owed_;
  /// By row, for the rows asked for since the rows were last shown; a node map, so that what was handed out stays
  /// where it is.
  mutable std::unordered_map<int, Facts> facts_;
  bool dayUnderNumber_ = false;
};

/// What the invoices page writes through besides the invoice book: the returns of accessories and the payments
/// collected. All must outlive the page.
struct InvoiceWriters {
  StockBook& stock;
  AccountingNotifier& accounting;
  /// Where a refund can be paid from.
  ui::PaymentAccountField::Sources refundAccounts;
};

/// The page of "/sales/invoices": every live bill of the shop at the branch shown, with what is still owed on it.
/// Refreshes when shown and when a box it reads changes.
class DesktopInvoicesPage final : public QWidget {
public:
  /// Every argument must outlive the page.
  DesktopInvoicesPage(DovraService& dovra, InvoiceBook& book, UserPrompts& prompts, InvoiceWriters writers,
                      QWidget* parent = nullptr);
  ~DesktopInvoicesPage() override;

  const InvoiceFilter& filter() const { return filter_; }
  const InvoiceRows& rows() const { return rows_; }
  ui::RegisterView* view() const { return view_; }
  /// The page outside the desktop shell; shown in place of the register there.
  InvoicesCompactView* compact() const { return compact_; }
  void refresh();

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QString shopId() const;
  void open(int row, bool receipt);
  void sendOnWhatsApp(int row);
  void returnItems(int row);
  void cancel(int row);
  void collect(int row);
  void showPlan(int row);
  /// Refreshes unless the page is gone or hidden by then.
  void refreshIfShown();
  bool canCancel(int row) const;

  DovraService& dovra_;
  InvoiceBook& book_;
  UserPrompts& prompts_;
  InvoiceWriters writers_;
  InvoiceRegister register_;
  InvoiceFilter filter_;
  InvoiceRows rows_;
  ui::RegisterView* view_ = nullptr;
  InvoicesCompactView* compact_ = nullptr;
  QWidget* owedChipHolder_ = nullptr;
};

}  // namespace kelvaro
