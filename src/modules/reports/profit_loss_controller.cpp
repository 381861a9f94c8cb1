/*
 * Works out the slots and sold phones of a chosen period for one shop and branch. Control runs
 * through three steps: `inputs` copies or shares what the store holds now, `work` filters it and
 * fills the slots, and `show` keeps the result. `refresh` runs them in a row, but a caller can
 * choose a period with `choose` or `chooseCustomRange` and run `work` on another thread. Until
 * `show` has run, the buckets and sold phones are empty or those of the earlier choice.
 */
#include "modules/reports/profit_loss_controller.h"

#include <algorithm>
#include <chrono>

#include "core/branches/branches.h"
#include "core/expenses/expense_list.h"
#include "core/format/date_formatter.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "l10n/app_localizer.h"
#include "l10n/app_trans.h"
#include "modules/branches/expense_branch.h"
#include "modules/branches/phone_location.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

constexpr auto thirtyDays = std::chrono::seconds(2'592'000);
const QString dash = u" – "_s;

// The same four kinds that `ProfitSeries::Filler` counts. Testing them here keeps the dates of
// other movements from stretching "All time" back to years with nothing to show, so the two lists
// must stay in step.
bool countsInProfit(const StockMovement& movement) {
  return movement.kind == movement_kind::purchase || movement.kind == movement_kind::returnOut ||
         movement.kind == movement_kind::sale || movement.kind == movement_kind::returnIn;
}

}  // namespace

// Sets the custom range but reads no records; the period stays at month until one is chosen.
ProfitLossController::ProfitLossController(DovraService& store, const ExpenseList& expenses,
                                           const Observable<QString>& shopId)
    : store_(store), expenses_(expenses), shopId_(shopId) {
  customTo_ = Clock::now();
  customFrom_ = customTo_ - std::chrono::duration_cast<Duration>(thirtyDays);
}

void ProfitLossController::setPeriod(ProfitLossPeriod period) {
  // Choosing the same period again does not pick up new records; that takes `refresh`.
  if (period == period_) return;
  choose(period);
  refresh();
}

void ProfitLossController::setCustomRange(QDate from, QDate to) {
  chooseCustomRange(from, to);
  refresh();
}

void ProfitLossController::choose(ProfitLossPeriod period) {
  period_ = period;
}

void ProfitLossController::chooseCustomRange(QDate from, QDate to) {
  customFrom_ = DateTime::fromDate(from);
  // The last millisecond of `to`, so that its start of day is still the day picked. Ending at the
  // next midnight would make `slots` add a day too many.
  customTo_ = DateTime::fromDate(to.addDays(1)) - std::chrono::milliseconds(1);
  period_ = ProfitLossPeriod::custom;
}

// A phone without a sell price ranks as 0 in the sold list, not as a loss of its buy price.
Rupees ProfitLossController::profitOf(const PhoneRecord& phone) {
  return phone.sellPrice ? *phone.sellPrice - phone.buyPrice : 0;
}

std::vector<ProfitBucket> ProfitLossController::slots(const ProfitLossInputs& inputs, int firstYear) {
  const DateTime now = inputs.now.toLocal();
  switch (inputs.period) {
    case ProfitLossPeriod::week:
      return ProfitSeries::slotsForWeek(now);
    case ProfitLossPeriod::month:
      return ProfitSeries::slotsForMonth(now);
    case ProfitLossPeriod::year:
      return ProfitSeries::slotsForYear(now.year());
    case ProfitLossPeriod::all:
      // `work` starts `firstYear` at the current year and only lowers it, so records dated in
      // later years add no slots.
      return ProfitSeries::slotsForYears(std::min(firstYear, now.year()), now.year());
    case ProfitLossPeriod::custom:
      break;
  }
  std::vector<ProfitBucket> slots = ProfitSeries::slotsForRange(inputs.customFrom, inputs.customTo);
  // Long ranges keep their months or years, but no slot reaches outside the days picked.
  if (!slots.empty()) {
    // From 10 Jan to 20 Mar the range comes as three whole months; the first slot is cut to start
    // on 10 Jan and the last to end at 00:00 on 21 Mar. Day slots already fit and stay as they
    // are.
    slots.front().start = std::max(slots.front().start, inputs.customFrom.toLocal().startOfDay());
    slots.back().end = std::min(slots.back().end, inputs.customTo.toLocal().startOfDay().addDays(1));
  }
  return slots;
}

void ProfitLossController::refresh() {
  show(work(inputs()));
}

ProfitLossInputs ProfitLossController::inputs() const {
  ProfitLossInputs inputs{.shopId = shopId_.value(),
                          .branch = Branches::currentId(store_),
                          .phones = store_.box(boxes::phones).records(),
                          .movements = store_.box(boxes::stockMovements).records(),
                          .expenses = expenses_.all(),
                          .period = period_,
                          .customFrom = customFrom_,
                          .customTo = customTo_,
                          .now = Clock::now()};
  // The two maps are built only when a branch is set, since `work` looks at them only then.
  if (inputs.branch) {
    inputs.locations = PhoneLocation::map(store_);
    inputs.expenseBranches = ExpenseBranch::map(store_);
  }
  return inputs;
}

