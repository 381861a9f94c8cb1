#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>

#include "store/box/box.h"

namespace kelvaro {

class DovraService;

/// What the shop's server last acknowledged of each record of one generic kind: the SHA-256 digest of the record's
/// compact JSON text as the server last accepted or delivered it, one entry of the "settings" box per record, so
/// that the entries go back with a restored snapshot. A record is changed when it has no entry or encodes to
/// another digest. Only digests are kept: the box is not encrypted, and the records are.
class AcknowledgedRecords {
public:
  /// Over the "settings" box of `dovra`, which must be open.
  AcknowledgedRecords(const DovraService& dovra, QString kind);

  /// The digest of a compact JSON text.
  static QByteArray digestOf(const QByteArray& jsonText);

  /// The settings key of a record's entry: "rs_digest_" + kind + ":" + client id, or for an id too long to fit a
  /// key, "rs_digest_" + kind + "#" + the base64url SHA-256 of the id.
  static QString keyFor(const QString& kind, const QString& clientId);

  /// True when the record's entry holds `digest`.
  bool matches(const QString& clientId, const QByteArray& digest) const;

  /// The entry that records `digest` for the record, for the caller to write together with what it stores.
  std::pair<BoxKey, Value> entry(const QString& clientId, QByteArray digest) const;

  /// Turns the state that older versions kept whole under "rs_pushed_" + kind (a JSON object from client id to
  /// JSON text) into entries and deletes it, in one commit; does nothing when there is none. A value that does not
  /// read is deleted alone. Throws what the store throws, with nothing changed.
  void adoptLegacyState();

private:
  const DovraService& dovra_;
  Box<Value>& settings_;
  QString kind_;
};

}  // namespace kelvaro
