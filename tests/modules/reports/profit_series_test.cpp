/*
 * Checks how a span of dates is cut into labelled slots, and how expenses, stock movements and
 * phones are then added up inside those slots. A slot holds its start but not its end, and the end
 * of one is the start of the next, so a record on a boundary is counted once. The slot tests pin
 * counts, labels and outer bounds. The fill test takes the four weeks of one month and passes them
 * on with a handful of records whose sums can be done by hand.
 */
#include "modules/reports/profit_series.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// The hour defaults to midnight, which is where slots begin and end, so day(2026, 3, 9) can be
// compared directly with a slot's bound.
DateTime day(int year, int month, int date, int hour = 0) {
  return DateTime::local(year, month, date, hour);
}

QStringList labelsOf(const std::vector<ProfitBucket>& slots) {
  QStringList labels;
  for (const ProfitBucket& one : slots) labels << one.label;
  return labels;
}

TEST(ProfitSeriesSlots, RangesTurnFromDaysToMonthsToYearsAtTheirEdges) {
  // Each row gives the range asked for, the number of slots, the first and last labels, then the
  // start of the first slot and the end of the last. That end is exclusive: a range up to 14
  // February ends at midnight on the 15th.
  const struct {
    DateTime from;
    DateTime to;
    std::size_t count;
    QString first;
    QString last;
    DateTime start;
    DateTime end;
  } cases[] = {
      // The same day, at any hour: one day.
      {day(2026, 3, 9, 15), day(2026, 3, 9, 8), 1, u"9 Mar"_s, u"9 Mar"_s, day(2026, 3, 9), day(2026, 3, 10)},
      // 44 days apart: 45 days; 45 apart: the months they touch, whole.
      {day(2026, 1, 1), day(2026, 2, 14), 45, u"1 Jan"_s, u"14 Feb"_s, day(2026, 1, 1), day(2026, 2, 15)},
      {day(2026, 1, 1), day(2026, 2, 15), 2, u"Jan"_s, u"Feb"_s, day(2026, 1, 1), day(2026, 3, 1)},
      {day(2026, 3, 10), day(2026, 5, 20), 3, u"Mar"_s, u"May"_s, day(2026, 3, 1), day(2026, 6, 1)},
      // 24 months carry their year; 25 are years.
      {day(2024, 1, 1), day(2025, 12, 31), 24, u"Jan '24"_s, u"Dec '25"_s, day(2024, 1, 1), day(2026, 1, 1)},
      {day(2024, 1, 1), day(2026, 1, 1), 3, u"2024"_s, u"2026"_s, day(2024, 1, 1), day(2027, 1, 1)},
      {day(2008, 11, 1), day(2009, 12, 1), 14, u"Nov '08"_s, u"Dec '09"_s, day(2008, 11, 1), day(2010, 1, 1)},
  };
  for (const auto& one : cases) {
    const auto slots = ProfitSeries::slotsForRange(one.from, one.to);
    // Must stop the test on a mismatch, since front() and back() below are undefined on an empty
    // vector.
    ASSERT_EQ(slots.size(), one.count) << one.first.toStdString();
    EXPECT_EQ(slots.front().label, one.first);
    EXPECT_EQ(slots.back().label, one.last);
    EXPECT_EQ(slots.front().start, one.start);
    EXPECT_EQ(slots.back().end, one.end);
    // Neighbours must share their bound. A gap would lose records dated inside it, and an overlap
    // would count them twice.
    for (std::size_t i = 1; i < slots.size(); ++i) EXPECT_EQ(slots[i - 1].end, slots[i].start);
  }
  // The range is judged by calendar day, not by hour. From the 9th back to the 8th at 23:00 gives
  // nothing, while the first case above runs from 15:00 back to 8:00 on one day and still gives
  // that day.
  EXPECT_TRUE(ProfitSeries::slotsForRange(day(2026, 3, 9), day(2026, 3, 8, 23)).empty());
}

TEST(ProfitSeriesSlots, WeeksMonthsAndYearsCoverTheirCalendar) {
  // A Sunday belongs to the week that began six days before; a Monday starts its own.
  const auto sunday = ProfitSeries::slotsForWeek(day(2026, 3, 15, 18));
  EXPECT_EQ(labelsOf(sunday), (QStringList{u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s, u"Fri"_s, u"Sat"_s, u"Sun"_s}));
  EXPECT_EQ(sunday.front().start, day(2026, 3, 9));
  EXPECT_EQ(sunday.back().end, day(2026, 3, 16));
  EXPECT_EQ(ProfitSeries::slotsForWeek(day(2026, 3, 9, 10)).front().start, day(2026, 3, 9));

  // A leap February's last week holds eight days.
  const auto february = ProfitSeries::slotsForMonth(day(2024, 2, 10));
  // Weeks here are counted from the 1st and not from a Monday: days 1 to 7, 8 to 14, 15 to 21, and
  // 22 to the month's end. In February 2024 the last one runs from the 22nd to the 29th.
  EXPECT_EQ(labelsOf(february), (QStringList{u"Week 1"_s, u"Week 2"_s, u"Week 3"_s, u"Week 4"_s}));
  EXPECT_EQ(february[0].end, day(2024, 2, 8));
  EXPECT_EQ(february[3].start, day(2024, 2, 22));
  EXPECT_EQ(february[3].end, day(2024, 3, 1));

  const auto year = ProfitSeries::slotsForYear(2026);
  ASSERT_EQ(year.size(), 12u);
  EXPECT_EQ(year[11].label, u"Dec"_s);
  EXPECT_EQ(year[11].end, day(2027, 1, 1));
  EXPECT_EQ(labelsOf(ProfitSeries::slotsForYears(2023, 2026)),
            (QStringList{u"2023"_s, u"2024"_s, u"2025"_s, u"2026"_s}));
  EXPECT_TRUE(ProfitSeries::slotsForYears(2026, 2025).empty());
}

