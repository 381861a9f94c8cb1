#include "modules/accounting/cash_book_reconciler.h"

#include <QHash>
#include <algorithm>

#include "core/interaction/sync_trigger.h"
#include "core/services/dovra_service.h"
#include "data/box_names.h"
#include "data/models/sale_reversal.h"
#include "data/models/voucher.h"
#include "modules/accounting/account_vouchers.h"
#include "modules/accounting/cash_book.h"
#include "modules/accounting/cash_book_settings.h"
#include "modules/accounting/default_account.h"
#include "modules/accounting/invoice_returns.h"
#include "modules/accounting/payment_token.h"
#include "modules/accounting/voucher_numbers.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {
namespace {

bool belongs(const QString& recordShop, const QString& shopId) {
  return shopId.isEmpty() || recordShop == shopId;
}

qint64 dayOf(DateTime time) {
  return time.toLocal().dayNumber();
}

/// The number after the prefix, for ordering the receipts of one sale; 0 when it has none.
qint64 serialOf(const Voucher& voucher) {
  return QStringView(voucher.number).mid(voucher.number.indexOf(u'-') + 1).toLongLong();
}

/// The accounts that methods post to, resolved once in a pass.
class AccountResolver {
public:
  AccountResolver(DovraService& dovra, const QString& shopId, DateTime now)
      : dovra_(dovra), shopId_(shopId), now_(now) {}

  const Account& accountFor(const QString& method) {
    auto found = resolved_.find(method);
    if (found == resolved_.end()) found = resolved_.insert(method, resolve(method));
    return *found;
  }

private:
  static bool fits(const Account& account, const QString& method) {
    return account.type == (method == payment_token::cash ? account_type::cash : account_type::bank);
  }

  Account resolve(QString method) {
    Box<Account>& accounts = dovra_.box(boxes::accounts);
    if (payment_token::isAccountToken(method)) {
      const auto account = accounts.get(payment_token::accountIdOf(method));
      if (account && !account->isDeleted) return *account;
      method = payment_token::bank;
    }
    CashBookSettings settings(dovra_);
    if (const auto recorded = settings.accountFor(shopId_, method)) {
      // A recorded account that has become of another type no longer takes this method's money.
      const auto account = accounts.get(*recorded);
      if (account && !account->isDeleted && fits(*account, method)) return *account;
    }
    const Account* chosen = nullptr;
    for (const Account& account : accounts.values()) {
      if (account.isDeleted || !belongs(account.shopId, shopId_) || !fits(account, method)) continue;
      if (account.name.toLower().contains(method)) {
        chosen = &account;
        break;
      }
      if (!chosen) chosen = &account;
    }
    Account account =
        chosen ? *chosen
               : DefaultAccount::put(dovra_, shopId_,
                                     method == payment_token::cash ? account_type::cash : account_type::bank, now_);
    settings.setAccount(shopId_, method, account.clientId);
    return account;
  }

  DovraService& dovra_;
  const QString& shopId_;
  const DateTime now_;
  QHash<QString, Account> resolved_;
};

/// The next numbers of both series, drawn once from the box and then counted on, since the vouchers of a pass are
/// written together at its end.
class Numbering {
public:
  Numbering(Box<Voucher>& vouchers, const QString& shopId) : vouchers_(vouchers), shopId_(shopId) {}

  QString next(const QString& voucherType) {
    const QString& prefix = VoucherNumbers::prefixFor(voucherType);
    qint64& last = voucherType == voucher_type::receive ? lastReceipt_ : lastPayment_;
    if (last < 0)
      last = QStringView(VoucherNumbers::next(vouchers_, shopId_, prefix)).mid(prefix.size() + 1).toLongLong() - 1;
    return prefix + u'-' + QString::number(++last).rightJustified(6, u'0');
  }

private:
  Box<Voucher>& vouchers_;
  const QString& shopId_;
  qint64 lastReceipt_ = -1;
  qint64 lastPayment_ = -1;
};

}  // namespace

