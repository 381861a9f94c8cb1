/*
 * Restores a backup file into the local boxes and keeps the backup frequency. restoreFromFile
 * parses the text off the UI thread and passes it to merge, which runs mergeFamily once for each
 * list in the file. A family is committed on its own, so a restore that stops midway leaves the
 * earlier families in place, and running it again passes over them because their keys already
 * exist. Failures inside merge travel as MergeFailure and come out as a refused Result.
 */
#include "core/services/backup_service.h"

#include <QSet>
#include <array>
#include <utility>

#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "core/sync/sync_service.h"
#include "core/util/off_thread.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

// These names are what the settings box stores, so renaming one would make a stored choice fall
// back to weekly on the next start.
constexpr std::array<std::pair<BackupFrequency, QLatin1StringView>, 4> frequencyNames = {{
    {BackupFrequency::manual, "manual"_L1},
    {BackupFrequency::daily, "daily"_L1},
    {BackupFrequency::weekly, "weekly"_L1},
    {BackupFrequency::monthly, "monthly"_L1},
}};

/// A restore that cannot go on; the records written before it stay.
struct MergeFailure {
  QString message;
};

QString sessionShop() {
  const auto* session = Services::maybeFind<AuthService>();
  return session ? session->shopId().value() : QString();
}

/// The elements of a family's list; none for a family the file leaves out. Throws for one that is no list.
const Json* listOf(const Json& payload, const char* family) {
  const Json& list = json::member(payload, family);
  if (list.is_null()) return nullptr;
  if (!list.is_array()) {
    throw MergeFailure{
        "The backup's @family list could not be read."_tr.trParams({{"family", QString::fromLatin1(family)}})};
  }
  return &list;
}

/// The record's key: the member as text; empty when it is missing, null or not a plain value.
QString keyOf(const Json& element, const char* member) {
  const Json& key = json::member(element, member);
  if (!key.is_string() && !key.is_number()) return {};
  return json::textOf(key);
}

// Records that are already on the device appear in none of these counters, which is how merge can
// tell "nothing new" from "nothing readable".
struct Counts {
  qint64 phones = 0;
  qint64 installments = 0;
  qint64 expenses = 0;
  qint64 other = 0;
  /// Elements left out for a missing key, or because they could not be read.
  qint64 skipped = 0;
};

/// Adds the family's new records in one commit. With `strict`, an element that cannot be read ends the restore
/// after the records before it are written; otherwise it is skipped and counted.
template <BoxValue T, class Make>
void mergeFamily(DovraService& dovra, const Json& payload, const char* family, const StoreBox<T>& which,
                 const char* keyMember, bool strict, qint64& added, qint64& skipped, Make make) {
  const Json* list = listOf(payload, family);
  if (!list) return;
  Box<T>& box = dovra.box(which);
  std::vector<std::pair<QString, T>> found;
  QSet<QString> keys;
  std::optional<MergeFailure> failure;
  for (const Json& element : *list) {
    if (!element.is_object()) {
      if (strict) {
        failure = MergeFailure{"A record of @family in the backup could not be read."_tr.trParams(
            {{"family", QString::fromLatin1(family)}})};
        break;
      }
      ++skipped;
      continue;
    }
    const QString key = keyOf(element, keyMember);
    if (key.isEmpty()) {
      ++skipped;
      continue;
    }
    // A key already in the box or seen earlier in this list is passed over without being counted.
    // With keys a, a, b in the file and b in the box, one record is added and skipped stays 0.
    if (keys.contains(key) || box.containsKey(key)) continue;
    try {
      found.emplace_back(key, make(element, key));
      // The key is noted only after make has succeeded, so in a lenient family a readable copy
      // further down can still replace an unreadable one.
      keys.insert(key);
    } catch (const std::exception&) {
      if (strict) {
        failure = MergeFailure{"A record of @family in the backup could not be read."_tr.trParams(
            {{"family", QString::fromLatin1(family)}})};
        break;
      }
      ++skipped;
    }
  }
  if (!found.empty()) {
    dovra.dovra().commit([&] {
      for (auto& [key, record] : found) box.put(key, std::move(record));
    });
  }
  added += qint64(found.size());
  // Thrown only after the commit, which is why the failure is held in a variable: with a bad third
  // element in a strict list, the first two are already written.
  if (failure) throw *failure;
}

