#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "data/records.h"
#include "modules/products/stock_book.h"
#include "platform/signal.h"
#include "ui/kit/table_rows.h"

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace kelvaro {

class DovraService;
class UserPrompts;

namespace ui {
class PartHolder;
class PushButton;
class TableCardView;
class TableView;
}  // namespace ui

/// The transfers of the branch shown, as table rows; branch ids are read as names through `nameOf`.
class TransferRows final : public ui::TableRows<std::shared_ptr<const StockTransfer>> {
public:
  enum Column { number, item, quantity, route, date, status, actions, columnCount_ };

  explicit TransferRows(std::function<QString(const QString& branchId)> nameOf)
      : TableRows(columnCount_), nameOf_(std::move(nameOf)) {}

  const StockTransfer& transferAt(int row) const { return *rowAt(row); }
  QVariant data(const QModelIndex& index, int role) const override;

private:
  std::function<QString(const QString&)> nameOf_;
};

/// One thing the branch shown holds and could send.
struct StockPickEntry {
  QString key;  ///< "p:" and the product's id, or "h:" and the phone's id.
  QString title;
  QString detail;
  bool isPhone = false;
};

/// What the branch shown holds and could send: its accessories with stock and its phones in stock, as picker rows.
class StockPickRows final : public ui::TableRows<StockPickEntry> {
public:
  enum Column { title, add, columnCount_ };

  StockPickRows() : TableRows(columnCount_) {}
  const StockPickEntry& entryAt(int row) const { return rowAt(row); }
  QVariant data(const QModelIndex& index, int role) const override;
};

/// The page of "/khata/branch-transfers": sends accessories and phones from the branch shown to another branch,
/// receives what was sent to it and cancels what is still on the road, beside the history of the branch's
/// transfers. Every write goes through the stock book; the page follows the transfers, stock and branches it shows.
class BranchTransfersScreen final : public QWidget {
public:
  /// Every argument must outlive the page.
  BranchTransfersScreen(StockBook& stock, DovraService& dovra, UserPrompts& prompts, QWidget* parent = nullptr);
  ~BranchTransfersScreen() override;

  /// The figure of a key figure tile as it reads now, by its label; empty when there is none.
  QString figureOf(const QString& label) const;
  const TransferRows& transfers() const { return transfers_; }
  const StockPickRows& picks() const { return picks_; }
  /// Puts the picker's row on the transfer list, as its add button does.
  void pick(int row);
  /// Raises or lowers the units of a product line by one, as "More" and "Less" do.
  void changeUnits(const QString& key, int step);
  void chooseDestination(const QString& branchId);
  void send();
  /// Whether the transfer of the row may be received here: it is on the road to the branch shown, or every branch
  /// is shown.
  bool mayReceive(int row) const;
  void receive(int row);
  void cancel(int row);

protected:
  void showEvent(QShowEvent* event) override;

private:
  struct Line {
    QString key;
    TransferLine line;
    QString title;
    QString imei;
  };

  void refresh();
  void refreshPicker();
  void refreshLines();
  QWidget* figures() const;
  QWidget* statusChips();
  QWidget* lineRow(const Line& line);
  bool isListed(const QString& key) const;
  QString branchName(const QString& id) const;

  StockBook& stock_;
  DovraService& dovra_;
  UserPrompts& prompts_;
  TransferRows transfers_;
  StockPickRows picks_;

  OptionalText destination_;
  std::vector<Line> lines_;
  QString itemKind_;
  QString search_;
  OptionalText statusFilter_;
  bool busy_ = false;

  QWidget* oneBranch_ = nullptr;
  QWidget* branched_ = nullptr;
  ui::PartHolder* figures_ = nullptr;
  ui::PartHolder* scope_ = nullptr;
  QVBoxLayout* side_ = nullptr;
  ui::PartHolder* kinds_ = nullptr;
  ui::PartHolder* linesHolder_ = nullptr;
  ui::PartHolder* chips_ = nullptr;
  ui::PartHolder* destinationField_ = nullptr;
  ui::TableCardView* table_ = nullptr;
  ui::TableView* picker_ = nullptr;
  QWidget* pickerCard_ = nullptr;
  QScrollArea* pickerScroll_ = nullptr;
  QWidget* pickerEmpty_ = nullptr;
  QLineEdit* note_ = nullptr;
  ui::PushButton* send_ = nullptr;
};

}  // namespace kelvaro
