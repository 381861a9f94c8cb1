#include "core/sync/sync_uploads.h"

#include <QSet>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "core/expenses/deleted_expense_ids.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings.h"
#include "core/sync/pages_in_flight.h"
#include "core/sync/pending_edits.h"
#include "core/sync/saved_to_disk.h"
#include "core/sync/sync_records.h"
#include "core/util/json_value.h"
#include "core/util/time_slices.h"
#include "platform/stable_sort.h"

namespace kelvaro::sync_upload {
namespace {

/// One family's way of sending: where, under which member, and how its records read and are marked.
struct PushFamily {
  QString path;
  std::string bodyKey;
  /// The confirmed id and the element of the record under the key as it is now; none once it waits no more.
  std::function<std::optional<std::pair<QString, Json>>(const BoxKey&)> element;
  /// Marks synced the records under the keys, each only if its element is still the one that was sent.
  std::function<void(const std::vector<std::pair<BoxKey, Json>>&)> markSynced;
};

class UnexpectedAnswer : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// The confirmed ids of a push answer: "synced", a list of texts; missing or null confirms none.
QSet<QString> confirmedIds(const Json& body) {
  if (!body.is_object()) throw UnexpectedAnswer("The server's answer is not an object.");
  const Json& synced = json::member(body, "synced");
  QSet<QString> ids;
  if (synced.is_null()) return ids;
  if (!synced.is_array()) throw UnexpectedAnswer("The server's \"synced\" is not a list.");
  for (const Json& id : synced) {
    if (!id.is_string()) throw UnexpectedAnswer("The server's \"synced\" holds something other than ids.");
    ids.insert(QString::fromStdString(id.get_ref<const std::string&>()));
  }
  return ids;
}

/// One family's upload under way: what its pages send, and the failure of the earliest page that failed.
struct Upload {
  SyncJob job;
  std::vector<BoxKey> keys;
  PushFamily family;
  std::exception_ptr firstFailure;
  size_t firstFailed = 0;
};

/// Sends the records of page `page` of the upload and marks those that the answer confirms.
QCoro::Task<> pushPage(Upload* upload, size_t page) {
  const SyncJob& job = upload->job;
  const std::vector<BoxKey>& keys = upload->keys;
  const size_t start = page * batchSize;
  co_await savedToDisk(&job.dovra().dovra());
  job.ensureCurrent();
  // Read when the batch goes, so that an edit made while earlier batches were out goes in its newest form.
  std::vector<std::tuple<BoxKey, QString, Json>> batch;
  Json elements = Json::array();
  for (size_t i = start; i < std::min(keys.size(), start + batchSize); ++i) {
    auto element = upload->family.element(keys[i]);
    if (!element) continue;
    elements.push_back(element->second);
    batch.emplace_back(keys[i], std::move(element->first), std::move(element->second));
  }
  if (batch.empty()) co_return;

  try {
    Json body = Json::object();
    body[upload->family.bodyKey] = std::move(elements);
    const Json answer = co_await job.post(upload->family.path, std::move(body));
    const QSet<QString> confirmed = confirmedIds(answer);
    std::vector<std::pair<BoxKey, Json>> marked;
    for (auto& [key, id, element] : batch) {
      if (confirmed.contains(id)) marked.emplace_back(key, std::move(element));
    }
    if (!marked.empty()) upload->family.markSynced(marked);
    if (const Json& failed = json::member(answer, "failed"); failed.is_array()) job.addRefused(qint64(failed.size()));
  } catch (const SessionChanged&) {
    throw;
  } catch (...) {
    if (start < upload->firstFailed) {
      upload->firstFailed = start;
      upload->firstFailure = std::current_exception();
    }
  }
}

/// Sends the records under `keys`, in that order, `batchSize` to a request, a few requests out at once. A failed
/// batch does not stop the later ones; the failure of the earliest is thrown at the end.
QCoro::Task<> pushInBatches(SyncJob job, std::vector<BoxKey> keys, PushFamily family) {
  const size_t pages = (keys.size() + batchSize - 1) / batchSize;
  Upload upload{.job = std::move(job), .keys = std::move(keys), .family = std::move(family)};
  upload.firstFailed = upload.keys.size();
  co_await sendPages(pages, pagesInFlight, [&upload](size_t page) { return pushPage(&upload, page); });
  if (upload.firstFailure) std::rethrow_exception(upload.firstFailure);
}

template <class T>
using JsonOf = Json (*)(const T&);

template <class T>
PushFamily typedFamily(Box<T>& box, QString path, std::string bodyKey, JsonOf<T> element) {
  return {
      .path = std::move(path),
      .bodyKey = std::move(bodyKey),
      .element = [&box, element](const BoxKey& key) -> std::optional<std::pair<QString, Json>> {
        const auto record = box.get(key);
        if (!record || record->isSynced) return std::nullopt;
        return std::pair(record->clientId, element(*record));
      },
      .markSynced =
          [&box, element](const std::vector<std::pair<BoxKey, Json>>& sent) {
            std::vector<std::pair<BoxKey, T>> marked;
            for (const auto& [key, element_] : sent) {
              const auto current = box.get(key);
              // Changed while its batch was out: that change has yet to reach the server.
              if (!current || current->isSynced || element(*current) != element_) continue;
              T copy = *current;
              copy.isSynced = true;
              marked.emplace_back(key, std::move(copy));
            }
            // Not flushed: a mark that a crash loses only sends its record again, which the server takes as it
            // took it the first time. A flush for each page kept the upload waiting on the disk between pages.
            if (!marked.empty()) box.putAll(std::move(marked), Durability::unflushed);
          },
  };
}

/// The keys of the records that wait for the server and that `belongs` takes, in key order or, with `time`, by that
/// time, oldest first (key order among equal times). Read in short slices: after a restore, thousands may wait.
template <class T, class Belongs>
QCoro::Task<std::vector<BoxKey>> waitingKeys(SyncJob job, Box<T>* box, Belongs belongs, DateTime T::* time = nullptr) {
  std::vector<std::pair<BoxKey, std::shared_ptr<const T>>> waiting;
  TimeSlices slices;
  for (const BoxKey& key : unsyncedKeys(*box)) {
    if (slices.due()) {
      co_await slices.pause();
      job.ensureCurrent();
    }
    if (auto record = box->get(key); record && belongs(*record)) waiting.emplace_back(key, std::move(record));
  }
  if (time) {
    stableSort(waiting.begin(), waiting.end(),
               [time](const auto& a, const auto& b) { return (*a.second).*time < (*b.second).*time; });
  }
  std::vector<BoxKey> keys;
  keys.reserve(waiting.size());
  for (auto& [key, record] : waiting) keys.push_back(std::move(key));
  co_return keys;
}

/// Records of the step's shop, and those that belong to no shop.
auto ofShop(const QString& shopId) {
  return [shopId](const auto& record) { return record.shopId.isEmpty() || record.shopId == shopId; };
}

template <class T>
QCoro::Task<> pushTyped(SyncJob job, const StoreBox<T>* which, QString path, std::string bodyKey, JsonOf<T> element,
                        DateTime T::* time = nullptr) {
  Box<T>& box = job.dovra().box(*which);
  std::vector<BoxKey> keys = co_await waitingKeys(job, &box, ofShop(job.shopId()), time);
  co_await pushInBatches(job, std::move(keys), typedFamily(box, std::move(path), std::move(bodyKey), element));
}

template <class T>
Json plainJson(const T& record) {
  return record.toJson();
}

/// The entry of a map under a text key, or null.
const Value* entryOf(const ValueMap& map, QStringView key) {
  for (const auto& [name, value] : map) {
    if (const auto* text = name.getIf<QString>(); text && *text == key) return &value;
  }
  return nullptr;
}

QString expenseId(const ValueMap& map) {
  const Value* id = entryOf(map, u"id");
  if (!id || id->isNull()) return {};
  if (const auto* text = id->getIf<QString>()) return *text;
  if (const auto* number = id->getIf<qint64>()) return QString::number(*number);
  return describe(*id);
}

/// The shop's default account, untouched since it was made on this computer: another computer of the shop may have
/// made one under the same id first, and that one has the shop's real name and opening balance.
bool isFreshDefault(const Account& account, const QString& shopId) {
  const QString prefix = u"auto-"_s + shopId;
  const bool isDefault = (account.clientId == prefix + u"-cash"_s && account.name == u"Cash Drawer"_s) ||
                         (account.clientId == prefix + u"-bank"_s && account.name == u"Bank"_s);
  return isDefault && !account.isDeleted && account.openingBalance == 0 && !account.serverId;
}

/// PATCHes a waiting edit and takes it off its key, unless it was saved again while the request was out.
QCoro::Task<> sendEdit(SyncJob job, Settings settings, std::optional<PendingEdit> edit, QString path) {
  if (!edit) co_return;
  co_await job.patch(std::move(path), jsonOf(edit->members));
  const Value* now = settings.box().valueOf(edit->key);
  if (now && *now == Value(edit->members)) settings.remove(edit->key);
}

}  // namespace

QCoro::Task<> pushProfile(SyncJob job) {
  const Settings settings(job.dovra().box(boxes::settings));
  co_await sendEdit(job, settings, pendingProfileEdit(settings, job.userId()), u"/auth/profile"_s);
  co_await sendEdit(job, settings, pendingShopEdit(settings, job.shopId()), u"/shop"_s);
}

QCoro::Task<> pushExpenseDeletions(SyncJob job) {
  DeletedExpenseIds deleted(job.dovra(), job.shopId());
  const QStringList ids = deleted.ids();
  if (ids.isEmpty()) co_return;
  QStringList done;
  for (const QString& id : ids) {
    // An id that would name another path is never sent.
    const std::optional<QString> segment = pathSegment(id);
    if (!segment) continue;
    try {
      co_await job.remove(u"/expenses/"_s + *segment);
      done.push_back(id);
    } catch (const ApiError& error) {
      // Gone already; any other answer, or none, and it goes again next time.
      if (error.status() == 404) done.push_back(id);
    }
  }
  // Ids added while the requests were out stay listed.
  deleted.remove(done);
}

QCoro::Task<> pushPhones(SyncJob job) {
  co_await pushTyped(job, &boxes::phones, u"/phones/push"_s, "phones", &plainJson<PhoneRecord>,
                     &PhoneRecord::updatedAt);
}

QCoro::Task<> pushExpenses(SyncJob job) {
  Box<Value>& box = job.dovra().box(boxes::expenses);
  std::vector<BoxKey> keys;
  for (const BoxKey& key : unsyncedExpenseKeys(box)) {
    const Value* value = box.valueOf(key);
    const auto* map = value ? value->getIf<ValueMap>() : nullptr;
    if (!map) continue;
    const QString shop = expenseShopOf(*map);
    if (shop.isEmpty() || shop == job.shopId()) keys.push_back(key);
  }
  PushFamily family{
      .path = u"/expenses/push"_s,
      .bodyKey = "expenses",
      .element = [&box](const BoxKey& key) -> std::optional<std::pair<QString, Json>> {
        const Value* value = box.valueOf(key);
        const auto* map = value ? value->getIf<ValueMap>() : nullptr;
        if (!map) return std::nullopt;
        // Sent as stored, so under its own keys, not the server's.
        return std::pair(expenseId(*map), jsonOf(*value));
      },
      .markSynced =
          [&box](const std::vector<std::pair<BoxKey, Json>>& sent) {
            std::vector<std::pair<BoxKey, Value>> marked;
            for (const auto& [key, element] : sent) {
              const Value* value = box.valueOf(key);
              const auto* map = value ? value->getIf<ValueMap>() : nullptr;
              if (!map || jsonOf(*value) != element) continue;
              ValueMap copy = *map;
              if (auto found =
                      std::ranges::find_if(copy, [](const auto& entry) { return entry.first == Value(u"isSynced"_s); });
                  found != copy.end()) {
                found->second = true;
              } else {
                copy.emplace_back(u"isSynced"_s, true);
              }
              marked.emplace_back(key, std::move(copy));
            }
            if (!marked.empty()) box.putAll(std::move(marked), Durability::unflushed);
          },
  };
  co_await pushInBatches(job, std::move(keys), std::move(family));
}

QCoro::Task<> pushInstallments(SyncJob job) {
  Box<InstallmentEntry>& box = job.dovra().box(boxes::installments);
  const Box<PhoneRecord>& phones = job.dovra().box(boxes::phones);
  const QString shopId = job.shopId();
  // A payment carries no shop of its own: it goes by its phone's.
  const auto belongs = [&phones, &shopId](const InstallmentEntry& entry) {
    const auto phone = phones.get(entry.phoneClientId);
    return !phone || phone->shopId.isEmpty() || phone->shopId == shopId;
  };
  std::vector<BoxKey> keys = co_await waitingKeys(job, &box, belongs, &InstallmentEntry::createdAt);
  co_await pushInBatches(job, std::move(keys),
                         typedFamily(box, u"/installments/push"_s, "entries", &plainJson<InstallmentEntry>));
}

QCoro::Task<> pushAccounts(SyncJob job) {
  Box<Account>& box = job.dovra().box(boxes::accounts);
  const QString shopId = job.shopId();
  std::vector<BoxKey> keys = co_await waitingKeys(job, &box, ofShop(shopId), &Account::createdAt);

  std::exception_ptr lookupFailure;
  const auto isFresh = [&](const BoxKey& key) {
    const auto account = box.get(key);
    return account && isFreshDefault(*account, shopId);
  };
  if (std::ranges::any_of(keys, isFresh)) {
    QSet<QString> held;
    try {
      const Json answer = co_await job.get(u"/accounts"_s);
      const Json& listed = json::member(answer, "accounts");
      if (!listed.is_array()) throw UnexpectedAnswer("The server's \"accounts\" is not a list.");
      std::vector<std::pair<BoxKey, Account>> adopted;
      for (const Json& element : listed) {
        if (!element.is_object()) continue;
        const QString id = json::textOrEmpty(element, "client_id");
        if (id.isEmpty() || !isFresh(id)) continue;
        try {
          Account server = Account::fromJson(element);
          if (json::member(element, "shop_id").is_null()) server.shopId = shopId;
          adopted.emplace_back(id, std::move(server));
          held.insert(id);
        } catch (const JsonTypeError&) {
          // Unreadable: better held back than sent over the shop's real account.
          held.insert(id);
        }
      }
      if (!adopted.empty()) box.putAll(std::move(adopted));
    } catch (const SessionChanged&) {
      throw;
    } catch (...) {
      lookupFailure = std::current_exception();
    }
    // Without the server's list, a fresh default account waits for a later run.
    std::erase_if(keys,
                  [&](const BoxKey& key) { return lookupFailure ? isFresh(key) : held.contains(key.toString()); });
  }
  std::exception_ptr pushFailure;
  try {
    co_await pushInBatches(job, std::move(keys),
                           typedFamily(box, u"/accounts/push"_s, "accounts", &plainJson<Account>));
  } catch (const SessionChanged&) {
    throw;
  } catch (...) {
    pushFailure = std::current_exception();
  }
  if (lookupFailure) std::rethrow_exception(lookupFailure);
  if (pushFailure) std::rethrow_exception(pushFailure);
}

QCoro::Task<> pushCustomerProfiles(SyncJob job) {
  co_await pushTyped(job, &boxes::customerProfiles, u"/customer-profiles/push"_s, "profiles",
                     &plainJson<CustomerProfile>);
}

QCoro::Task<> pushPhoneModels(SyncJob job) {
  co_await pushTyped(job, &boxes::phoneModels, u"/phone-models/push"_s, "models", &plainJson<PhoneModelEntry>);
}

QCoro::Task<> pushRepairs(SyncJob job) {
  co_await pushTyped(job, &boxes::repairTickets, u"/repairs/push"_s, "repairs", &plainJson<RepairTicket>,
                     &RepairTicket::createdAt);
}

QCoro::Task<> pushContacts(SyncJob job) {
  co_await pushTyped(job, &boxes::contacts, u"/contacts/push"_s, "contacts", &plainJson<ContactEntry>);
}

QCoro::Task<> pushReversals(SyncJob job) {
  const JsonOf<SaleReversal> element = [](const SaleReversal& reversal) {
    Json json = reversal.toJson();
    json["created_at"] = json::fullDate(reversal.createdAt);
    return json;
  };
  co_await pushTyped(job, &boxes::saleReversals, u"/reversals/push"_s, "reversals", element, &SaleReversal::createdAt);
}

QCoro::Task<> pushPurchaseReturns(SyncJob job) {
  co_await pushTyped(job, &boxes::purchaseReturns, u"/purchase-returns/push"_s, "purchase_returns",
                     &plainJson<PurchaseReturnEntry>, &PurchaseReturnEntry::createdAt);
}

QCoro::Task<> pushVouchers(SyncJob job) {
  co_await pushTyped(job, &boxes::vouchers, u"/vouchers/push"_s, "vouchers", &plainJson<Voucher>, &Voucher::createdAt);
}

}  // namespace kelvaro::sync_upload
