#pragma once

#include <QString>
#include <vector>

#include "data/models/account.h"
#include "data/models/day_close.h"
#include "data/models/voucher.h"
#include "data/records.h"

namespace kelvaro {

class DovraService;

/// The money of one source in a day, under a label that the day-end page and document show in English.
struct DayLine {
  QString label;
  Rupees amount = 0;
  friend bool operator==(const DayLine&, const DayLine&) = default;
};

/// A day of the cash drawer: what it held at the start, what came in and went out by source, and so what it should
/// hold at the end.
struct DayCloseSummary {
  DateTime day;  ///< Local midnight.
  Rupees opening = 0;
  std::vector<DayLine> inLines;   ///< Largest first.
  std::vector<DayLine> outLines;  ///< Largest first.

  Rupees totalIn() const;
  Rupees totalOut() const;
  Rupees expected() const { return opening + totalIn() - totalOut(); }
};

/// The end-of-day cash count: worked out from the cash accounts alone (not banks) and their vouchers, and recorded
/// once per shop and day. Closing a day neither locks it nor changes a voucher.
class DayClosing {
public:
  /// From the accounts and vouchers given (the page passes the shop's, of the branch shown). The opening is the
  /// cash accounts' opening balances and every voucher of theirs before the day; a cancelled voucher counts nowhere.
  /// Labels of equal amounts keep the order in which the vouchers first name them.
  static DayCloseSummary summarize(const Records<Account>& accounts, DateTime day, const Records<Voucher>& vouchers);

  /// The line a voucher of the day adds to: its automatic kind and its direction decide; "Other receipts" and
  /// "Other payments" for the rest and for typed vouchers.
  static QString labelOf(const Voucher& voucher);

  /// Stores the count under `DayClose::idFor` of the shop and day, in place of an earlier count of that day, and
  /// records it in the activity log. Checks no permission and no date lock: the page asks first. A failed write
  /// throws, with nothing stored and nothing logged.
  static Shared<DayClose> close(DovraService& dovra, const QString& shopId, const DayCloseSummary& summary,
                                Rupees counted, const QString& note, const OptionalText& closedBy);

  /// The 14 newest live closes of the shop by day (of every shop when `shopId` is empty).
  static Records<DayClose> recent(DovraService& dovra, const QString& shopId);
};

}  // namespace kelvaro
