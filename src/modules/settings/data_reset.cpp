#include "modules/settings/data_reset.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "core/services/api_service.h"
#include "core/services/data_safety.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "core/settings/settings_keys.h"
#include "core/sync/acknowledged_records.h"
#include "core/sync/offline_outbox.h"
#include "core/sync/record_kind.h"
#include "core/sync/saved_to_disk.h"
#include "core/util/off_thread.h"
#include "core/util/time_slices.h"
#include "data/records.h"
#include "modules/accounting/cash_book_reconciler.h"
#include "modules/accounting/cleared_sales.h"
#include "modules/branches/side_rows.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

using Keys = std::vector<BoxKey>;

/// The shop id of an expense, which is stored as a plain map.
QString shopOfMap(const Value& value) {
  const auto* map = value.getIf<ValueMap>();
  if (!map) return {};
  for (const auto& [key, entry] : *map) {
    const auto* name = key.getIf<QString>();
    if (!name || *name != u"shopId") continue;
    const auto* text = entry.getIf<QString>();
    return text ? *text : QString();
  }
  return {};
}

/// Whether a record of its box belongs to the shop. `phoneShop` gives the shop of a phone by its key, none when the
/// phone is unknown.
template <class T, class PhoneShop>
bool belongs(const T& record, const QString& shopId, const PhoneShop& phoneShop) {
  if constexpr (std::same_as<T, InstallmentEntry>) {
    return phoneShop(record.phoneClientId).value_or(shopId) == shopId;
  } else if constexpr (std::same_as<T, ShopExtra>) {
    // What paid for a phone bought, and the sales of invoices cleared before, are facts of the records the cash
    // book follows: without them it would post those purchases from the drawer and those sales anew.
    return record.shopId == shopId && record.kind != shop_extra_kind::buyAccount && record.kind != ClearedSales::kind;
  } else if constexpr (std::same_as<T, Value>) {
    return shopOfMap(record) == shopId;
  } else if constexpr (requires { record.shopId; }) {
    return record.shopId == shopId;
  } else {
    return false;
  }
}

/// Walks keys and values side by side: both come from the same index, in the same order.
template <class T, class Owns>
Keys collect(const Box<T>& box, Owns owns) {
  Keys found;
  const auto keys = box.keys();
  const auto values = box.values();
  auto value = values.begin();
  for (auto key = keys.begin(); key != keys.end(); ++key, ++value) {
    try {
      if (owns(*value)) found.push_back(*key);
    } catch (const std::bad_cast&) {
      // A key without a record of the box's type belongs to no shop.
    }
  }
  return found;
}

template <class T>
Keys keysOfBox(const DovraService& dovra, const StoreBox<T>& which, const QString& shopId) {
  const Box<T>& box = dovra.box(which);
  // Reminders belong to this machine.
  if constexpr (std::same_as<T, Reminder>) return Keys(box.keys().begin(), box.keys().end());
  const Box<PhoneRecord>& phones = dovra.box(boxes::phones);
  const auto phoneShop = [&](const QString& phoneId) -> std::optional<QString> {
    const auto phone = phones.get(phoneId);
    return phone ? std::optional(phone->shopId) : std::nullopt;
  };
  return collect(box, [&](const T& record) { return belongs(record, shopId, phoneShop); });
}

/// Each key of a box with its value as it was when copied. Records are shared with the box and never change, so
/// another thread may read the copy while the box moves on.
template <class T>
using Copied =
    std::vector<std::pair<BoxKey, std::conditional_t<Box<T>::holdsRecords, std::shared_ptr<const T>, Value>>>;

/// A copy of one box, taken in one walk or in several between which the box may move on: a record added meanwhile
/// behind the walk is not in it and stays, as one added after the reset would.
template <class T>
class CopyOf {
public:
  explicit CopyOf(const Box<T>& box) : box_(&box) { copy_.reserve(size_t(box.length())); }

  /// Copies on from where the last call stopped, while `goesOn` holds; returns whether the copy is whole.
  bool goOn(const std::function<bool()>& goesOn) {
    if (whole_) return true;
    if (!revision_) revision_ = box_->revision();
    if constexpr (Box<T>::holdsRecords) {
      // A record in its box knows its key; read here, where the box binds it.
      const auto take = [this](std::shared_ptr<const T> record) {
        // Some records have a field of that name.
        if (const auto& key = record->DovraObject::key()) copy_.emplace_back(*key, std::move(record));
      };
      next_ = box_->walkRecords(next_, take, goesOn);
      whole_ = !next_;
    } else {
      const auto keys = box_->keys();
      const auto values = box_->values();
      auto value = values.begin();
      for (auto key = keys.begin(); key != keys.end(); ++key, ++value) copy_.emplace_back(*key, *value);
      whole_ = true;
    }
    return whole_;
  }

