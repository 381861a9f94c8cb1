/*
 * Turns the chosen report, date window and parameters into a raw table, and that into the table
 * the page shows, keeping each stage until something it depends on changes. A change of the query
 * goes through queryChanged, which drops both tables and outdates a run under way; a change of
 * search, sort, filter or hidden columns drops the shown table alone. The raw table comes either
 * from run, off the UI thread, or from rawTable, which builds in place when nothing usable is
 * kept. Exports use neither kept table: they build afresh from the snapshot and a copy of the
 * settings.
 */
#include "modules/reports/report_center.h"

#include <algorithm>

#include "core/access/access.h"
#include "core/navigation/routes.h"
#include "data/models/phone_record.h"
#include "l10n/app_localizer.h"
#include "l10n/app_trans.h"
#include "modules/ledger/ledger_person.h"
#include "modules/reports/hub/party_reports.h"
#include "platform/clock.h"

namespace kelvaro {

QString reportPresetLabel(ReportPreset preset) {
  switch (preset) {
    case ReportPreset::today:
      return "Today"_tr;
    case ReportPreset::yesterday:
      return "Yesterday"_tr;
    case ReportPreset::week:
      return "This week"_tr;
    case ReportPreset::month:
      return "This month"_tr;
    case ReportPreset::custom:
      return "Custom"_tr;
  }
  // Every preset returns inside the switch, so this serves only a value outside the enum.
  return {};
}

// Both ends are days, not instants: for today, from and to are the same midnight, and the end day
// is meant as a whole.
ReportWindow reportPresetWindow(ReportPreset preset, DateTime now) {
  const DateTime today = now.startOfDay();
  switch (preset) {
    case ReportPreset::today:
      return {today, today};
    case ReportPreset::yesterday: {
      const DateTime yesterday = today.addDays(-1).startOfDay();
      return {yesterday, yesterday};
    }
    case ReportPreset::week:
      // Monday is weekday 1, so a Wednesday (3) goes back 2 days and a Monday goes back none.
      return {today.addDays(-(today.weekday() - 1)).startOfDay(), today};
    case ReportPreset::month:
      return {DateTime::local(today.year(), today.month(), 1), today};
    case ReportPreset::custom:
      return {};
  }
  return {};
}

// choose sets the window and touches no snapshot, so building the centre does not call the loader.
ReportCenter::ReportCenter(std::vector<HubReport> reports, Loader load, DateTime now)
    : reports_(std::move(reports)), load_(std::move(load)) {
  choose(ReportPreset::today, now);
}

// The pointer leads into reports_, which no method changes after construction, so it holds as long
// as the centre does. An unknown id gives null.
const HubReport* ReportCenter::byId(const QString& id) const {
  const auto found = std::ranges::find(reports_, id, &HubReport::id);
  return found == reports_.end() ? nullptr : &*found;
}

const HubReport* ReportCenter::selected() const {
  return selected_ ? byId(*selected_) : nullptr;
}

const HubReport* ReportCenter::shown() const {
  if (const HubReport* chosen = selected()) return chosen;
  return reports_.empty() ? nullptr : &reports_.front();
}

// Choosing a report that opens on Today replaces whatever window was set, a custom one included.
// Leaving such a report moves on to This month only from Today: with Yesterday chosen, Yesterday
// stays.
void ReportCenter::select(const QString& id) {
  const HubReport* next = byId(id);
  if (!next) return;
  // Read before selected_ changes, since shown() would give the new report afterwards. With
  // nothing chosen yet, it is the first report in the list.
  const HubReport* previous = shown();
  selected_ = id;
  queryChanged();
  if (next->opensToday) {
    choose(ReportPreset::today, Clock::now());
  } else if (previous && previous->opensToday && preset_ == ReportPreset::today) {
    choose(ReportPreset::month, Clock::now());
  }
}

// For Custom the window comes back open at both ends, so the bounds must be set after this call,
// not before it.
void ReportCenter::choose(ReportPreset preset, DateTime now) {
  preset_ = preset;
  window_ = reportPresetWindow(preset, now);
  queryChanged();
}

void ReportCenter::newDay(DateTime now) {
  // A relative preset has to be worked out again, or Today would keep pointing at the day before.
  // Custom dates are the user's own and stay.
  if (preset_ != ReportPreset::custom) choose(preset_, now);
  dropData();
}

void ReportCenter::setFrom(std::optional<DateTime> day) {
  window_.from = day ? std::optional(day->startOfDay()) : std::nullopt;
  queryChanged();
}

void ReportCenter::setTo(std::optional<DateTime> day) {
  window_.to = day ? std::optional(day->startOfDay()) : std::nullopt;
  queryChanged();
}

void ReportCenter::setAsOf(std::optional<DateTime> day) {
  asOf_ = day ? std::optional(day->startOfDay()) : std::nullopt;
  queryChanged();
}

void ReportCenter::setParty(OptionalText key) {
  party_ = std::move(key);
  queryChanged();
}

void ReportCenter::setCategory(OptionalText category) {
  // An empty text is stored as none, so that the query has a single form for "every category".
  category_ = category && !category->isEmpty() ? std::move(category) : std::nullopt;
  queryChanged();
}

void ReportCenter::setInStockOnly(bool on) {
  inStockOnly_ = on;
  queryChanged();
}

void ReportCenter::setGrouping(const QString& grouping) {
  // Without this return, setting the same grouping again would throw away the user's sort, filters
  // and hidden columns.
  if (grouping == grouping_) return;
  grouping_ = grouping;
  for (const HubReport& report : reports_) {
    if (!report.usesGrouping) continue;
    views_.erase(report.id);
    hidden_.erase(report.id);
  }
  queryChanged();
}

// seeCost is left at its default here; exportWork fills it in before the work leaves the UI
// thread.
HubQuery ReportCenter::query() const {
  return {.from = window_.from,
          .to = window_.to,
          .asOf = asOf_,
          .party = party_,
          .category = category_,
          .inStockOnly = inStockOnly_,
          .grouping = grouping_};
}

HubView ReportCenter::view(const QString& id) const {
  const auto found = views_.find(id);
  // Looked up with find, so that reading a report's view adds no entry to the map.
  return found == views_.end() ? HubView() : found->second;
}

std::vector<int> ReportCenter::hidden(const QString& id) const {
  const auto found = hidden_.find(id);
  return found == hidden_.end() ? std::vector<int>() : found->second;
}

void ReportCenter::setSearch(const QString& text) {
  // The view is taken as a value, changed and stored back, which also makes the entry for a report
  // that had none.
  if (const HubReport* report = shown()) views_[report->id] = view(report->id).withSearch(text);
  viewChanged();
}

void ReportCenter::sortBy(int column) {
  // The column is an index in the raw table: viewed applies the view first and takes hidden
  // columns out afterwards, so hiding a column does not shift the sort or filters.
  if (const HubReport* report = shown()) views_[report->id] = view(report->id).sortedBy(column);
  viewChanged();
}

void ReportCenter::setFilter(int column, const QString& text) {
  if (const HubReport* report = shown()) views_[report->id] = view(report->id).withFilter(column, text);
  viewChanged();
}

void ReportCenter::clearView() {
  // Hidden columns live in their own map and are kept.
  if (const HubReport* report = shown()) views_.erase(report->id);
  viewChanged();
}

void ReportCenter::setHidden(std::vector<int> columns) {
  // unique removes only neighbouring repeats, so the sort must come first: {3, 1, 3} becomes {1,
  // 3}. shownColumns also searches this list by halves and needs it in order.
  std::ranges::sort(columns);
  const auto [first, last] = std::ranges::unique(columns);
  columns.erase(first, last);
  if (const HubReport* report = shown()) hidden_[report->id] = std::move(columns);
  viewChanged();
}

// The loader must hand a snapshot, not null, as the result is dereferenced at once. The reference
// lasts only until the snapshot is dropped or replaced, unless the caller also holds snapshot().
const HubData& ReportCenter::data() {
  if (!data_) reload();
  return *data_;
}

void ReportCenter::dropData() {
  data_.reset();
  queryChanged();
}

void ReportCenter::reload() {
  std::shared_ptr<const HubData> next = load_();
  // The same snapshot again keeps the tables made of it.
  if (next == data_) return;
  data_ = std::move(next);
  queryChanged();
}

// Has to follow every change of a query field or of data_: isCurrent and rawTable compare only the
// report and the snapshot, and rely on raw_ being empty when the query has changed.
void ReportCenter::queryChanged() {
  raw_.reset();
  shown_.reset();
  // A run under way is for the query as it was.
  ++runTicket_;
  running_ = false;
}

bool ReportCenter::isCurrent() {
  const HubReport* report = shown();
  if (!report) return true;
  return raw_ && raw_->report == report->id && raw_->data == &data();
}

QCoro::Task<bool> ReportCenter::run() {
  if (isCurrent()) co_return true;
  // A weak pointer does not prolong alive_, so after the wait it tells whether the centre is gone
  // before any member is read.
  const std::weak_ptr<const bool> alive = alive_;
  const quint64 ticket = ++runTicket_;
  // There is a report here, as isCurrent answers true without one.
  const HubReport& report = *shown();
  // Copied, because the id is needed again after the wait.
  const QString id = report.id;
  data();
  // Shared ownership keeps the data alive for the worker even if the centre drops its snapshot
  // meanwhile.
  const std::shared_ptr<const HubData> snapshot = data_;
  running_ = true;
  HubTable table = co_await hubBuildOffUiThread(report.builder, snapshot, query());
  // The page may have gone meanwhile, or asked for something else.
  if (alive.expired() || ticket != runTicket_) co_return false;
  running_ = false;
  raw_ = Raw{.report = id, .data = snapshot.get(), .table = std::move(table)};
  shown_.reset();
  co_return true;
}

const HubTable& ReportCenter::rawTable() {
  static const HubTable none;
  const HubReport* report = shown();
  if (!report || running_) return none;
  // Comes before raw_ is looked at, because loading a snapshot empties raw_.
  const HubData& snapshot = data();
  if (!raw_ || raw_->report != report->id || raw_->data != &snapshot) {
    raw_ = Raw{.report = report->id, .data = &snapshot, .table = report->builder(snapshot, query())};
    shown_.reset();
  }
  return raw_->table;
}

HubTable ReportCenter::viewed(const HubReport& report, const HubTable& raw) const {
  return viewed(raw, view(report.id), hidden(report.id));
}

HubTable ReportCenter::viewed(const HubTable& raw, const HubView& view, const std::vector<int>& hidden) {
  return view.apply(raw).withoutColumns(hidden);
}

const HubTable& ReportCenter::shownTable() {
  // Asked for first even when shown_ is filled: making the raw table again resets shown_, so an
  // older shown table is not returned beside a newer raw one.
  const HubTable& raw = rawTable();
  if (!shown_) {
    const HubReport* report = shown();
    shown_ = report ? viewed(*report, raw) : raw;
  }
  return *shown_;
}

std::vector<int> ReportCenter::shownColumns() {
  const int columns = rawTable().columnCount();
  const std::vector<int> hiddenSet = shown() ? hidden(shown()->id) : std::vector<int>();
  std::vector<int> kept;
  for (int column = 0; column < columns; ++column) {
    // When the hidden list is at least as long as the table is wide, every column counts as shown.
    if (static_cast<int>(hiddenSet.size()) >= columns || !std::ranges::binary_search(hiddenSet, column))
      kept.push_back(column);
  }
  return kept;
}

HubTable ReportCenter::exportTable() {
  return exportWork()();
}

// Everything the work needs is captured by value, so later changes on the page, or its end, do not
// affect it.
std::function<HubTable()> ReportCenter::exportWork() {
  const HubReport* report = shown();
  if (!report) return [] { return HubTable(); };
  data();
  HubQuery asked = query();
  // Asked here because the work itself may run on another thread; a value already set is kept.
  if (!asked.seeCost) asked.seeCost = Access::canSeeCost();
  return [builder = report->builder, snapshot = data_, asked = std::move(asked), shownView = view(report->id),
          hiddenColumns = hidden(report->id)] {
    return AppLocalizer::inEnglish([&] { return viewed(builder(*snapshot, asked), shownView, hiddenColumns); });
  };
}

QString ReportCenter::rowsLine() {
  const int rows = shownTable().rowCount();
  const QString word = "rows"_tr;
  if (shown() && view(shown()->id).isActive()) {
    return QString::number(rows) + u' ' + "of"_tr + u' ' + QString::number(rawTable().rowCount()) + u' ' + word;
  }
  return QString::number(rows) + u' ' + word;
}

bool ReportCenter::canExport() {
  const HubReport* report = shown();
  // Checked before shownTable, so a report still waiting for its party is not built just to find
  // out.
  if (!report || (report->needsParty && !party_)) return false;
  return !shownTable().isEmpty();
}

QString ReportCenter::partyLabel() {
  if (party_) {
    for (const LedgerPerson* person : parties()) {
      if (partyKey(*person) == *party_) return person->name();
    }
  }
  return "Choose customer or supplier"_tr;
}

std::vector<const LedgerPerson*> ReportCenter::parties() {
  return hubParties(data());
}

std::vector<const HubReport*> ReportCenter::matchingReports() const {
  const QString wanted = listSearch_.trimmed().toLower();
  std::vector<const HubReport*> found;
  for (const HubReport& report : reports_) {
    if (wanted.isEmpty() || AppTrans::translate(report.title).toLower().contains(wanted) ||
        AppTrans::translate(report.description).toLower().contains(wanted))
      found.push_back(&report);
  }
  return found;
}

std::vector<int> ReportCenter::toggledHidden(std::vector<int> hidden, int column, bool shown, int columns) {
  const auto at = std::ranges::find(hidden, column);
  // With 3 columns and {0} hidden, unticking 2 gives {0, 2}; unticking 1 after that is ignored, as
  // 2 hidden is no longer less than 3 - 1. The insertion keeps the list in increasing order.
  if (shown) {
    if (at != hidden.end()) hidden.erase(at);
  } else if (at == hidden.end() && static_cast<int>(hidden.size()) < columns - 1) {
    hidden.insert(std::ranges::upper_bound(hidden, column), column);
  }
  return hidden;
}

QString ReportCenter::partyKey(const LedgerPerson& person) {
  // The prefix keeps a customer and a supplier with the same key apart.
  return (person.isSupplier() ? u"supplier:"_s : u"customer:"_s) + person.key();
}

bool ReportCenter::partyMatches(const LedgerPerson& person, const QString& text) {
  const QString wanted = text.trimmed().toLower();
  return wanted.isEmpty() || person.name().toLower().contains(wanted) || orEmpty(person.phone()).contains(wanted);
}

QString ReportCenter::phoneRoute(const PhoneRecord& phone) {
  // Both are needed: a phone marked as instalment but not yet sold opens the khata page.
  return phone.isInstallment && phone.sellDate ? route::installmentsDetail : route::khataDetail;
}

}  // namespace kelvaro
