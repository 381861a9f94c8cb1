/*
 * Sends a shop's writes to the server, and keeps those that cannot go now as one JSON array in the
 * sync queue box. `send` asks the server directly only when no queued write of the session could
 * be overtaken; otherwise it appends. `flush` replays the queue in order and replaces temporary
 * ids by the server ids that `afterSync` stored in the settings. `fetch` flushes before it reads,
 * and falls back on a cache kept per shop in the same box. The flushing flag, the observed count
 * and the state for making ids and item times are shared by the whole process.
 */
#include "core/sync/offline_outbox.h"

#include <QRegularExpression>
#include <bitset>
#include <cmath>
#include <random>

#include "core/services/auth_service.h"
#include "core/services/connectivity_service.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "core/sync/session_scope.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

const QString itemsKey = u"outbox_items"_s;
const QString cachePrefix = u"api_cache_"_s;

/// What lives as long as the process.
struct ProcessState {
  // Stays set while a flush is suspended in a request, so that a second `flush` begun meanwhile
  // returns at once instead of sending the same item again.
  bool flushing = false;
  Observable<qint64> pending{0};
  std::optional<std::mt19937> random;
  /// The millisecond of the last temporary id and the numbers drawn in it: two ids made in one never share a number.
  qint64 tempIdMillis = -1;
  std::bitset<100> drawnInMillis;
  /// The time of the last item made, so that no two items share one: a sent item is taken off by its time.
  std::optional<DateTime> lastItemAt;
};

ProcessState& state() {
  static ProcessState process;
  return process;
}

DovraService& store() {
  return Services::find<DovraService>();
}

Box<Value>& queueBox() {
  return store().box(boxes::syncQueue);
}

Settings settings() {
  return Settings(store().box(boxes::settings));
}

QString sessionShop() {
  const auto* session = Services::maybeFind<AuthService>();
  return session ? session->shopId().value() : QString();
}

/// The signed-in user, none when nobody is.
std::optional<QString> sessionUser() {
  const auto* session = Services::maybeFind<AuthService>();
  if (!session || !session->isLoggedIn().value()) return std::nullopt;
  return session->userId().value();
}

QString textOf(const Json& item, std::string_view key) {
  return json::textOrEmpty(item, key);
}

/// A password change is its user's alone: nobody else sends it, or waits for it.
bool isAnotherUsersPassword(const Json& item, const std::optional<QString>& user) {
  const Json& owner = json::member(item, "user");
  // An item without an owner is not held back. With nobody signed in, `user` is empty and differs
  // from any owner, so an owned password change then counts as another's.
  return textOf(item, "kind") == OfflineOutbox::passwordKind && !owner.is_null() && json::textOf(owner) != user;
}

bool belongsToSession(const Json& item, const QString& shop, const std::optional<QString>& user) {
  return item.is_object() && textOf(item, "shop") == shop && !isAnotherUsersPassword(item, user);
}

// Parses the stored text anew at each call, so the result is a copy, and changes to it count only
// once written back. An absent, unreadable or non-array value gives an empty queue.
Json items() {
  const std::optional<Value> stored = queueBox().get(itemsKey);
  const auto* text = stored ? stored->getIf<QString>() : nullptr;
  if (!text) return Json::array();
  Json queue = Json::parse(text->toStdString(), nullptr, false);
  return queue.is_array() ? queue : Json::array();
}

void refreshCount(const Json& queue) {
  const QString shop = sessionShop();
  const std::optional<QString> user = sessionUser();
  qint64 count = 0;
  for (const Json& item : queue) {
    if (isAnotherUsersPassword(item, user)) continue;
    // With no shop in the session the items of all shops count, unlike in `pendingCount`. Two
    // items of one shop and one of another give 2 while the first shop is signed in and 3 when
    // none is.
    if (shop.isEmpty() || textOf(item, "shop") == shop) ++count;
  }
  state().pending.set(count);
}

void saveItems(const Json& queue) {
  queueBox().putValue(itemsKey, QString::fromStdString(queue.dump()));
  refreshCount(queue);
}

