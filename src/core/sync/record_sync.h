#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "core/sync/session_scope.h"
#include "data/json.h"

namespace kelvaro {

class ApiService;
class DovraService;
class RecordChanges;
class RecordKind;

/// One exchange of the generic record kinds (`RecordKind::all`) with the shop's server: the upload of every record
/// that differs from what the server last acknowledged, to "/records/push" in batches, or the download of what
/// changed there, from "/records" page by page with a time cursor and an id cursor per kind and shop. A downloaded
/// record replaces a local change only when the kind's merge rule prefers it. Made afresh for each step of a sync
/// run, and dropped when it is over.
///
/// What the server acknowledged is kept per record (`AcknowledgedRecords`); the cursors under "rs_since_" + kind +
/// "_" + shop id and "rs_after_" + kind + "_" + shop id. Once the session is another than the scope's, it sends
/// nothing more and stores nothing of a late answer.
class RecordSync {
public:
  /// A download's query, in order.
  using Query = std::vector<std::pair<QString, QString>>;

  /// The calls of the server: each gives the answer's body, which must be a JSON object (anything else is a
  /// failure), and fails as the client does.
  struct Transport {
    std::function<QCoro::Task<Json>(QString path, Json body)> post;
    std::function<QCoro::Task<Json>(QString path, Query query)> get;
    /// The failures to pass over quietly, as from a server that lacks these paths (a 404).
    std::function<bool(const std::exception_ptr&)> tolerated;
  };

  /// The calls through the shop server client, which must outlive them; an answer that is no JSON object fails
  /// with `std::runtime_error`. Tolerates `isNotFound`.
  static Transport over(ApiService& api);
  /// An `ApiError` with the status 404.
  static bool isNotFound(const std::exception_ptr& failure);

  static constexpr qsizetype batchSize = 200;
  static constexpr int maxPages = 20;

  /// `scope` gives the shop whose records go up (all, when its shop id is empty) and the session the exchange
  /// belongs to. With `changes`, which must outlive the exchange, an upload compares only the records that may
  /// have changed; without, every record. `dovra` must be open.
  RecordSync(DovraService& dovra, Transport transport, SessionScope scope, RecordChanges* changes = nullptr);

  /// Uploads each kind in turn: the records of the scope's shop whose JSON form differs from the acknowledged one,
  /// in key order, 200 a request and a few requests out at once; those the answer lists as "synced" are acknowledged as
  /// they were sent, the others go again next time. A failing batch does not stop the next, nor a failing kind the
  /// others. Afterwards throws the first failure that is not tolerated. Runs on the UI thread in short slices.
  QCoro::Task<> pushAll();

  /// Downloads each kind in turn, at most 20 pages each, from the stored cursors. Each page's records are stored
  /// together with their acknowledgements, only where they differ, and a local change stays unless the kind's
  /// merge rule prefers the server's; the cursors are stored after the last page. A page without a "records" list
  /// ends its kind quietly, with the cursors as they were. Afterwards throws the first failure, a failed store
  /// included, that is not tolerated.
  QCoro::Task<> pullAll();

private:
  /// Runs `step` for every kind, and throws the first failure that is not tolerated.
  QCoro::Task<> eachKind(QCoro::Task<> (RecordSync::*step)(const RecordKind*));
  QCoro::Task<> push(const RecordKind* kind);
  /// One kind's upload under way.
  struct Upload;
  /// Sends page `page` of the upload and acknowledges what the answer lists.
  QCoro::Task<> pushPage(Upload* upload, size_t page);
  QCoro::Task<> pull(const RecordKind* kind);

  DovraService& dovra_;
  Transport transport_;
  SessionScope scope_;
  RecordChanges* changes_;
};

}  // namespace kelvaro