  const Copied<T>& copy() const { return copy_; }
  /// The box's revision when the copy began: while it stands there, the copy is the box as it is.
  quint64 revision() const { return revision_.value_or(0); }

private:
  const Box<T>* box_;
  std::optional<quint64> revision_;
  Copied<T> copy_;
  std::optional<BoxKey> next_;
  bool whole_ = false;
};

/// The search of one box for the shop's keys: a copy of the box, taken on the window's thread, then a search of the
/// copy, which is pure, so that it may run on any thread.
struct Search {
  /// Copies on while the test holds; returns whether the copy is whole.
  std::function<bool(const std::function<bool()>&)> copy = [](const auto&) { return true; };
  /// In key order, each once.
  std::function<Keys()> find = [] { return Keys(); };
  /// The searched box, and its revision when the copy began, once it has.
  const BoxBase* box = nullptr;
  std::function<quint64()> revision = [] { return quint64(0); };
};

template <class T>
Search searchOf(const DovraService& dovra, const StoreBox<T>& which, const QString& shopId) {
  const Box<T>& box = dovra.box(which);
  if constexpr (std::same_as<T, Reminder>) {
    return {.find = [keys = Keys(box.keys().begin(), box.keys().end())] { return keys; },
            .box = &box,
            .revision = [revision = box.revision()] { return revision; }};
  } else {
    struct Copies {
      CopyOf<T> entries;
      std::optional<CopyOf<PhoneRecord>> phones;
    };
    auto copies = std::make_shared<Copies>(CopyOf<T>(box), std::nullopt);
    if constexpr (std::same_as<T, InstallmentEntry>) copies->phones.emplace(dovra.box(boxes::phones));
    return {
        // The phones after the payments: each payment copied finds its phone, unless that phone left meanwhile.
        .copy =
            [copies](const std::function<bool()>& goesOn) {
              return copies->entries.goOn(goesOn) && (!copies->phones || copies->phones->goOn(goesOn));
            },
        .find =
            [copies, shopId] {
              QHash<QString, QString> shopOfPhone;
              if (copies->phones) {
                for (const auto& [key, phone] : copies->phones->copy()) {
                  if (key.isText()) shopOfPhone.insert(key.text(), phone->shopId);
                }
              }
              const auto phoneShop = [&](const QString& phoneId) -> std::optional<QString> {
                const auto found = shopOfPhone.constFind(phoneId);
                return found == shopOfPhone.cend() ? std::nullopt : std::optional(*found);
              };
              Keys found;
              for (const auto& [key, value] : copies->entries.copy()) {
                if constexpr (Box<T>::holdsRecords) {
                  if (belongs(*value, shopId, phoneShop)) found.push_back(key);
                } else if (belongs(value, shopId, phoneShop)) {
                  found.push_back(key);
                }
              }
              return found;
            },
        .box = &box,
        .revision = [copies] { return copies->entries.revision(); },
    };
  }
}

/// The generic record kinds whose records the sync remembers one by one.
bool isGenericKind(const QString& box) {
  return std::ranges::any_of(RecordKind::all(), [&](const auto& kind) { return kind->text() == box; });
}

/// Made for the box as the search saw it; nothing when there is no box.
PreparedDeletions deletionsIn(const BoxBase* box, Keys keys, quint64 revision) {
  return box ? box->prepareDeletions(std::move(keys), revision) : PreparedDeletions();
}

/// The cached lists of the server-only tables: in the queue's box, where the outbox keeps them, and any older
/// copy still in "settings". Each is a key, or every key that starts with a prefix.
struct CachedLists {
  QStringList keys;
  QStringList prefixes;

  CachedLists(const QString& shopId, const std::vector<ResetTable>& chosen) {
    const QString cache = u"api_cache_"_s + shopId;
    if (std::ranges::find(chosen, ResetTable::demands) != chosen.end()) {
      keys << setting::demandsCache(shopId).name;
      prefixes << cache + u"_demands"_s;
    }
    if (std::ranges::find(chosen, ResetTable::hrm) != chosen.end()) prefixes << cache + u"_hrm"_s;
    // The report layouts saved on this machine.
    if (std::ranges::find(chosen, ResetTable::reportPresets) != chosen.end()) {
      keys << setting::customReports(shopId).name;
    }
  }

