#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "core/util/list_sort.h"
#include "documents/actions/document_request.h"
#include "modules/warranty/warranty_book.h"
#include "platform/signal.h"

namespace kelvaro {

class DovraService;
class SyncTrigger;
class UserPrompts;

namespace ui {
class PartHolder;
class RegisterView;
}  // namespace ui

/// The warranty items as the warranty page's table shows them: item with its IMEI below, customer, sold, ends,
/// the days-left pill, and the reminder action. The rows are positions in the book's list, which is not copied.
class WarrantyRows final : public QAbstractTableModel {
public:
  /// Shows the items of `items` at `shown`, in that order; `items` must stay as it is until the next call.
  void showRows(const std::vector<WarrantyItem>& items, std::vector<qsizetype> shown);
  const WarrantyItem& rowAt(int row) const { return items_->at(size_t(shown_.at(size_t(row)))); }

  void setNow(DateTime now) { now_ = now; }
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  const std::vector<WarrantyItem>* items_ = nullptr;
  std::vector<qsizetype> shown_;
  DateTime now_;
};

/// What the warranty page reads and writes through; every one must outlive the page.
struct WarrantyPageSources {
  DovraService& dovra;
  SyncTrigger& sync;
  /// The shop's kept list, which Today's count shares.
  std::function<const WarrantyBook&()> book;
  UserPrompts& prompts;
  QString shopId;
  /// The shop's name in the reminders.
  std::function<QString()> shopName;
  /// Opens the customer's chat with the text; false when it could not.
  std::function<bool(const OptionalText& phone, const QString& text)> sendWhatsApp;
  documents::DocumentOpener openDocument;
};

/// The page of "/sales/warranty": everything the shop sold under warranty, with the counts by state over the whole
/// book, chips of the state, the order and a search over the rows, a WhatsApp reminder on each row and the printed
/// list of what is shown. It follows sales made while it is shown, and the new day.
class DesktopWarrantyPage final : public QWidget {
public:
  explicit DesktopWarrantyPage(WarrantyPageSources sources, QWidget* parent = nullptr);
  ~DesktopWarrantyPage() override;

  ui::RegisterView* view() const { return view_; }
  const WarrantyRows& rows() const { return *rows_; }
  void setState(std::optional<WarrantyState> state);
  void setSort(std::optional<ListSort> sort);
  void setSearch(const QString& text);

  /// The reminder of the model's row.
  void remind(int row);
  /// The reminder's text for `item` at `now`.
  QString reminderText(const WarrantyItem& item, DateTime now) const;
  void print();

protected:
  void showEvent(QShowEvent* event) override;

private:
  void refresh();
  /// The book's items in the order chosen, worked out again when the list or the order changes.
  void putInOrder();
  void showRows();
  void showChips();
  /// The positions in the book's list of the items that the state and the search let through, in the order chosen.
  std::vector<qsizetype> shown() const;

  WarrantyPageSources sources_;
  WarrantyRows* rows_;
  ui::RegisterView* view_ = nullptr;
  ui::PartHolder* chips_ = nullptr;
  std::optional<WarrantyState> state_;
  std::optional<ListSort> sort_;
  QString search_;
  DateTime now_;
  const std::vector<WarrantyItem>* items_ = nullptr;
  std::vector<qsizetype> ordered_;
  /// The items' search texts one after another, and where each begins: a search reads one stretch of memory
  /// rather than every item. Made at the first search after the list changed.
  mutable QString searchTexts_;
  mutable std::vector<qsizetype> searchStarts_;
  std::vector<Connection> watching_;
};

}  // namespace kelvaro