/// Takes the item queued with this time and path off a fresh copy of the queue.
void removeItem(const Json& at, const Json& path) {
  // The caller's queue was read before a request was awaited, and a `send` may have appended
  // since. Writing that old copy back would lose the new item.
  Json queue = items();
  Json kept = Json::array();
  for (Json& item : queue) {
    if (json::member(item, "at") == at && json::member(item, "path") == path) continue;
    kept.push_back(std::move(item));
  }
  saveItems(kept);
}

Json idMap() {
  return settings().get(setting::outboxIds);
}

const QRegularExpression& tempIdInPath() {
  static const QRegularExpression pattern(u"/-\\d+"_s);
  return pattern;
}

// Matches whole segments only: "/x/-4512/y" yields "-4512", "/x/-45ab" nothing. The lookahead does
// not consume the next slash, so that both ids of "/-12/-34" are found.
const QRegularExpression& tempIdSegment() {
  static const QRegularExpression pattern(u"/(-\\d+)(?=/|$)"_s);
  return pattern;
}

// Meant for the compact dump, where a member's number follows its colon directly: {"id":-123456}
// matches, while {"amount":-500} has too few digits.
const QRegularExpression& tempIdInBody() {
  static const QRegularExpression pattern(u":-\\d{6,}"_s);
  return pattern;
}

// `send` asks this because it passes an item on as it stands. Only `flush` swaps temporary ids, so
// an item that uses one has to go through the queue.
bool usesTempId(const Json& item) {
  if (textOf(item, "path").contains(tempIdInPath())) return true;
  const Json& data = json::member(item, "data");
  return !data.is_null() && QString::fromStdString(data.dump()).contains(tempIdInBody());
}

QString swapIdsInPath(const QString& path, const Json& ids) {
  QString swapped;
  qsizetype copied = 0;
  for (const QRegularExpressionMatch& match : tempIdSegment().globalMatch(path)) {
    const Json& serverId = json::member(ids, match.captured(1).toStdString());
    // `copied` stays where it is, so an unknown id is carried over with the next stretch of text.
    // With -7 known as 41, "/a/-7/b/-8" becomes "/a/41/b/-8", and `flush` sees from the rest that
    // an id is still missing.
    if (serverId.is_null()) continue;
    swapped += QStringView(path).sliced(copied, match.capturedStart(1) - copied);
    swapped += json::textOf(serverId);
    copied = match.capturedEnd(1);
  }
  swapped += QStringView(path).sliced(copied);
  return swapped;
}

Json swapIds(const Json& value, const Json& ids) {
  // Integers below zero are looked up by their decimal text, the form in which `afterSync` stores
  // them. One without an entry, such as an amount of -500, passes unchanged, as do strings and
  // object keys.
  if (value.is_number_integer() && value.get<qint64>() < 0) {
    const Json& serverId = json::member(ids, std::to_string(value.get<qint64>()));
    return serverId.is_null() ? value : serverId;
  }
  if (value.is_object()) {
    Json swapped = Json::object();
    for (const auto& [key, member] : value.items()) swapped[key] = swapIds(member, ids);
    return swapped;
  }
  if (value.is_array()) {
    Json swapped = Json::array();
    for (const Json& element : value) swapped.push_back(swapIds(element, ids));
    return swapped;
  }
  return value;
}

QueryParams paramsOf(const Json& params) {
  QueryParams query;
  if (!params.is_object()) return query;
  for (const auto& [key, value] : params.items()) query.emplace_back(QString::fromStdString(key), json::textOf(value));
  return query;
}

QCoro::Task<ApiResult> request(Json item) {
  ApiService& api = Services::find<ApiService>();
  const QString method = textOf(item, "method");
  QString path = textOf(item, "path");
  Json data = json::member(item, "data");
  if (method == u"get") co_return co_await api.get(std::move(path), paramsOf(json::member(item, "params")));
  if (method == u"post") {
    // A null body is left out of a post, whereas put and patch pass the null on.
    co_return co_await api.post(std::move(path), data.is_null() ? std::nullopt : std::optional(std::move(data)));
  }
  if (method == u"put") co_return co_await api.put(std::move(path), std::move(data));
  if (method == u"patch") co_return co_await api.patch(std::move(path), std::move(data));
  if (method == u"delete") co_return co_await api.remove(std::move(path));
  // Reaches the caller of `send` when the item is sent directly; `flush` catches it, records a
  // failure and drops the item. Method names match in lower case only.
  throw std::invalid_argument("Unknown method " + method.toStdString());
}

