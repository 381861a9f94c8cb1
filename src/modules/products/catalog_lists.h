#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

#include "core/result.h"
#include "core/services/dovra_service.h"

namespace kelvaro {

class SyncTrigger;

/// The pick lists that the shop chooses names from.
enum class CatalogKind { brand, category, unit, color, phoneCategory, expense };

/// One name of a pick list: the shop's own when it has the id of its row, else built in.
struct CatalogItem {
  OptionalText id;
  QString name;

  bool isOwn() const { return id.has_value(); }
  friend bool operator==(const CatalogItem&, const CatalogItem&) = default;
};

/// Every pick list: the built-in names of its kind, which cannot be changed, followed by the shop's own, which are
/// rows of "shop_extras" and travel with the sync. Names compare ignoring letter case, so no list holds a name twice.
/// Renaming or removing a name leaves the records that use it as they are.
class CatalogLists {
public:
  /// "brand", "category", "unit", "color", "phoneCategory", "expense": the name stored in a row's key.
  static QString nameOf(CatalogKind kind);
  static std::optional<CatalogKind> kindNamed(QStringView name);
  static std::span<const QString> builtInNames(CatalogKind kind);

  /// The built-in names in their order, then the shop's own sorted ignoring case, those that repeat a built-in name
  /// left out. Every shop's own names for an empty shop id.
  static std::vector<CatalogItem> items(DovraService& store, const QString& shopId, CatalogKind kind);
  static QStringList names(DovraService& store, const QString& shopId, CatalogKind kind);

  /// Whether the list already holds the name, not counting the item `except`.
  static bool taken(DovraService& store, const QString& shopId, CatalogKind kind, QStringView name,
                    const OptionalText& except = std::nullopt);

  /// Adds the name without surrounding blanks and asks for a sync. Refused for a blank name or one the list holds.
  static Result<> add(DovraService& store, SyncTrigger& sync, const QString& shopId, CatalogKind kind,
                      const QString& name);
  /// Refused for a row that is gone or no pick-list name, a blank name, or one the list holds besides this item.
  static Result<> rename(DovraService& store, SyncTrigger& sync, const QString& id, const QString& name);
  /// Stops offering the shop's own name; does nothing for an id that names no row.
  static void remove(DovraService& store, SyncTrigger& sync, const QString& id);
};

}  // namespace kelvaro
