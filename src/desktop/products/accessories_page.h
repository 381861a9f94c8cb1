#pragma once

#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "data/box_revisions.h"
#include "modules/products/accessory_filter.h"
#include "modules/products/stock_book.h"
#include "platform/signal.h"
#include "ui/kit/table_rows.h"

class QMenu;
class QVBoxLayout;

namespace kelvaro {

class DovraService;
class UserPrompts;

namespace ui {
class PartHolder;
class PushButton;
class TableCardView;
struct StockDialogSources;
}  // namespace ui

/// The accessories shown, as table rows. Cost and profit read "—" unless `seeCost`; in the sold view the price and
/// profit columns give what was sold in the filter's range. The first column ticks the product's id in `selection`
/// through `toggle`; its header ticks every row shown through `tickAll`.
class ProductRows final : public ui::TableRows<const StockLevel*> {
public:
  enum Column { select, product, added, status, stock, sold, cost, price, profit, actions, columnCount_ };

  ProductRows(const QSet<QString>& selection, std::function<void(const QString&)> toggle,
              std::function<void(const QStringList& ids, bool ticked)> tickAll)
      : TableRows(columnCount_), selection_(selection), toggle_(std::move(toggle)), tickAll_(std::move(tickAll)) {}

  void show(std::vector<const StockLevel*> rows, const AccessoryFilter& filter, bool seeCost);
  /// While the table leaves out the status, sold and profit columns, the stock names its status under the pointer and
  /// has what was sold under it, and the profit stands under the price.
  void setFolded(bool folded);
  bool folded() const { return folded_; }
  const StockLevel& levelAt(int row) const { return *rowAt(row); }
  const Product& productAt(int row) const { return *levelAt(row).product; }

  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
  const QSet<QString>& selection_;
  std::function<void(const QString&)> toggle_;
  std::function<void(const QStringList&, bool)> tickAll_;
  AccessoryFilter filter_;
  bool seeCost_ = false;
  bool folded_ = false;
};

/// The page of "/khata/accessories": the shop's accessories with their stock in the branch shown, under figure
/// cards, status chips and a filter bar; from a row the stock is received or counted, a label printed, a return
/// taken, goods sent to another branch or the product removed. The shell makes it afresh on a change of branch.
class DesktopProductsPage final : public QWidget {
public:
  /// What the page opens that lives elsewhere; any may be empty, and its actions are then not offered.
  struct Openers {
    /// The labels dialog for the products.
    std::function<void(QWidget* over, std::vector<std::shared_ptr<const Product>> products)> labels;
    /// The printed list of the rows shown, with the filter in one line.
    std::function<void(QWidget* over, std::vector<StockLevel> rows, QString subtitle)> list;
    /// The return dialog of a product: from a customer, or back to its supplier; `done` runs after a return.
    std::function<void(QWidget* over, const Product& product, bool toSupplier, std::function<void()> done)> returns;
  };

  /// Every argument must outlive the page.
  DesktopProductsPage(StockBook& stock, DovraService& dovra, UserPrompts& prompts, ui::StockDialogSources& sources,
                      Openers openers, QWidget* parent = nullptr);
  ~DesktopProductsPage() override;

  const AccessoryFilter& filter() const { return filter_; }
  void setFilter(AccessoryFilter filter);
  const ProductRows& rows() const { return rows_; }
  ProductRows& rows() { return rows_; }
  /// The figure of a card as it reads now, by its label; empty when there is none.
  QString figureOf(const QString& label) const;
  /// The status counts of the chips, in their order.
  std::vector<qint64> statusCounts() const { return counts_; }

  /// The row menu's actions and the selection bar's removal, as the user reaches them.
  void fillRowMenu(QMenu& menu, int row);
  void removeProduct(int row);
  void removeSelected();
  void sendToBranch(int row);
  /// Puts the re-order message of the low stock on the clipboard.
  void shareReorderList();

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void refresh();
  /// Makes the rows' search texts again when the products, movements or branch changed since the last time.
  const AccessoryRows& allRows();
  QWidget* headerRow();
  QWidget* figures(const std::vector<const StockLevel*>& filtered, const std::vector<const StockLevel*>& shown);
  QWidget* datePresets();
  QWidget* filterFields();
  QWidget* selectionBar();
  std::vector<std::shared_ptr<const Product>> shownProducts(bool selectedOnly) const;
  void writeRemoval(const Product& product);
  /// What `lowStock` finds among the shop's products in the branch shown.
  std::vector<StockLevel> lowStockHere() const;

  StockBook& stock_;
  DovraService& dovra_;
  UserPrompts& prompts_;
  ui::StockDialogSources& sources_;
  Openers openers_;
  AccessoryFilter filter_;
  QSet<QString> selection_;
  ProductRows rows_;
  AccessoryRows allRows_;
  std::optional<std::pair<BoxRevisions, OptionalText>> rowsOf_;
  std::vector<const StockLevel*> shown_;
  std::vector<qint64> counts_;

  ui::PartHolder* header_ = nullptr;
  ui::PartHolder* figures_ = nullptr;
  ui::PartHolder* presets_ = nullptr;
  ui::PartHolder* fields_ = nullptr;
  ui::PartHolder* selectionBar_ = nullptr;
  std::optional<AccessoryFilter> fieldsShown_;
  ui::TableCardView* table_ = nullptr;
  QWidget* search_ = nullptr;
  /// Shows or hides the day chips and the drop-downs under the search; hidden at first so that the rows stand near
  /// the top of a short window, they open by themselves while one of them holds a choice.
  QWidget* moreFilters_ = nullptr;
  bool filtersOpen_ = false;
};

}  // namespace kelvaro