// Wraps a bare answer so that members can be looked up in it: [1,2] becomes {"data":[1,2]}.
Json mapOf(Json body) {
  if (body.is_object()) return body;
  return Json{{"data", std::move(body)}};
}

/// The integer at a dotted path of the answer, a number or a text that holds one.
std::optional<qint64> serverIdAt(const Json& answer, const QString& idPath) {
  const Json* value = &answer;
  // One step for each key: "data.id" leads through {"data":{"id":"88"}} to the text "88", which is
  // then parsed as 88.
  for (const QString& key : idPath.split(u'.')) value = &json::member(*value, key.toStdString());
  if (value->is_number_integer()) return value->get<qint64>();
  if (value->is_number()) {
    const double number = value->get<double>();
    // A `qint64` ends near 9.22e18, and converting a double beyond that is undefined, so such
    // numbers give no id. Within the bound a fraction is cut off: 12.9 gives 12.
    if (!std::isfinite(number) || std::abs(number) >= 9.2e18) return std::nullopt;
    return qint64(number);
  }
  if (value->is_null()) return std::nullopt;
  return parseInteger(json::textOf(*value));
}

/// A staff member made while offline takes the server's id, with the device PIN kept for it.
void moveStaffMember(const QString& localId, const QString& serverId) {
  DovraService& dovra = store();
  Box<UserModel>& users = dovra.box(boxes::users);
  Box<Value>& settingsBox = dovra.box(boxes::settings);
  // A single commit, so that the record and its PIN change ids together. Either may be absent, and
  // the other still moves.
  dovra.dovra().commit([&] {
    if (const auto user = users.get(localId)) {
      UserModel moved = *user;
      // A new record, not the one stored under the temporary id.
      static_cast<DovraObject&>(moved) = DovraObject();
      moved.id = serverId;
      users.remove(localId);
      users.put(serverId, std::move(moved));
    }
    if (const std::optional<Value> pin = settingsBox.get(setting::staffPin(localId).name)) {
      settingsBox.putValue(setting::staffPin(serverId).name, *pin);
      settingsBox.remove(setting::staffPin(localId).name);
    }
  });
}

void afterSync(const Json& item, const Json& answer) {
  const Json& temp = json::member(item, "temp");
  const Json& idPath = json::member(item, "idPath");
  // Both are needed: the temporary id as the key and the place of the server's id in the answer.
  // With temp -45012 and an answer that holds 88 there, the map gains "-45012": 88 for later items
  // to use.
  if (temp.is_number_integer() && !idPath.is_null()) {
    if (const std::optional<qint64> serverId = serverIdAt(answer, json::textOf(idPath))) {
      Json ids = idMap();
      ids[std::to_string(temp.get<qint64>())] = *serverId;
      settings().put(setting::outboxIds, ids);
    }
  }
  if (textOf(item, "kind") == OfflineOutbox::staffCreateKind) {
    const QString localId = json::textOrEmpty(json::member(item, "extra"), "localId");
    const QString serverId = json::textOrEmpty(json::member(answer, "staff"), "backend_id");
    // Equal ids must not get through: the move would write the PIN and then remove it under the
    // same name.
    if (!localId.isEmpty() && !serverId.isEmpty() && localId != serverId) moveStaffMember(localId, serverId);
  }
}

void recordFailure(const QString& what, QString reason) {
  if (reason.isEmpty()) reason = u"refused"_s;
  Json failed = settings().get(setting::outboxFailed);
  // Entries have to be added at the end, because `takeUnreportedFailures` remembers its place in
  // this list as a count.
  failed.push_back((what + u": "_s + reason).toStdString());
  settings().put(setting::outboxFailed, failed);
}

QString reasonOf(const ApiError& error) {
  // Choosing between the body and a temporary yields a value of its own, which the reference keeps
  // alive until the function returns.
  const Json& body = error.response() ? error.response()->body : Json();
  const Json& message = json::member(body, "message");
  return message.is_null() ? QString() : json::textOf(message);
}

