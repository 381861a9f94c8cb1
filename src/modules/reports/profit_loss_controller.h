#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <vector>

#include "data/models/expense_entry.h"
#include "data/models/phone_record.h"
#include "data/models/stock_movement.h"
#include "data/records.h"
#include "modules/reports/profit_series.h"
#include "platform/date_time.h"
#include "platform/observable.h"

namespace kelvaro {

class DovraService;
class ExpenseList;

/// The periods of profit and loss, in the order of its chips.
enum class ProfitLossPeriod { week, month, year, all, custom };

/// What one working out of profit and loss reads, taken from the store on the UI thread: the shop's records as they
/// stand, shared with the boxes or copied, so that the figures can be worked out on any thread.
struct ProfitLossInputs {
  QString shopId;
  OptionalText branch;
  /// With a branch: where each phone is, and each expense's branch.
  QHash<QString, QString> locations;
  QHash<QString, QString> expenseBranches;
  Records<PhoneRecord> phones;
  Records<StockMovement> movements;
  std::vector<ExpenseEntry> expenses;
  ProfitLossPeriod period = ProfitLossPeriod::month;
  DateTime customFrom;
  DateTime customTo;
  DateTime now;
};

/// The slots of a period and the phones sold in it.
struct ProfitLossFigures {
  std::vector<ProfitBucket> buckets;
  Records<PhoneRecord> soldPhones;
};

/// What the shop earned and spent over one period, in the current branch: the period's slots with their figures and
/// the phones sold in it. Works its figures out only when asked to (`refresh`, or `inputs`, `work` and `show`, of
/// which `work` may run off the UI thread), in one pass over the shop's phones, movements and expenses, and keeps the
/// choices for as long as it lives.
class ProfitLossController {
public:
  /// Each must outlive the controller.
  ProfitLossController(DovraService& store, const ExpenseList& expenses, const Observable<QString>& shopId);

  ProfitLossPeriod period() const { return period_; }
  /// Chooses the period and refreshes; the period already chosen changes nothing.
  void setPeriod(ProfitLossPeriod period);
  /// Chooses the custom period from 00:00 of `from` to the end of `to`, and refreshes, also when it is the same.
  void setCustomRange(QDate from, QDate to);
  /// The same choices without working anything out, for who works the figures out elsewhere.
  void choose(ProfitLossPeriod period);
  void chooseCustomRange(QDate from, QDate to);
  /// The custom period's ends: at first the last thirty days, to now.
  DateTime customFrom() const { return customFrom_; }
  DateTime customTo() const { return customTo_; }

  /// Works the slots and the phones out again from the records as they are now.
  void refresh();
  /// What `refresh` reads, as it stands now.
  ProfitLossInputs inputs() const;
  /// The figures of those records; reads nothing else.
  static ProfitLossFigures work(const ProfitLossInputs& inputs);
  /// Keeps the figures worked out.
  void show(ProfitLossFigures figures);

  /// One per slot of the period, in time order. A custom period beyond 44 days keeps its months or years, but its
  /// first slot starts on the day picked first and its last ends after the day picked last.
  const std::vector<ProfitBucket>& buckets() const { return buckets_; }
  /// The branch's live phones of the shop sold within the period, the most profitable first.
  const Records<PhoneRecord>& soldPhones() const { return soldPhones_; }
  /// "15 Dec – 21 Dec", "December 2026", "2026", "2023 – 2026", "10 Jan - 20 Mar".
  QString periodLabel() const;

  /// The sell price less the buy price; 0 without a sell price.
  static Rupees profitOf(const PhoneRecord& phone);

private:
  /// The empty slots of the period, given the first year of "All time".
  static std::vector<ProfitBucket> slots(const ProfitLossInputs& inputs, int firstYear);

  DovraService& store_;
  const ExpenseList& expenses_;
  const Observable<QString>& shopId_;
  ProfitLossPeriod period_ = ProfitLossPeriod::month;
  DateTime customFrom_;
  DateTime customTo_;
  std::vector<ProfitBucket> buckets_;
  Records<PhoneRecord> soldPhones_;
};

}  // namespace kelvaro
