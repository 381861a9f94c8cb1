#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "platform/signal.h"
#include "store/box_key.h"

namespace kelvaro {

class DovraService;
class RecordKind;

/// Follows, for as long as it lives, which records of the generic kinds may differ from what the server last
/// acknowledged, from their boxes' change events, so that an upload encodes only those instead of every record.
/// Until an upload has compared every record of a kind for a shop, it has that upload compare them all.
class RecordChanges {
public:
  /// Listens to the box of every kind of `RecordKind::all` from now on; they must stay open while this lives.
  explicit RecordChanges(const DovraService& dovra);
  RecordChanges(const RecordChanges&) = delete;
  RecordChanges& operator=(const RecordChanges&) = delete;
  ~RecordChanges();

  /// What is known of one kind. A serial counts its box's changes: a key settled as of a serial stays a suspect
  /// when its record changed after it.
  class Kind {
  public:
    /// Whether every record has been compared since this began, for the shop of `shopId`.
    bool isComparedFor(const QString& shopId) const { return comparedFor_ == shopId; }
    void markComparedFor(const QString& shopId) { comparedFor_ = shopId; }

    /// The keys that may differ, in the box's key order.
    std::vector<BoxKey> suspects() const;
    quint64 serial() const { return serial_; }

    /// The record under `key` differs: it stays a suspect until settled.
    void keep(const BoxKey& key) {
      if (!suspects_.contains(key)) suspects_.insert(key, serial_);
    }
    /// The record under `key`, as it was at `serial`, agrees with the server or is none of the upload's business.
    void settle(const BoxKey& key, quint64 serial);

  private:
    friend class RecordChanges;

    std::optional<QString> comparedFor_;
    /// Each key with the serial of its last change.
    QHash<BoxKey, quint64> suspects_;
    quint64 serial_ = 0;
    Connection connection_;
  };

  Kind& of(const RecordKind& kind);

private:
  /// In the order of `RecordKind::all`.
  std::vector<Kind> kinds_;
};

}  // namespace kelvaro
