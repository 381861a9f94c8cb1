/*
 * Reads the accounts box afresh on each call and maps what it finds to payment tokens. `live` is
 * the common filter: `primary` picks from its result, and `choices` sorts that result and asks
 * `primary` which two entries get the short tokens. Labels are looked up by id without the filter,
 * so that old records keep their account's name.
 */
#include "modules/accounting/payment_accounts.h"

#include <algorithm>

#include "core/services/dovra_service.h"
#include "data/box_names.h"
#include "l10n/app_trans.h"
#include "modules/accounting/cash_book_reconciler.h"
#include "modules/accounting/cash_book_settings.h"
#include "modules/accounting/payment_token.h"
#include "platform/stable_sort.h"

namespace kelvaro {
namespace {

// Only tells cash from everything else. "Not cash" can stand for bank here because `live` has
// already dropped the accounts that are not cash-like.
bool isOfKind(const Account& account, bool wantCash) {
  return (account.type == account_type::cash) == wantCash;
}

}  // namespace

std::vector<std::shared_ptr<const Account>> PaymentAccounts::live(const QString& shopId) const {
  const Box<Account>& accounts = dovra_.box(boxes::accounts);
  std::vector<std::shared_ptr<const Account>> found;
  for (const BoxKey& key : accounts.keys()) {
    auto account = accounts.get(key);
    if (!account || account->isDeleted || !account->isCashLike()) continue;
    if (!shopId.isEmpty() && account->shopId != shopId) continue;
    found.push_back(std::move(account));
  }
  return found;
}

std::shared_ptr<const Account> PaymentAccounts::primary(const QString& shopId, const QString& kind) const {
  const bool wantCash = kind == payment_token::cash;
  const auto accounts = live(shopId);
  if (const auto recorded = CashBookSettings(dovra_).accountFor(shopId, kind)) {
    // The recorded id is searched among the live accounts rather than read from the box, so a
    // deleted account is passed over and the search by name below decides.
    const auto found = std::ranges::find(accounts, *recorded, &Account::clientId);
    if (found != accounts.end() && isOfKind(**found, wantCash)) return *found;
  }
  std::shared_ptr<const Account> first;
  for (const auto& account : accounts) {
    if (!isOfKind(*account, wantCash)) continue;
    // A match by name wins even after `first` is set: for "bank", with "Savings" before "Main
    // Bank", the second is returned.
    if (account->name.toLower().contains(kind)) return account;
    if (!first) first = account;
  }
  return first;
}

std::vector<PaymentChoice> PaymentAccounts::choices(const QString& shopId) const {
  auto accounts = live(shopId);
  if (accounts.empty()) return {{payment_token::cash, "cash"_tr}, {payment_token::bank, "bank"_tr}};
  stableSort(accounts, [](const auto& a, const auto& b) {
    const bool aCash = a->type == account_type::cash;
    const bool bCash = b->type == account_type::cash;
    if (aCash != bCash) return aCash;
    return a->name.toLower() < b->name.toLower();
  });
  const auto cash = primary(shopId, payment_token::cash);
  const auto bank = primary(shopId, payment_token::bank);
  std::vector<PaymentChoice> choices;
  for (const auto& account : accounts) {
    // Pointers are compared, not ids, and `primary` has read the box again, so this needs the box
    // to hand out the same object for an unchanged record. Otherwise the primary accounts would
    // get account tokens instead of "cash" and "bank".
    const QString token = account == cash   ? payment_token::cash
                          : account == bank ? payment_token::bank
                                            : payment_token::forAccount(account->clientId);
    choices.push_back({token, account->name});
  }
  return choices;
}

QString PaymentAccounts::labelFor(const QString& token) const {
  if (payment_token::isAccountToken(token)) {
    const auto account = dovra_.box(boxes::accounts).get(payment_token::accountIdOf(token));
    return account ? account->name : QString("Account"_tr);
  }
  return token == payment_token::cash ? "cash"_tr : "bank"_tr;
}

AccountNameOf PaymentAccounts::accountNames() const {
  // The lambda captures the service and not `this`, so it may outlive this object but not the
  // service.
  return [&dovra = dovra_](const QString& accountId) -> OptionalText {
    const auto account = dovra.box(boxes::accounts).get(accountId);
    return account ? OptionalText(account->name) : std::nullopt;
  };
}

void PaymentAccounts::ensureForShop(const QString& shopId) const {
  CashBookReconciler::ensureDefaultAccounts(dovra_, shopId);
}

}  // namespace kelvaro
