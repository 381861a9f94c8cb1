#include "core/sync/record_sync.h"

#include <QSet>

#include "core/services/api_service.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "core/sync/acknowledged_records.h"
#include "core/sync/offline_outbox.h"
#include "core/sync/pages_in_flight.h"
#include "core/sync/record_changes.h"
#include "core/sync/record_kind.h"
#include "core/sync/saved_to_disk.h"
#include "core/util/signal_wait.h"
#include "core/util/time_slices.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

const QString pushPath = u"/records/push"_s;
const QString pullPath = u"/records"_s;
constexpr qsizetype maxKeyBytes = 255;

/// The body of a successful answer, which must be a JSON object.
Json objectOf(ApiResult result) {
  if (!result) throw std::move(result.error());
  if (!result->body.is_object()) throw std::runtime_error("The server's answer is not a JSON object.");
  return std::move(result->body);
}

/// A record of the shop that an upload for `shopId` sends (every shop's, when it is empty).
bool isOurs(const EncodedRecord& record, const QString& shopId) {
  return !record.clientId.isEmpty() && (shopId.isEmpty() || record.shopId == shopId);
}

QCoro::Task<Json> postThrough(ApiService* api, QString path, Json body) {
  co_return objectOf(co_await api->post(std::move(path), std::move(body)));
}

QCoro::Task<Json> getThrough(ApiService* api, QString path, RecordSync::Query query) {
  co_return objectOf(co_await api->get(std::move(path), std::move(query)));
}

}  // namespace

RecordSync::Transport RecordSync::over(ApiService& api) {
  return {.post = [&api](QString path, Json body) { return postThrough(&api, std::move(path), std::move(body)); },
          .get = [&api](QString path, Query query) { return getThrough(&api, std::move(path), std::move(query)); },
          .tolerated = &RecordSync::isNotFound};
}

bool RecordSync::isNotFound(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ApiError& error) {
    return error.status() == 404;
  } catch (...) {
    return false;
  }
}

RecordSync::RecordSync(DovraService& dovra, Transport transport, SessionScope scope, RecordChanges* changes)
    : dovra_(dovra), transport_(std::move(transport)), scope_(std::move(scope)), changes_(changes) {}

QCoro::Task<> RecordSync::pushAll() {
  // The boxes tell of a change on a later turn of the event loop: one made just before this call would be missed.
  if (changes_) co_await sleepFor(std::chrono::milliseconds(0));
  co_await eachKind(&RecordSync::push);
}

QCoro::Task<> RecordSync::pullAll() {
  co_await eachKind(&RecordSync::pull);
}

QCoro::Task<> RecordSync::eachKind(QCoro::Task<> (RecordSync::*step)(const RecordKind*)) {
  std::exception_ptr first;
  // What a queued data reset clears goes neither up nor down until the server has cleared it.
  const QSet<QString> held = OfflineOutbox::queuedResetTables(dovra_, scope_.shopId());
  for (const auto& kind : RecordKind::all()) {
    if (!scope_.holds()) co_return;
    if (held.contains(OfflineOutbox::resetTableOfKind(kind->text()))) continue;
    try {
      co_await (this->*step)(kind.get());
    } catch (...) {
      const std::exception_ptr failure = std::current_exception();
      if (!first && !(transport_.tolerated && transport_.tolerated(failure))) first = failure;
    }
  }
  if (first) std::rethrow_exception(first);
}

struct RecordSync::Upload {
  const RecordKind* kind;
  const BoxBase* box;
  const AcknowledgedRecords* acknowledged;
  RecordChanges::Kind* known;
  /// The keys of the records that differed, in key order.
  std::vector<BoxKey> changed;
  /// The failure of the earliest page that failed.
  std::exception_ptr firstFailure;
  size_t firstFailed;
};