// The shop is part of the key, so that shops sharing a device keep separate caches: shop "12" and
// "roles" give "api_cache_12_roles".
QString cacheKeyOf(const QString& shop, const QString& cacheKey) {
  return cachePrefix + shop + u'_' + cacheKey;
}

void writeCacheOf(const QString& shop, const QString& cacheKey, const Json& value) {
  const QString key = cacheKeyOf(shop, cacheKey);
  const QString text = QString::fromStdString(value.dump());
  // Every sync reads the same lists again: a write that would change nothing is left out.
  if (const Value* stored = queueBox().valueOf(key); stored && *stored == Value(text)) return;
  queueBox().putValue(key, text);
}

DateTime nextItemTime() {
  DateTime at = Clock::now();
  // A clock that stands still or goes back would repeat a time, so the new item gets the last time
  // plus one. Times thus keep rising while the process runs, and `removeItem` can tell two writes
  // to one path apart.
  if (state().lastItemAt && at <= *state().lastItemAt) at = *state().lastItemAt + Duration(1);
  state().lastItemAt = at;
  return at;
}

}  // namespace

// Gives the server's answer when the write was accepted and nothing when it was queued; a refusal
// by the server is thrown and leaves no item behind. The shop and user are noted now, so that a
// later `flush` can tell whose write it is.
QCoro::Task<std::optional<Json>> OfflineOutbox::send(QString method, QString path, QString kind, Write write) {
  Json item = Json::object();
  item["shop"] = sessionShop().toStdString();
  if (const std::optional<QString> user = sessionUser()) item["user"] = user->toStdString();
  item["method"] = method.toStdString();
  item["path"] = path.toStdString();
  item["data"] = write.data.value_or(Json());
  item["params"] = nullptr;
  item["temp"] = write.tempId ? Json(*write.tempId) : Json();
  item["idPath"] = write.idPath ? Json(write.idPath->toStdString()) : Json();
  item["kind"] = kind.toStdString();
  item["extra"] = write.extra.value_or(Json());
  item["at"] = nextItemTime().toIso8601String().toStdString();

  if (isOnline() && pendingCount() == 0 && !usesTempId(item)) {
    ApiResult result = co_await request(item);
    if (result) {
      Json answer = mapOf(std::move(result->body));
      afterSync(item, answer);
      // Here `alongside` runs on its own with the answer; for a queued write it runs without one,
      // inside the commit that stores the item.
      if (write.alongside) write.alongside(answer);
      co_return answer;
    }
    if (!isNetworkError(result.error())) throw std::move(result.error());
  }
  // Read only now, after the request, so that items queued while it was awaited are kept.
  Json queue = items();
  queue.push_back(std::move(item));
  store().dovra().commit([&] {
    queueBox().putValue(itemsKey, QString::fromStdString(queue.dump()));
    if (write.alongside) write.alongside(std::nullopt);
  });
  // The count is published after the commit: should that throw, `pending` still shows the queue as
  // it was.
  refreshCount(queue);
  co_return std::nullopt;
}

