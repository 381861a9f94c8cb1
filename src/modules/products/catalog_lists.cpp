/*
 * Builds the pick lists a shop chooses from: fixed names held here, followed by the shop's own
 * names, stored as `ShopExtra` rows. In such a row `key` says which list it belongs to and `text`
 * holds the name. `items` puts the two sources together, and both `names` and `taken` read through
 * it, so the duplicate check sees the same list as the user. `add` and `rename` validate first,
 * write next and trigger the sync last; a refusal leaves the store untouched.
 */
#include "modules/products/catalog_lists.h"

#include <algorithm>
#include <array>

#include "core/interaction/sync_trigger.h"
#include "data/record_id.h"
#include "l10n/app_trans.h"
#include "modules/branches/side_rows.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

// Shown in the order written here, ahead of the shop's own names. A name added to one of these
// arrays also hides a shop's own item of the same name, because `items` skips it.
const std::array<QString, 13> brands = {u"Samsung"_s, u"Apple"_s, u"OPPO"_s,    u"Vivo"_s,   u"Google"_s,
                                        u"OnePlus"_s, u"Tecno"_s, u"Infinix"_s, u"Realme"_s, u"Xiaomi"_s,
                                        u"Huawei"_s,  u"Nokia"_s, u"Other"_s};
const std::array<QString, 8> categories = {u"Chargers"_s, u"Cables"_s,  u"Handsfree"_s,   u"Protectors"_s,
                                           u"Cases"_s,    u"Gadgets"_s, u"Spare Parts"_s, u"Other"_s};
const std::array<QString, 7> units = {u"pcs"_s, u"pair"_s, u"set"_s, u"box"_s, u"pack"_s, u"metre"_s, u"ml"_s};
const std::array<QString, 13> colors = {u"Black"_s, u"Midnight Black"_s, u"White"_s, u"Silver"_s,    u"Space Gray"_s,
                                        u"Gold"_s,  u"Rose Gold"_s,      u"Blue"_s,  u"Navy Blue"_s, u"Green"_s,
                                        u"Red"_s,   u"Purple"_s,         u"Pink"_s};
const std::array<QString, 5> phoneCategories = {u"General"_s, u"Smartphones"_s, u"Keypad Phones"_s, u"Tablets"_s,
                                                u"Smart Watches"_s};

// `kindNamed` looks only through this array. A kind left out of it could still be added to, but
// `rename` would refuse its items as no longer existing.
constexpr std::array kinds = {CatalogKind::brand, CatalogKind::category,      CatalogKind::unit,
                              CatalogKind::color, CatalogKind::phoneCategory, CatalogKind::expense};

QString rowIdOf(const QString& uuid) {
  return u"cl:"_s + uuid;
}

bool sameName(QStringView a, QStringView b) {
  // Ignores letter case but not blanks, so `add` and `rename` trim the name beforehand.
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString duplicateMessage(const QString& name) {
  return "\"@v1\" is already in the list."_tr.trParams({{"v1", name}});
}

}  // namespace

// These texts are stored as the `key` of the rows. Changing one would cut the existing rows of
// that list off from `items`.
QString CatalogLists::nameOf(CatalogKind kind) {
  switch (kind) {
    case CatalogKind::brand:
      return u"brand"_s;
    case CatalogKind::category:
      return u"category"_s;
    case CatalogKind::unit:
      return u"unit"_s;
    case CatalogKind::color:
      return u"color"_s;
    case CatalogKind::phoneCategory:
      return u"phoneCategory"_s;
    case CatalogKind::expense:
      return u"expense"_s;
  }
  return {};
}

std::optional<CatalogKind> CatalogLists::kindNamed(QStringView name) {
  for (const CatalogKind kind : kinds) {
    if (nameOf(kind) == name) return kind;
  }
  return std::nullopt;
}

std::span<const QString> CatalogLists::builtInNames(CatalogKind kind) {
  switch (kind) {
    case CatalogKind::brand:
      return brands;
    case CatalogKind::category:
      return categories;
    case CatalogKind::unit:
      return units;
    case CatalogKind::color:
      return colors;
    case CatalogKind::phoneCategory:
      return phoneCategories;
    case CatalogKind::expense:
      // Expenses have no fixed names, so that list holds only what the shop added.
      return {};
  }
  return {};
}

