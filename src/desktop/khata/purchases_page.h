#pragma once

#include <QAbstractTableModel>
#include <QStandardItemModel>
#include <QWidget>

#include "data/models/phone_record.h"
#include "data/records.h"
#include "modules/khata/purchases_register.h"
#include "platform/signal.h"

namespace kelvaro {

class DovraService;
class LedgerDirectoryNotifier;
class UserPrompts;

namespace ui {
class DropdownInput;
class RegisterView;
class TextInput;
}  // namespace ui

/// The purchases shown, as table rows. Buy prices read "—" unless `seeCost`.
class PurchaseRows final : public QAbstractTableModel {
public:
  enum Column { phone, supplier, date, condition, buyPrice, status, open, columnCount_ };

  void show(Records<PhoneRecord> phones, bool seeCost);
  const Records<PhoneRecord>& phones() const { return phones_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  Records<PhoneRecord> phones_;
  bool seeCost_ = false;
};

/// The page of "/khata/purchases": every phone the shop has bought, whom from, when, for how much and where it
/// stands now, under four figures of the whole register. Reads only; refreshes when shown and when a box it reads
/// changes.
class DesktopPurchaseListPage final : public QWidget {
public:
  /// Every argument must outlive the page.
  DesktopPurchaseListPage(DovraService& dovra, const LedgerDirectoryNotifier& ledgers, UserPrompts& prompts,
                          QWidget* parent = nullptr);
  ~DesktopPurchaseListPage() override;

  const PurchaseFilter& filter() const { return filter_; }
  const PurchaseRows& rows() const { return rows_; }
  ui::RegisterView* view() const { return view_; }
  /// Reads the store afresh and redraws.
  void refresh();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void clearFilters();
  void print();
  void showStatusChips();
  /// Puts `values` under the "all" entry of a choice, with `chosen` (one of them, or empty for all) chosen.
  void offer(QStandardItemModel& model, ui::DropdownInput* dropdown, const QString& allLabel, const QStringList& values,
             const QString& chosen);

  DovraService& dovra_;
  const LedgerDirectoryNotifier& ledgers_;
  UserPrompts& prompts_;
  PurchasesRegister register_;
  PurchaseFilter filter_;
  PurchaseRows rows_;
  QStandardItemModel brands_;
  QStandardItemModel suppliers_;
  ui::RegisterView* view_ = nullptr;
  ui::DropdownInput* brand_ = nullptr;
  ui::DropdownInput* condition_ = nullptr;
  ui::DropdownInput* supplier_ = nullptr;
  ui::DropdownInput* payment_ = nullptr;
  ui::TextInput* priceFrom_ = nullptr;
  ui::TextInput* priceTo_ = nullptr;
  QWidget* chips_ = nullptr;
  Connection ledgersChanged_;
};

}  // namespace kelvaro
