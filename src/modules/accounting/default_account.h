#pragma once

#include <QString>

#include "data/models/account.h"

namespace kelvaro {

class DovraService;

/// The two accounts every shop can count on: "auto-" + shop id + "-cash", named "Cash Drawer", and "auto-" + shop id
/// + "-bank", named "Bank". The cash book makes them when it has nowhere else to post.
class DefaultAccount {
public:
  /// `type` is "cash" or "bank".
  static QString idFor(const QString& shopId, const QString& type);
  /// Makes the shop's default account of `type` live: a new one with an opening balance of 0, or, when a record of
  /// that id exists (removed, or given another type), that record revived with the default's type and its own name,
  /// note and opening balance, so that no balance the shop typed is lost. Returns what was written.
  static Account put(DovraService& dovra, const QString& shopId, const QString& type, DateTime now);
};

}  // namespace kelvaro
