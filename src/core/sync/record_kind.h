#pragma once

#include <QByteArray>
#include <QString>
#include <concepts>
#include <memory>
#include <optional>
#include <vector>

#include "core/services/dovra_service.h"
#include "core/sync/acknowledged_records.h"
#include "data/json.h"

namespace kelvaro {

/// A record of a generic kind in its JSON form, with the digest of that form's compact text.
struct EncodedRecord {
  QString clientId;
  QString shopId;
  Json json;
  QByteArray digest;
};

/// A record of a generic kind as it came down from the server, converted and not yet stored.
struct DownloadedRecord {
  QString clientId;
  /// The record, for a box of its type.
  Value record;
  /// Of the record's JSON form, which may differ from what the server sent.
  QByteArray digest;
};

/// The compact JSON text of a value, as its digest is taken.
QByteArray compactText(const Json& json);

/// What a record class needs to travel through the generic endpoints.
template <class T>
concept GenericRecord = std::derived_from<T, DovraObject> && requires(T record, const Json& json) {
  { record.clientId } -> std::convertible_to<QString>;
  { record.shopId } -> std::convertible_to<QString>;
  { std::as_const(record).toJson() } -> std::same_as<Json>;
  { T::fromJson(json) } -> std::same_as<T>;
};

/// One record family exchanged with the shop's server through "/records/push" and "/records": its kind text, its
/// box, and which of two versions of a record to keep when a local change meets a downloaded one.
class RecordKind {
public:
  /// True when the downloaded version is to replace the local one.
  template <class T>
  using Merge = bool (*)(const T& local, const T& downloaded);

  virtual ~RecordKind() = default;

  /// The kind of the records of `box`. Without `merge`, a local change always stays.
  template <GenericRecord T>
  static std::unique_ptr<const RecordKind> of(QString text, const StoreBox<T>& box, Merge<T> merge = nullptr);

  /// The eleven families, in the order in which they go up and come down: "products", "stock_movements",
  /// "invoices", "invoice_plans", "day_closes", "pay_plans", "cheques", "shop_extras", "loans", "stock_transfers",
  /// "audit_events".
  static const std::vector<std::unique_ptr<const RecordKind>>& all();

  /// Sent to the server and part of the settings keys.
  const QString& text() const { return text_; }

  /// The open box of the family. Throws `DovraError` while the store is not open.
  virtual BoxBase& box(const DovraService& dovra) const = 0;

  /// The JSON form of a stored value; none when it holds no record of the family.
  virtual std::optional<EncodedRecord> encode(const Value& stored) const = 0;

  /// Converts a downloaded JSON object. A record without a shop id takes `shopId`. Throws what the record's JSON
  /// reader throws for a member of the wrong type.
  virtual DownloadedRecord read(const Json& element, const QString& shopId) const = 0;

  /// Whether the downloaded version wins over a local change. Both values hold records of the family.
  virtual bool takesDownloaded(const Value& local, const Value& downloaded) const = 0;

protected:
  explicit RecordKind(QString text) : text_(std::move(text)) {}

private:
  QString text_;
};

namespace detail {

template <GenericRecord T>
class TypedRecordKind final : public RecordKind {
public:
  TypedRecordKind(QString text, const StoreBox<T>& box, Merge<T> merge)
      : RecordKind(std::move(text)), box_(box), merge_(merge) {}

  BoxBase& box(const DovraService& dovra) const override { return dovra.box(box_); }

  std::optional<EncodedRecord> encode(const Value& stored) const override {
    const auto* record = dynamic_cast<const T*>(stored.record());
    if (!record) return std::nullopt;
    return encoded(*record);
  }

  DownloadedRecord read(const Json& element, const QString& shopId) const override {
    auto record = std::make_shared<T>(T::fromJson(element));
    if (record->shopId.isEmpty()) record->shopId = shopId;
    const EncodedRecord form = encoded(*record);
    return {.clientId = form.clientId, .record = Value(Value::Record(std::move(record))), .digest = form.digest};
  }

  bool takesDownloaded(const Value& local, const Value& downloaded) const override {
    const auto* mine = dynamic_cast<const T*>(local.record());
    const auto* theirs = dynamic_cast<const T*>(downloaded.record());
    return merge_ && mine && theirs && merge_(*mine, *theirs);
  }

private:
  static EncodedRecord encoded(const T& record) {
    Json json = record.toJson();
    QByteArray digest = AcknowledgedRecords::digestOf(compactText(json));
    return {.clientId = record.clientId, .shopId = record.shopId, .json = std::move(json), .digest = std::move(digest)};
  }

  StoreBox<T> box_;
  Merge<T> merge_;
};

}  // namespace detail

template <GenericRecord T>
std::unique_ptr<const RecordKind> RecordKind::of(QString text, const StoreBox<T>& box, Merge<T> merge) {
  return std::make_unique<detail::TypedRecordKind<T>>(std::move(text), box, merge);
}

}  // namespace kelvaro
