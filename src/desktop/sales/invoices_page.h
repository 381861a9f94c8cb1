#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <vector>

#include "modules/sales/invoice_register.h"
#include "platform/signal.h"

namespace kelvaro {

class DovraService;
class UserPrompts;

namespace ui {
class RegisterView;
}

/// The invoices shown, as table rows, with what is owed on each.
class InvoiceRows final : public QAbstractTableModel {
public:
  enum Column { invoice, date, customer, total, owed, actions, columnCount_ };

  explicit InvoiceRows(const InvoiceBook& book) : book_(book) {}
  void show(Records<Invoice> invoices, DueMap owed);
  const Invoice& invoiceAt(int row) const { return *invoices_.at(static_cast<size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  const InvoiceBook& book_;
  Records<Invoice> invoices_;
  DueMap owed_;
};

/// The page of "/sales/invoices": every live bill of the shop at the branch shown, with what is still owed on it.
/// Refreshes when shown and when a box it reads changes.
class DesktopInvoicesPage final : public QWidget {
public:
  /// Every argument must outlive the page.
  DesktopInvoicesPage(DovraService& dovra, const InvoiceBook& book, UserPrompts& prompts, QWidget* parent = nullptr);
  ~DesktopInvoicesPage() override;

  const InvoiceFilter& filter() const { return filter_; }
  const InvoiceRows& rows() const { return rows_; }
  ui::RegisterView* view() const { return view_; }
  void refresh();

protected:
  void showEvent(QShowEvent* event) override;

private:
  QString shopId() const;
  void open(int row, bool receipt);

  DovraService& dovra_;
  const InvoiceBook& book_;
  UserPrompts& prompts_;
  InvoiceRegister register_;
  InvoiceFilter filter_;
  InvoiceRows rows_;
  ui::RegisterView* view_ = nullptr;
  QWidget* owedChipHolder_ = nullptr;
};

}  // namespace kelvaro
