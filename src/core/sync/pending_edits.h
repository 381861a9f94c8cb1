#pragma once

#include <QString>
#include <optional>

#include "core/settings/settings.h"
#include "store/value.h"

namespace kelvaro {

/// A profile or shop edit that waits in the "settings" box for the next upload: its members are the server's JSON
/// keys of the fields that were edited.
struct PendingEdit {
  /// Where it waits: the owner's key, or the unsuffixed key of an older version.
  QString key;
  ValueMap members;
};

/// The signed-in user's waiting profile edit: under "pending_profile_" + user id, else under "pending_profile".
/// None when there is none, or the key holds something other than a map (which is then left alone).
std::optional<PendingEdit> pendingProfileEdit(const Settings& settings, const QString& userId);
/// The shop's waiting edit, likewise under "pending_shop_" + shop id or "pending_shop".
std::optional<PendingEdit> pendingShopEdit(const Settings& settings, const QString& shopId);

}  // namespace kelvaro
