/*
 * Turns custom report queries into JSON and back. Writing goes from the list down to the queries
 * and their filters, with enums stored as names taken by position from two tables. Reading follows
 * the same path: small helpers fetch a member by key and settle whether a missing or odd one gives
 * a default, a text or an exception. A name that matches nothing falls back to the first enum
 * value, while a wrong container kind throws through all levels to the caller.
 */
#include "modules/reports/custom/report_query.h"

#include <array>
#include <stdexcept>

namespace kelvaro {
namespace {

// Entry i names enum value i, so the order here must be that of ReportSource. Stored reports hold
// these texts: after a rename, a report with the old text would read as phones.
const std::array<QString, reportSourceCount>& sourceNames() {
  static const std::array<QString, reportSourceCount> names{
      u"phones"_s,  u"expenses"_s,        u"people"_s,     u"installments"_s, u"reversals"_s,
      u"stock"_s,   u"stockMovements"_s,  u"invoices"_s,   u"vouchers"_s,     u"accounts"_s,
      u"repairs"_s, u"purchaseReturns"_s, u"warranties"_s, u"dayCloses"_s,    u"activity"_s,
  };
  return names;
}

// The order must be that of ReportFilterOp, or a stored condition would read back as a different
// one.
const std::array<QString, reportFilterOpCount>& opNames() {
  static const std::array<QString, reportFilterOpCount> names{
      u"equals"_s,      u"notEquals"_s, u"contains"_s, u"greaterOrEqual"_s,
      u"lessOrEqual"_s, u"between"_s,   u"isEmpty"_s,  u"isNotEmpty"_s,
  };
  return names;
}

// A string gives its contents without quotes, any other kind its JSON text: 12 gives "12", true
// gives "true" and null gives "null".
QString textOf(const Json& json) {
  if (json.is_string()) return QString::fromStdString(json.get<std::string>());
  return QString::fromStdString(json.dump());
}

// Only an absent key gives nothing; a key that holds null gives the text "null".
OptionalText optionalTextOf(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return std::nullopt;
  return textOf(*found);
}

// Here a member that is not a string counts as missing instead of being turned into text.
std::optional<DateTime> dateOf(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return DateTime::parse(textOf(*found));
}

/// Local, to the millisecond, with no zone: "2026-03-09T14:05:00.000".
Json dateJson(DateTime time) {
  const DateTime local = time.toLocal();
  // Dividing and multiplying whole numbers drops the digits below the millisecond: 1,234,567
  // microseconds become 1,234,000.
  const qint64 milliseconds = local.microsecondsSinceEpoch() / 1000 * 1000;
  return DateTime::fromMicroseconds(milliseconds).toIso8601String().toStdString();
}

// Returns a reference, so the empty array is static and outlives the call. A missing key reads as
// an empty list, but a key that holds null throws.
const Json& arrayAt(const Json& object, const char* key) {
  static const Json empty = Json::array();
  const auto found = object.find(key);
  if (found == object.end()) return empty;
  if (!found->is_array()) throw std::invalid_argument(std::string("\"") + key + "\" is not an array");
  return *found;
}

}  // namespace

QString nameOf(ReportSource source) {
  return sourceNames()[static_cast<size_t>(source)];
}

QString nameOf(ReportFilterOp op) {
  return opNames()[static_cast<size_t>(op)];
}

ReportSource reportSourceNamed(const QString& name) {
  const auto& names = sourceNames();
  // The match is exact, case included: "Phones" finds nothing and ends at the fallback.
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<ReportSource>(i);
  }
  return ReportSource::phones;
}

ReportFilterOp reportFilterOpNamed(const QString& name) {
  const auto& names = opNames();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<ReportFilterOp>(i);
  }
  return ReportFilterOp::equals;
}

Json ReportFilter::toJson() const {
  Json json = Json::object();
  json["field"] = field.toStdString();
  json["op"] = nameOf(op).toStdString();
  if (value) json["value"] = value->toStdString();
  if (value2) json["value2"] = value2->toStdString();
  return json;
}

ReportFilter ReportFilter::fromJson(const Json& json) {
  if (!json.is_object()) throw std::invalid_argument("a filter is not an object");
  ReportFilter filter;
  filter.field = optionalTextOf(json, "field").value_or(u"null"_s);
  filter.op = reportFilterOpNamed(optionalTextOf(json, "op").value_or(QString()));
  filter.value = optionalTextOf(json, "value");
  filter.value2 = optionalTextOf(json, "value2");
  return filter;
}

Json ReportQuery::toJson() const {
  Json json = Json::object();
  json["id"] = id.toStdString();
  json["name"] = name.toStdString();
  json["source"] = nameOf(source).toStdString();
  Json filterList = Json::array();
  for (const ReportFilter& filter : filters) filterList.push_back(filter.toJson());
  json["filters"] = std::move(filterList);
  Json columnList = Json::array();
  for (const QString& column : columns) columnList.push_back(column.toStdString());
  json["columns"] = std::move(columnList);
  // Written as null when unset, unlike the dates below, which are left out.
  json["sortBy"] = sortBy ? Json(sortBy->toStdString()) : Json(nullptr);
  json["sortDescending"] = sortDescending;
  if (dateFrom) json["dateFrom"] = dateJson(*dateFrom);
  if (dateTo) json["dateTo"] = dateJson(*dateTo);
  return json;
}

ReportQuery ReportQuery::fromJson(const Json& json) {
  if (!json.is_object()) throw std::invalid_argument("a report is not an object");
  ReportQuery query;
  // Replaces the member's default of "draft", so a stored report without an id does not pass for
  // the draft.
  query.id = optionalTextOf(json, "id").value_or(u"null"_s);
  query.name = optionalTextOf(json, "name").value_or(QString());
  query.source = reportSourceNamed(optionalTextOf(json, "source").value_or(QString()));
  for (const Json& filter : arrayAt(json, "filters")) query.filters.push_back(ReportFilter::fromJson(filter));
  for (const Json& column : arrayAt(json, "columns")) query.columns << textOf(column);
  const auto sortBy = json.find("sortBy");
  // Without the null check textOf would give "null", and the report would sort by a field of that
  // name.
  if (sortBy != json.end() && !sortBy->is_null()) query.sortBy = textOf(*sortBy);
  const auto descending = json.find("sortDescending");
  // A missing key keeps the default of true; a null one throws.
  if (descending != json.end()) {
    if (!descending->is_boolean()) throw std::invalid_argument("\"sortDescending\" is not a truth value");
    query.sortDescending = descending->get<bool>();
  }
  query.dateFrom = dateOf(json, "dateFrom");
  query.dateTo = dateOf(json, "dateTo");
  return query;
}

Json reportQueriesToJson(const std::vector<ReportQuery>& queries) {
  Json list = Json::array();
  for (const ReportQuery& query : queries) list.push_back(query.toJson());
  return list;
}

std::vector<ReportQuery> reportQueriesFromJson(const Json& json) {
  if (!json.is_array()) throw std::invalid_argument("the reports are not an array");
  std::vector<ReportQuery> queries;
  queries.reserve(json.size());
  // One element that throws fails the whole list; no partial result is returned.
  for (const Json& element : json) queries.push_back(ReportQuery::fromJson(element));
  return queries;
}

}  // namespace kelvaro