// Each turn rereads the queue, takes the first item of this session, and either removes it or
// stops. Order is kept that way, and an item that has to wait also holds back the session's items
// behind it.
QCoro::Task<> OfflineOutbox::flush() {
  if (state().flushing || !isOnline()) co_return;
  state().flushing = true;
  const SessionScope scope = SessionScope::current();
  const std::optional<QString> user = sessionUser();
  try {
    // The session is checked between items only. A request under way when the session ends is
    // still settled, and its item taken off if it was accepted.
    while (scope.holds()) {
      const Json queue = items();
      const auto next = std::find_if(queue.begin(), queue.end(),
                                     [&](const Json& item) { return belongsToSession(item, scope.shopId(), user); });
      if (next == queue.end()) break;
      const Json& item = *next;

      // Read again each turn, since the item before may have added an id. A create with -45012
      // answered by 88 lets a queued put to "/x/-45012" go out as "/x/88" in the same flush.
      const Json ids = idMap();
      Json sent = item;
      sent["path"] = swapIdsInPath(textOf(item, "path"), ids).toStdString();
      sent["data"] = swapIds(json::member(item, "data"), ids);
      const QString kind = textOf(item, "kind");
      const QString what = kind.isEmpty() ? textOf(sent, "path") : kind;
      // The time and path as queued, not as sent: the stored item still has the temporary id in
      // its path, and `removeItem` would not find it by the swapped one.
      const Json& at = json::member(item, "at");
      const Json& queuedPath = json::member(item, "path");
      if (textOf(sent, "path").contains(tempIdInPath())) {
        // The create that would have given the id never reached the server.
        recordFailure(what, u"depends on a change that failed"_s);
        removeItem(at, queuedPath);
        continue;
      }

      std::optional<ApiResult> result;
      try {
        result = co_await request(sent);
      } catch (const std::exception& malformed) {
        // An item that cannot even be asked would fail again each time and block those behind it,
        // so it is recorded and dropped.
        recordFailure(what, QString::fromUtf8(malformed.what()));
        removeItem(at, queuedPath);
        continue;
      }
      if (*result) {
        // The server has accepted the write by now. An error while its answer is handled is
        // recorded, but the item must still come off, or the next flush would send it again.
        try {
          afterSync(sent, mapOf(std::move((*result)->body)));
        } catch (const std::exception& failure) {
          recordFailure(what, QString::fromUtf8(failure.what()));
        }
        removeItem(at, queuedPath);
        continue;
      }
      const ApiError& error = result->error();
      // These say nothing against the write itself, so it stays for a later flush: a 503 or 401
      // stops here, while a 422 is recorded with the server's message and dropped.
      if (isNetworkError(error) || error.status() >= 500 || error.status() == 401) break;
      const Json& owner = json::member(item, "user");
      // The refusal may concern only the present user's rights, so another user's item waits for
      // its owner. A reset is not kept this way and counts as failed.
      if (error.status() == 403 && !owner.is_null() && json::textOf(owner) != user && kind != resetKind) break;
      recordFailure(what, reasonOf(error));
      removeItem(at, queuedPath);
    }
  } catch (...) {
    // Without this the flag would stay set, and no later flush in this process would run.
    state().flushing = false;
    refreshCount(items());
    throw;
  }
  state().flushing = false;
  refreshCount(items());
}

QCoro::Task<std::optional<Json>> OfflineOutbox::fetch(QString path, QString cacheKey, QueryParams params) {
  const SessionScope scope = SessionScope::current();
  if (isOnline()) {
    co_await flush();
    // A reader of a session that is over gets nothing, rather than another shop's list.
    if (!scope.holds()) co_return std::nullopt;
    // While writes still wait, the server's list lacks them, so the cache is given instead of a
    // fresh answer.
    if (pendingCount() == 0) {
      ApiResult result = co_await Services::find<ApiService>().get(std::move(path), std::move(params));
      if (!scope.holds()) co_return std::nullopt;
      if (result) {
        // An answer that is no object is cached and returned as an empty one, in keeping with the
        // check on cached values below.
        Json body = result->body.is_object() ? std::move(result->body) : Json::object();
        writeCacheOf(scope.shopId(), cacheKey, body);
        co_return body;
      }
      if (!isNetworkError(result.error())) throw std::move(result.error());
    }
  }
  Json cached = readCache(cacheKey);
  if (!cached.is_object()) co_return std::nullopt;
  co_return cached;
}