std::vector<CatalogItem> CatalogLists::items(DovraService& store, const QString& shopId, CatalogKind kind) {
  const QString key = nameOf(kind);
  std::vector<std::shared_ptr<const ShopExtra>> own;
  for (auto& row : SideRows::ofKind(store, shop_extra_kind::catalogItem, shopId)) {
    // The rows fetched cover the catalog items of all lists, so those of other lists are dropped
    // here.
    if (row->key == key) own.push_back(std::move(row));
  }
  std::vector<std::pair<QString, size_t>> order;
  // Sorts by lower-cased name, with the index as tie-breaker: "Honor" and "asus" come out as
  // "asus", "Honor", each still leading back to its row.
  for (size_t i = 0; i < own.size(); ++i) order.emplace_back(orEmpty(own[i]->text).toLower(), i);
  std::ranges::sort(order);

  const std::span<const QString> builtIn = builtInNames(kind);
  std::vector<CatalogItem> items;
  // A fixed name is given no id, so there is nothing to pass to `rename` or `remove` for it.
  for (const QString& name : builtIn) items.push_back({.name = name});
  for (const auto& [folded, i] : order) {
    const QString name = orEmpty(own[i]->text);
    // A stored "samsung" is left out of the brands, as the fixed "Samsung" already stands for it.
    if (std::ranges::any_of(builtIn, [&](const QString& fixed) { return sameName(fixed, name); })) continue;
    items.push_back({.id = own[i]->clientId, .name = name});
  }
  return items;
}

QStringList CatalogLists::names(DovraService& store, const QString& shopId, CatalogKind kind) {
  QStringList names;
  for (CatalogItem& item : items(store, shopId, kind)) names.push_back(std::move(item.name));
  return names;
}

bool CatalogLists::taken(DovraService& store, const QString& shopId, CatalogKind kind, QStringView name,
                         const OptionalText& except) {
  return std::ranges::any_of(items(store, shopId, kind), [&](const CatalogItem& item) {
    // `except` lets an item keep its own name, so "honor" can be renamed to "Honor". Fixed names
    // have no id and are therefore still compared.
    return (!except || item.id != except) && sameName(item.name, name);
  });
}

Result<> CatalogLists::add(DovraService& store, SyncTrigger& sync, const QString& shopId, CatalogKind kind,
                           const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return refuse("Enter a name."_tr);
  // Checked on the trimmed name: " samsung " is refused as a brand because "Samsung" is built in.
  if (taken(store, shopId, kind, trimmed)) return refuse(duplicateMessage(trimmed));
  ShopExtra row = SideRows::row(rowIdOf(newUuid()), shop_extra_kind::catalogItem, shopId, nameOf(kind), std::nullopt);
  row.text = trimmed;
  SideRows::putNew(store, std::move(row));
  sync.triggerSync();
  return {};
}

Result<> CatalogLists::rename(DovraService& store, SyncTrigger& sync, const QString& id, const QString& name) {
  const auto row = SideRows::live(store, id);
  // The row may be gone or be a shop extra of another kind; both cases end up without a kind and
  // are refused below.
  const auto kind = row && row->kind == shop_extra_kind::catalogItem ? kindNamed(row->key) : std::nullopt;
  if (!kind) return refuse("That item no longer exists."_tr);
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return refuse("Enter a name."_tr);
  // The shop and the list come from the stored row, so the name is checked against the list the
  // item really belongs to.
  if (taken(store, row->shopId, *kind, trimmed, id)) return refuse(duplicateMessage(trimmed));
  // Only the text and the time of change are set; the row keeps its id, shop and list.
  store.box(boxes::shopExtras).update(id, [&](ShopExtra& renamed) {
    renamed.text = trimmed;
    renamed.updatedAt = Clock::now();
  });
  sync.triggerSync();
  return {};
}

void CatalogLists::remove(DovraService& store, SyncTrigger& sync, const QString& id) {
  // The sync is triggered only when `clear` reports success.
  if (SideRows::clear(store, id)) sync.triggerSync();
}

}  // namespace kelvaro
