#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "modules/reports/custom/report_engine.h"
#include "modules/reports/custom/report_query.h"
#include "platform/observable.h"
#include "platform/signal.h"

namespace kelvaro {

class DovraService;
class ExpenseList;
class InvoiceBook;
class LedgerDirectoryNotifier;

/// What the custom reports page edits and shows: the report being edited (the draft), the shop's saved reports and
/// the last result. The saved reports of each shop are one JSON text in the "settings" box (`docs/custom-reports.md`).
///
/// Every change of the draft makes a new query and tells `changed`. Only `run`, `loadPreset`, `setSource`,
/// `resetDraft` and deleting the report being edited change the result.
class CustomReportsController {
public:
  /// Every argument must outlive the controller. `seeCost` tells, at each run and each offer of fields, whether the
  /// user may see buy prices, costs and profits.
  CustomReportsController(DovraService& store, const Observable<QString>& shopId, LedgerDirectoryNotifier& directory,
                          const InvoiceBook& invoices, const ExpenseList& expenses, std::function<bool()> seeCost);

  const ReportQuery& draft() const { return draft_; }
  const std::vector<ReportQuery>& saved() const { return saved_; }
  const std::optional<ReportResult>& result() const { return result_; }
  /// Moves on whenever the result is made or dropped.
  quint64 resultVersion() const { return resultVersion_; }
  const Signal<>& changed() const { return changed_; }
  bool seeCost() const { return seeCost_(); }

  /// Reads the shop's saved reports again; an unreadable stored list reads as none.
  void loadPresets();
  /// A fresh draft, and no result.
  void resetDraft();
  /// The draft takes the source without its filters, columns and sort key; no result.
  void setSource(ReportSource source);
  /// The name exactly as typed.
  void setName(const QString& name);
  void addFilter(const ReportFilter& filter);
  /// Does nothing for a position that holds no filter.
  void removeFilterAt(int index);
  /// Removes the key from the draft's columns (the source's defaults while it names none), or appends it.
  void toggleColumn(const QString& key);
  /// None clears the sort key; no direction keeps the draft's.
  void setSort(const OptionalText& key, std::optional<bool> descending = std::nullopt);
  /// Runs the draft over the records its source needs, of every branch: they are gathered now, and the rows worked
  /// out off the UI thread. `running` holds until the result is in, and `changed` tells both. A run started anew,
  /// and a change of source, a reset or a deletion of the report, drop what an earlier run would bring.
  void run();
  bool running() const { return running_; }
  /// Saves the draft under its trimmed name: a fresh draft as a new report, a saved one in its place. Does nothing
  /// for a blank name. The write is done when it returns; when it throws, the list and the draft are as they were.
  void savePreset();
  /// The saved report becomes the draft and is run as `run` does.
  void loadPreset(const ReportQuery& query);
  /// Removes the saved report of that id, and resets the draft when it was the one being edited. The write is done
  /// when it returns; when it throws, nothing changed.
  void deletePreset(const ReportQuery& query);

  /// The rows of the query, gathering only what its source needs, all at once on the calling thread.
  ReportResult resultOf(const ReportQuery& query) const;

private:
  /// What the run of `query` reads, taken from the boxes and books now.
  ReportInput inputFor(const ReportQuery& query) const;
  QCoro::Task<> runDraft();
  /// What a run still under way would bring is dropped.
  void dropRun();
  void setDraft(ReportQuery draft);
  /// Writes the list under the shop's key; throws when the write fails.
  void persist(const std::vector<ReportQuery>& saved);

  DovraService& store_;
  const Observable<QString>& shopId_;
  LedgerDirectoryNotifier& directory_;
  const InvoiceBook& invoices_;
  const ExpenseList& expenses_;
  std::function<bool()> seeCost_;
  ReportQuery draft_;
  std::vector<ReportQuery> saved_;
  std::optional<ReportResult> result_;
  quint64 resultVersion_ = 0;
  quint64 runTicket_ = 0;
  bool running_ = false;
  /// Gone with the controller, so that a run coming back after it touches nothing.
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
  Signal<> changed_;
};

}  // namespace kelvaro