QCoro::Task<> RecordSync::push(const RecordKind* kind) {
  AcknowledgedRecords acknowledged(dovra_, kind->text());
  acknowledged.adoptLegacyState();
  const BoxBase& box = kind->box(dovra_);
  const QString& shopId = scope_.shopId();
  RecordChanges::Kind* known = changes_ ? &changes_->of(*kind) : nullptr;

  // Which records differ: all of them the first time, afterwards those whose box entries changed since.
  const bool comparesAll = !known || !known->isComparedFor(shopId);
  std::vector<BoxKey> candidates;
  if (comparesAll) {
    candidates.reserve(size_t(box.length()));
    for (const BoxKey& key : box.keys()) candidates.push_back(key);
  } else {
    candidates = known->suspects();
  }
  const quint64 comparedAt = known ? known->serial() : 0;
  std::vector<BoxKey> changed;
  TimeSlices slices;
  for (const BoxKey& key : candidates) {
    if (slices.due()) {
      co_await slices.pause();
      if (!scope_.holds()) co_return;
    }
    const Value* stored = box.valueOf(key);
    const std::optional<EncodedRecord> record = stored ? kind->encode(*stored) : std::nullopt;
    if (record && isOurs(*record, shopId) && !acknowledged.matches(record->clientId, record->digest)) {
      changed.push_back(key);
      if (known) known->keep(key);
    } else if (known) {
      known->settle(key, comparedAt);
    }
  }
  if (known && comparesAll) known->markComparedFor(shopId);

  Upload upload{.kind = kind,
                .box = &box,
                .acknowledged = &acknowledged,
                .known = known,
                .changed = std::move(changed),
                .firstFailure = {},
                .firstFailed = 0};
  upload.firstFailed = upload.changed.size();
  const size_t pages = (upload.changed.size() + size_t(batchSize) - 1) / size_t(batchSize);
  co_await sendPages(pages, pagesInFlight, [this, &upload](size_t page) { return pushPage(&upload, page); });
  if (!scope_.holds()) co_return;
  if (upload.firstFailure) std::rethrow_exception(upload.firstFailure);
}

QCoro::Task<> RecordSync::pushPage(Upload* upload, size_t page) {
  const size_t start = page * size_t(batchSize);
  co_await savedToDisk(&dovra_.dovra());
  if (!scope_.holds()) co_return;
  const QString& shopId = scope_.shopId();
  const std::vector<BoxKey>& changed = upload->changed;
  // Encoded again as they are now: what goes up is what gets acknowledged.
  const quint64 sentAt = upload->known ? upload->known->serial() : 0;
  std::vector<std::pair<BoxKey, EncodedRecord>> batch;
  Json records = Json::array();
  for (size_t i = start; i < std::min(changed.size(), start + size_t(batchSize)); ++i) {
    const Value* stored = upload->box->valueOf(changed[i]);
    std::optional<EncodedRecord> record = stored ? upload->kind->encode(*stored) : std::nullopt;
    if (!record || !isOurs(*record, shopId)) continue;
    records.push_back(record->json);
    batch.emplace_back(changed[i], *std::move(record));
  }
  if (batch.empty()) co_return;

  std::optional<Json> answer;
  try {
    answer =
        co_await transport_.post(pushPath, Json{{"kind", upload->kind->text().toStdString()}, {"records", records}});
  } catch (...) {
    if (start < upload->firstFailed) {
      upload->firstFailed = start;
      upload->firstFailure = std::current_exception();
    }
  }
  if (!scope_.holds() || !answer) co_return;

  const Json& listed = json::member(*answer, "synced");
  QSet<QString> synced;
  if (listed.is_array()) {
    for (const Json& id : listed) synced.insert(json::textOf(id));
  }
  std::vector<std::pair<BoxKey, Value>> entries;
  for (auto& [key, record] : batch) {
    if (!synced.contains(record.clientId)) continue;
    entries.push_back(upload->acknowledged->entry(record.clientId, std::move(record.digest)));
    if (upload->known) upload->known->settle(key, sentAt);
  }
  // Not flushed: an acknowledgement that a crash loses only sends its record again.
  if (!entries.empty()) dovra_.box(boxes::settings).putAllValues(std::move(entries), Durability::unflushed);
}