  /// Those of `all`, the keys of a box, that are cached lists of the chosen tables.
  Keys in(const Keys& all) const {
    Keys found;
    if (keys.isEmpty() && prefixes.isEmpty()) return found;
    for (const BoxKey& key : all) {
      if (!key.isText()) continue;
      const QString& text = key.text();
      if (keys.contains(text) ||
          std::ranges::any_of(prefixes, [&](const QString& prefix) { return text.startsWith(prefix); })) {
        found.push_back(key);
      }
    }
    return found;
  }
};

}  // namespace

const std::array<ResetTableInfo, DataReset::tableCount>& DataReset::tables() {
  static const std::array<ResetTableInfo, tableCount> all{{
      {ResetTable::phones, u"phones"_s, "Phones"_tr, false, {box_name::phones}},
      {ResetTable::installments, u"installments"_s, "Qist payments"_tr, false, {box_name::installments}},
      {ResetTable::reversals, u"reversals"_s, "Sale returns"_tr, false, {box_name::saleReversals}},
      {ResetTable::purchaseReturns, u"purchase_returns"_s, "Purchase returns"_tr, false, {box_name::purchaseReturns}},
      {ResetTable::products, u"products"_s, "Accessories and products"_tr, false, {box_name::products}},
      {ResetTable::stockMovements, u"stock_movements"_s, "Stock movements"_tr, false, {box_name::stockMovements}},
      {ResetTable::stockTransfers, u"stock_transfers"_s, "Branch transfers"_tr, false, {box_name::stockTransfers}},
      {ResetTable::loans, u"loans"_s, "Loans"_tr, false, {box_name::loans}},
      {ResetTable::invoices, u"invoices"_s, "Invoices"_tr, false, {box_name::invoices, box_name::invoicePlans}},
      {ResetTable::quotations, u"quotations"_s, "Quotations"_tr, false, {box_name::savedQuotations}},
      {ResetTable::sales, u"sales"_s, "Web portal sales"_tr, true, {}},
      {ResetTable::contacts, u"contacts"_s, "Customers and suppliers"_tr, false, {box_name::contacts}},
      {ResetTable::customerProfiles,
       u"customer_profiles"_s,
       "Customer credit limits"_tr,
       false,
       {box_name::customerProfiles}},
      {ResetTable::accounts, u"accounts"_s, "Accounts"_tr, false, {box_name::accounts}},
      {ResetTable::vouchers, u"vouchers"_s, "Vouchers"_tr, false, {box_name::vouchers}},
      {ResetTable::expenses, u"expenses"_s, "Expenses"_tr, false, {box_name::expenses}},
      {ResetTable::cheques, u"cheques"_s, "Cheques"_tr, false, {box_name::cheques}},
      {ResetTable::payPlans, u"pay_plans"_s, "Payment plans"_tr, false, {box_name::payPlans}},
      {ResetTable::dayCloses, u"day_closes"_s, "Day-end counts"_tr, false, {box_name::dayCloses}},
      {ResetTable::repairs, u"repairs"_s, "Repairs"_tr, false, {box_name::repairTickets}},
      {ResetTable::reminders, u"reminders"_s, "Reminders"_tr, false, {box_name::reminders}},
      {ResetTable::phoneModels, u"phone_models"_s, "Model list and usual rates"_tr, false, {box_name::phoneModels}},
      {ResetTable::shopExtras,
       u"shop_extras"_s,
       "Branch access, date lock and catalogue lists"_tr,
       false,
       {box_name::shopExtras}},
      {ResetTable::auditEvents, u"audit_events"_s, "Activity log"_tr, false, {box_name::auditEvents}},
      {ResetTable::demands, u"demands"_s, "Customer demands"_tr, true, {}},
      {ResetTable::hrm, u"hrm"_s, "Employees and salaries"_tr, true, {}},
      {ResetTable::reportPresets, u"report_presets"_s, "Saved report layouts"_tr, true, {}},
  }};
  return all;
}

const ResetTableInfo& DataReset::info(ResetTable table) {
  return tables()[size_t(table)];
}

std::vector<BoxKey> DataReset::keysOf(const DovraService& dovra, const QString& box, const QString& shopId) {
  Keys found;
  if (shopId.isEmpty()) return found;
  boxes::forEach([&](const auto& which) {
    if (which.name == box) found = keysOfBox(dovra, which, shopId);
  });
  return found;
}