InstallmentEntry installmentFrom(const Json& element, const QString& key) {
  const DateTime now = Clock::now();
  InstallmentEntry entry;
  entry.clientId = key;
  entry.phoneClientId = json::textOrEmpty(element, "phone_client_id");
  // A payment without a usable date is dated at the moment of the restore, the same instant as
  // createdAt, since both come from one reading of the clock.
  entry.paymentDate = json::textFormDate(element, "payment_date", now).value_or(now);
  entry.amount = json::number(element, "amount", 0).value_or(0);
  entry.paymentMethod = json::textOrAbsent(element, "payment_method").value_or(u"cash"_s);
  entry.note = json::textOrAbsent(element, "note");
  entry.isSynced = false;
  entry.createdAt = now;
  entry.reversalClientId = json::textOrAbsent(element, "reversal_client_id");
  entry.isDeleted = json::trueOnly(element, "is_deleted");
  return entry;
}

Value expenseFrom(const Json& element, const QString& key, const QString& shopId) {
  const Json& date = json::member(element, "date");
  const Json& created = json::member(element, "created_at");
  // The date falls back to created_at and then to the present moment. Text from the file is kept
  // as it stands, without being parsed.
  const QString when = !date.is_null()      ? json::textOf(date)
                       : !created.is_null() ? json::textOf(created)
                                            : Clock::now().toIso8601String();
  const OptionalText description = json::textOrAbsent(element, "description");
  return ValueMap{
      {u"id"_s, key},
      {u"shopId"_s, shopId},
      {u"amount"_s, json::number(element, "amount", 0).value_or(0)},
      {u"category"_s, json::textOrAbsent(element, "category").value_or(u"Other"_s)},
      {u"description"_s, description ? Value(*description) : Value()},
      {u"date"_s, when},
      {u"isSynced"_s, false},
  };
}

}  // namespace

QString nameOf(BackupFrequency frequency) {
  for (const auto& [member, name] : frequencyNames) {
    if (member == frequency) return name;
  }
  return u"weekly"_s;
}

BackupFrequency backupFrequencyNamed(const QString& name) {
  // The comparison is exact and case-sensitive: "daily" is found, while "Daily" or an unknown name
  // gives weekly.
  for (const auto& [member, memberName] : frequencyNames) {
    if (name == memberName) return member;
  }
  return BackupFrequency::weekly;
}

QString BackupService::notABackup() {
  return "This file is not a valid Kelvaro backup."_tr;
}

void BackupService::onInit() {
  AppService::onInit();
  const Box<Value>& settings = Services::find<DovraService>().box(boxes::settings);
  if (const Value* stored = settings.valueOf(setting::lastDriveBackupAt.name)) {
    if (const auto* text = stored->getIf<QString>()) lastBackupAt_.set(DateTime::parse(*text));
  }
  if (const Value* stored = settings.valueOf(setting::backupFrequency.name)) {
    if (const auto* text = stored->getIf<QString>()) frequency_.set(backupFrequencyNamed(*text));
  }
}

void BackupService::setFrequency(BackupFrequency frequency) {
  // Stored first: a failed write leaves the frequency in force as it was.
  Settings(Services::find<DovraService>().box(boxes::settings)).put(setting::backupFrequency, nameOf(frequency));
  frequency_.set(frequency);
}

QCoro::Task<Result<QString>> BackupService::restoreFromFile(QString text) {
  if (busy_.value()) co_return refuse("A backup is already running."_tr);
  // Nothing suspends between the test above and this line, so a second call cannot slip in
  // between. That call is refused without touching lastError_ or busy_, which belong to the
  // running restore.
  busy_.set(true);

  // With exceptions turned off, malformed text yields a discarded value instead of a throw, and
  // merge turns that into a refusal.
  Json payload = co_await offUiThread([text] { return Json::parse(text.toStdString(), nullptr, false); });
  Result<QString> result;
  try {
    result = merge(payload);
  } catch (const std::exception& error) {
    result = refuse(QString::fromUtf8(error.what()));
  }
  // The outcome is published before busy_ drops, so a listener that waits for the end finds the
  // right error, or none after a success.
  lastError_.set(result ? std::nullopt : OptionalText(result.error().message));
  busy_.set(false);
  co_return result;
}

