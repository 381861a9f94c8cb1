#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "core/format/labels.h"
#include "data/models/account.h"

namespace kelvaro {

class DovraService;

/// One entry of a payment picker: the token a money record stores, and the name the user sees.
struct PaymentChoice {
  QString token;
  QString label;
  friend bool operator==(const PaymentChoice&, const PaymentChoice&) = default;
};

/// The ways a shop can pay and be paid, as payment tokens: its live cash and bank accounts, of which the primary
/// cash account is offered as "cash" and the primary bank account as "bank". The account a picker shows for a
/// token is the account the cash book posts that token to.
class PaymentAccounts {
public:
  /// Reaches "accounts", "settings" and "vouchers" through `dovra`, which must have them open.
  explicit PaymentAccounts(DovraService& dovra) : dovra_(dovra) {}

  /// The shop's accounts of type "cash" or "bank" that are not deleted, in box order; every shop's when `shopId` is
  /// empty. Active or not.
  std::vector<std::shared_ptr<const Account>> live(const QString& shopId) const;

  /// The account that the token `kind` ("cash" or "bank") stands for: the one the cash book last posted it to, while
  /// it is live and still of that kind; else the first live account of the kind whose name holds the kind's word in
  /// any case; else the first of the kind. Null when the shop has none.
  std::shared_ptr<const Account> primary(const QString& shopId, const QString& kind) const;

  /// Cash accounts first, then bank accounts, each by name; "Cash" and "Bank Transfer" when the shop has none.
  std::vector<PaymentChoice> choices(const QString& shopId) const;

  /// An account token's account name (also of a removed account), "Account" when it is unknown; "Cash" for "cash";
  /// "Bank Transfer" for anything else, the wallets included.
  QString labelFor(const QString& token) const;

  /// Names the accounts of account tokens, for `paymentMethodLabel`.
  AccountNameOf accountNames() const;

  /// `CashBookReconciler::ensureDefaultAccounts` of the shop: start-up calls it for the signed-in shop.
  void ensureForShop(const QString& shopId) const;

private:
  DovraService& dovra_;
};

}  // namespace kelvaro
