#pragma once

#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "data/json.h"
#include "platform/text.h"

namespace kelvaro {

/// How many of a module's actions a role grants, of how many the module has.
struct ModuleCount {
  qint64 have = 0;
  qint64 total = 0;

  /// Throws `JsonTypeError` when "have" or "total" holds a value that is no number.
  static ModuleCount fromJson(const Json& json);
  Json toJson() const;

  friend bool operator==(const ModuleCount&, const ModuleCount&) = default;
};

/// A staff role as the shop's server defines it. Roles are never stored as records: they travel as JSON only.
struct Role {
  qint64 id = 0;
  QString name;
  OptionalText description;
  bool isSystem = false;  ///< Built into the server; keeps its name.
  bool isOwner = false;   ///< Grants everything.
  /// Each a module key and an action joined by ".", such as "reports.view".
  QStringList permissions;
  qint64 memberCount = 0;
  /// By module key, in the order the server sent them.
  std::vector<std::pair<QString, ModuleCount>> moduleCounts;

  /// Throws `JsonTypeError` when "id" is missing or no integer, or a member holds a value of another kind.
  static Role fromJson(const Json& json);
  Json toJson() const;

  /// The permission flags of the older per-user scheme that the role amounts to, under their JSON names, in a
  /// fixed order. The owner's role has them all.
  std::vector<std::pair<QString, bool>> legacyFlags() const;

  friend bool operator==(const Role&, const Role&) = default;
};

}  // namespace kelvaro