Result<QString> BackupService::merge(const Json& payload) {
  // At least one of these three families must be named for the file to count as a backup; one
  // holding only "invoices" is refused.
  if (payload.is_discarded() || !payload.is_object() ||
      (!payload.contains("phones") && !payload.contains("installments") && !payload.contains("expenses"))) {
    return refuse(notABackup());
  }

  auto& dovra = Services::find<DovraService>();
  const QString shopId = sessionShop();
  Counts counts;
  try {
    mergeFamily(dovra, payload, "phones", boxes::phones, "client_id", true, counts.phones, counts.skipped,
                [&](const Json& element, const QString&) {
                  PhoneRecord phone = PhoneRecord::fromJson(element);
                  phone.shopId = shopId;
                  phone.isSynced = false;
                  return phone;
                });
    mergeFamily(dovra, payload, "installments", boxes::installments, "client_id", true, counts.installments,
                counts.skipped, installmentFrom);
    mergeFamily(dovra, payload, "expenses", boxes::expenses, "id", true, counts.expenses, counts.skipped,
                [&](const Json& element, const QString& key) { return expenseFrom(element, key, shopId); });

    // Records of another shop, or of none, would be counted as restored and yet never shown or uploaded.
    const auto ownShop = [&]<class T>(T record) {
      // Without a shop in the session, the record keeps the shop id it had in the file.
      if (!shopId.isEmpty()) record.shopId = shopId;
      return record;
    };
    // An account or voucher moved to this shop is this shop's to upload.
    const auto movedToShop = [&]<class T>(T record) {
      // The comparison must come before the assignment, after which the ids would always be equal.
      // A record from shop A restored into shop B becomes unsynced, while one already of shop B
      // keeps its state.
      if (record.shopId != shopId) record.isSynced = false;
      record.shopId = shopId;
      return record;
    };
    const auto unsyncedInShop = [&]<class T>(T record) {
      record.shopId = shopId;
      record.isSynced = false;
      return record;
    };
    const auto other = [&]<class T, class Adjust>(const char* family, const StoreBox<T>& which, Adjust adjust) {
      // The false makes these families lenient: one unreadable loan is counted as skipped and the
      // rest go on. A family that is not a list at all still ends the restore, because listOf
      // throws in either mode.
      mergeFamily(dovra, payload, family, which, "client_id", false, counts.other, counts.skipped,
                  [&](const Json& element, const QString&) { return adjust(T::fromJson(element)); });
    };
    other("accounts", boxes::accounts, movedToShop);
    other("vouchers", boxes::vouchers, movedToShop);
    other("products", boxes::products, ownShop);
    other("stock_movements", boxes::stockMovements, ownShop);
    other("invoices", boxes::invoices, ownShop);
    other("day_closes", boxes::dayCloses, ownShop);
    other("pay_plans", boxes::payPlans, ownShop);
    other("cheques", boxes::cheques, ownShop);
    other("shop_extras", boxes::shopExtras, ownShop);
    other("stock_transfers", boxes::stockTransfers, ownShop);
    other("loans", boxes::loans, ownShop);
    other("invoice_plans", boxes::invoicePlans, ownShop);
    other("reversals", boxes::saleReversals, unsyncedInShop);
    other("purchase_returns", boxes::purchaseReturns, unsyncedInShop);
  } catch (const MergeFailure& failure) {
    return refuse(failure.message);
  }

  // Comes after the last family, so that the sync starts with everything restored; without a
  // registered sync service the restore still succeeds.
  if (auto* sync = Services::maybeFind<SyncService>()) sync->triggerSync();

  // Both conditions are needed. With nothing added and 2 skipped, claiming that everything already
  // exists would be false, so the summary reports zeros followed by the 2 that could not be
  // restored.
  if (counts.phones + counts.installments + counts.expenses + counts.other == 0 && counts.skipped == 0) {
    return "Everything from the backup already exists on this device (restore only adds records missing locally — "
           "it never overwrites what's already here)."_tr;
  }
  QString summary =
      "Restored @phones phones, @inst installment payments, @exp expenses, @other other records."_tr.trParams(
          {{"phones", counts.phones},
           {"inst", counts.installments},
           {"exp", counts.expenses},
           {"other", counts.other}});
  if (counts.skipped > 0) {
    summary += u' ' + "@n records could not be restored."_tr.trParams({{"n", counts.skipped}});
  }
  return summary;
}

}  // namespace kelvaro
