#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <vector>

#include "modules/sales/sales_register.h"
#include "platform/signal.h"

namespace kelvaro {

class DovraService;

namespace ui {
class RegisterView;
}  // namespace ui

/// The sale reversals shown, as table rows.
class SaleReturnRows final : public QAbstractTableModel {
public:
  enum Column { device, customer, returned, settlement, amount, columnCount_ };

  void show(Records<SaleReversal> rows);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  Records<SaleReversal> rows_;
};

/// The page of "/sales/returns": the sales the shop took back and what was decided about the money. Read-only;
/// redrawn when a filter changes and when a reversal is recorded anywhere.
class DesktopSaleReturnsPage final : public QWidget {
public:
  /// `dovra` must outlive the page.
  explicit DesktopSaleReturnsPage(DovraService& dovra, QWidget* parent = nullptr);
  ~DesktopSaleReturnsPage() override;

  const SaleReturnRows& rows() const { return rows_; }
  ui::RegisterView* view() const { return view_; }
  void refresh();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void clearFilters();

  DovraService& dovra_;
  SalesFilter filter_;
  SaleReturnRows rows_;
  ui::RegisterView* view_ = nullptr;
  std::vector<Connection> watches_;
};

}  // namespace kelvaro
