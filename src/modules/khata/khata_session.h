#pragma once

#include <QString>
#include <memory>

#include "platform/text.h"

namespace kelvaro {

struct UserModel;

/// The session's shop id; empty when no shop is chosen or there is no session service, which lets every shop through.
QString sessionShopId();
/// The signed-in user's record, or null.
std::shared_ptr<const UserModel> sessionUser();
/// The signed-in user's name; none when nobody is signed in or the name is empty.
OptionalText sessionUserName();

}  // namespace kelvaro
