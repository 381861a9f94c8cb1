/*
 * Works out the dashboard's figures from phones, accessory movements, expenses and qist plans.
 * `gather` reads the store, narrows the records to the branch shown and hands them to `compute`,
 * which filters by shop and sums without touching the store. Sales and purchases are first added
 * up per local day in hash tables, from which the trend buckets are filled at the end. Invoice
 * plans and phone plans are reckoned separately and added together, and `pendingQist` repeats just
 * that sum for callers that need nothing else.
 */
#include "modules/dashboard/dashboard_stats.h"

#include <QHash>
#include <algorithm>
#include <exception>

#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "modules/branches/expense_branch.h"
#include "modules/branches/phone_location.h"
#include "modules/installments/invoice_plans.h"
#include "modules/installments/qist_day.h"

namespace kelvaro {

namespace {

struct DayTotals {
  Rupees revenue = 0;
  Rupees profit = 0;
};

bool ofShop(const QString& recordShop, const QString& shopId) {
  // An empty shop id stands for no filter and matches the records of every shop.
  return shopId.isEmpty() || recordShop == shopId;
}

QString trendLabel(DateTime from, DateTime to, qint64 bucketDays) {
  if (bucketDays == 1) return DashboardRange::formatDay(from);
  return DashboardRange::formatDay(from) + u'-' + DashboardRange::formatDay(to);
}

/// What a sold phone's plan still has to bring in; 0 for a phone sold outright or paid up.
Rupees planRemainder(const PhoneRecord& phone) {
  if (!phone.sellDate || !phone.isInstallment || !phone.sellPrice) return 0;
  // A price of 500 with 200 paid leaves 300; an overpaid phone gives 0, so it cannot lower what
  // others owe.
  return std::max<Rupees>(0, *phone.sellPrice - phone.installmentPaid);
}

/// The phones of the store at the branch shown.
std::vector<Shared<PhoneRecord>> phonesShown(DovraService& dovra) {
  const OptionalText branch = Branches::currentId(dovra);
  // The map of locations is built only when a branch is chosen; without one, every phone in the
  // box is returned.
  const QHash<QString, QString> locations = branch ? PhoneLocation::map(dovra) : QHash<QString, QString>();
  std::vector<Shared<PhoneRecord>> phones = dovra.box(boxes::phones).records();
  if (branch)
    std::erase_if(phones, [&](const auto& phone) { return !PhoneLocation::isAt(locations, *phone, *branch); });
  return phones;
}

}  // namespace

InvoicePlanFigures InvoicePlanFigures::of(DovraService& dovra, const InvoiceBook& invoices, const QString& shopId,
                                          DateTime now) {
  InvoicePlanFigures figures;
  for (const PlanBalance& balance : InvoicePlans::withBalances(dovra, invoices, shopId)) {
    const Rupees owed = balance.owed;
    if (owed < 1) continue;
    const InvoicePlan& plan = *balance.plan;
    const Rupees late = InvoicePlans::overdue(plan, owed, now);
    // The late part and today's part together are capped at what is owed, and today's share is the
    // rest after the late part. With 100 owed, 80 late and 50 due today, the reach is 100 and 20
    // counts as due today, so no amount is counted twice.
    const Rupees reach = std::clamp<Rupees>(late + InvoicePlans::dueBetween(plan, owed, now, now), 0, owed);
    figures.plans += 1;
    figures.owed += owed;
    figures.late += late;
    figures.dueToday += std::clamp<Rupees>(reach - late, 0, reach);
  }
  return figures;
}

DashboardStats DashboardStats::compute(const InvoicePlanFigures& plans, std::span<const ExpenseEntry* const> expenses,
                                       std::span<const Shared<PhoneRecord>> phones, const DashboardRange& range,
                                       const QString& shopId, std::span<const StockMovement* const> movements,
                                       DateTime now) {
  DashboardStats stats;
  // Times are compared by local day number, so the hour of a sale or purchase does not matter.
  const qint64 today = now.toLocal().dayNumber();
  const qint64 first = range.start().dayNumber();
  const qint64 last = range.end().dayNumber();
  const auto inRange = [first, last](qint64 day) { return day >= first && day <= last; };

  QHash<qint64, DayTotals> totals;
  QHash<qint64, Rupees> purchases;
  std::vector<Shared<PhoneRecord>> listed;
  listed.reserve(phones.size());
  QHash<QString, BrandStock> brands;
  qint64 phonePlans = 0;
  Rupees phoneOwed = 0;
  // One sale, of a phone or of accessories, on its day.
  const auto takeSale = [&](qint64 day, Rupees revenue, Rupees profit, qint64 phones) {
    // The two tests are independent: a sale made today counts in today's figures and, when the
    // range includes today, in the range's as well.
    if (day == today) {
      stats.todaySoldCount += phones;
      stats.todayRevenue += revenue;
      stats.todayProfit += profit;
    }
    if (inRange(day)) {
      stats.rangeSoldCount += phones;
      stats.rangeRevenue += revenue;
      stats.rangeProfit += profit;
      DayTotals& totalsOfDay = totals[day];
      totalsOfDay.revenue += revenue;
      totalsOfDay.profit += profit;
    }
  };

  for (const Shared<PhoneRecord>& phone : phones) {
    // What passes here also feeds the phone qist figures and the recent phones, through `listed`.
    if (phone->isDeleted || !ofShop(phone->shopId, shopId)) continue;
    listed.push_back(phone);
    if (!phone->sellDate) {
      stats.inStockCount += 1;
      stats.inStockCost += phone->buyPrice;
      // Trimming only tests for a blank name; the key keeps the brand as stored.
      const QString key = phone->brand.trimmed().isEmpty() ? u"Unknown"_s : phone->brand;
      BrandStock& brand = brands[key];
      brand.value += phone->buyPrice;
      brand.count += 1;
    } else {
      stats.phonesSold += 1;
      if (const Rupees remainder = planRemainder(*phone); remainder > 0) {
        phonePlans += 1;
        phoneOwed += remainder;
      }
    }

    // Purchases are counted whether or not the phone has been sold since, so one bought and sold
    // today appears on both sides.
    const qint64 bought = phone->buyDate.toLocal().dayNumber();
    if (bought == today) {
      stats.todayBoughtCount += 1;
      stats.todayBoughtCost += phone->buyPrice;
    }
    if (inRange(bought)) {
      stats.rangeBoughtCount += 1;
      stats.rangeBoughtCost += phone->buyPrice;
      purchases[bought] += phone->buyPrice;
    }

    if (!phone->sellDate) continue;
    const qint64 sold = phone->sellDate->toLocal().dayNumber();
    const Rupees revenue = phone->sellPrice.value_or(0);
    // Without a sell price the profit is 0, not a loss of the whole buy price.
    const Rupees profit = phone->sellPrice ? *phone->sellPrice - phone->buyPrice : 0;
    takeSale(sold, revenue, profit, 1);
  }

  for (const StockMovement* movement : movements) {
    if (movement->isDeleted || !ofShop(movement->shopId, shopId)) continue;
    // Other kinds of movement change the stock without being a sale or a customer's return, so
    // they bring no revenue.
    if (movement->kind != movement_kind::sale && movement->kind != movement_kind::returnIn) continue;
    const Rupees amount = movement->total();
    // A sale is stored with a negative quantity, a customer's return with a positive one.
    const Rupees revenue = movement->quantity > 0 ? -amount : amount;
    // The sign of the quantity takes the cost off a sale and gives it back on a return. Two pieces
    // with a total of 200 and a unit cost of 60 give 200 - 120 = 80 when sold, and -200 + 120 =
    // -80 when returned.
    const Rupees profit = revenue + movement->quantity * movement->unitCost;
    const qint64 day = movement->date.toLocal().dayNumber();
    takeSale(day, revenue, profit, 0);  // accessories never count as phones sold
  }

  for (const ExpenseEntry* expense : expenses) {
    if (ofShop(expense->shopId, shopId) && inRange(expense->date.toLocal().dayNumber())) {
      stats.rangeExpenses += expense->amount;
    }
  }

  stats.pendingQistPlans = plans.plans + phonePlans;
  stats.pendingQistAmount = plans.owed + phoneOwed;
  const QistFigures phoneQist = QistFigures::of(listed, now);
  stats.qistDueToday = phoneQist.dueToday + plans.dueToday;
  stats.qistLate = phoneQist.overdue + plans.late;

  stats.stockByBrand.reserve(size_t(brands.size()));
  // A `QHash` has no defined order, so the list gets its order only from the sort below.
  for (auto it = brands.cbegin(); it != brands.cend(); ++it) {
    stats.stockByBrand.push_back({it.key(), it->value, it->count});
  }
  // Equal values keep a fixed order by name, so the bars never swap places between two computations.
  std::ranges::sort(stats.stockByBrand, [](const BrandStock& a, const BrandStock& b) {
    return a.value != b.value ? a.value > b.value : a.brand < b.brand;
  });

  const size_t kept = std::min(recentLimit, listed.size());
  const auto newer = [](const Shared<PhoneRecord>& a, const Shared<PhoneRecord>& b) { return a->buyDate > b->buyDate; };
  // Only the first `kept` phones end up in order; the rest of `listed` is left in no particular
  // order and is not read again.
  std::ranges::partial_sort(listed, listed.begin() + ptrdiff_t(kept), newer);
  stats.recentPhones.assign(listed.begin(), listed.begin() + ptrdiff_t(kept));

  const qint64 width = range.bucketDays();
  for (DateTime from = range.start(); from <= range.end();) {
    // A bucket includes both its ends, hence `width - 1`, and the last one is cut at the end of
    // the range: 32 days with a width of 7 give four full buckets and one of 4 days.
    DateTime to = from.addDays(width - 1).startOfDay();
    if (to > range.end()) to = range.end();
    TrendPoint point{trendLabel(from, to, width)};
    for (qint64 day = from.dayNumber(); day <= to.dayNumber(); ++day) {
      // `value` gives zeros for a day without entries and does not insert it, so quiet days still
      // have their place in the trend.
      const DayTotals dayTotals = totals.value(day);
      point.sales += dayTotals.revenue;
      point.profit += dayTotals.profit;
      point.purchases += purchases.value(day);
    }
    stats.trend.push_back(std::move(point));
    // Starting on the day after the last bucket leaves no gap and no overlap, which lets the
    // buckets add up to the range's totals.
    from = to.addDays(1).startOfDay();
  }
  return stats;
}

DashboardStats DashboardStats::gather(DovraService& dovra, const InvoiceBook& invoices, const QString& shopId,
                                      const DashboardRange& range, DateTime now) {
  const std::vector<Shared<PhoneRecord>> phones = phonesShown(dovra);

  std::vector<ExpenseEntry> entries;
  for (const Value& value : ExpenseBranch::scopedRaw(dovra, dovra.box(boxes::expenses).values())) {
    const auto* map = value.getIf<ValueMap>();
    // An entry that is not a map is passed over, like a damaged one.
    if (!map) continue;
    try {
      entries.push_back(ExpenseEntry::fromMap(*map));
    } catch (const std::exception&) {
      // A damaged expense is left out of the sum; the others still count.
    }
  }
  // The pointers are taken only once `entries` is complete, since a growing vector may move its
  // elements.
  std::vector<const ExpenseEntry*> expenses;
  expenses.reserve(entries.size());
  for (const ExpenseEntry& entry : entries) expenses.push_back(&entry);

  std::vector<const StockMovement*> movements;
  for (const StockMovement& movement : Branches::inCurrent(dovra, dovra.box(boxes::stockMovements).values(),
                                                           [](const StockMovement& m) { return m.branchId; })) {
    movements.push_back(&movement);
  }

  // The same `now` serves the invoice plans and the phones, so both judge today and lateness by
  // one moment.
  return compute(InvoicePlanFigures::of(dovra, invoices, shopId, now), expenses, phones, range, shopId, movements, now);
}

Rupees DashboardStats::pendingQist(DovraService& dovra, const InvoiceBook& invoices, const QString& shopId,
                                   DateTime now) {
  Rupees owed = InvoicePlanFigures::of(dovra, invoices, shopId, now).owed;
  // Uses the same remainder as `compute`; a phone that owes nothing adds 0.
  for (const Shared<PhoneRecord>& phone : QistDay::qistPhones(dovra, shopId)) owed += planRemainder(*phone);
  return owed;
}

}  // namespace kelvaro
