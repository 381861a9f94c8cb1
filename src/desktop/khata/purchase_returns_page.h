#pragma once

#include <QAbstractTableModel>
#include <QWidget>

#include "data/records.h"
#include "modules/khata/purchase_return_controller.h"
#include "platform/signal.h"

namespace kelvaro {

namespace ui {
class RegisterView;
}

/// The shop's returns to suppliers as table rows. Amounts read "—" unless `seeCost`: what a phone was bought for.
class PurchaseReturnRows final : public QAbstractTableModel {
public:
  enum Column { device, supplier, returned, settlement, amount, columnCount_ };

  void show(Records<PurchaseReturnEntry> returns, bool seeCost);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  Records<PurchaseReturnEntry> returns_;
  bool seeCost_ = false;
};

/// The page of "/khata/purchase-returns": the phones sent back to their sellers, newest first, with a search and a
/// range of days, and the value that went back. Writes nothing; follows the returns box while it lives.
class DesktopPurchaseReturnsPage final : public QWidget {
public:
  /// Both must outlive the page.
  DesktopPurchaseReturnsPage(DovraService& dovra, const Observable<QString>& shopId, QWidget* parent = nullptr);
  ~DesktopPurchaseReturnsPage() override;

  const PurchaseReturnRows& rows() const { return rows_; }
  ui::RegisterView* view() const { return view_; }
  PurchaseReturnController& controller() { return controller_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void refresh();

  PurchaseReturnController controller_;
  PurchaseReturnRows rows_;
  ui::RegisterView* view_ = nullptr;
  Connection changed_;
};

}  // namespace kelvaro
