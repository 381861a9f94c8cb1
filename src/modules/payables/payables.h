#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/result.h"
#include "data/models/account.h"
#include "data/models/pay_plan_item.h"
#include "data/models/phone_record.h"
#include "data/models/voucher.h"
#include "modules/ledger/ledger_person.h"

namespace kelvaro {

class DovraService;
class SyncTrigger;
class VoucherPosting;

/// One amount to pay to a supplier or to collect from a customer, by a date. Kept in memory only.
struct DueRow {
  QString partyKey;
  QString name;  ///< "—" when none is known.
  OptionalText phone;
  QString partyType;  ///< "supplier": the shop pays; "customer": the shop collects.
  Rupees amount = 0;
  DateTime dueDate;
  std::shared_ptr<const PayPlanItem> plan;      ///< The plan row it comes from, if any.
  std::shared_ptr<const PhoneRecord> purchase;  ///< The credit purchase it comes from, if any.

  /// Due on a calendar day before that of `today`.
  bool isOverdue(DateTime today) const { return dueDate.dayNumber() < today.dayNumber(); }
  /// The shop collects this amount, rather than pays it.
  bool isToCollect() const;

  /// What the account picker says when the row is settled: "Collect PKR 5,000 · Ali" and its question.
  QString settleTitle() const;
  QString settleQuestion() const;
  /// The title of the toast once it is settled.
  QString settledTitle() const;
};

/// What a new plan spreads, and over what.
struct PlanRequest {
  QString partyKey;
  OptionalText partyName;
  OptionalText partyPhone;
  QString partyType;  ///< "supplier" or "customer".
  Rupees total = 0;
  qint64 payments = 0;  ///< Used when no `amountEach` is given.
  /// Cut the total into parts of this size instead; the last part takes what remains.
  std::optional<Rupees> amountEach;
  DateTime firstDate;
  bool monthly = true;
  qint64 daysBetween = 30;  ///< Used when not monthly.
};

/// The shop's payment plans with suppliers and customers, the suppliers' credit terms, and the list of what falls
/// due. A small value made for one shop (every shop for an empty id); it keeps nothing between calls.
///
/// Plan rows and terms rows live in box "pay_plans". A plan is the rows that share a `planId`; a row is open until
/// a voucher pays it. Rows are never deleted here.
class Payables {
public:
  /// The most parts a plan may have: more freezes the program and fills the box with rows nobody can remove.
  static constexpr qint64 maxPayments = 5000;

  Payables(const DovraService& dovra, SyncTrigger& sync, QString shopId);

  /// `count` parts of total ÷ count, rounded down, the remainder on the last: 1000 in 3 is 333, 333, 334. Empty
  /// when either is below 1.
  static std::vector<Rupees> split(Rupees total, qint64 count);
  /// Parts of `each`, the last one what remains: 2500 by 1000 is 1000, 1000, 500. Empty when either is below 1.
  static std::vector<Rupees> splitBy(Rupees total, Rupees each);
  /// How many parts `split` or `splitBy` would make, without making them.
  static qint64 partCount(Rupees total, qint64 payments, std::optional<Rupees> amountEach);
  /// Refused with the text the plan forms show when the request makes more than `maxPayments` parts.
  static Result<> checkPartCount(Rupees total, qint64 payments, std::optional<Rupees> amountEach);
  /// The due date of part `index` (from 0), at local midnight: the same day of each month, held to the month's
  /// last day; or every `daysBetween` calendar days.
  static DateTime dateFor(DateTime first, qint64 index, qint64 daysBetween, bool monthly);
  /// The party's key: the trimmed phone, else the trimmed name in lower case, else none.
  static OptionalText keyOf(const OptionalText& name, const OptionalText& phone);

  /// Writes the plan's rows in one commit and returns them in order. Empty, with nothing written, when there is
  /// nothing to split; refused, with nothing written, when it makes more than `maxPayments` parts. Checks no
  /// permission: the callers do.
  Result<std::vector<std::shared_ptr<const PayPlanItem>>> createPlan(const PlanRequest& request) const;

  /// The supplier's credit days, or none.
  std::optional<qint64> creditDays(const QString& partyKey) const;
  /// Sets the supplier's credit days; none or below 1 removes them. A phone of none keeps the stored one.
  void setCreditDays(const QString& partyKey, std::optional<qint64> days, const OptionalText& name,
                     const OptionalText& phone) const;

  /// The party's plan rows, paid and open, by plan and then in order.
  std::vector<std::shared_ptr<const PayPlanItem>> instalmentsFor(const QString& partyKey) const;
  /// Marks the row paid by the voucher. False, with nothing written, when the row is gone.
  bool markPaid(const QString& rowId, const Voucher& voucher) const;

  /// The open plan rows with a due date, and the dated credit purchases of every supplier of the ledger
  /// directory without an open plan row, less what the ledger applies to them of the supplier's payments; earliest
  /// first. The ledger counts no money paid at the counter, so an automatic purchase voucher pays no credit.
  std::vector<DueRow> dueList(const std::vector<LedgerPerson>& suppliers) const;
  /// The rows, and for each supplier whose outstanding exceeds what the rows schedule for it by 1 or more, one
  /// more row of the rest, due on `day`; earliest first.
  static std::vector<DueRow> withUnscheduled(std::vector<DueRow> rows, const std::vector<LedgerPerson>& suppliers,
                                             DateTime day);

  /// The accounts a due row can be settled through: the active cash and bank accounts, in the order given.
  static Records<Account> settleAccounts(const Records<Account>& accounts);
  /// Refused, with the title of the error toast, when there is no such account.
  static Result<> checkSettleAccounts(const Records<Account>& accounts);
  /// Pays or collects the row's amount now through the account, and marks its plan row paid by the voucher, in
  /// one commit. Refused, with nothing written, when the voucher is refused: the voucher's writer has said why.
  Result<Shared<Voucher>> settle(const DueRow& row, const Account& account, VoucherPosting& vouchers) const;

  /// "terms:", the shop id, ":" and the party key.
  QString termsKey(const QString& partyKey) const;

private:
  bool isMine(const PayPlanItem& row) const;

  const DovraService& dovra_;
  SyncTrigger& sync_;
  QString shopId_;
};

}  // namespace kelvaro
