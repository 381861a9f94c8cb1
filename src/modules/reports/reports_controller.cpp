/*
 * Works out the revenue, profit, purchases, expenses, stock and chart of the chosen period for the
 * current shop and branch, and publishes them as observable values. Changes of period, branch,
 * shop, day or stored records only mark the figures stale; settle then runs refresh, which reads
 * the records again and replaces all figures together. Exports share the same shop and branch
 * filtering but take their own window: the screen uses calendar periods such as this week, while
 * exports reach back a number of days from now.
 */
#include "modules/reports/reports_controller.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "core/format/date_formatter.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "l10n/app_localizer.h"
#include "l10n/app_trans.h"
#include "modules/branches/expense_branch.h"
#include "modules/branches/phone_location.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

constexpr qint64 topPhones = 5;

/// What the accessory lines among `moves` dated in [from, to) brought in, and the profit on them: a sale adds its
/// amount less the cost of its units, a customer's return takes its amount back and gives the cost back.
struct AccessoryFigures {
  Rupees revenue = 0;
  Rupees profit = 0;
};

// A line's sign is in its quantity: negative for units going out, positive for units coming back.
// Selling 2 at 150 that cost 100 gives revenue 300 and profit 300 - 200 = 100; taking 1 back gives
// revenue -150 and profit -150 + 100 = -50.
AccessoryFigures accessoryFigures(const std::vector<const StockMovement*>& moves, DateTime from, DateTime to) {
  AccessoryFigures figures;
  for (const StockMovement* move : moves) {
    if (move->date < from || move->date >= to) continue;
    // The stored line total wins over quantity times price. Either way the amount is positive
    // here, and the next step turns it negative for a return.
    Rupees amount = move->lineTotal.value_or(std::abs(move->quantity) * move->unitPrice);
    if (move->quantity > 0) amount = -amount;
    figures.revenue += amount;
    figures.profit += amount + move->quantity * move->unitCost;
  }
  return figures;
}

// A phone without a sell price counts as 0, not as a loss of its buy price.
Rupees profitOf(const PhoneRecord& phone) {
  return phone.sellPrice ? *phone.sellPrice - phone.buyPrice : 0;
}

// Both ends are included, unlike accessoryFigures and the chart slots, which leave their end out.
bool within(DateTime date, const PeriodRange& range) {
  return date >= range.start && date <= range.end;
}

// The last millisecond of the day, so that within, which includes its end, takes in the whole day.
DateTime lastInstantOf(DateTime day) {
  return DateTime::local(day.year(), day.month(), day.day(), 23, 59, 59) + std::chrono::milliseconds(999);
}

// The phone must have a sell date; callers filter for that first.
const DateTime& sellDateOf(const PhoneRecord& phone) {
  return *phone.sellDate;
}

const DateTime& buyDateOf(const PhoneRecord& phone) {
  return phone.buyDate;
}

// The sort is stable, so phones with the same date keep the order they were stored in.
void newestFirst(Records<PhoneRecord>& phones, const DateTime& (*dateOf)(const PhoneRecord&)) {
  stableSort(phones, [dateOf](const auto& a, const auto& b) { return dateOf(*a) > dateOf(*b); });
}

}  // namespace

