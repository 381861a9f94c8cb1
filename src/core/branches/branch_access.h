#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvaro {

class DovraService;
class SyncTrigger;

/// Which branches a staff member may see, as the owner set it. One row of "shop_extras" per limited member, which
/// travels with the sync; no row, or a deleted one, means every branch. The owner is never limited.
class BranchAccess {
public:
  /// The branch ids the signed-in user may see, or none for no limits: nobody signed in, the owner, or no row.
  static std::optional<QSet<QString>> forCurrentUser(DovraService& store);
  /// The allowed ids of the member's row, or none for no limits. An empty set limits them to the main branch. The
  /// ids are not checked against the branches that exist.
  static std::optional<QSet<QString>> allowedFor(DovraService& store, const QString& shopId, const QString& userId);
  /// Limits the member to `branchIds`, or lifts every limit with none, and asks `sync` to send the change.
  static void set(DovraService& store, SyncTrigger& sync, const QString& shopId, const QString& userId,
                  const std::optional<QStringList>& branchIds);

  /// The id of a member's row: "ba:", the shop id, ":" and the user id.
  static QString rowId(const QString& shopId, const QString& userId);
};

}  // namespace kelvaro
