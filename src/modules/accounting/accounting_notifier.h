#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/util/list_sort.h"
#include "data/box_revisions.h"
#include "data/models/account.h"
#include "data/models/voucher.h"
#include "data/records.h"
#include "modules/accounting/voucher_branch.h"
#include "modules/payables/voucher_posting.h"
#include "platform/observable.h"
#include "platform/signal.h"

namespace kelvaro {

class DovraService;
class SyncTrigger;
class UserPrompts;
class InvoiceReturns;
class LedgerDirectory;
class LedgerPerson;
class VoucherRegister;
struct PhoneRecord;

/// One line of an account's ledger: a voucher and the account's balance just after it.
struct LedgerLine {
  Rupees balance = 0;
  Shared<Voucher> voucher;
};

/// The shop's accounts and the vouchers that the branch shown sees, with the order and the type filter of the
/// vouchers page. Balances are never stored: an account's balance is its opening balance and its vouchers of the
/// branch shown, so the opening balance counts in full in every branch.
class AccountingState {
public:
  inline static const QString allTypes = u"all"_s;

  AccountingState() = default;
  /// `accounts` live, by name; `vouchers` live, newest first.
  AccountingState(Records<Account> accounts, Records<Voucher> vouchers, QString typeFilter, ListSort sort);

  const Records<Account>& accounts() const { return accounts_; }
  const Records<Voucher>& vouchers() const { return vouchers_; }
  const QString& typeFilter() const { return typeFilter_; }
  ListSort sort() const { return sort_; }

  /// The vouchers of the type filter in the chosen order; by name, a voucher is known by its party, else its
  /// description, else its account.
  Records<Voucher> filteredVouchers() const;
  Rupees totalReceived() const;
  Rupees totalPaid() const;
  /// The balances of the live cash and bank accounts together.
  Rupees cashOnHand() const;

  Rupees balanceOf(const Account& account) const;
  /// How many of the vouchers the branch shown sees stand in the account.
  int entriesOf(const QString& accountId) const { return entries_.value(accountId); }
  /// The account's vouchers, newest first.
  Records<Voucher> vouchersFor(const QString& accountId) const;
  /// Newest first; the first line's balance is the account's balance.
  std::vector<LedgerLine> ledgerFor(const Account& account) const;

  AccountingState withSort(ListSort sort) const;
  AccountingState withTypeFilter(QString typeFilter) const;

  /// Tells one state from another: a state built or changed since differs, a copy does not.
  quint64 generation() const { return generation_; }

private:
  friend class AccountingNotifier;

  /// Takes the `removed` vouchers out and places the `added` live ones of `shopId` where their dates put them. False,
  /// with the state left half-changed, when an added voucher ties with another on both of its times: only a rebuild
  /// orders those as it would.
  bool patch(const Records<Voucher>& removed, const Records<Voucher>& added, const QString& shopId);
  void newGeneration();

  Records<Account> accounts_;
  Records<Voucher> vouchers_;
  QString typeFilter_ = allTypes;
  ListSort sort_;
  /// What the vouchers of each account come to.
  QHash<QString, Rupees> posted_;
  QHash<QString, int> entries_;
  quint64 generation_ = 0;
};

/// An account as its form gives it.
struct AccountDraft {
  QString name;
  QString type = account_type::cash;
  Rupees openingBalance = 0;
  OptionalText note;
  bool isActive = true;
};

/// The one writer of accounts and of typed vouchers; every book that moves money of its own (collections, loans,
/// cheques, payables, transfers) posts through `addVoucher` and takes a voucher back with `cancelVoucher`. Vouchers
/// are numbered in the shop's two series, shared with the automatic cash book, whose own vouchers can be cancelled
/// here but not edited.
///
/// A refusal is told to the user through `prompts` ("No access", "Books locked", "Auto") and the operation writes
/// nothing; a broken disk throws, with nothing written. Each write asks for a sync.
class AccountingNotifier final : public VoucherPosting {
public:
  /// `invoiceReturns` places the refund of a returned phone in the branch of its invoice. All must outlive the
  /// notifier.
  AccountingNotifier(DovraService& dovra, const Observable<QString>& shopId, UserPrompts& prompts, SyncTrigger& sync,
                     const InvoiceReturns& invoiceReturns);
  ~AccountingNotifier() override;