QCoro::Task<> RecordSync::pull(const RecordKind* kind) {
  AcknowledgedRecords acknowledged(dovra_, kind->text());
  acknowledged.adoptLegacyState();
  BoxBase& box = kind->box(dovra_);
  Box<Value>& settings = dovra_.box(boxes::settings);
  const QString& shopId = scope_.shopId();
  const SettingKey<OptionalText> sinceKey = setting::rsSince(kind->text(), shopId);
  const SettingKey<OptionalText> afterKey = setting::rsAfter(kind->text(), shopId);
  Settings cursors(settings);
  OptionalText since = cursors.get(sinceKey);
  OptionalText after = cursors.get(afterKey);

  for (int page = 0; page < maxPages; ++page) {
    Query query{{u"kind"_s, kind->text()}};
    if (since) {
      query.emplace_back(u"since"_s, *since);
      if (after) query.emplace_back(u"after_id"_s, *after);
    }
    const Json answer = co_await transport_.get(pullPath, std::move(query));
    // Compared on a turn of its own: the one in which the answer came in has already read it.
    co_await TimeSlices::turn();
    // Whatever is on its way to the disk gets there before the records are compared with the local copies, so that
    // none changes between its comparison and its write.
    co_await savedToDisk(&dovra_.dovra());
    if (!scope_.holds()) co_return;
    const Json& elements = json::member(answer, "records");
    if (!elements.is_array()) co_return;

    // Records go in with their acknowledgements, so that none counts as a change of ours: a slice at a time, for a
    // page can be long, and a local edit made during a pause is looked at before its record is replaced.
    std::vector<std::pair<BoxKey, Value>> records;
    std::vector<std::pair<BoxKey, Value>> entries;
    const auto write = [&] {
      box.putAllValues(std::exchange(records, {}));
      settings.putAllValues(std::exchange(entries, {}));
    };
    const auto unwritten = [&] { return !records.empty() || !entries.empty(); };
    TimeSlices slices;
    for (const Json& element : elements) {
      if (slices.due()) {
        // The disk's part goes aside: a busy disk would otherwise stop the window for as long as it takes.
        if (unwritten()) co_await committedAside(&dovra_.dovra(), write);
        co_await slices.pause();
        co_await savedToDisk(&dovra_.dovra());
        if (!scope_.holds()) co_return;
      }
      if (!element.is_object() || json::member(element, "client_id").is_null()) continue;
      DownloadedRecord downloaded;
      try {
        downloaded = kind->read(element, shopId);
      } catch (const std::exception&) {
        continue;
      }
      // An id that no box key can hold would fail the whole page, and every later run on it.
      if (downloaded.clientId.isEmpty() || downloaded.clientId.toUtf8().size() > maxKeyBytes) continue;

      const Value* local = box.valueOf(downloaded.clientId);
      const std::optional<EncodedRecord> mine = local ? kind->encode(*local) : std::nullopt;
      if (mine) {
        const bool changedHere = !acknowledged.matches(downloaded.clientId, mine->digest);
        if (mine->digest == downloaded.digest) {
          // The same record: only its acknowledgement may be missing.
          if (changedHere) entries.push_back(acknowledged.entry(downloaded.clientId, downloaded.digest));
          continue;
        }
        if (changedHere && !kind->takesDownloaded(*local, downloaded.record)) continue;
      }
      entries.push_back(acknowledged.entry(downloaded.clientId, downloaded.digest));
      records.emplace_back(downloaded.clientId, std::move(downloaded.record));
    }
    if (unwritten()) {
      co_await committedAside(&dovra_.dovra(), write);
      if (!scope_.holds()) co_return;
    }

    if (json::trueOnly(answer, "has_more")) {
      after = json::textOrAbsent(answer, "last_id");
      if (const Json& lastAt = json::member(answer, "last_at"); !lastAt.is_null()) since = json::textOf(lastAt);
      continue;
    }
    after.reset();
    if (const Json& serverTime = json::member(answer, "server_time"); !serverTime.is_null()) {
      since = json::textOf(serverTime);
    }
    break;
  }

  if (since == cursors.get(sinceKey) && after == cursors.get(afterKey)) co_return;
  co_await committedAside(&dovra_.dovra(), [&] {
    if (since) cursors.put(sinceKey, since);
    cursors.put(afterKey, after);
  });
}

}  // namespace kelvaro