// Static and fed by `inputs` alone, so it touches neither the store nor the controller's fields.
ProfitLossFigures ProfitLossController::work(const ProfitLossInputs& inputs) {
  const QString& shop = inputs.shopId;
  // An empty shop id lets the records of all shops through.
  const auto ofShop = [&shop](const QString& shopId) { return shop.isEmpty() || shopId == shop; };
  const OptionalText& branch = inputs.branch;

  // One pass over each list gathers the branch's live records of the shop, and the earliest year among their dates.
  int firstYear = inputs.now.toLocal().year();
  const auto seen = [&firstYear](DateTime time) { firstYear = std::min(firstYear, time.toLocal().year()); };

  Records<PhoneRecord> phones;
  for (const Shared<PhoneRecord>& phone : inputs.phones) {
    if (phone->isDeleted || !ofShop(phone->shopId)) continue;
    if (branch && !PhoneLocation::isAt(inputs.locations, *phone, *branch)) continue;
    // The filler does not count a trade-in as a purchase, so its buy date must not open an earlier
    // year either.
    if (!phone->tradeInInvoiceId) seen(phone->buyDate);
    if (phone->sellDate) seen(*phone->sellDate);
    // Unsold phones are kept too, as their buying counts in the slots' purchases.
    phones.push_back(phone);
  }
  // Plain pointers into `inputs`, as with the expenses below; they are used up before this call
  // returns.
  std::vector<const StockMovement*> movements;
  for (const Shared<StockMovement>& movement : inputs.movements) {
    if (!Branches::matches(movement->branchId, branch)) continue;
    if (movement->isDeleted || !ofShop(movement->shopId) || !countsInProfit(*movement)) continue;
    seen(movement->date);
    movements.push_back(movement.get());
  }
  std::vector<const ExpenseEntry*> expenses;
  for (const ExpenseEntry& expense : inputs.expenses) {
    if (!ofShop(expense.shopId)) continue;
    if (branch && !Branches::matches(inputs.expenseBranches.value(expense.id), branch)) continue;
    seen(expense.date);
    expenses.push_back(&expense);
  }

  ProfitLossFigures figures;
  std::vector<ProfitBucket> empty = slots(inputs, firstYear);
  // A custom range whose end lies on a day before its start has no slots, and `front` and `back`
  // may not be called then.
  if (!empty.empty()) {
    const DateTime start = empty.front().start;
    const DateTime end = empty.back().end;
    for (const Shared<PhoneRecord>& phone : phones) {
      if (phone->sellDate && start <= *phone->sellDate && *phone->sellDate < end) figures.soldPhones.push_back(phone);
    }
  }
  // Phones with equal profit keep the order of the records.
  stableSort(figures.soldPhones.begin(), figures.soldPhones.end(),
             [](const Shared<PhoneRecord>& a, const Shared<PhoneRecord>& b) { return profitOf(*a) > profitOf(*b); });
  // The slots are moved away here, so their start and end had to be read before.
  figures.buckets = ProfitSeries::fill(std::move(empty), expenses, movements, phones);
  return figures;
}

void ProfitLossController::show(ProfitLossFigures figures) {
  buckets_ = std::move(figures.buckets);
  soldPhones_ = std::move(figures.soldPhones);
}

// Month and year are named from the clock, week and all time from the slots kept. Before any
// figures are shown, the week's label is therefore empty and that of all time is the current year.
QString ProfitLossController::periodLabel() const {
  const DateTime now = Clock::now().toLocal();
  switch (period_) {
    case ProfitLossPeriod::week:
      if (buckets_.empty()) return {};
      return DateFormatter::toDayMonth(buckets_.front().start) + dash +
             DateFormatter::toDayMonth(buckets_.back().start);
    case ProfitLossPeriod::month:
      return AppLocalizer::monthLong(now.month()) + u' ' + QString::number(now.year());
    case ProfitLossPeriod::year:
      return QString::number(now.year());
    case ProfitLossPeriod::all:
      if (buckets_.empty()) return QString::number(now.year());
      if (buckets_.size() == 1) return buckets_.front().label;
      return buckets_.front().label + dash + buckets_.back().label;
    case ProfitLossPeriod::custom:
      break;
  }
  // `customTo_` lies within the last day, so the label names the day picked and not the one after.
  return "customRangeLabel"_tr.trParams(
      {{"from", DateFormatter::toDayMonth(customFrom_)}, {"to", DateFormatter::toDayMonth(customTo_)}});
}

}  // namespace kelvaro