QCoro::Task<> OfflineOutbox::prefetch() {
  // Each read belongs to the session that the prefetch began for: once that is over, nothing more is asked.
  const SessionScope scope = SessionScope::current();
  // The lambda captures nothing and takes its arguments by value, so a suspended read depends on
  // nothing outside its own frame.
  const auto quietly = [](SessionScope scope, QString path, QString cacheKey,
                          QueryParams params = {}) -> QCoro::Task<std::optional<Json>> {
    if (!scope.holds()) co_return std::nullopt;
    try {
      co_return co_await fetch(std::move(path), std::move(cacheKey), std::move(params));
    } catch (const std::exception&) {
      co_return std::nullopt;
    }
  };
  // Comes first, because its `fetch` flushes when online: a reset that goes through there no
  // longer holds its tables back below.
  co_await quietly(scope, u"/roles"_s, u"roles"_s);
  // What a queued reset clears stays uncached until the server has cleared it too.
  const QSet<QString> held = queuedResetTables(store(), scope.shopId());
  if (!held.contains(u"demands"_s)) co_await quietly(scope, u"/demands"_s, u"demands"_s);
  if (held.contains(u"hrm"_s) || !scope.holds()) co_return;
  co_await quietly(scope, u"/hrm/designations"_s, u"hrm_designations"_s);
  co_await quietly(scope, u"/hrm/employees"_s, u"hrm_employees"_s, {{u"show"_s, u"all"_s}});
  const DateTime now = Clock::now();
  const QString year = QString::number(now.year());
  const QString month = QString::number(now.month());
  // The month has no leading zero, so month 3 gives a cache key that ends in "_3"; a reader has to
  // build the key likewise.
  const std::optional<Json> salaries = co_await quietly(
      scope, u"/hrm/salaries"_s, u"hrm_salaries_"_s + year + u'_' + month, {{u"year"_s, year}, {u"month"_s, month}});
  if (!scope.holds()) co_return;
  try {
    // The check must precede the access: on a const Json, `[]` requires that the key exists.
    if (salaries && !json::member(*salaries, "accounts").is_null()) {
      writeCacheOf(scope.shopId(), u"hrm_salary_accounts"_s, (*salaries)["accounts"]);
    }
  } catch (const std::exception&) {
  }
}

// Null stands for both a missing and an unreadable entry, so a stored null cannot be told from
// either.
Json OfflineOutbox::readCache(const QString& cacheKey) {
  const std::optional<QString> text = cachedText(cacheKey);
  if (!text) return Json();
  Json value = Json::parse(text->toStdString(), nullptr, false);
  return value.is_discarded() ? Json() : value;
}

std::optional<QString> OfflineOutbox::cachedText(const QString& cacheKey) {
  const Value* stored = queueBox().valueOf(cacheKeyOf(sessionShop(), cacheKey));
  const auto* text = stored ? stored->getIf<QString>() : nullptr;
  return text ? std::optional<QString>(*text) : std::nullopt;
}

void OfflineOutbox::writeCache(const QString& cacheKey, const Json& value) {
  writeCacheOf(sessionShop(), cacheKey, value);
}

void OfflineOutbox::removeCache(const QString& cacheKey) {
  queueBox().remove(cacheKeyOf(sessionShop(), cacheKey));
}

void OfflineOutbox::moveCacheOutOfSettings() {
  // Older versions cached the lists in "settings"; the flag keeps a later start from looking again.
  DovraService& dovra = store();
  Box<Value>& settingsBox = dovra.box(boxes::settings);
  Settings stored(settingsBox);
  if (stored.get(setting::outboxCacheMoved)) return;
  std::vector<std::pair<BoxKey, Value>> moved;
  std::vector<BoxKey> old;
  for (const BoxKey& key : settingsBox.keys()) {
    if (!key.isText() || !key.text().startsWith(cachePrefix)) continue;
    old.push_back(key);
    // An entry already in the queue box wins over the one in the settings; the old key is deleted
    // in both cases.
    if (!queueBox().containsKey(key)) moved.emplace_back(key, *settingsBox.get(key));
  }
  // The flag is set in the same commit as the move, so that it cannot be stored without the
  // entries it vouches for.
  dovra.dovra().commit([&] {
    queueBox().putAllValues(std::move(moved));
    settingsBox.removeAll(old);
    stored.put(setting::outboxCacheMoved, true);
  });
}

qint64 OfflineOutbox::newTempId() {
  ProcessState& process = state();
  if (!process.random) process.random.emplace(std::random_device{}());
  qint64 millis = Clock::now().millisecondsSinceEpoch() % 1'000'000'000;
  // A record copied as it is made, or a clock that stands still, makes several in one millisecond: each draws from
  // the numbers left in it, and once they are all drawn, from those of the next.
  if (millis == process.tempIdMillis && process.drawnInMillis.all()) millis = (millis + 1) % 1'000'000'000;
  if (millis != process.tempIdMillis) {
    process.tempIdMillis = millis;
    process.drawnInMillis.reset();
  }
  std::bitset<100>& drawn = process.drawnInMillis;
  // The one so many places along among the numbers not drawn yet.
  size_t left = std::uniform_int_distribution<size_t>(0, drawn.size() - drawn.count() - 1)(*process.random);
  size_t number = 0;
  while (drawn[number] || left > 0) {
    if (!drawn[number]) --left;
    ++number;
  }
  drawn.set(number);
  // The number fills the last two digits: millisecond 123456 and number 7 give -12345607. The
  // minus sign is what the patterns and `swapIds` recognise.
  return -(millis * 100 + qint64(number));
}