  /// Rebuilt when next read after a change of the accounts, the vouchers, the branch tags, the shop or the branch;
  /// a few vouchers changed while no branch is chosen are moved into place instead.
  const AccountingState& state() const;
  /// After a change of what the state is made of, or of its order or filter.
  const Signal<>& changed() const { return changed_; }
  /// The vouchers page's rows and their search texts, kept with the books so that a page opened again finds them
  /// made, and a change of a few vouchers makes only theirs. Made on first use.
  const VoucherRegister& voucherRegister() const;

  void setSort(ListSort sort);
  void setTypeFilter(const QString& typeFilter);

  /// The stored voucher in `draft.account`, tagged with the branch shown; null when the role or the date lock
  /// refused.
  Shared<Voucher> addVoucher(const VoucherDraft& draft) override;
  /// Changes a typed voucher, moving it to `draft.account`; its number, type and branch stay. False when refused: the
  /// role, an automatic voucher, or a date lock on its old or its new day.
  bool editVoucher(const QString& voucherId, const VoucherDraft& draft);
  /// Takes a live voucher back, automatic ones too, and records why. False when the role or the date lock refused,
  /// or there is no live voucher of that id.
  bool cancelVoucher(const QString& voucherId, const QString& reason = {}) override;

  /// A new account for no id, else that account changed. Null when the role refused.
  Shared<Account> saveAccount(const std::optional<QString>& accountId, const AccountDraft& draft);
  /// Removes the account; its vouchers stay. False when the role refused.
  bool deleteAccount(const QString& accountId);

  /// What is still unpaid on a phone bought on credit, by the ledgers' own reckoning of the supplier's payments;
  /// its whole credit when the ledgers know no payment against it, 0 for a phone without credit.
  static Rupees purchaseOutstanding(const PhoneRecord& phone, const LedgerDirectory& ledgers);
  /// The live phones of the shop bought on credit and not yet paid off, in box order.
  Records<PhoneRecord> unpaidPurchases(const LedgerDirectory& ledgers) const;
  /// The supplier of that phone, else of that name in any case; null for neither.
  static const LedgerPerson* supplierFor(const QString& name, const QString& phone, const LedgerDirectory& ledgers);

private:
  bool isLocked(DateTime date) const;
  BoxRevisions sources() const;
  /// What the state is made of but the vouchers, while no branch is chosen.
  BoxRevisions othersThanVouchers() const;
  /// Brings the state built before up to `vouchers`, the box's records now, when only a few changed.
  bool patchVouchers(const Records<Voucher>& vouchers) const;
  /// The same from the keys the vouchers' box changed since the state was last made, without reading the box:
  /// none, with nothing touched, when the journal cannot tell or too many changed; false when the state could not
  /// take them and must be made again.
  std::optional<bool> patchChangedVouchers() const;
  /// Notes where the vouchers' journal stands, for the state just made.
  void noteJournal() const;

  DovraService& dovra_;
  const Observable<QString>& shopId_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;
  VoucherBranch branches_;
  Signal<> changed_;
  std::vector<Connection> watching_;

  mutable AccountingState state_;
  mutable std::optional<std::pair<BoxRevisions, std::pair<QString, OptionalText>>> builtFrom_;
  /// The box's records the state was last made of, in key order, and where the rest stood then.
  mutable Records<Voucher> keyedVouchers_;
  mutable BoxRevisions othersFrom_;
  /// The vouchers' box and the place in its change journal that `keyedVouchers_` stands at.
  mutable const BoxBase* journalBox_ = nullptr;
  mutable quint64 journalAt_ = 0;
  ListSort sort_;
  QString typeFilter_ = AccountingState::allTypes;
  mutable std::unique_ptr<VoucherRegister> register_;
};

}  // namespace kelvaro