CashBookResult CashBookReconciler::reconcile(SyncTrigger* sync) {
  const CashBookSettings settings(dovra_);
  const auto since = settings.since(shopId_);
  if (!settings.isEnabled(shopId_) || !since) return {};
  const qint64 sinceDay = dayOf(*since);
  const CashBookSources sources{dovra_, expenses_, invoiceReturns_, shopId_, *since};
  Box<Voucher>& vouchers = dovra_.box(boxes::vouchers);

  const CashBookResult result = dovra_.dovra().commit([&] {
    CashBookResult counts;
    const std::vector<CashBookEntry> plan = CashBook::plan(sources);

    // Nothing is written to the box until the end, so these stay valid.
    std::vector<const Voucher*> automatic;
    QHash<QString, qsizetype> existing;
    existing.reserve(qsizetype(plan.size()));
    for (const Voucher& voucher : vouchers.values()) {
      if (!CashBook::isAuto(voucher) || !belongs(voucher.shopId, shopId_)) continue;
      existing.insert(voucher.clientId, qsizetype(automatic.size()));
      automatic.push_back(&voucher);
    }
    // Which entry each voucher, or each missing id, is planned by: of two entries with one id, the later.
    std::vector<qsizetype> plannedBy(automatic.size(), -1);
    std::vector<qsizetype> voucherOf(plan.size(), -1);
    QHash<QString, qsizetype> missing;
    for (qsizetype i = 0; i < qsizetype(plan.size()); ++i) {
      const auto found = existing.constFind(plan[size_t(i)].id);
      if (found == existing.cend()) {
        missing.insert(plan[size_t(i)].id, i);
        continue;
      }
      voucherOf[size_t(i)] = *found;
      plannedBy[size_t(*found)] = i;
    }

    const DateTime now = Clock::now();
    AccountResolver accounts(dovra_, shopId_, now);
    Numbering numbers(vouchers, shopId_);
    std::vector<std::pair<BoxKey, Voucher>> writes;

    for (qsizetype i = 0; i < qsizetype(plan.size()); ++i) {
      const CashBookEntry& entry = plan[size_t(i)];
      const qsizetype at = voucherOf[size_t(i)];
      if (at < 0 ? missing.value(entry.id) != i : plannedBy[size_t(at)] != i) continue;
      const Voucher* found = at < 0 ? nullptr : automatic[size_t(at)];
      if (!found) {
        const Account& account = accounts.accountFor(entry.method);
        const CashBookTexts texts = CashBook::textsOf(entry, sources);
        Voucher voucher;
        voucher.clientId = entry.id;
        voucher.shopId = shopId_;
        voucher.accountClientId = account.clientId;
        voucher.accountName = account.name;
        voucher.type = entry.isReceipt ? voucher_type::receive : voucher_type::payment;
        voucher.number = numbers.next(voucher.type);
        voucher.amount = entry.amount;
        voucher.date = entry.date;
        voucher.description = texts.description;
        voucher.partyName = texts.party;
        voucher.partyPhone = texts.partyPhone;
        voucher.partyType = texts.partyType;
        voucher.phoneClientId = entry.phoneClientId;
        voucher.createdAt = now;
        voucher.updatedAt = now;
        writes.emplace_back(entry.id, std::move(voucher));
        ++counts.created;
        continue;
      }
      // Days only: the server sends vouchers back at midnight.
      const bool moved = found->date != entry.date && dayOf(found->date) != dayOf(entry.date);
      if (!found->isDeleted && !moved) continue;
      Voucher changed = *found;
      if (moved) changed.date = entry.date;
      changed.isDeleted = false;
      changed.isSynced = false;
      changed.updatedAt = now;
      writes.emplace_back(entry.id, std::move(changed));
      ++(found->isDeleted ? counts.restored : counts.redated);
    }

    // Of the vouchers no longer planned, the receipts of returned sales may stay: gathered by phone first.
    std::vector<const Voucher*> unplanned;
    QHash<QString, std::vector<const Voucher*>> salesByPhone;
    for (size_t at = 0; at < automatic.size(); ++at) {
      const Voucher* voucher = automatic[at];
      if (voucher->isDeleted || plannedBy[at] >= 0) continue;
      // Turning the cash book on again leaves what it wrote before its start day as it is.
      if (dayOf(voucher->date) < sinceDay) continue;
      unplanned.push_back(voucher);
      const auto parsed = CashBook::parse(voucher->clientId);
      if (parsed && parsed->kind == cash_book_kind::sale) {
        salesByPhone[CashBook::phoneOfSaleSource(parsed->source)].push_back(voucher);
      }
    }
    QSet<const Voucher*> kept;
    if (!salesByPhone.isEmpty()) {
      QHash<QString, std::vector<const SaleReversal*>> returnsByPhone;
      for (const SaleReversal& reversal : dovra_.box(boxes::saleReversals).values()) {
        if (reversal.isDeleted || reversal.wasInstallment || !belongs(reversal.shopId, shopId_)) continue;
        if (salesByPhone.contains(reversal.phoneClientId)) returnsByPhone[reversal.phoneClientId].push_back(&reversal);
      }
      for (auto [phone, receipts] : salesByPhone.asKeyValueRange()) {
        auto returns = returnsByPhone.value(phone);
        stableSort(returns, [](const SaleReversal* a, const SaleReversal* b) { return a->reversedAt < b->reversedAt; });
        stableSort(receipts, [](const Voucher* a, const Voucher* b) { return serialOf(*a) < serialOf(*b); });
        for (const SaleReversal* reversal : returns) {
          // A return that counts for an invoice undid that invoice's sale, whose payments are the invoice's.
          if (invoiceReturns_.invoiceOf(*reversal)) continue;
          const auto keeps = std::ranges::find_if(receipts, [&](const Voucher* receipt) {
            return !kept.contains(receipt) && dayOf(reversal->reversedAt) >= dayOf(receipt->date) &&
                   receipt->amount == reversal->salePrice - reversal->creditApplied;
          });
          if (keeps != receipts.end()) kept.insert(*keeps);
        }
      }
    }
    for (const Voucher* voucher : unplanned) {
      if (kept.contains(voucher)) continue;
      Voucher cancelled = *voucher;
      cancelled.isDeleted = true;
      cancelled.isSynced = false;
      cancelled.updatedAt = now;
      writes.emplace_back(voucher->clientId, std::move(cancelled));
      ++counts.cancelled;
    }

    if (!writes.empty()) vouchers.putAll(std::move(writes));
    return counts;
  });
  if (result.changes() > 0 && sync) sync->triggerSync();
  return result;
}

void CashBookReconciler::ensureDefaultAccounts(DovraService& dovra, const QString& shopId) {
  if (shopId.isEmpty()) return;
  const Box<Account>& accounts = dovra.box(boxes::accounts);
  const DateTime now = Clock::now();
  dovra.dovra().commit([&] {
    for (const QString& type : {account_type::cash, account_type::bank}) {
      const bool has = std::ranges::any_of(accounts.values(), [&](const Account& account) {
        return !account.isDeleted && account.shopId == shopId && account.type == type;
      });
      if (!has) DefaultAccount::put(dovra, shopId, type, now);
    }
  });
}

bool CashBookReconciler::isUntouchedDefault(DovraService& dovra, const Account& account) {
  return account.clientId.startsWith(u"auto-") && account.openingBalance == 0 &&
         AccountVouchers::liveOf(dovra.box(boxes::vouchers), account.clientId).empty();
}

}  // namespace kelvaro
