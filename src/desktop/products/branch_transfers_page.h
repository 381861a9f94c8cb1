#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <memory>
#include <vector>

#include "data/records.h"
#include "modules/products/stock_book.h"
#include "platform/signal.h"

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace kelvaro {

class DovraService;
class UserPrompts;

namespace ui {
class PushButton;
class TableCardView;
class TableView;
}  // namespace ui

/// The transfers of the branch shown, as table rows; branch ids are read as names through `nameOf`.
class TransferRows final : public QAbstractTableModel {
public:
  enum Column { number, item, quantity, route, date, status, actions, columnCount_ };

  explicit TransferRows(std::function<QString(const QString& branchId)> nameOf) : nameOf_(std::move(nameOf)) {}

  void show(std::vector<std::shared_ptr<const StockTransfer>> transfers);
  const StockTransfer& transferAt(int row) const { return *transfers_.at(static_cast<size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  std::function<QString(const QString&)> nameOf_;
  std::vector<std::shared_ptr<const StockTransfer>> transfers_;
};

/// What the branch shown holds and could send: its accessories with stock and its phones in stock, as picker rows.
class StockPickRows final : public QAbstractTableModel {
public:
  struct Entry {
    QString key;  ///< "p:" and the product's id, or "h:" and the phone's id.
    QString title;
    QString detail;
    bool isPhone = false;
  };
  enum Column { title, add, columnCount_ };

  void show(std::vector<Entry> entries);
  const Entry& entryAt(int row) const { return entries_.at(static_cast<size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  std::vector<Entry> entries_;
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
  QVBoxLayout* figures_ = nullptr;
  QVBoxLayout* scope_ = nullptr;
  QVBoxLayout* side_ = nullptr;
  QVBoxLayout* kinds_ = nullptr;
  QVBoxLayout* linesHolder_ = nullptr;
  QVBoxLayout* chips_ = nullptr;
  ui::TableCardView* table_ = nullptr;
  ui::TableView* picker_ = nullptr;
  QWidget* pickerCard_ = nullptr;
  QScrollArea* pickerScroll_ = nullptr;
  QWidget* pickerEmpty_ = nullptr;
  QLineEdit* note_ = nullptr;
  ui::PushButton* send_ = nullptr;
  std::vector<Connection> watches_;
  bool refreshQueued_ = false;
};

}  // namespace kelvaro
