#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "core/util/list_sort.h"
#include "data/models/phone_record.h"
#include "data/records.h"
#include "l10n/app_trans.h"
#include "modules/installments/qist_schedule.h"
#include "modules/ledger/ledger_directory.h"
#include "platform/text.h"

namespace kelvaro {

class DovraService;

/// How old an open item is, in whole calendar days from its date to today.
enum class AgingBucket : quint8 { current, days1to30, days31to60, days61to90, days90plus };

inline constexpr std::array<AgingBucket, 5> agingBuckets = {AgingBucket::current, AgingBucket::days1to30,
                                                            AgingBucket::days31to60, AgingBucket::days61to90,
                                                            AgingBucket::days90plus};

/// "Current", "1–30 days", ...
AppTrans labelOf(AgingBucket bucket);
/// Below 1 day current, then up to 30, 60, 90 and above.
AgingBucket agingBucketOf(qint64 days);

/// Rupees per bucket, in bucket order.
using AgingAmounts = std::array<Rupees, agingBuckets.size()>;

/// One party of an aging list: what it owes, or is owed, split by the age of its items.
struct AgingRow {
  /// The party key: the trimmed phone, else the trimmed name in lower case.
  QString key;
  /// Never empty.
  QString name;
  OptionalText phone;
  /// Phones and other debts added in.
  qint64 count = 0;
  /// The age of the oldest item, at least 0.
  qint64 oldestDays = 0;
  /// The most days a phone of the row is overdue; other debts never raise it.
  qint64 daysOverdue = 0;
  AgingAmounts amounts{};
  /// Which buckets received an item: a bucket may hold 0 only when its items cancel out, which they never do.
  std::array<bool, agingBuckets.size()> filled{};

  Rupees amount(AgingBucket bucket) const { return amounts[size_t(bucket)]; }
  bool has(AgingBucket bucket) const { return filled[size_t(bucket)]; }
  Rupees total() const;
  /// The last bucket in which the row has 1 or more; current when none.
  AgingBucket worstBucket() const;

  friend bool operator==(const AgingRow&, const AgingRow&) = default;
};

/// What the shop is owed (receivables) and owes (payables), one row per party, largest total first. "Today" is the
/// calendar day of the clock when the call begins.
class AgingReport {
public:
  /// The rupees still owed on one phone.
  using AmountOf = std::function<Rupees(const PhoneRecord&)>;

  /// The other debts first, then the live phones sold on qist that owe 1 or more, by the sale date. A party first
  /// met in `extra` keeps that debt's name and phone. `lastPayments` tells whether a plan without a schedule has
  /// paid this month's due day.
  static std::vector<AgingRow> receivables(std::span<const Shared<PhoneRecord>> phones,
                                           const std::vector<AgingDebt>& extra, const AmountOf& amountOf,
                                           const LastPayments& lastPayments);
  /// The other debts first, then the live phones bought on credit that still owe 1 or more, by the buy date;
  /// overdue from the purchase's due date.
  static std::vector<AgingRow> payables(std::span<const Shared<PhoneRecord>> phones,
                                        const std::vector<AgingDebt>& extra, const AmountOf& amountOf);
  /// All five buckets summed over the rows.
  static AgingAmounts totals(std::span<const AgingRow> rows);

  /// `receivables` over the shop's books: the phones of `shopId` (of every shop while it is empty), the invoice
  /// debts of `people`, and what each phone still owes after the payments that count (`PhoneActions::paidFor`),
  /// all of them read in one pass over the instalments.
  static std::vector<AgingRow> receivablesOf(const DovraService& dovra, const QString& shopId,
                                             const LedgerDirectory& people);
  /// `payables` over the shop's books: the phones of `shopId` (of every shop while it is empty), and the stock
  /// debts and what each purchase still owes of `people`.
  static std::vector<AgingRow> payablesOf(const DovraService& dovra, const QString& shopId,
                                          const LedgerDirectory& people);

  /// Whole days a phone on qist is overdue on `today`. With a schedule, from its oldest missed due date, counting
  /// as missed what the instalments still to come cannot cover. Without one, from this month's due date when
  /// that has passed after the sale without a payment settling it. 0 when nothing is late.
  static qint64 daysOverdue(const PhoneRecord& phone, DateTime today, const LastPayments& lastPayments);
};

/// The rows in `sort`'s order, with a row's date taken as `now` less its oldest age and its name as `name`; none
/// keeps them as they are (largest total first).
std::vector<AgingRow> orderAging(const std::vector<AgingRow>& rows, std::optional<ListSort> sort, DateTime now);

}  // namespace kelvaro