ReportsController::ReportsController(DovraService& dovra, const AuthService& session, LedgerDirectoryNotifier& ledger,
                                     const Observable<BranchState>& branches)
    : dovra_(dovra),
      session_(session),
      ledger_(ledger),
      expenseList_(dovra.box(boxes::expenses)),
      selectedPeriod_(field(ReportPeriod::today)),
      customFrom_(field(Clock::now().addDays(-6))),
      customTo_(field(Clock::now())),
      totalRevenue_(field<Rupees>(0)),
      totalPurchaseAmount_(field<Rupees>(0)),
      totalProfit_(field<Rupees>(0)),
      totalExpenses_(field<Rupees>(0)),
      netProfit_(field<Rupees>(0)),
      unitsSold_(field<qint64>(0)),
      unitsBought_(field<qint64>(0)),
      inStock_(field<qint64>(0)),
      stockOnHandValue_(field<Rupees>(0)),
      expenseCategories_(list<ExpenseCategoryStat>()),
      topProfitablePhones_(list<ProfitablePhoneStat>()),
      chartData_(list<DailyStat>()),
      selectedPerson_(field(std::optional<LedgerPersonKey>())) {
  // This is why setPeriod only has to set the value.
  connections_.push_back(selectedPeriod_.changed().connect([this] { markStale(); }));
  // Stale at once, so that a read right after a change sees it; the readers hear of a burst once.
  const auto later = [this](std::span<const BoxEvent>) {
    stale_ = true;
    debouncer_.call([this] { update(); });
  };
  connections_.push_back(dovra.box(boxes::phones).changed().connect(later));
  connections_.push_back(dovra.box(boxes::stockMovements).changed().connect(later));
  connections_.push_back(dovra.box(boxes::expenses).changed().connect(later));
  connections_.push_back(dovra.box(boxes::saleReversals).changed().connect(later));
  connections_.push_back(dovra.box(boxes::contacts).changed().connect(later));
  connections_.push_back(dovra.box(boxes::vouchers).changed().connect(later));
  // The branch and the shop decide which records are counted at all, so a change of either makes
  // every figure stale.
  connections_.push_back(branches.changed().connect([this] { markStale(); }));
  connections_.push_back(session.shopId().changed().connect([this] { markStale(); }));
  // "Today" and the periods that end now move on at midnight.
  connections_.push_back(Clock::newDay().connect([this] { markStale(); }));
}

ReportsController::~ReportsController() {
  dispose();
}

// The signals go first, so that none can reach the debouncer or update once those are shut down.
// The destructor calls this too, so it has to bear being run twice.
void ReportsController::dispose() {
  connections_.clear();
  debouncer_.dispose();
  ScreenController::dispose();
}

// Const so that const readers can call it; the work is done at most once per change, as refresh
// clears the flag. The controller itself must not be a const object, since refresh writes to it.
void ReportsController::settle() const {
  if (stale_) const_cast<ReportsController&>(*this).refresh();
}

void ReportsController::markStale() {
  stale_ = true;
  update();
}

QString ReportsController::shopId() const {
  return session_.shopId().value();
}

// The chosen key is looked up anew on each call, so the result follows the current directory. It
// is null when nobody is chosen or the key is no longer there.
std::shared_ptr<const LedgerPerson> ReportsController::selectedPersonNow() const {
  const auto& chosen = selectedPerson_.value();
  if (!chosen) return nullptr;
  std::shared_ptr<const LedgerDirectory> directory = ledger_.directory();
  const LedgerPerson* person =
      chosen->type == LedgerPersonType::customer ? directory->customer(chosen->key) : directory->supplier(chosen->key);
  // Points at the person but shares ownership of the whole directory, which keeps the person valid
  // for as long as the caller holds the result.
  return person ? std::shared_ptr<const LedgerPerson>(std::move(directory), person) : nullptr;
}

const std::vector<LedgerPerson>& ReportsController::ledgerCustomers() const {
  // Kept in a member because the caller gets a reference into the directory. That reference may
  // end with the next call of this method or of ledgerSuppliers, which replaces the member.
  directory_ = ledger_.directory();
  return directory_->customers();
}

const std::vector<LedgerPerson>& ReportsController::ledgerSuppliers() const {
  directory_ = ledger_.directory();
  return directory_->suppliers();
}

void ReportsController::setPeriod(ReportPeriod period) {
  selectedPeriod_.set(period);
}

void ReportsController::setCustomRange(DateTime from, DateTime to) {
  // The dates are set before the period, because a change of period tells listeners at once and
  // they read these dates.
  customFrom_.set(from.startOfDay());
  customTo_.set(lastInstantOf(to));
  if (selectedPeriod_.value() == ReportPeriod::custom) {
    // When the period is already custom it does not change, so the new dates have to be announced
    // here.
    markStale();
  } else {
    selectedPeriod_.set(ReportPeriod::custom);
  }
}

// Names the rolling windows of exports, hence "Last Week" where periodLabel says "thisWeek".
// Custom would read as all time here; ExportWindow::name handles it before calling.
QString periodDisplayName(ReportPeriod period) {
  switch (period) {
    case ReportPeriod::today:
      return "todayLabel"_tr;
    case ReportPeriod::week:
      return "Last Week"_tr;
    case ReportPeriod::month:
      return "Last Month"_tr;
    case ReportPeriod::year:
      return "Last Year"_tr;
    case ReportPeriod::allTime:
    case ReportPeriod::custom:
      break;
  }
  return "allTime"_tr;
}

