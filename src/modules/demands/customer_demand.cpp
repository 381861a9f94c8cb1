/*
 * Converts a customer demand between the struct and two JSON forms. The full form, written by
 * `toJson` and read by `fromJson`, carries every field and marks absent ones with null. The
 * request body carries only what a user enters and leaves blank optional texts out. Reading is
 * lenient, with small helpers that turn null or unusable values into a default or nothing.
 */
#include "modules/demands/customer_demand.h"

namespace kelvaro {

namespace {

std::optional<qint64> idOf(const Json& value) {
  if (value.is_null()) return std::nullopt;
  if (value.is_number_integer()) return value.get<qint64>();
  // Set only when the entire text is a number: "17" gives 17, while "17a" and an empty text give
  // no id.
  bool whole = false;
  const qint64 read = json::textOf(value).toLongLong(&whole);
  return whole ? std::optional(read) : std::nullopt;
}

QString textOr(const Json& object, std::string_view key, const QString& fallback) {
  const Json& value = json::member(object, key);
  // Only null brings the fallback; an empty text is a value and stays.
  return value.is_null() ? fallback : json::textOf(value);
}

std::optional<DateTime> dateOf(const Json& object, std::string_view key) {
  const Json& value = json::member(object, key);
  if (value.is_null()) return std::nullopt;
  return DateTime::parse(json::textOf(value));
}

Json textOrNull(const OptionalText& text) {
  // A default `Json` is null, so the key is still written and the full form keeps its shape.
  return text ? Json(text->toStdString()) : Json();
}

Json dateOrNull(const std::optional<DateTime>& date) {
  return date ? Json(date->toIso8601String().toStdString()) : Json();
}

/// The trimmed text, when there is one that is not blank.
OptionalText filled(const OptionalText& text) {
  if (!text) return std::nullopt;
  const QString trimmed = text->trimmed();
  // Blank becomes absent, so "  " is treated like no text at all.
  return trimmed.isEmpty() ? std::nullopt : OptionalText(trimmed);
}

}  // namespace

CustomerDemand CustomerDemand::fromJson(const Json& object) {
  // The fallbacks come from a default demand, so the defaults are set in one place, the struct.
  const CustomerDemand defaults;
  return {.id = idOf(json::member(object, "id")),
          .type = textOr(object, "type", defaults.type),
          .title = textOr(object, "title", defaults.title),
          .customerName = json::textOrAbsent(object, "customer_name"),
          .customerPhone = json::textOrAbsent(object, "customer_phone"),
          .description = json::textOrAbsent(object, "description"),
          .priority = textOr(object, "priority", defaults.priority),
          .status = textOr(object, "status", defaults.status),
          .completedAt = dateOf(object, "completed_at"),
          .createdAt = dateOf(object, "created_at")};
}

Json CustomerDemand::toJson() const {
  Json json = Json::object();
  json["id"] = id ? Json(*id) : Json();
  json["type"] = type.toStdString();
  json["title"] = title.toStdString();
  json["customer_name"] = textOrNull(customerName);
  json["customer_phone"] = textOrNull(customerPhone);
  json["description"] = textOrNull(description);
  json["priority"] = priority.toStdString();
  json["status"] = status.toStdString();
  json["completed_at"] = dateOrNull(completedAt);
  json["created_at"] = dateOrNull(createdAt);
  return json;
}

Json CustomerDemand::toRequestBody() const {
  Json body = Json::object();
  body["type"] = type.toStdString();
  body["title"] = title.toStdString();
  // A blank name leaves no key at all. A caller that means to empty a field has to name it in the
  // changes laid over this body.
  if (const OptionalText name = filled(customerName)) body["customer_name"] = name->toStdString();
  if (const OptionalText phone = filled(customerPhone)) body["customer_phone"] = phone->toStdString();
  if (const OptionalText details = filled(description)) body["description"] = details->toStdString();
  body["priority"] = priority.toStdString();
  return body;
}

CustomerDemand CustomerDemand::withCreation(DateTime created, qint64 newId) const {
  // All else is kept, the status included; a new demand gets its temporary id this way until the
  // server's is known.
  CustomerDemand copy = *this;
  copy.createdAt = created;
  copy.id = newId;
  return copy;
}

}  // namespace kelvaro
