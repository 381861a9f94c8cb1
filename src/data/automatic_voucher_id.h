#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace kelvaro {

/// What an automatic voucher of the cash book was made from. Its id is "cb:", the kind, ":", the source, ":", the
/// amount and ":" and the payment method, where the source may hold colons itself and an account method is
/// "acct:" and an id. The cash book makes these ids; the ledgers and the registers read them back.
struct AutomaticVoucherId {
  QString kind;
  QString source;

  /// Whether the voucher with this id is one the cash book posts by itself.
  static bool isAutomatic(QStringView voucherId) { return voucherId.startsWith(u"cb:"); }
  /// The kind and source of an automatic id; none for any other id, and for one of fewer than four parts.
  static std::optional<AutomaticVoucherId> parse(QStringView voucherId);
  /// The kind alone, as `parse` gives it, without making any text: for a look at every voucher of a shop.
  static std::optional<QStringView> kindOf(QStringView voucherId);
};

}  // namespace kelvaro