QString customRangeName(DateTime from, DateTime to) {
  return "customRangeLabel"_tr.trParams(
      {{"from", DateFormatter::toDayMonth(from)}, {"to", DateFormatter::toDayMonth(to)}});
}

QString ExportWindow::name() const {
  return period == ReportPeriod::custom ? customRangeName(range.start, range.end) : periodDisplayName(period);
}

QString ReportsController::periodLabel() const {
  switch (selectedPeriod_.value()) {
    case ReportPeriod::today:
      return "todayLabel"_tr;
    case ReportPeriod::week:
      return "thisWeek"_tr;
    case ReportPeriod::month:
      return "thisMonth"_tr;
    case ReportPeriod::year:
      return "thisYear"_tr;
    case ReportPeriod::allTime:
      return "allTime"_tr;
    case ReportPeriod::custom:
      return customRangeName(customFrom_.value(), customTo_.value());
  }
  return {};
}

// Calendar periods that end at this moment, so a record dated later than now is not counted, even
// if it is dated today. Custom is the exception and uses the stored dates as they are.
PeriodRange ReportsController::rangeOf(ReportPeriod period, DateTime now) const {
  switch (period) {
    case ReportPeriod::today:
      return {now.startOfDay(), now};
    case ReportPeriod::week:
      // On a Thursday (weekday 4) this goes back 3 days to Monday's midnight.
      return {now.addDays(-(now.weekday() - 1)).startOfDay(), now};
    case ReportPeriod::month:
      return {DateTime::local(now.year(), now.month(), 1), now};
    case ReportPeriod::year:
      return {DateTime::local(now.year(), 1, 1), now};
    case ReportPeriod::allTime:
      // All time has a fixed start, so records dated before 2000 are left out.
      return {DateTime::local(2000, 1, 1), now};
    case ReportPeriod::custom:
      return {customFrom_.value(), customTo_.value()};
  }
  return {now, now};
}

// Except for today, the start keeps the time of day: a week asked for at 15:00 begins at 15:00
// seven days earlier. exportWindow answers for custom itself and does not ask here.
DateTime ReportsController::rollingStart(ReportPeriod period, DateTime now) const {
  switch (period) {
    case ReportPeriod::today:
      return now.startOfDay();
    case ReportPeriod::week:
      return now.addDays(-7);
    case ReportPeriod::month:
      return now.addDays(-30);
    case ReportPeriod::year:
      return now.addDays(-365);
    case ReportPeriod::allTime:
    case ReportPeriod::custom:
      break;
  }
  return DateTime::local(2000, 1, 1);
}

// Sold and unsold phones alike, without those marked deleted. An empty shop id lets phones of
// every shop through, and no current branch lets every branch through.
Records<PhoneRecord> ReportsController::shopPhones() {
  const QString shop = shopId();
  const OptionalText branch = Branches::currentId(dovra_);
  // The location map is built once for the whole pass, and only when there is a branch to compare
  // with.
  const QHash<QString, QString> locations = branch ? PhoneLocation::map(dovra_) : QHash<QString, QString>();
  Records<PhoneRecord> phones;
  for (Shared<PhoneRecord> phone : dovra_.box(boxes::phones).records()) {
    if (phone->isDeleted || (!shop.isEmpty() && phone->shopId != shop)) continue;
    if (branch && !PhoneLocation::isAt(locations, *phone, *branch)) continue;
    phones.push_back(std::move(phone));
  }
  return phones;
}

std::vector<ExpenseEntry> ReportsController::shopExpenses() {
  const QString shop = shopId();
  std::vector<ExpenseEntry> expenses;
  for (const ExpenseEntry* entry : expenseList_.ofShop(shop)) expenses.push_back(*entry);
  // The shop's entries are gathered first and then narrowed to the branch.
  return ExpenseBranch::scoped(dovra_, expenses);
}

