#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <optional>

namespace kelvaro {

class UserPrompts;
struct UserModel;

/// Whether the signed-in user may do something, named by a permission key, or open a route. Controllers ask `deny`
/// before they write; pages ask `can` before they show a control and `canSeeCost` before they show buy prices.
///
/// The first source that applies answers: the owner may do everything (also while nobody is signed in); else the
/// keys that the server granted the user, remembered on this machine; else the older per-user flags of the user's
/// record for the keys they cover, and for the other keys the user's role as the shop's cached roles list it
/// (allowed when the user has no role id or the cache lacks the role). Nothing is cached, so a new session or grant
/// counts from the next call; each call is a few look-ups in memory, cheap enough for every entry of the sidebar.
class Access {
public:
  static bool can(const QString& permission);
  /// May see buy prices, costs and profits.
  static bool canSeeCost();
  /// True, after an error toast through `prompts` that says so, when the user may not; false, with nothing shown,
  /// when they may.
  static bool deny(const QString& permission, UserPrompts& prompts);
  /// "Your role does not allow this. Ask the shop owner.", translated.
  static QString deniedMessage();

  /// Remembers the keys that the server granted the user, replacing any earlier grant of whatever user; none when
  /// the server sent no list. Throws when the write fails.
  static void remember(const QString& userId, const std::optional<QStringList>& permissions);
  /// The remembered keys of the signed-in user; none when the grant is another user's, holds no list, or is missing.
  static std::optional<QSet<QString>> granted();

  /// The permission a route needs, or none. The first rule whose path is the route, or a folder above it, decides.
  static std::optional<QString> requiredFor(QStringView route);
  static bool canOpen(QStringView route);
};

/// The "users" record of the signed-in user, or null.
std::shared_ptr<const UserModel> currentStaffRecord();

}  // namespace kelvaro
