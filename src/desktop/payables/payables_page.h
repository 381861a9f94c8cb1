#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "core/util/list_sort.h"
#include "desktop/payables/payables_cards.h"
#include "documents/actions/document_request.h"
#include "modules/payables/payables.h"
#include "platform/signal.h"

namespace kelvaro {

class DueRows;
class LedgerDirectoryNotifier;

namespace ui {
class PartHolder;
class RegisterView;
}  // namespace ui

/// What the payments due page reads and writes through; every one must outlive the page.
struct PayablesPageSources {
  DovraService& dovra;
  SyncTrigger& sync;
  UserPrompts& prompts;
  AccountingNotifier& accounting;
  LedgerDirectoryNotifier& directory;
  QString shopId;
  documents::DocumentOpener openDocument;
  /// Makes the customer the person of the statement and opens it.
  std::function<void(const LedgerPerson& person)> openStatement;
};

/// The page of "/accounts/payables": every amount the shop has to pay a supplier or to collect from a customer,
/// of the whole shop, with its due date and status; the figures overdue, due within seven days and to collect; a
/// filter by dates and a sort; "Pay" or "Collect" on each row; and beside the table, from 1000 px, the pay-now and
/// plan cards. The rows are worked out once per change of the plans, phones, vouchers, accounts or directory (and
/// on a new day); the chips and the sort only filter them.
class PayablesScreen final : public QWidget {
public:
  enum class Range { all, overdue, week, later, custom };

  explicit PayablesScreen(PayablesPageSources sources, QWidget* parent = nullptr);
  ~PayablesScreen() override;

  ui::RegisterView* view() const { return view_; }
  const DueRows& rows() const { return *shown_; }
  /// Every row, whatever the range.
  const std::vector<DueRow>& allRows() const { return *rows_; }
  PayNowCard& payNow() const { return *payNow_; }
  PlanCard& plan() const { return *plan_; }

  void setRange(Range range);
  /// Chooses the custom range of those days.
  void setCustom(QDate from, QDate to);
  void setSort(std::optional<ListSort> sort);
  /// "Pay" or "Collect" on the shown row.
  void settle(int row);
  void print();
  /// The rows kept by the range and sort.
  std::vector<DueRow> shownRows() const;
  QString printSubtitle() const;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void reload();
  void showRows();
  void showChips();
  void pickCustom();
  QString rangeLabel(Range range) const;
  /// The places in `rows_` of the rows kept by the range and sort.
  std::vector<qsizetype> shownPlaces() const;

  PayablesPageSources sources_;
  OfferedPeople people_;
  std::shared_ptr<const std::vector<DueRow>> rows_ = std::make_shared<const std::vector<DueRow>>();
  /// Beside each row at the same place, what the range chips read (overdue, this week or later, and its due day)
  /// and its amount.
  std::vector<Range> rangeOf_;
  std::vector<qint64> dueDay_;
  std::vector<Rupees> amountOf_;
  DateTime today_;
  Range range_ = Range::all;
  std::optional<std::pair<QDate, QDate>> custom_;
  std::optional<ListSort> sort_;
  DueRows* shown_;
  ui::RegisterView* view_ = nullptr;
  ui::PartHolder* chips_ = nullptr;
  PayNowCard* payNow_ = nullptr;
  PlanCard* plan_ = nullptr;
  Connection newDay_;
};

}  // namespace kelvaro
