#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

#include "core/services/api_service.h"
#include "data/json.h"
#include "platform/observable.h"

namespace kelvaro {

class DovraService;

/// The one way to write and read what only the shop's server keeps (staff, roles, payroll, demands, the password,
/// the data reset) so that it works while the machine is offline: a durable queue of server writes, sent in order
/// by `flush`, and a read cache per shop, served whenever the server cannot or should not be asked. Records made
/// while offline get a negative temporary id, which later writes name and which is replaced by the server's id
/// once the create went through.
///
/// It has no instances: its state lives in the store (the queue in the encrypted "sync_queue" box under
/// "outbox_items", with the read cache under "api_cache_" + shop id + "_" + cache key; the map of temporary ids
/// "outbox_ids" and the failure list "outbox_failed" in "settings") and in a few values of the process. It finds
/// the storage service, the session, the connectivity and the server client in `Services`; without a session
/// service the shop is an empty text. Everything runs on the UI thread.
class OfflineOutbox {
public:
  OfflineOutbox() = delete;

  /// Kinds of writes that the outbox treats apart.
  static inline const QString passwordKind = QStringLiteral("password");
  static inline const QString resetKind = QStringLiteral("reset");
  static inline const QString staffCreateKind = QStringLiteral("staff_create");

  struct Write {
    /// The request body, none for no body.
    std::optional<Json> data;
    /// The temporary id that this write creates on the server, and where the server's id stands in its answer:
    /// keys joined by "." ("role.id").
    std::optional<qint64> tempId;
    std::optional<QString> idPath;
    /// Kept for after the send; a "staff_create" keeps {"localId": the temporary id as text}.
    std::optional<Json> extra;
    /// What the caller keeps of the write in the store here, given the answer (none when queued). A queued write
    /// and this are one commit, so that a failure of either leaves neither and a second try queues it once; a sent
    /// write runs it once answered, and what it throws is thrown.
    std::function<void(const std::optional<Json>& answer)> alongside;
  };

  /// Sends the write now when the machine is online, nothing of the session's shop waits in the queue and neither
  /// the path nor the body names a temporary id, and gives the answer's body (a body that is no JSON object as
  /// {"data": body}). Otherwise, or when the server cannot be reached, queues it and gives none, which the caller
  /// takes as accepted. Any other failure (the server refused, a 5xx included) is thrown as the client's
  /// `ApiError`, with nothing queued. `method` is "get", "post", "put", "patch" or "delete"; `kind` names the write
  /// in failure texts.
  static QCoro::Task<std::optional<Json>> send(QString method, QString path, QString kind, Write write = {});

  /// Sends the queued writes of the session's shop in order, each with its temporary ids replaced, until none is
  /// left or the server cannot take the next: no connection, a 5xx or a 401 stops it with that write kept first. A
  /// write that the server refuses, or that names a temporary id whose create failed, is dropped and recorded in
  /// "outbox_failed". A password change of another user is neither sent nor dropped; another user's write refused
  /// with 403 stops the flush with it kept, but for a data reset, which is dropped and recorded. Returns at once
  /// while offline or while a flush runs. Once the session is another, nothing more is sent; the answer of the
  /// write in flight is still applied, so that it never goes twice.
  static QCoro::Task<> flush();

  /// When online: flushes, then, with nothing of the shop left queued, GETs the path, caches the body (an empty
  /// object when it is no JSON object) and gives it. Otherwise, or when the server cannot be reached: a copy of the
  /// cached value when it is an object, else none. Any other failure of the GET is thrown.
  static QCoro::Task<std::optional<Json>> fetch(QString path, QString cacheKey, QueryParams params = {});

  /// Fills the read cache of roles, demands, designations, employees and this month's salaries; every failure
  /// is passed over. Once the session is another than the one it began for, it asks and caches nothing more.
  static QCoro::Task<> prefetch();

  /// The cached value of the session's shop, or null.
  static Json readCache(const QString& cacheKey);
  /// The stored text of that value, or none: what a reader that keeps the parsed value compares to see whether the
  /// cache has changed since.
  static std::optional<QString> cachedText(const QString& cacheKey);
  static void writeCache(const QString& cacheKey, const Json& value);
  /// Forgets the session's shop's value.
  static void removeCache(const QString& cacheKey);
  /// Moves what older versions cached in "settings", which is not encrypted, into the queue's box, once for the
  /// store; run at start-up, before anything reads the cache. Throws when the write fails, with nothing moved.
  static void moveCacheOutOfSettings();

  /// −((now in milliseconds mod 1,000,000,000) × 100 + a random number from 0 to 99), never the same number twice
  /// in one millisecond.
  static qint64 newTempId();

  /// False when the connectivity service says offline or the session is an offline one; true otherwise, signed
  /// out included.
  static bool isOnline();
  /// A failure of the server client without an answer: no connection, or a time-out.
  static bool isNetworkError(const ApiError& error);

  /// The queued writes of the session's shop, but another user's password change.
  static qint64 pendingCount();
  /// That count, of all shops while the session has none; kept current by every change of the queue.
  static const Observable<qint64>& pending();
  /// Whether a write of the session's shop deleting exactly `path` is queued.
  static bool isPending(const QString& path);
  /// Whether any write of `shopId` to exactly `path` is queued, whoever is signed in.
  static bool isQueued(const QString& shopId, const QString& path);

  /// The tables named by the data resets of `shopId` still queued: while one waits, the sync neither sends nor
  /// downloads nor caches what it clears, so that the server's copy cannot come back before it is cleared there.
  /// Reads the queue of `dovra`, which must be open.
  static QSet<QString> queuedResetTables(const DovraService& dovra, const QString& shopId);
  /// The generic record kind's table, as a reset names it: "invoice_plans" goes with "invoices".
  static QString resetTableOfKind(const QString& kind);

  /// The entries of "outbox_failed" added since the last call, oldest first; afterwards they count as reported.
  static QStringList takeUnreportedFailures();
};

}  // namespace kelvaro
