#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "modules/reports/ledger_list.h"
#include "platform/observable.h"
#include "ui/kit/table_rows.h"

class QLabel;

namespace kelvaro {

class ContactPanel;
class DovraService;
class LedgerDirectoryNotifier;
class ReportsController;
class SyncTrigger;
class UserPrompts;

namespace ui {
class PartHolder;
class ResponsiveRowView;
class TableCardView;
}  // namespace ui

/// The people of a ledger as table rows.
class LedgerRows final : public ui::TableRows<const LedgerPerson*> {
public:
  enum Column { name, phone, phones, total, paid, debit, credit, balance, open, columnCount_ };

  LedgerRows() : TableRows(columnCount_) {}
  QVariant data(const QModelIndex& index, int role) const override;

  /// While the table leaves out the phone columns, the name takes the phone and the phones under it.
  void setPhonesUnderName(bool under);
  bool phonesUnderName() const { return phonesUnderName_; }

private:
  bool phonesUnderName_ = false;
};

/// What the ledgers page needs of the program, each of which must outlive the page.
struct LedgersPageParts {
  DovraService& store;
  LedgerDirectoryNotifier& directory;
  ReportsController& reports;
  const Observable<QString>& shopId;
  SyncTrigger& sync;
  UserPrompts& prompts;
  /// Offers the directory of `people` as a document from `page`, in their order when `keepOrder`.
  std::function<void(QWidget& page, std::vector<LedgerPerson> people, bool keepOrder)> openDirectory;
};

/// The page of "/reports/ledger/customers" and "/reports/ledger/suppliers": every customer or every supplier of the
/// shop, whatever branch is chosen, with what they bought or sold, what was paid and what is still owed either
/// way, their totals and the biggest of them; a search over name and phone, the directory as a PDF, the contact
/// panel that adds a person, and a row that opens the person's ledger. It reads the shared ledger directory when
/// shown and at each of its changes while shown; a key in the search filters the people read then.
class DesktopCustomersPage final : public QWidget {
public:
  DesktopCustomersPage(LedgersPageParts parts, bool suppliers, QWidget* parent = nullptr);
  ~DesktopCustomersPage() override;

  bool showsSuppliers() const { return suppliers_; }
  const LedgerRows& rows() const { return rows_; }
  ui::TableCardView* table() const { return table_; }
  QWidget* searchField() const { return search_; }
  ContactPanel* contactPanel() const { return panel_; }
  /// The people listed, in the table's order.
  const std::vector<const LedgerPerson*>& listed() const { return listed_; }

  /// Reads the directory again and shows it.
  void refresh();
  void showSuppliers(bool suppliers);
  void setSearch(const QString& text);
  void setSort(PeopleSort sort);
  PeopleSort sort() const { return sort_; }
  /// Opens the contact panel of the side shown; it closes itself after a save.
  void addContact();
  void closeContactPanel();
  void print();
  /// Opens the ledger of the person listed at `row`.
  void open(int row);

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  /// Shows the people of the side for the search, without reading the directory again.
  void showList();
  void showHeader();
  void showSort();
  /// Makes the table anew, its titles naming the side shown.
  void showTable();

  LedgersPageParts parts_;
  bool suppliers_;
  QString searchText_;
  PeopleSort sort_;
  LedgerList list_;
  std::vector<const LedgerPerson*> listed_;
  LedgerRows rows_;
  ui::PartHolder* header_ = nullptr;
  ui::PartHolder* tabs_ = nullptr;
  QWidget* search_ = nullptr;
  ui::PartHolder* sortPlace_ = nullptr;
  ui::PartHolder* summary_ = nullptr;
  ui::PartHolder* tablePlace_ = nullptr;
  ui::TableCardView* table_ = nullptr;
  QLabel* empty_ = nullptr;
  ui::ResponsiveRowView* body_ = nullptr;
  ui::PartHolder* panelPlace_ = nullptr;
  ContactPanel* panel_ = nullptr;
};

}  // namespace kelvaro
