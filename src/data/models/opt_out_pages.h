#pragma once

#include <QString>

namespace kelvaro {

/// Whether a page of a shop's module list is on with its module until its off marker is listed, rather than off
/// once another page of its module is listed (see `ShopModel::pageEnabled`).
bool isOptOutPage(const QString& pageKey);

}  // namespace kelvaro