DataReset::Counts DataReset::counts(const DovraService& dovra, const QString& shopId) {
  Counts counts;
  for (const ResetTableInfo& each : tables()) {
    qint64 count = 0;
    for (const QString& box : each.boxes) count += qint64(keysOf(dovra, box, shopId).size());
    counts[each.table] = count;
  }
  return counts;
}

namespace {

/// What the reset clears here, found and encoded before anything is written.
struct ClearPlan {
  std::vector<std::pair<QString, PreparedDeletions>> records;
  PreparedDeletions settings;
  PreparedDeletions queue;
};

/// The copies that the search for the shop's records reads, taken on the window's thread, in one walk or in slices.
/// `find` is pure work over them, and may run on another thread while the boxes move on: a record added meanwhile
/// stays, as one added after the reset would, and a key gone meanwhile is skipped by the deletion.
struct ClearLook {
  QString shopId;
  std::vector<ResetTable> chosen;
  std::vector<std::pair<QString, Search>> searches;
  Keys settings;
  Keys queue;
  const BoxBase* settingsBox;
  const BoxBase* queueBox;
  quint64 settingsRevision;
  quint64 queueRevision;

  ClearLook(const DovraService& dovra, QString shop, std::vector<ResetTable> tables)
      : shopId(std::move(shop)), chosen(std::move(tables)) {
    for (const ResetTable table : chosen) {
      for (const QString& box : DataReset::info(table).boxes) {
        Search search;
        if (!shopId.isEmpty()) {
          boxes::forEach([&](const auto& which) {
            if (which.name == box) search = searchOf(dovra, which, shopId);
          });
        }
        searches.emplace_back(box, std::move(search));
      }
    }
    const auto keysOf = [](const BoxBase& box) { return Keys(box.keys().begin(), box.keys().end()); };
    settingsBox = &dovra.box(boxes::settings);
    queueBox = &dovra.box(boxes::syncQueue);
    settings = keysOf(*settingsBox);
    queue = keysOf(*queueBox);
    settingsRevision = settingsBox->revision();
    queueRevision = queueBox->revision();
  }

  /// Copies the boxes on from where the last call stopped, while `goesOn` holds; returns whether every copy is whole.
  bool copy(const std::function<bool()>& goesOn) {
    while (copied_ < searches.size() && searches[copied_].second.copy(goesOn)) ++copied_;
    return copied_ == searches.size();
  }

  /// The shop's keys, their deletions made: pure work over the copies.
  ClearPlan find() const {
    ClearPlan plan;
    Keys settingsKeys;
    for (const auto& [box, search] : searches) {
      Keys keys = search.find();
      if (isGenericKind(box)) {
        // The cleared records' acknowledgements, so that one restored later goes up again, and the cursors, so
        // that the next download after a refused reset brings them back.
        for (const BoxKey& key : keys) {
          if (key.isText()) settingsKeys.emplace_back(AcknowledgedRecords::keyFor(box, key.text()));
        }
        settingsKeys.emplace_back(setting::rsSince(box, shopId).name);
        settingsKeys.emplace_back(setting::rsAfter(box, shopId).name);
      }
      if (box == box_name::phones) {
        settingsKeys.emplace_back(setting::phonesPullSinceOf(shopId).name);
        settingsKeys.emplace_back(setting::phonesPullFullAtOf(shopId).name);
      }
      plan.records.emplace_back(box, deletionsIn(search.box, std::move(keys), search.revision()));
    }
    const CachedLists cached(shopId, chosen);
    for (BoxKey& key : cached.in(settings)) settingsKeys.push_back(std::move(key));
    // The copy of the keys is in key order.
    std::erase_if(settingsKeys, [&](const BoxKey& key) { return !std::ranges::binary_search(settings, key); });
    // In key order, each once: a box lets go of many keys in order at once.
    std::ranges::sort(settingsKeys);
    settingsKeys.erase(std::ranges::unique(settingsKeys).begin(), settingsKeys.end());
    plan.settings = deletionsIn(settingsBox, std::move(settingsKeys), settingsRevision);
    plan.queue = deletionsIn(queueBox, cached.in(queue), queueRevision);
    return plan;
  }

private:
  std::size_t copied_ = 0;
};

/// The plan's writes, for one commit on the window's thread. The rows of the cleared sales are worked out inside it,
/// from the records as they are when it runs.
auto writesOf(DovraService& dovra, const QString& shopId, const std::vector<ResetTable>& chosen, ClearPlan& plan) {
  return [&dovra, &shopId, &chosen, &plan] {
    // The phones and bills sold on the cleared invoices still say they were sold: without a word of it the cash
    // book would take them for sales outside an invoice and post their money again.
    std::vector<ShopExtra> clearedSales;
    const auto isChosen = [&](ResetTable table) { return std::ranges::find(chosen, table) != chosen.end(); };
    const bool withPhones = !isChosen(ResetTable::phones);
    const bool withBills = !isChosen(ResetTable::stockMovements);
    if (const auto invoiceKeys =
            std::ranges::find(plan.records, box_name::invoices, &std::pair<QString, PreparedDeletions>::first);
        invoiceKeys != plan.records.end() && (withPhones || withBills)) {
      const Box<Invoice>& box = dovra.box(boxes::invoices);
      Records<Invoice> invoices;
      std::vector<const Invoice*> held;
      for (const BoxKey& key : invoiceKeys->second.keys()) {
        if (auto invoice = box.get(key)) held.push_back(invoices.emplace_back(std::move(invoice)).get());
      }
      clearedSales = ClearedSales::rowsFor(dovra, shopId, held, withPhones, withBills);
    }

    Dovra& root = dovra.dovra();
    for (auto& [box, deletions] : plan.records) root.boxWithoutCheck(box)->removeAll(std::move(deletions));
    for (ShopExtra& row : clearedSales) SideRows::putNew(dovra, std::move(row));
    dovra.box(boxes::settings).removeAll(std::move(plan.settings));
    dovra.box(boxes::syncQueue).removeAll(std::move(plan.queue));
    CashBookReconciler::ensureDefaultAccounts(dovra, shopId);
  };
}

/// What follows a clear that reached the disk.
void afterClearing(DovraService& dovra) {
  if (DataSafety* safety = dovra.dataSafety()) safety->forgetCounts();
}

}  // namespace

