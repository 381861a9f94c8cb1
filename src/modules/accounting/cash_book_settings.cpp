/*
 * Stores a shop's cash book choices as one map in the settings box. Readers fetch the whole map
 * and check an entry's type before using it, so a wrong shape reads as absent. Writers fetch the
 * map, change one or two entries and put the whole map back, which is what preserves the other
 * entries. Nothing is held between calls, so a change is seen by the next read.
 */
#include "modules/accounting/cash_book_settings.h"

#include "core/services/dovra_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "data/box_names.h"

namespace kelvaro {
namespace {

const QString enabledKey = u"enabled"_s;
const QString sinceKey = u"since"_s;
const QString accountsKey = u"accounts"_s;

// The pointer leads into `map` itself, so it holds only while that map lives and the entry is not
// replaced; callers keep the map in a local for this reason. Names that are not text are passed
// over.
const Value* entryOf(const ValueMap& map, QStringView key) {
  for (const auto& [name, value] : map) {
    if (const auto* text = name.getIf<QString>(); text && *text == key) return &value;
  }
  return nullptr;
}

// Overwrites the first entry of that name, or adds one when there is none, so repeated writes do
// not pile up duplicates.
void setEntry(ValueMap& map, const QString& key, Value value) {
  for (auto& [name, stored] : map) {
    if (const auto* text = name.getIf<QString>(); text && *text == key) {
      stored = std::move(value);
      return;
    }
  }
  map.emplace_back(key, std::move(value));
}

ValueMap read(DovraService& dovra, const QString& shopId) {
  return Settings(dovra.box(boxes::settings)).get(setting::cashbook(shopId));
}

void write(DovraService& dovra, const QString& shopId, const ValueMap& map) {
  Settings(dovra.box(boxes::settings)).put(setting::cashbook(shopId), map);
}

}  // namespace

QString CashBookSettings::keyFor(const QString& shopId) {
  return setting::cashbook(shopId).name;
}

bool CashBookSettings::isEnabled(const QString& shopId) const {
  const ValueMap settings = read(dovra_, shopId);
  const Value* enabled = entryOf(settings, enabledKey);
  // The type is tested before the value is taken: a text or a number under this name counts as
  // off.
  return enabled && enabled->is<bool>() && enabled->as<bool>();
}

std::optional<DateTime> CashBookSettings::since(const QString& shopId) const {
  const ValueMap settings = read(dovra_, shopId);
  const Value* since = entryOf(settings, sinceKey);
  if (!since || !since->is<QString>()) return std::nullopt;
  const auto parsed = DateTime::parse(since->as<QString>());
  if (!parsed) return std::nullopt;
  // Cut to midnight on reading as well, so a stored value that carries a time of day still gives
  // the start of its local day.
  return parsed->toLocal().startOfDay();
}

void CashBookSettings::enable(const QString& shopId, DateTime since) {
  ValueMap settings = read(dovra_, shopId);
  setEntry(settings, enabledKey, true);
  // Enabling at 14:30 stores 00:00 of that day, so the day's earlier hours belong to the cash book
  // too. Enabling again replaces the former start day.
  setEntry(settings, sinceKey, since.toLocal().startOfDay().toIso8601String());
  write(dovra_, shopId, settings);
}

void CashBookSettings::disable(const QString& shopId) {
  ValueMap settings = read(dovra_, shopId);
  setEntry(settings, enabledKey, false);
  write(dovra_, shopId, settings);
}

OptionalText CashBookSettings::accountFor(const QString& shopId, const QString& method) const {
  const ValueMap settings = read(dovra_, shopId);
  const Value* accounts = entryOf(settings, accountsKey);
  if (!accounts || !accounts->is<ValueMap>()) return std::nullopt;
  const Value* account = entryOf(accounts->as<ValueMap>(), method);
  if (!account || !account->is<QString>()) return std::nullopt;
  return account->as<QString>();
}

void CashBookSettings::setAccount(const QString& shopId, const QString& method, const QString& accountId) {
  ValueMap settings = read(dovra_, shopId);
  const Value* stored = entryOf(settings, accountsKey);
  // Copied out before `settings` is changed, because `stored` points into it. An entry that is not
  // a map is replaced by a fresh one holding just this method.
  ValueMap accounts = stored && stored->is<ValueMap>() ? stored->as<ValueMap>() : ValueMap();
  setEntry(accounts, method, accountId);
  setEntry(settings, accountsKey, std::move(accounts));
  write(dovra_, shopId, settings);
}

}  // namespace kelvaro