// Gives the bars of the chart in increasing order, each covering its begin up to but not including
// its end. refresh searches them by their begin, so a new kind of slot must keep that order.
std::vector<ReportsController::Slot> ReportsController::slotsOf(const PeriodRange& range, DateTime now,
                                                                const Records<PhoneRecord>& sold,
                                                                const Records<PhoneRecord>& bought) const {
  std::vector<Slot> slots;
  const DateTime start = range.start;
  switch (selectedPeriod_.value()) {
    case ReportPeriod::today:
      // Six slots of four hours, labelled 00h, 04h and so on up to 20h; those still to come are
      // included and stay at zero.
      for (int slot = 0; slot < 6; ++slot) {
        slots.push_back({QString::number(slot * 4).rightJustified(2, u'0') + u'h', start + std::chrono::hours(4 * slot),
                         start + std::chrono::hours(4 * (slot + 1))});
      }
      break;
    case ReportPeriod::week: {
      static const std::array<QString, 7> names = {u"Mon"_s, u"Tue"_s, u"Wed"_s, u"Thu"_s,
                                                   u"Fri"_s, u"Sat"_s, u"Sun"_s};
      for (int slot = 0; slot < 7; ++slot) {
        const DateTime day = start.addDays(slot).startOfDay();
        // Monday is weekday 1 and sits at index 0.
        slots.push_back({names[size_t(day.weekday() - 1)], day, day.addDays(1)});
      }
      break;
    }
    case ReportPeriod::month:
      // Weeks are counted from the first of the month, not from Monday, and only those already
      // begun appear: on the 14th there are W1 and W2, and from the 15th also W3.
      for (int slot = 0; start.addDays(7 * slot) <= now; ++slot) {
        const DateTime begin = start.addDays(7 * slot);
        slots.push_back({u"W"_s + QString::number(slot + 1), begin, begin.addDays(7)});
      }
      break;
    case ReportPeriod::year:
      for (int month = 1; month <= 12; ++month) {
        // The end of December is asked for as month 13, so DateTime::local has to carry it into
        // January of the next year.
        slots.push_back({AppLocalizer::monthShort(month), DateTime::local(start.year(), month, 1),
                         DateTime::local(start.year(), month + 1, 1)});
      }
      break;
    case ReportPeriod::allTime: {
      // Without phones there is no first year to start from, and the chart stays empty.
      if (sold.empty() && bought.empty()) break;
      int first = now.year();
      for (const auto& phone : sold) first = std::min(first, phone->sellDate->year());
      for (const auto& phone : bought) first = std::min(first, phone->buyDate.year());
      for (int year = first; year <= now.year(); ++year) {
        slots.push_back({QString::number(year), DateTime::local(year, 1, 1), DateTime::local(year + 1, 1, 1)});
      }
      break;
    }
    case ReportPeriod::custom: {
      const qint64 days = range.end.dayNumber() - start.dayNumber();
      // A range whose end lies before its start gets no slots.
      if (days < 0) break;
      // Up to 31 days get one bar a day. Longer ranges are grouped so that at most 20 bars are
      // needed, with both divisions rounding up: 45 days give a step of 64 / 20 = 3 and 47 / 3 =
      // 15 bars; 100 days give a step of 5 and 20 bars. The last bar may reach past the end of the
      // range.
      const qint64 step = days + 1 > 31 ? (days + 1 + 19) / 20 : 1;
      const qint64 count = (days + 1 + step - 1) / step;
      const DateTime first = start.startOfDay();
      for (qint64 slot = 0; slot < count; ++slot) {
        const DateTime begin = first.addDays(slot * step);
        slots.push_back({DateFormatter::toDayMonth(begin), begin, begin.addDays(step)});
      }
      break;
    }
  }
  return slots;
}