void DataReset::clearHere(DovraService& dovra, const QString& shopId, const std::vector<ResetTable>& chosen) {
  ClearLook look(dovra, shopId, chosen);
  look.copy([] { return true; });
  ClearPlan plan = look.find();
  dovra.dovra().commit(writesOf(dovra, shopId, chosen, plan));
  afterClearing(dovra);
}

QCoro::Task<> DataReset::clearHereAside(DovraService* dovra, QString shopId, std::vector<ResetTable> chosen) {
  // Copied here in slices, searched on a worker while the window paints its busy state, changed here in memory in
  // one commit whose disk part goes aside as well.
  auto look = std::make_shared<ClearLook>(*dovra, shopId, chosen);
  TimeSlices slices;
  int sinceLook = 0;
  const std::function<bool()> goesOn = [&] { return ++sinceLook % 64 != 0 || !slices.due(); };
  while (!look->copy(goesOn)) co_await slices.pause();
  auto plan = co_await offUiThread([look] { return std::make_shared<ClearPlan>(std::as_const(*look).find()); });
  co_await committedAside(&dovra->dovra(), writesOf(*dovra, shopId, chosen, *plan));
  afterClearing(*dovra);
  // The copy now holds the last of the cleared records, which are many, and the plan their deletions: they are let
  // go on a worker too.
  co_await offUiThread([look = std::move(look), plan = std::move(plan)]() mutable {
    look.reset();
    plan.reset();
    return true;
  });
}

QCoro::Task<std::optional<QString>> DataReset::run(DovraService* dovra, QString shopId,
                                                   std::vector<ResetTable> chosen) {
  if (chosen.empty()) co_return u"Choose what to clear."_s;
  Json names = Json::array();
  for (const ResetTable table : chosen) names.push_back(info(table).key.toStdString());
  Json body = {{"tables", names}, {"confirm", "RESET"}};
  try {
    co_await OfflineOutbox::send(u"post"_s, u"/shop/reset-data"_s, OfflineOutbox::resetKind, {.data = std::move(body)});
  } catch (const ApiError& error) {
    if (error.status() == 403 || error.status() == 404) co_return u"Only the shop owner can clear the data."_s;
    co_return u"The server refused to clear the data — nothing was cleared."_s;
  }
  try {
    co_await clearHereAside(dovra, shopId, chosen);
  } catch (const std::exception& failure) {
    throw ClearedOnServerOnly(failure.what());
  }
  co_return std::nullopt;
}

}  // namespace kelvaro
