/*
 * Makes the stored automatic vouchers of a shop match the plan worked out by the cash book's
 * cache. A pass refreshes the cache, compares voucher and plan id by id, and sorts each difference
 * into a change, a possible cancellation or a missing voucher. Possible cancellations are then
 * weighed phone by phone against the sale returns, and missing vouchers get an account and a
 * number. Changes to vouchers are gathered in one list and put in the box at the end of a single
 * commit, so comparisons see the state before the pass. The cache learns of the outcome only after
 * that commit has succeeded.
 */
#include "modules/accounting/cash_book_reconciler.h"

#include <QHash>
#include <algorithm>

#include "core/interaction/sync_trigger.h"
#include "core/services/dovra_service.h"
#include "data/box_names.h"
#include "data/models/sale_reversal.h"
#include "data/models/voucher.h"
#include "data/record_indexes.h"
#include "modules/accounting/account_vouchers.h"
#include "modules/accounting/cash_book.h"
#include "modules/accounting/cash_book_cache.h"
#include "modules/accounting/cash_book_settings.h"
#include "modules/accounting/default_account.h"
#include "modules/accounting/invoice_returns.h"
#include "modules/accounting/payment_token.h"
#include "modules/accounting/voucher_numbers.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {
namespace {

// An empty `shopId` matches the records of all shops.
bool belongs(const QString& recordShop, const QString& shopId) {
  return shopId.isEmpty() || recordShop == shopId;
}

// Days are those of local time: 23:50 and 00:10 are different days though twenty minutes apart.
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

  // The reference points into `resolved_` and holds only until the next call, whose insert may
  // move the stored accounts. The pass uses it up before it asks for another.
  const Account& accountFor(const QString& method) {
    auto found = resolved_.find(method);
    if (found == resolved_.end()) found = resolved_.insert(method, resolve(method));
    return *found;
  }

private:
  // Cash needs an account of the cash type; any other method needs one of the bank type.
  static bool fits(const Account& account, const QString& method) {
    return account.type == (method == payment_token::cash ? account_type::cash : account_type::bank);
  }