void ReportsController::refresh() {
  // Cleared before the work, so that a reader that settles during the publishing below does not
  // start another refresh.
  stale_ = false;
  ++builds_;
  const QString shop = shopId();
  // Read once, so that the range and the chart slots agree on the same moment.
  const DateTime now = Clock::now();
  const PeriodRange range = rangeOf(selectedPeriod_.value(), now);

  const Records<PhoneRecord> phones = shopPhones();
  Records<PhoneRecord> sold;
  Records<PhoneRecord> bought;
  Rupees stockValue = 0;
  qint64 stockCount = 0;
  for (const auto& phone : phones) {
    // A phone can be in both lists when it was bought and sold within the period. Stock, by
    // contrast, ignores the period: it counts every unsold phone as of now, at its buy price.
    if (phone->sellDate && within(*phone->sellDate, range)) sold.push_back(phone);
    if (within(phone->buyDate, range)) bought.push_back(phone);
    if (!phone->sellDate) {
      ++stockCount;
      stockValue += phone->buyPrice;
    }
  }
  // The order matters further down: with the newest sale first, the later of two equally
  // profitable sales ranks higher in the top list.
  newestFirst(sold, sellDateOf);
  newestFirst(bought, buyDateOf);

  std::vector<const StockMovement*> moves;
  for (const StockMovement& move : Branches::inCurrent(dovra_, dovra_.box(boxes::stockMovements).values(),
                                                       [](const StockMovement& m) { return m.branchId; })) {
    if (move.isDeleted || (!shop.isEmpty() && move.shopId != shop)) continue;
    // Only sales and customers' returns count; a move of any other kind leaves revenue and profit
    // alone.
    if ((move.kind == movement_kind::sale || move.kind == movement_kind::returnIn) && within(move.date, range)) {
      moves.push_back(&move);
    }
  }
  // The range includes its end but accessoryFigures does not, so one millisecond is added to keep
  // a move dated exactly at the end.
  const AccessoryFigures accessories = accessoryFigures(moves, range.start, range.end + std::chrono::milliseconds(1));

  Rupees revenue = accessories.revenue;
  Rupees profit = accessories.profit;
  // Purchases come from phones alone; accessory lines enter revenue and profit only.
  Rupees purchases = 0;
  for (const auto& phone : sold) {
    revenue += phone->sellPrice.value_or(0);
    profit += profitOf(*phone);
  }
  for (const auto& phone : bought) purchases += phone->buyPrice;

  std::vector<ExpenseEntry> expenses = shopExpenses();
  std::erase_if(expenses, [&](const ExpenseEntry& entry) { return !within(entry.date, range); });
  Rupees spent = 0;
  std::vector<ExpenseCategoryStat> categories;
  // Maps a category to its index in categories rather than to a pointer, because the vector may
  // move its elements as it grows.
  std::unordered_map<QString, size_t> categoryAt;
  for (const ExpenseEntry& entry : expenses) {
    spent += entry.amount;
    // A new category is given the index that the entry pushed next will have; a known one keeps
    // its old index, and the new one is ignored.
    const auto [found, added] = categoryAt.try_emplace(entry.category, categories.size());
    if (added) categories.push_back({.category = entry.category});
    categories[found->second].amount += entry.amount;
  }
  // The shares need the full sum, so they wait for the loop above; with nothing spent they are 0,
  // which avoids dividing by zero.
  for (ExpenseCategoryStat& category : categories)
    category.percent = spent == 0 ? 0 : shareOf(category.amount, 100, spent);
  // Sorting moves the entries, so the indexes in categoryAt no longer hold from here on.
  stableSort(categories, [](const auto& a, const auto& b) { return a.amount > b.amount; });

  // The five most profitable, ties in the order sold: a phone enters only above one it beats.
  std::vector<ProfitablePhoneStat> top;
  for (const auto& phone : sold) {
    const Rupees gain = profitOf(*phone);
    // Until five are kept, any sale enters, even one without gain or at a loss.
    if (qint64(top.size()) == topPhones && gain <= top.back().profit) continue;
    // Finds the first entry the new one beats. With 90, 70, 50, 50, 30 kept, a gain of 50 goes in
    // before the 30, and the 30 then drops off the end. When it beats none, it goes last.
    auto place = std::ranges::find_if(top, [&](const ProfitablePhoneStat& kept) { return gain > kept.profit; });
    top.insert(place, {phone->brand + u' ' + phone->model, *phone->sellDate, gain, phone->isInstallment});
    if (qint64(top.size()) > topPhones) top.pop_back();
  }

  // The slots follow one another, so each record falls into the last slot begun by its time.
  const std::vector<Slot> slots = slotsOf(range, now, sold, bought);
  std::vector<DailyStat> chart;
  chart.reserve(slots.size());
  // One entry for each slot in the same order, so that an index in slots is also the index in
  // chart.
  for (const Slot& slot : slots) chart.push_back({.label = slot.label});
  // Gives the bar for a time, or null when no slot covers it; the record is then left off the
  // chart but still counts in the totals.
  const auto slotOf = [&](DateTime when) -> DailyStat* {
    // Finds the first slot that begins after the time, so the one before it is the candidate. For
    // 04:00 today that search stops at 08h and the candidate is 04h, so a time on a boundary
    // belongs to the slot it begins.
    const auto after = std::ranges::upper_bound(slots, when, {}, &Slot::begin);
    if (after == slots.begin() || when >= std::prev(after)->end) return nullptr;
    return &chart[size_t(std::prev(after) - slots.begin())];
  };
  for (const StockMovement* move : moves) {
    DailyStat* stat = slotOf(move->date);
    if (!stat) continue;
    // A window of one millisecond around the move's own date holds just this move, so the chart
    // follows the same sign rules as the totals.
    const AccessoryFigures one = accessoryFigures({move}, move->date, move->date + std::chrono::milliseconds(1));
    stat->revenue += one.revenue;
    stat->profit += one.profit;
  }
  for (const auto& phone : sold) {
    if (DailyStat* stat = slotOf(*phone->sellDate)) {
      stat->revenue += phone->sellPrice.value_or(0);
      stat->profit += profitOf(*phone);
    }
  }
  for (const auto& phone : bought) {
    if (DailyStat* stat = slotOf(phone->buyDate)) stat->purchases += phone->buyPrice;
  }

  // Published only once everything is worked out, so the figures all come from the same pass over
  // the records.
  totalRevenue_.set(revenue);
  totalPurchaseAmount_.set(purchases);
  totalProfit_.set(profit);
  totalExpenses_.set(spent);
  // Profit so far is sales less the cost of goods; the expenses come off only here.
  netProfit_.set(profit - spent);
  unitsSold_.set(qint64(sold.size()));
  unitsBought_.set(qint64(bought.size()));
  inStock_.set(stockCount);
  stockOnHandValue_.set(stockValue);
  expenseCategories_.setValue(std::move(categories));
  topProfitablePhones_.setValue(std::move(top));
  chartData_.setValue(std::move(chart));
  update();
}

