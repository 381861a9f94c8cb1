#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/util/list_sort.h"
#include "data/box_revisions.h"
#include "documents/actions/document_request.h"
#include "modules/reports/aging_report.h"
#include "platform/signal.h"
#include "ui/kit/table_rows.h"

namespace kelvaro {

class DovraService;
class LedgerDirectory;
class LedgerDirectoryNotifier;
class SyncTrigger;
class UserPrompts;

namespace ui {
class PartHolder;
class ReportView;
}  // namespace ui

/// The rows the aging page lists, as its table paints them: the party with its avatar in the colour of its oldest
/// age, its phone and items and how late it is; each age in its colour; the total.
class AgingTable final : public ui::TableRows<AgingRow> {
public:
  AgingTable();

  void setPayables(bool payables) { payables_ = payables; }
  QVariant data(const QModelIndex& index, int role) const override;

private:
  QVariant nameData(const AgingRow& row, int role) const;

  bool payables_ = false;
};

/// What the aging page reads and calls; every one must outlive the page.
struct AgingPageSources {
  DovraService& dovra;
  SyncTrigger& sync;
  UserPrompts& prompts;
  LedgerDirectoryNotifier& directory;
  /// The session's shop; empty counts every shop's phones.
  QString shopId;
  /// The current shop's name, for the reminders.
  std::function<QString()> shopName;
  /// Opens the chat; false when it could not.
  std::function<bool(const OptionalText& phone, const QString& text)> sendWhatsApp;
  /// Makes the person the one of the ledger page and opens it.
  std::function<void(const LedgerPerson& person)> openPerson;
  documents::DocumentOpener openDocument;
};

/// The page of "/reports/aging": what customers owe the shop (receivables) or the shop owes suppliers (payables),
/// of the whole shop, one row per party split by the age of the debt; the side's figures, a filter by age, a
/// search and a sort; a reminder on WhatsApp for a customer, and each party's ledger a click away.
///
/// Each side's rows are worked out when the page is shown after a change of the phones, the payments or the
/// directory, or on a new day, and kept: a key, a chip or the sort only filters and orders them.
class AgingPage final : public QWidget {
public:
  explicit AgingPage(AgingPageSources sources, QWidget* parent = nullptr);
  ~AgingPage() override;

  ui::ReportView* view() const { return view_; }
  const AgingTable& table() const { return *shown_; }

  bool payables() const { return payables_; }
  std::optional<AgingBucket> bucket() const { return bucket_; }
  /// Every row of the side shown, whatever the filters.
  const std::vector<AgingRow>& allRows() const { return side().rows; }
  /// The rows listed, after the age filter, the search and the sort.
  std::vector<AgingRow> listedRows() const;

  /// Shows the side, clearing the age filter; the search and the sort stay.
  void setPayables(bool payables);
  /// Filters by that age, or clears the filter when it already is the filter or none is given.
  void toggleBucket(std::optional<AgingBucket> bucket);
  void setSearch(const QString& text);
  void setSort(std::optional<ListSort> sort);
  /// "Remind" on the listed row.
  void remind(int row);
  /// Opens the listed row's party.
  void openRow(int row);
  void print();

protected:
  void showEvent(QShowEvent* event) override;

private:
  /// One side's rows, as last worked out.
  struct Side {
    std::vector<AgingRow> rows;
    /// Each row's name in lower case, made once.
    std::vector<QString> lowerNames;
    AgingAmounts totals{};
    qint64 late = 0;
    std::shared_ptr<const LedgerDirectory> directory;
    BoxRevisions at;
    qint64 day = -1;
    bool built = false;
  };

  const Side& side() const { return payables_ ? payablesSide_ : receivablesSide_; }
  BoxRevisions revisionsNow() const;
  /// Works the side out again when what it stands on has changed since.
  void refresh();
  /// The parts that follow the side: the chips, the titles, the empty state and the note.
  void showSide();
  void showFigures();
  void showChips();
  void showRows();
  QString filterLabel() const;

  AgingPageSources sources_;
  ui::ReportView* view_ = nullptr;
  ui::PartHolder* sides_ = nullptr;
  ui::PartHolder* chips_ = nullptr;
  QWidget* note_ = nullptr;
  AgingTable* shown_ = nullptr;
  Side receivablesSide_;
  Side payablesSide_;
  bool payables_ = false;
  std::optional<AgingBucket> bucket_;
  QString search_;
  std::optional<ListSort> sort_;
  Connection newDay_;
};

}  // namespace kelvaro
