#pragma once

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "modules/reports/hub/hub_catalogue.h"
#include "modules/reports/hub/hub_data.h"
#include "modules/reports/hub/hub_table.h"
#include "modules/reports/hub/hub_view.h"

namespace kelvaro {

class LedgerPerson;
struct PhoneRecord;

/// The date presets of the report centre, in the order it offers them.
enum class ReportPreset : quint8 { today, yesterday, week, month, custom };
inline constexpr std::array reportPresets{ReportPreset::today, ReportPreset::yesterday, ReportPreset::week,
                                          ReportPreset::month, ReportPreset::custom};

/// "Today", "Yesterday", "This week", "This month" or "Custom", translated.
QString reportPresetLabel(ReportPreset preset);

/// The first and last day of a preset's window on the day of `now`, at local midnight: today; the calendar day
/// before; Monday of this week to today; the first of the month to today. Custom leaves both ends open.
struct ReportWindow {
  std::optional<DateTime> from;
  std::optional<DateTime> to;
  friend bool operator==(const ReportWindow&, const ReportWindow&) = default;
};
ReportWindow reportPresetWindow(ReportPreset preset, DateTime now);

/// The report centre's state while its page lives: the report chosen, the window and parameters that every report
/// shares, and each report's own view and hidden columns. It reads one snapshot of the shop, loaded at first need
/// and kept until it is dropped (Refresh, a new day) or the loader hands a new one (`reload`, when the page is shown
/// again). The raw table is kept for the report, query and snapshot it was made of; a change of the view makes
/// only the shown table again.
class ReportCenter {
public:
  using Loader = std::function<std::shared_ptr<const HubData>()>;

  /// `reports` in the catalogue's order, as `HubReports::visible` gives them. Starts on Today.
  ReportCenter(std::vector<HubReport> reports, Loader load, DateTime now);

  const std::vector<HubReport>& reports() const { return reports_; }
  /// The report the user chose; null while none is.
  const HubReport* selected() const;
  /// The chosen report, else the first one; null when there are none.
  const HubReport* shown() const;
  /// Makes the report of that id the chosen one: one that opens on Today chooses Today; leaving one that does
  /// while Today is chosen chooses This month. An unknown id changes nothing.
  void select(const QString& id);
  /// Back to no chosen report.
  void clearSelection() { selected_.reset(); }

  ReportPreset preset() const { return preset_; }
  const std::optional<DateTime>& from() const { return window_.from; }
  const std::optional<DateTime>& to() const { return window_.to; }
  const std::optional<DateTime>& asOf() const { return asOf_; }
  const OptionalText& party() const { return party_; }
  const OptionalText& category() const { return category_; }
  bool inStockOnly() const { return inStockOnly_; }
  const QString& grouping() const { return grouping_; }

  /// Sets the preset and its window, as of `now`.
  void choose(ReportPreset preset, DateTime now);
  /// A new calendar day: the preset is chosen again unless it is Custom, and the snapshot is dropped.
  void newDay(DateTime now);
  /// The bounds of the window, at local midnight; the preset stays.
  void setFrom(std::optional<DateTime> day);
  void setTo(std::optional<DateTime> day);
  void setAsOf(std::optional<DateTime> day);
  void setParty(OptionalText key);
  /// None or empty for every category.
  void setCategory(OptionalText category);
  void setInStockOnly(bool on);
  /// "model" or "brand". A switch clears the best sellers' view and hidden columns: their columns differ.
  void setGrouping(const QString& grouping);

  HubQuery query() const;

  /// The report's view; the default one (no search, filter or sort) when it has none.
  HubView view(const QString& id) const;
  /// The report's hidden raw columns, in increasing order.
  std::vector<int> hidden(const QString& id) const;
  /// Changes of the shown report's view and hidden columns.
  void setSearch(const QString& text);
  void sortBy(int column);
  void setFilter(int column, const QString& text);
  /// Search, filters and sort of the shown report back to the default.
  void clearView();
  void setHidden(std::vector<int> columns);