  // Tries in turn the account a token names, the one recorded in the settings, a fitting account
  // of the shop, and a new default. `method` is a copy, so falling back to bank here leaves the
  // key in `resolved_` as the caller gave it, and a token whose account is gone is worked out only
  // once in a pass.
  Account resolve(QString method) {
    Box<Account>& accounts = dovra_.box(boxes::accounts);
    if (payment_token::isAccountToken(method)) {
      // A named account is taken as it is, whatever its type; only a missing or deleted one sends
      // the money to the bank method.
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
      // A name that contains the method wins at once. Otherwise the first fitting account in box
      // order is kept while the search goes on for a better name.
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
    // Recording the choice keeps later passes on the same account, even when another account with
    // a better matching name is added.
    settings.setAccount(shopId_, method, account.clientId);
    return account;
  }

  DovraService& dovra_;
  // Refers to the caller's id, which must outlive the resolver.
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
    // Receipts and payments count separately; every type but receive uses the payment series.
    qint64& last = voucherType == voucher_type::receive ? lastReceipt_ : lastPayment_;
    // A negative value means the series has not been drawn yet. If the box offers 000042 as the
    // next number, 41 is stored here, and the increment below gives out 42, then 43, without
    // asking the box again.
    if (last < 0)
      last = QStringView(VoucherNumbers::next(vouchers_, shopId_, prefix)).mid(prefix.size() + 1).toLongLong() - 1;
    // Padding never cuts: 42 becomes 000042, while 1000000 keeps its seven digits.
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
  // Used when the caller keeps no cache; it lives for this pass only.
  CashBookCache ownCache;
  CashBookCache& cache = cache_ ? *cache_ : ownCache;

  CashBookResult result;
  try {
    const CashBookCache::Changes changes = cache.refresh(sources);
    // These three are filled inside the commit but declared outside it, because the cache is told
    // of them after the commit has gone through.
    QHash<QString, QStringList> kept;
    quint64 vouchersBefore = 0;
    std::vector<BoxKey> written;
    result = dovra_.dovra().commit([&] {
      CashBookResult counts;
      // The automatic vouchers of the shop, as they stood before this pass: nothing is written until its end.
      QHash<QString, const Voucher*> existing;
      // Owns the vouchers fetched one by one, so that the plain pointers to them stay valid until
      // the pass is over.
      std::vector<Shared<Voucher>> held;
      QSet<QString> ids;
      if (changes.everything) {
        // The numbers' lookup is built by the first voucher numbered: now, rather than in the pass of a sale.
        VoucherNumbers::next(vouchers, shopId_, VoucherNumbers::receiptPrefix);
        for (const Voucher& voucher : vouchers.values()) {
          if (CashBook::isAuto(voucher) && belongs(voucher.shopId, shopId_))
            existing.insert(voucher.clientId, &voucher);
        }
        ids.reserve(existing.size());
        // Both sides are needed: planned ids reveal vouchers to create, existing ids reveal
        // vouchers no longer planned. The set merges those found on both sides.
        for (const QString& id : cache.plannedIds()) ids.insert(id);
        for (const QString& id : existing.keys()) ids.insert(id);
      } else {
        ids = changes.ids;
      }
      // Gives null for an id without a voucher, and also for a voucher that is typed by hand or
      // belongs to another shop.
      const auto voucherOf = [&](const QString& id) -> const Voucher* {
        if (changes.everything) return existing.value(id);
        Shared<Voucher> voucher = vouchers.get(id);
        if (!voucher || !CashBook::isAuto(*voucher) || !belongs(voucher->shopId, shopId_)) return nullptr;
        held.push_back(voucher);
        return voucher.get();
      };

      const DateTime now = Clock::now();
      std::vector<std::pair<BoxKey, Voucher>> writes;
      std::vector<const CashBookCache::Planned*> missing;
      // Of the vouchers no longer planned, the receipts of returned sales may stay: gathered by phone first.
      std::vector<const Voucher*> unplanned;
      QHash<QString, std::vector<const Voucher*>> salesByPhone;
      QSet<QString> phones = changes.phones;
      const auto saleOf = [](const QString& id) -> std::optional<QString> {
        // The kind first, which makes no texts: most ids are of other kinds.
        if (AutomaticVoucherId::kindOf(id) != cash_book_kind::sale) return std::nullopt;
        const auto parsed = CashBook::parse(id);
        if (!parsed || parsed->kind != cash_book_kind::sale) return std::nullopt;
        return CashBook::phoneOfSaleSource(parsed->source);
      };
      const auto unplannedLive = [&](const Voucher* voucher) {
        // Turning the cash book on again leaves what it wrote before its start day as it is.
        return voucher && !voucher->isDeleted && dayOf(voucher->date) >= sinceDay;
      };

      for (const QString& id : std::as_const(ids)) {
        const Voucher* found = voucherOf(id);
        const std::optional<QString> soldPhone = saleOf(id);
        // Whether a receipt of the phone is kept may change with any of its sales.
        if (soldPhone && !changes.everything) phones.insert(*soldPhone);
        if (const CashBookCache::Planned* planned = cache.planned(id)) {
          if (!found) {
            missing.push_back(planned);
            continue;
          }
          const CashBookEntry& entry = *planned->entry;
          // Days only: the server sends vouchers back at midnight.
          const bool moved = found->date != entry.date && dayOf(found->date) != dayOf(entry.date);
          // Amount and method need no comparison, since the id is made from kind, source, amount
          // and method. When an expense of 500 is corrected to 600, the id for 500 drops out of
          // the plan and the id for 600 is missing, so one voucher is cancelled and another
          // created.
          if (!found->isDeleted && !moved) continue;
          // Starting from a copy keeps the number, account and texts the voucher was first given.
          Voucher changed = *found;
          if (moved) changed.date = entry.date;
          changed.isDeleted = false;
          changed.isSynced = false;
          changed.updatedAt = now;
          writes.emplace_back(id, std::move(changed));
          // A voucher both restored and moved counts once, as restored.
          ++(found->isDeleted ? counts.restored : counts.redated);
          continue;
        }
        if (!unplannedLive(found)) continue;
        // Only a candidate for cancelling: the returns of its phone are looked at below before
        // that is settled.
        unplanned.push_back(found);
        if (soldPhone) salesByPhone[*soldPhone].push_back(found);
      }

      for (const QString& phone : salesByPhone.keys()) phones.insert(phone);
      QSet<const Voucher*> keptReceipts;
      for (const QString& phone : std::as_const(phones)) {
        std::vector<const Voucher*> receipts = salesByPhone.value(phone);
        // The receipts kept before that this pass did not look at yet.
        for (const QString& id : cache.keptOf(phone)) {
          // Ids of this pass were sorted above, and a planned receipt needs no return to keep it.
          if (ids.contains(id) || cache.planned(id)) continue;
          const Voucher* receipt = voucherOf(id);
          if (!unplannedLive(receipt)) continue;
          unplanned.push_back(receipt);
          receipts.push_back(receipt);
        }
        // The entry is made even if it stays empty, so that the cache also hears of phones that
        // keep no receipt.
        QStringList& keptOfPhone = kept[phone];
        if (receipts.empty()) continue;
        std::vector<const SaleReversal*> returns;
        Box<SaleReversal>& reversals = dovra_.box(boxes::saleReversals);
        for (const BoxKey& key : record_index::reversalsByPhone(reversals).find(phone)) {
          const auto reversal = reversals.get(key);
          if (!reversal || reversal->isDeleted || reversal->wasInstallment || !belongs(reversal->shopId, shopId_)) {
            continue;
          }
          returns.push_back(reversal.get());
        }
        // Returns choose their receipts from the oldest on; those of the same moment keep the
        // order they were found in.
        stableSort(returns, [](const SaleReversal* a, const SaleReversal* b) { return a->reversedAt < b->reversedAt; });
        // The ids come from a hash set in no fixed order. Sorting by key first and then stably by
        // serial settles equal serials by key, so the same data keeps the same receipts in each
        // pass.
        std::ranges::sort(receipts, {}, [](const Voucher* receipt) { return BoxKey(receipt->clientId); });
        stableSort(receipts, [](const Voucher* a, const Voucher* b) { return serialOf(*a) < serialOf(*b); });
        for (const SaleReversal* reversal : returns) {
          // A return that counts for an invoice undid that invoice's sale, whose payments are the invoice's.
          if (invoiceReturns_.invoiceOf(*reversal)) continue;
          // The first receipt not yet taken, dated no later than the day of the return, whose
          // amount is what was paid beyond store credit. A sale at 50,000 with 5,000 of credit
          // matches a receipt of 45,000. Each receipt answers for one return only, so two returned
          // sales at the same price need two receipts.
          const auto match = std::ranges::find_if(receipts, [&](const Voucher* receipt) {
            return !keptReceipts.contains(receipt) && dayOf(reversal->reversedAt) >= dayOf(receipt->date) &&
                   receipt->amount == reversal->salePrice - reversal->creditApplied;
          });
          if (match != receipts.end()) {
            keptReceipts.insert(*match);
            keptOfPhone.push_back((*match)->clientId);
          }
        }
      }
      for (const Voucher* voucher : unplanned) {
        if (keptReceipts.contains(voucher)) continue;
        Voucher cancelled = *voucher;
        // The voucher is only marked, so its number stays taken and a later pass can restore it if
        // its source is planned again.
        cancelled.isDeleted = true;
        cancelled.isSynced = false;
        cancelled.updatedAt = now;
        writes.emplace_back(voucher->clientId, std::move(cancelled));
        ++counts.cancelled;
      }

      // New vouchers are numbered in the order of the plan.
      std::ranges::sort(missing, {}, &CashBookCache::Planned::place);
      AccountResolver accounts(dovra_, shopId_, now);
      Numbering numbers(vouchers, shopId_);
      for (const CashBookCache::Planned* planned : missing) {
        const CashBookEntry& entry = *planned->entry;
        const Account& account = accounts.accountFor(entry.method);
        const CashBookTexts texts = CashBook::textsOf(entry, sources);
        Voucher voucher;
        voucher.clientId = entry.id;
        voucher.shopId = shopId_;
        voucher.accountClientId = account.clientId;
        // The name is copied at creation; a pass that finds the voucher in place does not compare
        // it with the account's present name.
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
      }

      // Read just before the write, so it stands for the box without the vouchers of this pass.
      vouchersBefore = vouchers.revision();
      written.reserve(writes.size());
      // The keys are taken before `writes` is moved away below.
      for (const auto& [key, voucher] : writes) written.push_back(key);
      if (!writes.empty()) vouchers.putAll(std::move(writes));
      return counts;
    });
    cache.passed(changes, kept, vouchers, vouchersBefore, written);
  } catch (...) {
    // The cache was refreshed for changes whose vouchers may not have been stored. It must not
    // carry that into the next pass, which would then take them for done.
    cache.forget();
    throw;
  }
  // Asked for after the commit, so the sync finds the new vouchers stored.
  if (result.changes() > 0 && sync) sync->triggerSync();
  return result;
}

// Deleted accounts do not count as present, and the shop id must match exactly. Both accounts are
// made in one commit.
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

// The cheap tests come first, so vouchers are searched only for accounts that could qualify.
bool CashBookReconciler::isUntouchedDefault(DovraService& dovra, const Account& account) {
  return account.clientId.startsWith(u"auto-") && account.openingBalance == 0 &&
         AccountVouchers::liveOf(dovra.box(boxes::vouchers), account.clientId).empty();
}

}  // namespace kelvaro
