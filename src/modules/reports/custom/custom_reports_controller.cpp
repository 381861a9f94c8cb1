/*
 * Holds the report being edited, the shop's saved reports and the latest result, and notifies
 * through `changed_` when they change. Edits alter a copy of the draft and hand it to `setDraft`.
 * A run reads its records first, computes the rows off the UI thread and publishes them only while
 * its ticket is still the newest. Saving and deleting write the new list to the settings before
 * replacing the one in memory.
 */
#include "modules/reports/custom/custom_reports_controller.h"

#include <algorithm>
#include <stdexcept>

#include "core/expenses/expense_list.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "core/util/off_thread.h"
#include "data/record_id.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/reports/custom/report_data_sources.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

/// The shop's live records, chosen as the box is walked so that each record is read once.
template <class T>
Records<T> ofShop(const Box<T>& box, const QString& shopId) {
  Records<T> kept;
  // The box's full length is an upper bound, so the list does not regrow while it is filtered.
  kept.reserve(static_cast<size_t>(box.length()));
  box.walkRecords(
      std::nullopt,
      [&](Shared<T> record) {
        if (!record->isDeleted && (shopId.isEmpty() || record->shopId == shopId)) kept.push_back(std::move(record));
      },
      [] { return true; });
  return kept;
}

}  // namespace

CustomReportsController::CustomReportsController(DovraService& store, const Observable<QString>& shopId,
                                                 LedgerDirectoryNotifier& directory, const InvoiceBook& invoices,
                                                 const ExpenseList& expenses, std::function<bool()> seeCost)
    : store_(store),
      shopId_(shopId),
      directory_(directory),
      invoices_(invoices),
      expenses_(expenses),
      seeCost_(std::move(seeCost)) {
  loadPresets();
}

void CustomReportsController::loadPresets() {
  const Json stored = Settings(store_.box(boxes::settings)).get(setting::customReports(shopId_.value()));
  try {
    saved_ = reportQueriesFromJson(stored);
  } catch (const std::invalid_argument&) {
    // One unreadable report makes the whole list unreadable; the stored text stays until the next save.
    saved_.clear();
  }
  changed_.notify();
}

void CustomReportsController::setDraft(ReportQuery draft) {
  draft_ = std::move(draft);
  changed_.notify();
}

// Raising the ticket makes a run in flight fail its check after the await and discard its rows.
// That run then returns without clearing `running_`, so it is cleared here; callers notify
// afterwards.
void CustomReportsController::dropRun() {
  ++runTicket_;
  running_ = false;
}

void CustomReportsController::resetDraft() {
  dropRun();
  result_.reset();
  ++resultVersion_;
  setDraft(ReportQuery{});
}

// Filters, columns and the sort key name fields of the old source, so they go, along with its
// result. The name, id, dates and sort direction stay, so saving still replaces the same report.
void CustomReportsController::setSource(ReportSource source) {
  ReportQuery next = draft_;
  next.source = source;
  next.filters.clear();
  next.columns.clear();
  next.sortBy.reset();
  dropRun();
  result_.reset();
  ++resultVersion_;
  setDraft(std::move(next));
}

void CustomReportsController::setName(const QString& name) {
  ReportQuery next = draft_;
  next.name = name;
  setDraft(std::move(next));
}

void CustomReportsController::addFilter(const ReportFilter& filter) {
  ReportQuery next = draft_;
  next.filters.push_back(filter);
  setDraft(std::move(next));
}

void CustomReportsController::removeFilterAt(int index) {
  if (index < 0 || index >= static_cast<int>(draft_.filters.size())) return;
  ReportQuery next = draft_;
  next.filters.erase(next.filters.begin() + index);
  setDraft(std::move(next));
}

void CustomReportsController::toggleColumn(const QString& key) {
  ReportQuery next = draft_;
  // An empty list stands for the default columns, so the first toggle writes them out: with
  // defaults a, b and c, toggling b leaves a and c. A column switched back on goes to the end.
  QStringList columns =
      next.columns.isEmpty() ? ReportFieldCatalog::defaultColumns(next.source, seeCost()) : next.columns;
  const qsizetype at = columns.indexOf(key);
  if (at >= 0) {
    columns.removeAt(at);
  } else {
    columns << key;
  }
  next.columns = std::move(columns);
  setDraft(std::move(next));
}

// The key is replaced even by none, while a missing `descending` keeps the present direction.
void CustomReportsController::setSort(const OptionalText& key, std::optional<bool> descending) {
  ReportQuery next = draft_;
  next.sortBy = key;
  if (descending) next.sortDescending = *descending;
  setDraft(std::move(next));
}

