#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "l10n/app_trans.h"
#include "modules/reports/custom/report_query.h"

namespace kelvaro {

/// One field of a source's rows: the key of its value, its label, its type and, for an option field, the stored
/// values it takes in offer order.
struct ReportField {
  QString key;
  AppTrans label;
  ReportFieldType type = ReportFieldType::text;
  QStringList options;
  /// A buy price, cost, stock value or profit: only for users who may see costs.
  bool cost = false;
};

/// The fields of every source, in the order the builder lists them. The catalogue lives for the whole program, so
/// a field's address may be kept.
class ReportFieldCatalog {
public:
  /// The source's fields; without `seeCost`, those that tell costs are left out.
  static std::vector<const ReportField*> fieldsFor(ReportSource source, bool seeCost = true);
  /// The first field of the source whose key is exactly `key`; null when it has none, or when it tells costs and
  /// `seeCost` is false.
  static const ReportField* field(ReportSource source, const QString& key, bool seeCost = true);
  /// The columns shown while a report names none; without `seeCost`, those that tell costs are left out.
  static QStringList defaultColumns(ReportSource source, bool seeCost = true);
  /// The conditions offered for a type, the one preselected first.
  static std::vector<ReportFilterOp> opsFor(ReportFieldType type);
  /// The position of the field among all fields of the source, or -1: the place of its value in a row.
  static int indexOf(ReportSource source, const QString& key);
  /// How many fields the source has, cost fields included: the length of its rows.
  static int fieldCount(ReportSource source);
};

}  // namespace kelvaro