ExportWindow ReportsController::exportWindow(ReportPeriod period, DateTime now) const {
  // The stored dates are used unchanged, so a custom export covers the same range as the screen.
  if (period == ReportPeriod::custom) return {period, {customFrom_.value(), customTo_.value()}};
  return {period, {rollingStart(period, now), now}};
}

Records<PhoneRecord> ReportsController::soldPhonesForExport(const PeriodRange& window) {
  Records<PhoneRecord> sold = shopPhones();
  // The missing date is tested first, as the range check reads through it. Unsold phones are gone
  // after this, which the sort by sell date needs.
  std::erase_if(sold, [&](const auto& phone) { return !phone->sellDate || !within(*phone->sellDate, window); });
  newestFirst(sold, sellDateOf);
  return sold;
}

// Selected by buy date alone, so phones sold since then are included.
Records<PhoneRecord> ReportsController::purchasedPhonesForExport(const PeriodRange& window) {
  Records<PhoneRecord> bought = shopPhones();
  std::erase_if(bought, [&](const auto& phone) { return !within(phone->buyDate, window); });
  newestFirst(bought, buyDateOf);
  return bought;
}

Rupees ReportsController::expensesForExport(const PeriodRange& window) {
  Rupees sum = 0;
  for (const ExpenseEntry& entry : shopExpenses()) {
    if (within(entry.date, window)) sum += entry.amount;
  }
  return sum;
}

std::vector<ExpenseEntry> ReportsController::expenseEntriesForExport(const PeriodRange& window) {
  std::vector<ExpenseEntry> entries = shopExpenses();
  std::erase_if(entries, [&](const ExpenseEntry& entry) { return !within(entry.date, window); });
  // Newest first, with entries of the same date left in the order they came.
  stableSort(entries, [](const ExpenseEntry& a, const ExpenseEntry& b) { return a.date > b.date; });
  return entries;
}

}  // namespace kelvaro
