#include "core/sync/pending_edits.h"

#include "core/settings/settings_keys.h"

namespace kelvaro {
namespace {

std::optional<PendingEdit> pendingUnder(const Settings& settings, const SettingKey<std::optional<ValueMap>>& own,
                                        const SettingKey<std::optional<ValueMap>>& older) {
  // The owner's own key wins, even when it holds no map: the older one is then somebody else's leftover.
  const auto& key = settings.contains(own.name) ? own : older;
  std::optional<ValueMap> members = settings.get(key);
  if (!members) return std::nullopt;
  return PendingEdit{key.name, *std::move(members)};
}

}  // namespace

std::optional<PendingEdit> pendingProfileEdit(const Settings& settings, const QString& userId) {
  return pendingUnder(settings, setting::pendingProfileOf(userId), setting::pendingProfile);
}

std::optional<PendingEdit> pendingShopEdit(const Settings& settings, const QString& shopId) {
  return pendingUnder(settings, setting::pendingShopOf(shopId), setting::pendingShop);
}

}  // namespace kelvaro
