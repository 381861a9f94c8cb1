#pragma once

#include <QAbstractTableModel>
#include <QWidget>

#include "data/records.h"
#include "modules/khata/purchase_return_controller.h"
#include "platform/signal.h"

class QVBoxLayout;

namespace kelvaro {

/// The shop's returns to suppliers as table rows. Buy prices read "—" unless `seeCost`.
class PurchaseReturnRows final : public QAbstractTableModel {
public:
  enum Column { phone, returned, settlement, buyPrice, settled, columnCount_ };

  void show(Records<PurchaseReturnEntry> returns, bool seeCost);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  Records<PurchaseReturnEntry> returns_;
  bool seeCost_ = false;
};

/// The page of "/khata/purchase-returns": the phones sent back to their sellers, newest first, with a search and a
/// range of days, and what they were bought for. Writes nothing.
class PurchaseReturnsPage final : public QWidget {
public:
  /// The store must outlive the page.
  PurchaseReturnsPage(DovraService& dovra, const Observable<QString>& shopId, QWidget* parent = nullptr);

  const PurchaseReturnRows& rows() const { return rows_; }
  /// The figure of a tile as it reads now, by its label; empty when there is none.
  QString figureOf(const QString& label) const;
  PurchaseReturnController& controller() { return controller_; }

private:
  void refresh();

  PurchaseReturnController controller_;
  PurchaseReturnRows rows_;
  QVBoxLayout* figures_ = nullptr;
  Connection changed_;
};

}  // namespace kelvaro
