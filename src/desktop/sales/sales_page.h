#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QWidget>
#include <memory>
#include <vector>

#include "modules/sales/sales_register.h"
#include "platform/signal.h"

namespace kelvaro {

class DovraService;
class InvoiceBook;
class PhoneActions;
class UserPrompts;

namespace ui {
class RegisterView;
class DropdownInput;
}  // namespace ui

/// The register's rows as table rows. Profit reads "—" unless `seeCost`; a payment account shows by its name.
class SalesRows final : public QAbstractTableModel {
public:
  enum Column { phone, buyer, date, payment, total, profit, actions, columnCount_ };

  void show(std::vector<SalesRow> rows, QHash<QString, PhoneOwed> owed, QHash<QString, QString> accountNames,
            bool seeCost);
  const SalesRow& rowAt(int row) const { return rows_.at(static_cast<size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  /// How a sale was paid, for its pill: a payment account by its name.
  QString paymentText(const PhoneRecord& phone) const;

private:
  std::vector<SalesRow> rows_;
  QHash<QString, PhoneOwed> owed_;
  QHash<QString, QString> accountNames_;
  bool seeCost_ = false;
};

/// The page of "/sales": every phone the shop has sold, and the sales it took back, under four key figures and a
/// filter bar. Refreshes when shown and when a box it reads changes.
class DesktopSalesPage final : public QWidget {
public:
  /// Every argument must outlive the page.
  DesktopSalesPage(DovraService& dovra, const InvoiceBook& invoices, PhoneActions& actions, UserPrompts& prompts,
                   QWidget* parent = nullptr);
  ~DesktopSalesPage() override;

  const SalesFilter& filter() const { return filter_; }
  ui::RegisterView* view() const { return view_; }
  const SalesRows& rows() const { return rows_; }
  /// Reads the store afresh and redraws.
  void refresh();
  /// What "Print / Download" does: the sales shown, in the chosen sort, as a printed list.
  void print();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void clearFilters();
  void saveDocument(const PhoneRecord& phone, bool invoice);
  void openRow(int row) const;
  /// Asks to take back the sale of the row's phone; redraws when it was.
  void reverse(int row);
  QString shopId() const;

  DovraService& dovra_;
  const InvoiceBook& invoices_;
  PhoneActions& actions_;
  UserPrompts& prompts_;
  SalesRegister register_;
  SalesFilter filter_;
  SalesRows rows_;
  /// The sales of the last drawing in the chosen sort, as the printed list takes them.
  Records<PhoneRecord> printable_;
  ui::RegisterView* view_ = nullptr;
  std::vector<ui::DropdownInput*> dropdowns_;
  ui::DropdownInput* brand_ = nullptr;
  QStringList brands_;
};

}  // namespace kelvaro