// The sale date and the sale price are separate options, so a phone can be sold with no price
// recorded.
PhoneRecord phone(Rupees buy, DateTime bought, std::optional<DateTime> sold = {}, std::optional<Rupees> price = {}) {
  PhoneRecord record;
  record.buyPrice = buy;
  record.buyDate = bought;
  record.sellDate = sold;
  record.sellPrice = price;
  return record;
}

// Quantity is signed by the direction of the stock: the sales and the return to a supplier below
// are negative, purchases and customer returns positive.
StockMovement movement(const QString& kind, qint64 quantity, Rupees price, Rupees cost, DateTime when) {
  StockMovement line;
  line.kind = kind;
  line.quantity = quantity;
  line.unitPrice = price;
  line.unitCost = cost;
  line.date = when;
  return line;
}

TEST(ProfitSeriesFill, CountsPhonesAccessoriesAndExpensesInTheSlotOfTheirDates) {
  const auto slots = ProfitSeries::slotsForMonth(day(2026, 3, 1));
  // Bought on the 2nd through an invoice, so its 8,000 is left out of the first week's purchases.
  // Its sale on the 9th still counts in full, with 9,500 of sales and 8,000 of cost.
  PhoneRecord tradeIn = phone(8'000, day(2026, 3, 2), day(2026, 3, 9), 9'500);
  tradeIn.tradeInInvoiceId = u"inv1"_s;
  PhoneRecord deleted = phone(5'000, day(2026, 3, 2), day(2026, 3, 3), 6'000);
  deleted.isDeleted = true;
  const std::vector<PhoneRecord> phones{
      phone(30'000, day(2026, 3, 1), day(2026, 3, 8), 34'000),  // sold at the second week's first instant
      phone(20'000, day(2026, 2, 28, 23), day(2026, 3, 2)),     // bought before the month, sold without a price
      phone(40'000, day(2026, 4, 1)),                           // bought at the last slot's end
      tradeIn,
      deleted,
  };
  // The recorded line total wins over quantity times price: 900 is expected, not 2 × 500 = 1,000.
  StockMovement withTotal = movement(movement_kind::sale, -2, 500, 300, day(2026, 3, 23));
  withTotal.lineTotal = 900;
  StockMovement deletedSale = movement(movement_kind::sale, -1, 500, 300, day(2026, 3, 23));
  deletedSale.isDeleted = true;
  const std::vector<StockMovement> movements{
      movement(movement_kind::purchase, 10, 200, 200, day(2026, 3, 16)),
      movement(movement_kind::returnOut, -3, 200, 200, day(2026, 3, 17)),
      withTotal,
      movement(movement_kind::returnIn, 1, 500, 300, day(2026, 3, 24)),
      movement(movement_kind::adjust, -4, 200, 200, day(2026, 3, 24)),
      movement(movement_kind::opening, 5, 200, 200, day(2026, 3, 24)),
      deletedSale,
  };
  ExpenseEntry rent;
  rent.amount = 7'000;
  // Late on the last day of March, yet before the last slot's end at midnight on 1 April, so it
  // falls in week 4.
  rent.date = day(2026, 3, 31, 20);
  const std::vector<ExpenseEntry> expenses{rent};

  const auto filled = ProfitSeries::fill(slots, expenses, movements, phones);
  ASSERT_EQ(filled.size(), 4u);
  EXPECT_EQ(filled[0].label, u"Week 1"_s);
  EXPECT_EQ(filled[0].purchases, 30'000) << "the trade-in was bought by no purchase";
  EXPECT_EQ(filled[0].unitsBought, 1);
  EXPECT_EQ(filled[0].sales, 0);
  // The phone sold on the 2nd without a price adds nothing to sales, but its 20,000 cost and its
  // unit still count.
  EXPECT_EQ(filled[0].costOfSales, 20'000);
  EXPECT_EQ(filled[0].unitsSold, 1);
  EXPECT_EQ(filled[1].sales, 34'000 + 9'500);
  EXPECT_EQ(filled[1].costOfSales, 30'000 + 8'000);
  EXPECT_EQ(filled[1].unitsSold, 2);
  // The return to the supplier is taken off: 10 × 200 less 3 × 200 is 1,400, and 10 less 3 leaves
  // 7 units.
  EXPECT_EQ(filled[2].purchases, 2'000 - 600);
  EXPECT_EQ(filled[2].unitsBought, 7);
  // The customer's return is taken off the sale: 900 less 500 is 400, 2 units less 1 is 1, and the
  // cost is 600 less 300. The adjustment, the opening stock and the deleted sale on those days
  // change none of these figures.
  EXPECT_EQ(filled[3].sales, 900 - 500);
  EXPECT_EQ(filled[3].unitsSold, 1);
  EXPECT_EQ(filled[3].costOfSales, 600 - 300);
  EXPECT_EQ(filled[3].expenses, 7'000);
  // Expenses come off after the cost of sales, so a slot can end in a loss, here 6,900.
  EXPECT_EQ(filled[3].profit(), 400 - 300 - 7'000);
  EXPECT_EQ(filled[3].purchases, 0) << "a phone bought at the last slot's end counts nowhere";
}

}  // namespace
}  // namespace kelvaro
