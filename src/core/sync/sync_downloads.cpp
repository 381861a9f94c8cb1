#include "core/sync/sync_downloads.h"

#include <QHash>
#include <QSet>
#include <chrono>
#include <utility>
#include <vector>

#include "core/access/access.h"
#include "core/expenses/deleted_expense_ids.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "core/sync/pending_edits.h"
#include "core/sync/saved_to_disk.h"
#include "core/sync/sync_records.h"
#include "core/util/json_value.h"
#include "core/util/off_thread.h"
#include "core/util/time_slices.h"
#include "platform/clock.h"

namespace kelvaro::sync_download {
namespace {

template <class T>
using Stored = std::shared_ptr<const T>;

/// The local copies that a list is merged into, by key, as they stood before the merge began.
template <class T>
using Locals = std::vector<std::pair<QString, Stored<T>>>;

/// A record as it is to be stored, and the local copy it replaces (null when there was none).
template <class T>
struct Arrived {
  QString key;
  T record;
  Stored<T> replaces;
};

/// Lets the event loop run between pages of writes, in a turn that no other slice of work takes.
QCoro::Task<> yieldToEvents() {
  co_await TimeSlices::turn();
}

/// The member as a JSON array, or null when the body is no object or the member no array.
const Json* listIn(const std::optional<Json>& body, std::string_view key) {
  if (!body || !body->is_object()) return nullptr;
  const Json& list = json::member(*body, key);
  return list.is_array() ? &list : nullptr;
}

/// The array under `key`, moved out of the body; none when there is none.
std::optional<Json> takeList(std::optional<Json>& body, const char* key) {
  if (!listIn(body, key)) return std::nullopt;
  return std::move((*body)[key]);
}

/// `work` of the list, off the UI thread; the list is freed there too, as a large one takes a while to free.
template <class Work>
auto offUiThreadWith(Json list, Work work) {
  return offUiThread([list = std::move(list), work = std::move(work)]() mutable {
    auto result = work(std::as_const(list));
    list = Json();
    return result;
  });
}

/// The keys of the box, read at once: a change of the box between two slices of work cannot disturb them.
std::vector<QString> textKeysOf(const BoxBase& box) {
  std::vector<QString> keys;
  keys.reserve(size_t(box.length()));
  for (const BoxKey& key : box.keys()) {
    if (key.isText()) keys.push_back(key.text());
  }
  return keys;
}

/// Every record of the box, walked in key order in slices, one lookup at the start of each: a large box takes longer
/// than a frame. A record changed during a pause is found changed when the merge stores over it, and left for the
/// next run, as one changed after the walk is.
template <class T>
QCoro::Task<Locals<T>> localsOf(SyncJob job, const Box<T>* box) {
  Locals<T> locals;
  locals.reserve(size_t(box->length()));
  const auto take = [&locals](Stored<T> record) {
    // A record in a box knows its key.
    if (const auto& key = record->key(); key && key->isText()) locals.emplace_back(key->text(), std::move(record));
  };
  TimeSlices slices;
  int sinceLook = 0;
  const auto goesOn = [&] { return ++sinceLook % 64 != 0 || !slices.due(); };
  for (std::optional<BoxKey> next = box->walkRecords({}, take, goesOn); next;
       next = box->walkRecords(next, take, goesOn)) {
    co_await slices.pause();
    job.ensureCurrent();
  }
  co_return locals;
}

/// An object without a shop belongs to the step's.
void fillShop(Json& object, const QString& shopId) {
  if (json::member(object, "shop_id").is_null()) object["shop_id"] = shopId.toStdString();
}

template <class T>
void fillShop(T& record, const Json& element, const QString& shopId) {
  if (json::member(element, "shop_id").is_null()) record.shopId = shopId;
}

/// One family downloaded whole, and how its records are keyed and completed.
template <class T>
struct Family {
  QString path;
  std::string listKey;
  const StoreBox<T>& which;
  /// The box key of a received record; empty ones are passed over.
  QString (*keyOf)(const T&);
  /// Completes a received record from its element and the local copy it replaces, if any.
  void (*complete)(T& received, const Json& element, const T* local) = nullptr;
  /// Whether a record deleted on the server is stored although this machine never had it.
  bool storesUnknownDeletions = true;
};

/// The records of `list` that would change the box, the last of each key. Pure: runs off the UI thread.
template <class T>
std::vector<Arrived<T>> differing(const TypeRegistry& registry, const Json& list, const Locals<T>& locals,
                                  const QString& shopId, const Family<T>& family) {
  QHash<QString, const Stored<T>*> byKey;
  byKey.reserve(qsizetype(locals.size()));
  for (const auto& [key, record] : locals) byKey.insert(key, &record);

  std::vector<Arrived<T>> arrived;
  QHash<QString, size_t> position;
  for (const Json& element : list) {
    if (!element.is_object()) continue;
    try {
      T record = T::fromJson(element);
      fillShop(record, element, shopId);
      QString key = family.keyOf(record);
      if (key.isEmpty()) continue;
      const Stored<T>* found = byKey.value(key);
      Stored<T> local = found ? *found : nullptr;
      // A change made here that the server has not confirmed wins.
      if (local && !local->isSynced) continue;
      if (!local && record.isDeleted && !family.storesUnknownDeletions) continue;
      if (family.complete) family.complete(record, element, local.get());
      Arrived<T> next{std::move(key), std::move(record), std::move(local)};
      if (const auto at = position.constFind(next.key); at != position.cend()) {
        arrived[*at] = std::move(next);
      } else {
        position.insert(next.key, arrived.size());
        arrived.push_back(std::move(next));
      }
    } catch (const std::exception&) {
      // An element that does not read is passed over alone.
    }
  }
  std::erase_if(arrived, [&](const Arrived<T>& next) { return storesTheSame(registry, next.record, next.replaces); });
  return arrived;
}

/// Writes the records a page at a time. One whose local copy changed since it was compared is left for the next run.
template <class T>
QCoro::Task<> store(SyncJob job, Box<T>* box, std::vector<Arrived<T>> arrived) {
  for (size_t start = 0; start < arrived.size(); start += pageSize) {
    // The first page too: it would otherwise share the turn in which the comparison's result came in.
    co_await yieldToEvents();
    // Whatever is on its way to the disk gets there first, so that no local copy changes between its comparison
    // below and the page's write.
    co_await savedToDisk(&job.dovra().dovra());
    job.ensureCurrent();
    std::vector<std::pair<BoxKey, T>> page;
    for (size_t i = start; i < std::min(arrived.size(), start + pageSize); ++i) {
      Arrived<T>& next = arrived[i];
      if (box->get(next.key) != next.replaces) continue;
      page.emplace_back(std::move(next.key), std::move(next.record));
    }
    // The disk's part goes aside: a busy disk would otherwise stop the window for as long as it takes.
    if (!page.empty()) co_await committedAside(&job.dovra().dovra(), [&] { box->putAll(std::move(page)); });
  }
}

/// Merges `list` into the box against the local copies, reading it off the UI thread.
template <class T>
QCoro::Task<> merge(SyncJob job, Box<T>* box, Json list, Locals<T> locals, Family<T> family) {
  if (list.empty()) co_return;
  const TypeRegistry& registry = job.dovra().dovra();
  const QString shopId = job.shopId();
  std::vector<Arrived<T>> arrived =
      co_await offUiThreadWith(std::move(list), [&, locals = std::move(locals)](const Json& received) mutable {
        std::vector<Arrived<T>> found = differing(registry, received, locals, shopId, family);
        // Dropped there as well: letting go of a large box's copies kept the window from turning for a frame.
        locals = {};
        return found;
      });
  job.ensureCurrent();
  co_await store(job, box, std::move(arrived));
}

template <class T>
QCoro::Task<> pullWhole(SyncJob job, Family<T> family) {
  std::optional<Json> body = co_await job.fetch(family.path);
  std::optional<Json> list = takeList(body, family.listKey.c_str());
  if (!list || list->empty()) co_return;
  // The walk of the box has a turn of the event loop to itself, not the one in which the answer and the other
  // steps' work came in.
  co_await yieldToEvents();
  job.ensureCurrent();
  Box<T>& box = job.dovra().box(family.which);
  Locals<T> locals = co_await localsOf(job, &box);
  co_await merge(job, &box, *std::move(list), std::move(locals), std::move(family));
}

template <class T>
QString clientIdOf(const T& record) {
  return record.clientId;
}

QString textFrom(const Json& element, std::string_view key) {
  const Json& value = json::member(element, key);
  return value.is_null() ? QString() : json::textOf(value);
}

/// Writes the user unless it is stored as it is already.
void putUser(const TypeRegistry& registry, Box<UserModel>& users, const UserModel& user) {
  if (!storesTheSame(registry, user, users.get(user.id))) users.put(user.id, user);
}

/// A user object of the server, completed by the rules of this machine: no shop is the step's shop, and no role
/// keeps the stored user's, else "cashier".
UserModel userFrom(Json object, const QString& shopId, const Box<UserModel>& users) {
  fillShop(object, shopId);
  const bool hasRole = !json::member(object, "role").is_null();
  UserModel user = UserModel::fromJson(object);
  if (!hasRole) {
    const auto stored = users.get(user.id);
    user.role = stored ? stored->role : user_role::cashier;
  }
  return user;
}

void layOver(Json& object, const ValueMap& members) {
  for (const auto& [key, value] : members) {
    if (const auto* name = key.getIf<QString>()) object[name->toStdString()] = jsonOf(value);
  }
}

/// `Access.remember`, unless the same grant is remembered already.
void rememberGrant(DovraService& dovra, const QString& userId, const std::optional<QStringList>& permissions) {
  const Value grant = ValueMap{{u"user"_s, userId}, {u"list"_s, permissions ? Value(*permissions) : Value()}};
  const Value* stored = dovra.box(boxes::settings).valueOf(setting::myPermissions.name);
  if (!stored || *stored != grant) Access::remember(userId, permissions);
}

bool isServerId(const QString& id) {
  const auto number = parseInteger(id);
  return number && *number > 0;
}

// Returns: the local time of day survives a server copy that has the day alone.
void keepReturnTime(SaleReversal& received, const Json& element, const SaleReversal* local) {
  if (local) {
    if (received.reversedAt.toLocal().isSameDay(local->reversedAt.toLocal())) received.reversedAt = local->reversedAt;
    return;
  }
  const Json& reversedAt = json::member(element, "reversed_at");
  if (!reversedAt.is_string() || reversedAt.get_ref<const std::string&>().size() > 10) return;
  const auto createdAt = json::lenientDate(element, "created_at");
  if (createdAt && createdAt->toLocal().isSameDay(received.reversedAt.toLocal())) {
    received.reversedAt = createdAt->toLocal();
  }
}

void completePhone(PhoneRecord& received, const Json&, const PhoneRecord* local) {
  if (local) received.keepLocalOnlyDetailsFrom(*local);
  received.isSynced = true;
}

// Expenses: maps in an untyped box.

struct ArrivedExpense {
  QString id;
  ValueMap map;
  std::optional<Value> replaces;
};

bool isSyncedExpense(const Value& value) {
  const auto* map = value.getIf<ValueMap>();
  if (!map) return false;
  for (const auto& [key, entry] : *map) {
    if (key == Value(u"isSynced"_s)) return entry == Value(true);
  }
  return false;
}

std::vector<ArrivedExpense> differingExpenses(const Json& list, const std::vector<std::pair<QString, Value>>& locals,
                                              const QStringList& deleted, const QString& shopId) {
  QHash<QString, const Value*> byId;
  for (const auto& [id, value] : locals) byId.insert(id, &value);
  const QSet<QString> waitingDeletion(deleted.begin(), deleted.end());

  std::vector<ArrivedExpense> arrived;
  QHash<QString, size_t> position;
  for (const Json& element : list) {
    if (!element.is_object()) continue;
    const QString id = textFrom(element, "id");
    // Its deletion has yet to reach the server.
    if (id.isEmpty() || waitingDeletion.contains(id)) continue;
    const Value* local = byId.value(id);
    if (local && !isSyncedExpense(*local)) continue;
    const Json& amount = json::member(element, "amount");
    if (!amount.is_number()) continue;
    const OptionalText description = json::textOrAbsent(element, "description");
    const QString shop = textFrom(element, "shop_id");
    ValueMap map{
        {u"id"_s, id},
        {u"shopId"_s, shop.isEmpty() ? shopId : shop},
        {u"amount"_s, *json::number(element, "amount")},
        {u"category"_s, json::textOrEmpty(element, "category")},
        {u"description"_s, description ? Value(*description) : Value()},
        {u"date"_s, json::textOrEmpty(element, "date")},
        {u"isSynced"_s, true},
    };
    ArrivedExpense next{id, std::move(map), local ? std::optional(*local) : std::nullopt};
    if (const auto at = position.constFind(id); at != position.cend()) {
      arrived[*at] = std::move(next);
    } else {
      position.insert(id, arrived.size());
      arrived.push_back(std::move(next));
    }
  }
  std::erase_if(arrived, [](const ArrivedExpense& next) { return next.replaces == Value(next.map); });
  return arrived;
}

// Instalment payments: merged into a synced local copy field by field.

/// The local entry with what the server changed, or none when it changed nothing.
std::optional<InstallmentEntry> mergedEntry(const InstallmentEntry& local, const Json& element) {
  InstallmentEntry entry = local;
  entry.reversalClientId = json::textOrAbsent(element, "reversal_client_id");
  entry.isDeleted = json::trueOrOne(element, "is_deleted");
  if (const Json& amount = json::member(element, "amount"); amount.is_number()) {
    entry.amount = *json::number(element, "amount");
  }
  if (const Json& method = json::member(element, "payment_method"); method.is_string() && !method.empty()) {
    const QString text = QString::fromStdString(method.get_ref<const std::string&>());
    if (!text.isEmpty()) entry.paymentMethod = text;
  }
  // Only another day counts: the server keeps the day alone.
  if (const Json& date = json::member(element, "payment_date"); date.is_string()) {
    const auto parsed = DateTime::parse(QString::fromStdString(date.get_ref<const std::string&>()));
    if (parsed && !parsed->toLocal().isSameDay(local.paymentDate.toLocal())) entry.paymentDate = *parsed;
  }
  const bool changed = entry.reversalClientId != local.reversalClientId || entry.isDeleted != local.isDeleted ||
                       entry.amount != local.amount || entry.paymentMethod != local.paymentMethod ||
                       entry.paymentDate != local.paymentDate;
  return changed ? std::optional(std::move(entry)) : std::nullopt;
}

/// A payment this machine did not have; none when its date or amount is missing.
std::optional<InstallmentEntry> newEntry(const QString& clientId, const Json& element, DateTime now) {
  const Json& date = json::member(element, "payment_date");
  if (!date.is_string()) return std::nullopt;
  const auto paymentDate = DateTime::parse(QString::fromStdString(date.get_ref<const std::string&>()));
  if (!paymentDate || !json::member(element, "amount").is_number()) return std::nullopt;
  InstallmentEntry entry;
  entry.clientId = clientId;
  entry.phoneClientId = json::textOrEmpty(element, "phone_client_id");
  entry.paymentDate = *paymentDate;
  entry.amount = *json::number(element, "amount");
  entry.paymentMethod = json::textOrAbsent(element, "payment_method").value_or(u"cash"_s);
  entry.note = json::textOrAbsent(element, "note");
  entry.reversalClientId = json::textOrAbsent(element, "reversal_client_id");
  entry.isDeleted = json::trueOrOne(element, "is_deleted");
  entry.createdAt = json::lenientDate(element, "updated_at", now).value_or(now);
  entry.isSynced = true;
  return entry;
}

std::vector<Arrived<InstallmentEntry>> differingEntries(const Json& list, const Locals<InstallmentEntry>& locals,
                                                        DateTime now) {
  QHash<QString, const Stored<InstallmentEntry>*> byId;
  for (const auto& [id, entry] : locals) byId.insert(id, &entry);
  std::vector<Arrived<InstallmentEntry>> arrived;
  QHash<QString, size_t> position;
  for (const Json& element : list) {
    if (!element.is_object()) continue;
    try {
      const QString id = textFrom(element, "client_id");
      if (id.isEmpty()) continue;
      const Stored<InstallmentEntry>* found = byId.value(id);
      const Stored<InstallmentEntry> local = found ? *found : nullptr;
      if (local && !local->isSynced) continue;
      std::optional<InstallmentEntry> entry = local ? mergedEntry(*local, element) : newEntry(id, element, now);
      if (!entry) continue;
      Arrived<InstallmentEntry> next{id, *std::move(entry), local};
      if (const auto at = position.constFind(id); at != position.cend()) {
        arrived[*at] = std::move(next);
      } else {
        position.insert(id, arrived.size());
        arrived.push_back(std::move(next));
      }
    } catch (const std::exception&) {
    }
  }
  return arrived;
}

}  // namespace

QCoro::Task<> pullProfile(SyncJob job) {
  const std::optional<Json> body = co_await job.fetch(u"/auth/me"_s);
  if (!body || !body->is_object()) co_return;
  DovraService& dovra = job.dovra();
  const Settings settings(dovra.box(boxes::settings));
  Box<UserModel>& users = dovra.box(boxes::users);
  Box<ShopModel>& shops = dovra.box(boxes::shops);
  try {
    if (const Json& received = json::member(*body, "user"); received.is_object()) {
      Json object = received;
      // An edit of the profile that waits for its upload stays what this machine shows.
      if (textFrom(object, "id") == job.userId()) {
        if (auto edit = pendingProfileEdit(settings, job.userId())) layOver(object, edit->members);
      }
      const UserModel user = userFrom(object, job.shopId(), users);
      const Json& permissions = json::member(object, "permissions");
      const auto granted = permissions.is_null() ? std::nullopt : std::optional(json::textList(object, "permissions"));
      putUser(job.dovra().dovra(), users, user);
      rememberGrant(dovra, user.id, granted);
      job.session().updateCurrentUser(users.get(user.id));
    }
    if (const Json& received = json::member(*body, "shop"); received.is_object()) {
      Json object = received;
      if (textFrom(object, "id") == job.shopId()) {
        if (auto edit = pendingShopEdit(settings, job.shopId())) layOver(object, edit->members);
      }
      ShopModel shop = ShopModel::fromJson(object);
      // Without the member the server says nothing about the modules; null switches them all on.
      if (!object.contains("enabled_modules")) {
        const auto stored = shops.get(shop.id);
        shop.enabledModules = stored ? stored->enabledModules : std::nullopt;
      }
      if (!storesTheSame(dovra.dovra(), shop, shops.get(shop.id))) shops.put(shop.id, shop);
    }
  } catch (const JsonTypeError&) {
  } catch (const Json::exception&) {
  }
}

QCoro::Task<> pullStaff(SyncJob job, StaffQueue queue) {
  if (queue.flush) co_await queue.flush();
  job.ensureCurrent();
  Box<UserModel>& users = job.dovra().box(boxes::users);
  const QString shopId = job.shopId();
  QSet<QString> knownCashiers;
  for (const UserModel& user : users.values()) {
    if (user.shopId == shopId && user.role == user_role::cashier && isServerId(user.id)) knownCashiers.insert(user.id);
  }

  const std::optional<Json> body = co_await job.fetch(u"/staff"_s);
  const Json* staff = listIn(body, "staff");
  if (!staff) co_return;
  QSet<QString> listed;
  for (const Json& element : *staff) {
    if (!element.is_object()) continue;
    // Listed even when it does not read: the server still has that user.
    listed.insert(textFrom(element, "id"));
    try {
      const UserModel user = userFrom(element, shopId, users);
      listed.insert(user.id);
      const QString path = u"/staff/"_s + pathSegment(user.id).value_or(user.id);
      if (queue.isQueuedRemoval && queue.isQueuedRemoval(path)) continue;
      putUser(job.dovra().dovra(), users, user);
    } catch (const JsonTypeError&) {
    } catch (const Json::exception&) {
    }
  }
  // Removed on another computer, so no longer to sign in here.
  for (const QString& id : knownCashiers) {
    if (listed.contains(id)) continue;
    const auto user = users.get(id);
    if (!user || !user->isActive || user->role != user_role::cashier || user->shopId != shopId) continue;
    UserModel inactive = *user;
    inactive.isActive = false;
    users.put(id, inactive);
  }
}

QCoro::Task<> pullPhones(SyncJob job) {
  Settings settings(job.dovra().box(boxes::settings));
  Box<PhoneRecord>& phones = job.dovra().box(boxes::phones);
  const QString shopId = job.shopId();
  const DateTime start = Clock::now();
  const OptionalText fullAtText = settings.get(setting::phonesPullFullAtOf(shopId));
  const std::optional<DateTime> fullAt = fullAtText ? DateTime::parse(*fullAtText) : std::nullopt;
  const OptionalText since = settings.get(setting::phonesPullSinceOf(shopId));
  const bool full = !since || phones.isEmpty() || !fullAt || start - *fullAt > std::chrono::days(7);

  const Family<PhoneRecord> family{.path = u"/phones/pull"_s,
                                   .listKey = "phones",
                                   .which = boxes::phones,
                                   .keyOf = &clientIdOf<PhoneRecord>,
                                   .complete = &completePhone,
                                   .storesUnknownDeletions = false};
  OptionalText cursor = full ? std::nullopt : since;
  OptionalText lastId;
  OptionalText serverTime;
  bool reachedEnd = false;
  for (int page = 0; page < 400 && !reachedEnd; ++page) {
    QueryParams params{{u"limit"_s, u"500"_s}};
    if (cursor) {
      params.emplace_back(u"since"_s, *cursor);
      if (lastId) params.emplace_back(u"after_id"_s, *lastId);
    }
    std::optional<Json> body = co_await job.fetch(family.path, std::move(params));
    std::optional<Json> list = takeList(body, "phones");
    if (!list) co_return;
    if (!serverTime) serverTime = json::textOrAbsent(*body, "server_ts");

    Locals<PhoneRecord> locals;
    for (const Json& element : *list) {
      const QString id = textFrom(element, "client_id");
      if (!id.isEmpty()) locals.emplace_back(id, phones.get(id));
    }
    co_await merge(job, &phones, *std::move(list), std::move(locals), family);

    if (json::member(*body, "has_more") != true) {
      reachedEnd = true;
    } else {
      cursor = json::textOrAbsent(*body, "last_at");
      lastId = json::textOrAbsent(*body, "last_id");
      if (!cursor) break;
    }
  }
  // Phones not fetched yet must not fall behind the cursor.
  if (!reachedEnd || !serverTime) co_return;
  job.ensureCurrent();
  co_await committedAside(&job.dovra().dovra(), [&] {
    settings.put(setting::phonesPullSinceOf(shopId), serverTime);
    if (full) settings.put(setting::phonesPullFullAtOf(shopId), OptionalText(start.toIso8601String()));
  });
}

QCoro::Task<> pullExpenses(SyncJob job) {
  std::optional<Json> body = co_await job.fetch(u"/expenses"_s);
  std::optional<Json> list = takeList(body, "expenses");
  if (!list || list->empty()) co_return;
  Box<Value>& box = job.dovra().box(boxes::expenses);
  const QStringList deleted = DeletedExpenseIds(job.dovra(), job.shopId()).ids();
  std::vector<std::pair<QString, Value>> locals;
  std::vector<QString> keys = textKeysOf(box);
  locals.reserve(keys.size());
  TimeSlices slices;
  for (QString& key : keys) {
    if (slices.due()) {
      co_await slices.pause();
      job.ensureCurrent();
    }
    if (const Value* value = box.valueOf(key)) locals.emplace_back(std::move(key), *value);
  }
  const QString shopId = job.shopId();
  std::vector<ArrivedExpense> arrived = co_await offUiThreadWith(
      *std::move(list), [&](const Json& received) { return differingExpenses(received, locals, deleted, shopId); });
  for (size_t start = 0; start < arrived.size(); start += pageSize) {
    // The first page too: it would otherwise share the turn in which the comparison's result came in.
    co_await yieldToEvents();
    co_await savedToDisk(&job.dovra().dovra());
    job.ensureCurrent();
    std::vector<std::pair<BoxKey, Value>> page;
    for (size_t i = start; i < std::min(arrived.size(), start + pageSize); ++i) {
      ArrivedExpense& next = arrived[i];
      const Value* now = box.valueOf(next.id);
      if ((now ? std::optional(*now) : std::nullopt) != next.replaces) continue;
      page.emplace_back(next.id, std::move(next.map));
    }
    if (!page.empty()) co_await committedAside(&job.dovra().dovra(), [&] { box.putAll(std::move(page)); });
  }
}

QCoro::Task<> pullInstallments(SyncJob job) {
  std::optional<Json> body = co_await job.fetch(u"/installments"_s, {{u"include_deleted"_s, u"1"_s}});
  std::optional<Json> list = takeList(body, "entries");
  if (!list || list->empty()) co_return;
  Box<InstallmentEntry>& box = job.dovra().box(boxes::installments);
  const Locals<InstallmentEntry> locals = co_await localsOf(job, &box);
  const DateTime now = Clock::now();
  std::vector<Arrived<InstallmentEntry>> arrived = co_await offUiThreadWith(
      *std::move(list), [&](const Json& received) { return differingEntries(received, locals, now); });
  job.ensureCurrent();
  co_await store(job, &box, std::move(arrived));
}

QCoro::Task<> pullReversals(SyncJob job) {
  co_await pullWhole(job, Family<SaleReversal>{.path = u"/reversals"_s,
                                               .listKey = "reversals",
                                               .which = boxes::saleReversals,
                                               .keyOf = &clientIdOf<SaleReversal>,
                                               .complete = &keepReturnTime});
}

QCoro::Task<> pullPurchaseReturns(SyncJob job) {
  co_await pullWhole(job, Family<PurchaseReturnEntry>{.path = u"/purchase-returns"_s,
                                                      .listKey = "purchase_returns",
                                                      .which = boxes::purchaseReturns,
                                                      .keyOf = &clientIdOf<PurchaseReturnEntry>});
}

QCoro::Task<> pullAccounts(SyncJob job) {
  co_await pullWhole(
      job, Family<Account>{
               .path = u"/accounts"_s, .listKey = "accounts", .which = boxes::accounts, .keyOf = &clientIdOf<Account>});
}

QCoro::Task<> pullVouchers(SyncJob job) {
  co_await pullWhole(
      job, Family<Voucher>{
               .path = u"/vouchers"_s, .listKey = "vouchers", .which = boxes::vouchers, .keyOf = &clientIdOf<Voucher>});
}

QCoro::Task<> pullCustomerProfiles(SyncJob job) {
  co_await pullWhole(
      job, Family<CustomerProfile>{.path = u"/customer-profiles"_s,
                                   .listKey = "profiles",
                                   .which = boxes::customerProfiles,
                                   .keyOf = [](const CustomerProfile& profile) { return profile.customerKey; }});
}

QCoro::Task<> pullPhoneModels(SyncJob job) {
  co_await pullWhole(job, Family<PhoneModelEntry>{.path = u"/phone-models"_s,
                                                  .listKey = "models",
                                                  .which = boxes::phoneModels,
                                                  .keyOf = [](const PhoneModelEntry& entry) {
                                                    if (entry.brand.isEmpty() || entry.model.isEmpty())
                                                      return QString();
                                                    return PhoneModelEntry::keyFor(entry.brand, entry.model);
                                                  }});
}

QCoro::Task<> pullRepairs(SyncJob job) {
  co_await pullWhole(job, Family<RepairTicket>{.path = u"/repairs"_s,
                                               .listKey = "repairs",
                                               .which = boxes::repairTickets,
                                               .keyOf = &clientIdOf<RepairTicket>});
}

QCoro::Task<> pullContacts(SyncJob job) {
  co_await pullWhole(
      job,
      Family<ContactEntry>{
          .path = u"/contacts"_s, .listKey = "contacts", .which = boxes::contacts, .keyOf = &clientIdOf<ContactEntry>});
}

}  // namespace kelvaro::sync_download