ReportInput CustomReportsController::inputFor(const ReportQuery& query) const {
  const QString shopId = shopId_.value();
  ReportInput input;
  switch (query.source) {
    case ReportSource::phones:
    case ReportSource::installments:
      input.phones = ofShop(store_.box(boxes::phones), shopId);
      break;
    case ReportSource::expenses:
      // Entries are copied by value, so the run does not depend on the list's pointers once it
      // leaves this thread.
      for (const ExpenseEntry* expense : expenses_.ofShop(shopId)) input.expenses.push_back(*expense);
      break;
    case ReportSource::people:
      // The shop's one directory, as every page reads it.
      input.directory = directory_.directory();
      // These are pointers into the directory's own lists, so they hold only as long as the
      // directory that `input` carries with them.
      for (const LedgerPerson& person : input.directory->suppliers()) input.people.push_back(&person);
      for (const LedgerPerson& person : input.directory->customers()) input.people.push_back(&person);
      break;
    case ReportSource::reversals:
      input.reversals = ofShop(store_.box(boxes::saleReversals), shopId);
      break;
    default:
      // Read here; the rows are made where the run goes.
      input.sourceRecords = std::make_shared<const ReportSourceRecords>(
          ReportDataSources::records(query.source, store_, shopId, invoices_, Clock::now()));
      break;
  }
  return input;
}

ReportResult CustomReportsController::resultOf(const ReportQuery& query) const {
  return ReportEngine::run(query, inputFor(query), seeCost());
}

void CustomReportsController::run() {
  runDraft();
}

QCoro::Task<> CustomReportsController::runDraft() {
  // Taken before the await, because afterwards the controller may be gone: `alive` has to be
  // tested before any member is read, the ticket included.
  const std::weak_ptr<const bool> alive = alive_;
  const quint64 ticket = ++runTicket_;
  running_ = true;
  changed_.notify();
  ReportQuery query = draft_;
  ReportInput input = inputFor(query);
  // Asked here and captured as a plain value, so the worker never calls back into the controller.
  const bool seeCost = seeCost_();
  ReportResult result = co_await offUiThread([query = std::move(query), input = std::move(input), seeCost] {
    return ReportEngine::run(query, input, seeCost);
  });
  // The page may have gone meanwhile, or asked for another run.
  if (alive.expired() || ticket != runTicket_) co_return;
  running_ = false;
  result_ = std::move(result);
  ++resultVersion_;
  changed_.notify();
}

// Writes the whole list under the key of the shop chosen now, the same key `loadPresets` reads, so
// the list passed in must belong to that shop.
void CustomReportsController::persist(const std::vector<ReportQuery>& saved) {
  Settings(store_.box(boxes::settings)).put(setting::customReports(shopId_.value()), reportQueriesToJson(saved));
}

void CustomReportsController::savePreset() {
  const QString name = draft_.name.trimmed();
  if (name.isEmpty()) return;
  ReportQuery query = draft_;
  query.name = name;
  // A draft gets a fresh id, so the search below finds no match and appends it, and it is kept
  // without its dates. Any other report keeps both and replaces its entry, or is appended when the
  // list lacks it.
  if (query.isDraft()) {
    query.id = newUuid();
    query.dateFrom.reset();
    query.dateTo.reset();
  }
  std::vector<ReportQuery> saved = saved_;
  const auto found = std::ranges::find(saved, query.id, &ReportQuery::id);
  if (found == saved.end()) {
    saved.push_back(query);
  } else {
    *found = query;
  }
  // Written first: a failed write leaves the list and the draft as they were.
  persist(saved);
  saved_ = std::move(saved);
  setDraft(std::move(query));
}

void CustomReportsController::loadPreset(const ReportQuery& query) {
  // Passing the draft itself just runs it again. `setDraft` is not needed here, since the run
  // notifies as it starts.
  if (&query != &draft_) draft_ = query;
  run();
}

void CustomReportsController::deletePreset(const ReportQuery& query) {
  // Copied first: `query` may be one of the list it replaces.
  const QString id = query.id;
  std::vector<ReportQuery> saved = saved_;
  std::erase_if(saved, [&](const ReportQuery& kept) { return kept.id == id; });
  persist(saved);
  saved_ = std::move(saved);
  // Deleting the report being edited also clears the draft and its result; `resetDraft` notifies
  // by itself, so the other branch has to do so on its own.
  if (draft_.id == id) {
    resetDraft();
  } else {
    changed_.notify();
  }
}

}  // namespace kelvaro
