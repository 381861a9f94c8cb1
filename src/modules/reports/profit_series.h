#pragma once

#include <QString>
#include <memory>
#include <ranges>
#include <vector>

#include "data/models/expense_entry.h"
#include "data/models/phone_record.h"
#include "data/models/stock_movement.h"
#include "platform/date_time.h"

namespace kelvaro {

/// One slot of a profit chart: what was sold, spent and bought from `start` (included) to `end` (excluded).
struct ProfitBucket {
  QString label;
  DateTime start;
  DateTime end;
  /// Phones' sell prices and accessory sales, less accessory returns.
  qint64 sales = 0;
  /// The buy prices of the phones sold and the cost of the accessory units sold, less that of the units returned.
  qint64 costOfSales = 0;
  qint64 expenses = 0;
  /// Phones bought (trade-ins aside) and accessories bought, less what went back to suppliers.
  qint64 purchases = 0;
  qint64 unitsSold = 0;
  qint64 unitsBought = 0;

  qint64 profit() const { return sales - costOfSales - expenses; }
  friend bool operator==(const ProfitBucket&, const ProfitBucket&) = default;
};

/// Cuts time into the slots of a profit chart and fills them with the records dated in each. Every slot runs from
/// a local midnight to another; the builders give slots whose figures are 0.
class ProfitSeries {
public:
  /// Days from the day of `from` to that of `to` when they are at most 44 days apart; else the calendar months
  /// they touch, whole (labelled with the year's two digits past twelve months), or whole years past 24 months.
  /// None when `to` lies on a day before `from`.
  static std::vector<ProfitBucket> slotsForRange(DateTime from, DateTime to);
  /// One slot per year from `first` to `last`, labelled with the year; none when `last` < `first`.
  static std::vector<ProfitBucket> slotsForYears(int first, int last);
  /// The twelve months of `year`, labelled with the short month names of the language shown.
  static std::vector<ProfitBucket> slotsForYear(int year);
  /// "Week 1" to "Week 4" of the month of `day`: the 1st to the 8th, to the 15th, to the 22nd, and to the month's end.
  static std::vector<ProfitBucket> slotsForMonth(DateTime day);
  /// Monday to Sunday of the week of `day`, labelled "Mon" to "Sun" in English.
  static std::vector<ProfitBucket> slotsForWeek(DateTime day);

  /// Adds records to slots one at a time, each to the first slot that holds its date; a record dated in none
  /// counts nowhere. Deleted phones and movements count nowhere; expenses count as they are given.
  class Filler {
  public:
    explicit Filler(std::vector<ProfitBucket> slots);

    void add(const PhoneRecord& phone);
    void add(const StockMovement& movement);
    void add(const ExpenseEntry& expense);
    const std::vector<ProfitBucket>& slots() const { return slots_; }
    std::vector<ProfitBucket> take() { return std::move(slots_); }

  private:
    ProfitBucket* slotOf(DateTime time);

    std::vector<ProfitBucket> slots_;
    // Whether the slots lie end to start in time order, so that a date's slot is found by halving.
    bool ordered_ = true;
  };

  /// The slots, in their order and with their labels and times, filled with the given records.
  template <std::ranges::input_range Expenses, std::ranges::input_range Movements, std::ranges::input_range Phones>
  static std::vector<ProfitBucket> fill(std::vector<ProfitBucket> slots, Expenses&& expenses, Movements&& movements,
                                        Phones&& phones) {
    Filler filler(std::move(slots));
    for (const auto& phone : phones) filler.add(recordOf(phone));
    for (const auto& movement : movements) filler.add(recordOf(movement));
    for (const auto& expense : expenses) filler.add(recordOf(expense));
    return filler.take();
  }

private:
  // The lists may hold records, or pointers to them as the boxes do.
  template <class Record>
  static const Record& recordOf(const Record& record) {
    return record;
  }
  template <class Record>
  static const Record& recordOf(const std::shared_ptr<const Record>& record) {
    return *record;
  }
  template <class Record>
  static const Record& recordOf(const Record* record) {
    return *record;
  }
};

}  // namespace kelvaro
