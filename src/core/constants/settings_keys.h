#pragma once

#include <QString>

#include "core/settings/settings_keys.h"

/// The names of the settings keys that access, the owner PIN and branches read and write. Each key, with its form
/// and default, is declared once in `setting::`; these are its name.
namespace kelvaro::settings_key {

/// {"user": the user's id, "list": the permission keys the server granted them, or null}.
inline const QString& myPermissions = setting::myPermissions.name;

/// The owner approval PIN's salt and digest, always written together.
inline const QString& ownerPinSalt = setting::ownerPinSalt.name;
inline const QString& ownerPinHash = setting::ownerPinHash.name;

/// The branches besides the main one, as a list of {"id", "name"} maps in the order they were made.
inline const QString& branches = setting::branches.name;
inline const QString& mainBranchName = setting::mainBranchName.name;
/// The branch chosen on this machine; absent while every branch is shown.
inline const QString& currentBranch = setting::currentBranch.name;

}  // namespace kelvaro::settings_key
