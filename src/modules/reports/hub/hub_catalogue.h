#pragma once

#include <QString>
#include <memory>
#include <vector>

#include <QCoro/QCoroTask>
#include <QLatin1StringView>

#include "modules/reports/hub/hub_data.h"
#include "modules/reports/hub/hub_table.h"

namespace kelvaro {

/// The report hub's groups, in the order the report centre shows them.
enum class HubGroup : quint8 { transactions, qist, parties, stock, expenses };

using HubBuilder = HubTable (*)(const HubData& data, const HubQuery& query);

/// One standard report: what the report centre lists, which inputs its viewer offers and the builder that makes its
/// table.
struct HubReport {
  /// Unique and stable.
  QString id;
  HubGroup group = HubGroup::transactions;
  /// English; translated where shown or searched.
  QString title;
  QString description;
  /// A ligature of the icon font, as the sidebar's entries name theirs.
  QLatin1StringView icon;
  bool usesRange = false;
  bool usesAsOf = false;
  bool needsParty = false;
  /// Shows buying prices, cost or profit throughout: listed only for a user who may see buying prices.
  bool costSensitive = false;
  /// Choosing it selects the today preset.
  bool opensToday = false;
  bool usesCategory = false;
  bool usesInStockOnly = false;
  bool usesGrouping = false;
  HubBuilder builder = nullptr;
};

/// The 27 standard reports.
class HubReports {
public:
  /// Every report, in the order the report centre lists them.
  static std::vector<HubReport> all();
  /// `all` less the cost-sensitive reports unless the signed-in user may see buying prices.
  static std::vector<HubReport> visible();
  /// The report of that id, or null.
  static const HubReport* find(QStringView id);
};

/// The builder's table, made on the shared thread pool over the snapshot, which it keeps meanwhile, with its rows'
/// search texts. What a builder would ask of the UI thread is taken here first: the language shown, and whether the
/// user may see buying prices unless the query says so. To be awaited on the UI thread.
QCoro::Task<HubTable> hubBuildOffUiThread(HubBuilder builder, std::shared_ptr<const HubData> data, HubQuery query);

}  // namespace kelvaro