  /// The snapshot, loaded now when there is none.
  const HubData& data();
  bool hasData() const { return data_ != nullptr; }
  /// The snapshot held now; null when there is none.
  const std::shared_ptr<const HubData>& snapshot() const { return data_; }
  /// Forgets the snapshot; the next reading loads one.
  void dropData();
  /// Takes what the loader hands now (the same snapshot while nothing it reads has changed).
  void reload();

  /// Whether the raw table was made for the shown report, the query and the snapshot as they are now (a snapshot
  /// is loaded when there is none); so without a report.
  bool isCurrent();
  /// Whether a run is under way.
  bool running() const { return running_; }
  /// Makes the shown report's raw table off the UI thread, unless it is current; the page shows its busy state
  /// meanwhile, as `rawTable` is empty then. True once the table is there; false when a newer run, a change of the
  /// query or the centre's end came first, which leave the table as they found it.
  QCoro::Task<bool> run();

  /// The shown report's table as its builder makes it; empty without a report, and while a run is under way.
  const HubTable& rawTable();
  /// The raw table with the view applied and the hidden columns taken out.
  const HubTable& shownTable();
  /// For each shown column, its index in the raw table.
  std::vector<int> shownColumns();
  /// The shown report's table for its PDF and workbook: made again in English, with its view and hidden columns.
  HubTable exportTable();
  /// The making of `exportTable` as things stand now, to be run on any thread: what it would ask of the UI thread is
  /// taken here, and it reads only the snapshot, which it keeps. Empty work without a report.
  std::function<HubTable()> exportWork();

  /// "12 rows", or "3 of 12 rows" while a search or filter is set.
  QString rowsLine();
  /// False while the report needs a party and none is chosen, or the shown table has no rows.
  bool canExport();
  /// The chosen party's name, or "Choose customer or supplier" when none is chosen or it matches nobody.
  QString partyLabel();
  /// The people the party picker lists.
  std::vector<const LedgerPerson*> parties();

  /// What the phone list's search box holds.
  const QString& listSearch() const { return listSearch_; }
  void setListSearch(QString text) { listSearch_ = std::move(text); }
  /// The reports whose translated title or description contains the list's search, in any case.
  std::vector<const HubReport*> matchingReports() const;

  /// The hidden set after the columns dialog ticks (`shown`) or unticks a column of a table of `columns` columns:
  /// an untick is ignored when it would hide the last column shown.
  static std::vector<int> toggledHidden(std::vector<int> hidden, int column, bool shown, int columns);
  /// A party's key as the party reports read it: "customer" or "supplier", ":" and the person's key.
  static QString partyKey(const LedgerPerson& person);
  /// Whether the party picker lists the person for the typed text: its name, in any case, or its phone contains
  /// the trimmed text; every person for an empty one.
  static bool partyMatches(const LedgerPerson& person, const QString& text);
  /// The route a phone's row opens: the instalment page of a phone sold on qist, else the phone's page.
  static QString phoneRoute(const PhoneRecord& phone);

private:
  const HubReport* byId(const QString& id) const;
  void queryChanged();
  void viewChanged() { shown_.reset(); }
  HubTable viewed(const HubReport& report, const HubTable& raw) const;
  static HubTable viewed(const HubTable& raw, const HubView& view, const std::vector<int>& hidden);

  std::vector<HubReport> reports_;
  Loader load_;
  std::shared_ptr<const HubData> data_;

  OptionalText selected_;
  ReportPreset preset_ = ReportPreset::today;
  ReportWindow window_;
  std::optional<DateTime> asOf_;
  OptionalText party_;
  OptionalText category_;
  bool inStockOnly_ = false;
  QString grouping_ = u"model"_s;
  std::map<QString, HubView> views_;
  std::map<QString, std::vector<int>> hidden_;
  QString listSearch_;

  struct Raw {
    QString report;
    const HubData* data = nullptr;
    HubTable table;
  };
  std::optional<Raw> raw_;
  std::optional<HubTable> shown_;
  bool running_ = false;
  quint64 runTicket_ = 0;
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace kelvaro