// A service that is not registered does not count against being online; with neither present the
// result is true.
bool OfflineOutbox::isOnline() {
  if (const auto* connectivity = Services::maybeFind<ConnectivityService>()) {
    if (!connectivity->isOnline().value()) return false;
  }
  const auto* session = Services::maybeFind<AuthService>();
  return !session || !session->isOfflineSession().value();
}

bool OfflineOutbox::isNetworkError(const ApiError& error) {
  switch (error.kind()) {
    case ApiErrorKind::connectionError:
    case ApiErrorKind::connectionTimeout:
    case ApiErrorKind::sendTimeout:
    case ApiErrorKind::receiveTimeout:
      return true;
    default:
      // Other kinds count as network errors only without a response. Once the server has answered,
      // the error is a refusal, which `send` throws instead of queueing the write.
      return !error.response();
  }
}

// Uses the same test as `flush`, so zero means that a flush would find nothing to send for this
// session.
qint64 OfflineOutbox::pendingCount() {
  const QString shop = sessionShop();
  const std::optional<QString> user = sessionUser();
  const Json queue = items();
  return std::count_if(queue.begin(), queue.end(),
                       [&](const Json& item) { return belongsToSession(item, shop, user); });
}

const Observable<qint64>& OfflineOutbox::pending() {
  return state().pending;
}

bool OfflineOutbox::isPending(const QString& path) {
  const QString shop = sessionShop();
  const Json queue = items();
  return std::any_of(queue.begin(), queue.end(), [&](const Json& item) {
    // Only a queued delete counts, compared by the path as queued; `isQueued` takes any method and
    // a shop of the caller's choice.
    return textOf(item, "shop") == shop && textOf(item, "method") == u"delete" && textOf(item, "path") == path;
  });
}

bool OfflineOutbox::isQueued(const QString& shopId, const QString& path) {
  const Json queue = items();
  return std::any_of(queue.begin(), queue.end(),
                     [&](const Json& item) { return textOf(item, "shop") == shopId && textOf(item, "path") == path; });
}

QSet<QString> OfflineOutbox::queuedResetTables(const DovraService& dovra, const QString& shopId) {
  QSet<QString> tables;
  // Goes through the service passed in instead of `items`, which would look one up in `Services`.
  const std::optional<Value> stored = dovra.box(boxes::syncQueue).get(itemsKey);
  const auto* text = stored ? stored->getIf<QString>() : nullptr;
  if (!text) return tables;
  const Json queue = Json::parse(text->toStdString(), nullptr, false);
  if (!queue.is_array()) return tables;
  for (const Json& item : queue) {
    if (!item.is_object() || textOf(item, "shop") != shopId || textOf(item, "kind") != resetKind) continue;
    const Json& named = json::member(json::member(item, "data"), "tables");
    if (!named.is_array()) continue;
    for (const Json& table : named) {
      if (table.is_string()) tables.insert(json::textOf(table));
    }
  }
  return tables;
}

QString OfflineOutbox::resetTableOfKind(const QString& kind) {
  return kind == u"invoice_plans" ? u"invoices"_s : kind;
}

QStringList OfflineOutbox::takeUnreportedFailures() {
  Settings stored = settings();
  const Json failed = stored.get(setting::outboxFailed);
  const qint64 total = qint64(failed.size());
  // With five failures and three reported, this returns the last two and stores 5, so the next
  // call returns none.
  const qint64 reported = std::clamp<qint64>(stored.get(setting::outboxFailedReported), 0, total);
  QStringList unreported;
  for (qint64 i = reported; i < total; ++i) unreported.push_back(json::textOf(failed[size_t(i)]));
  // The second test catches a stored count above the list's size: 9 for five entries is clamped to
  // 5 and equals the total, yet must be written back, or the next four failures would go
  // unreported.
  if (reported != total || stored.get(setting::outboxFailedReported) != total) {
    stored.put(setting::outboxFailedReported, total);
  }
  return unreported;
}

}  // namespace kelvaro
