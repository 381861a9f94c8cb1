#pragma once

#include <QString>

/// Keys of the "settings" box. A key that ends in "_" belongs to a family: the shop or user id follows it.
namespace kelvaro::settings_key {

using namespace Qt::StringLiterals;

/// {"user": the user's id, "list": the permission keys the server granted them, or null}.
inline const QString myPermissions = u"my_permissions"_s;

/// The owner approval PIN's salt and digest, always written together.
inline const QString ownerPinSalt = u"owner_pin_salt"_s;
inline const QString ownerPinHash = u"owner_pin_hash"_s;

/// The branches besides the main one, as a list of {"id", "name"} maps in the order they were made.
inline const QString branches = u"branches"_s;
inline const QString mainBranchName = u"main_branch_name"_s;
/// The branch chosen on this machine; absent while every branch is shown.
inline const QString currentBranch = u"current_branch"_s;

}  // namespace kelvaro::settings_key
