#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "core/branches/branch_notifier.h"
#include "core/expenses/expense_list.h"
#include "core/state/screen_controller.h"
#include "core/util/debouncer.h"
#include "data/models/expense_entry.h"
#include "data/models/phone_record.h"
#include "data/models/stock_movement.h"
#include "data/records.h"
#include "modules/ledger/ledger_directory.h"

namespace kelvaro {

class AuthService;
class DovraService;
class LedgerDirectoryNotifier;

enum class ReportPeriod { today, week, month, year, allTime, custom };

/// One of the most profitable phones sold in the period.
struct ProfitablePhoneStat {
  QString label;  ///< Brand, a blank and model.
  DateTime sellDate;
  Rupees profit = 0;  ///< 0 for a phone without a sell price.
  bool onQist = false;

  bool operator==(const ProfitablePhoneStat&) const = default;
};

/// The period's expenses of one category, exactly as the category was typed.
struct ExpenseCategoryStat {
  QString category;
  Rupees amount = 0;
  qint64 percent = 0;  ///< Of all the period's expenses, to the nearest whole percent.

  bool operator==(const ExpenseCategoryStat&) const = default;
};

/// One slot of the period's chart.
struct DailyStat {
  QString label;
  Rupees revenue = 0;
  Rupees profit = 0;
  Rupees purchases = 0;

  bool operator==(const DailyStat&) const = default;
};

/// The first and last instant of a period, both included.
struct PeriodRange {
  DateTime start;
  DateTime end;
};

/// The name of a period's exports: "Today", "Last Week", "Last Month", "Last Year" or "All Time".
QString periodDisplayName(ReportPeriod period);
/// The name of a custom range, as the period's label: "3 Mar - 9 Mar".
QString customRangeName(DateTime from, DateTime to);

/// What an export covers, both ends included, for the period chosen.
struct ExportWindow {
  ReportPeriod period = ReportPeriod::today;
  PeriodRange range;

  /// The name of its files, headings and texts in the language shown: `periodDisplayName`, or for the custom period
  /// `customRangeName`, which is then the page's `periodLabel`.
  QString name() const;
};

/// Which person a page chose: their side and party key, looked up again in the directory as it stands.
struct LedgerPersonKey {
  LedgerPersonType type = LedgerPersonType::customer;
  QString key;

  bool operator==(const LedgerPersonKey&) const = default;
};

/// The figures of the shop's period reports page: sales, purchases, profit and expenses over the chosen period,
/// the stock on hand, the expenses by category, the most profitable phones, a chart of the period in slots, and
/// the shop's people from the ledger directory. One lives with the shop's books.
///
/// The figures are worked out when they are read, and only when a change has made them stale since: a change of
/// the period, the branch shown, the shop or the day, or of the phones, stock movements, expenses, sale reversals,
/// contacts or vouchers. Nothing is worked out while nobody reads them, so a page that is not shown costs nothing;
/// `changed` tells a shown page, once for a burst of changes of the boxes, that it should read them again. Phones,
/// accessories and expenses are those of the session's shop (every shop's while none is chosen) in the branch
/// shown; the people are of every branch. Periods step by calendar days and keep the time of day.
class ReportsController final : public ScreenController {
public:
  /// Every argument must outlive the controller. Works nothing out until read.
  ReportsController(DovraService& dovra, const AuthService& session, LedgerDirectoryNotifier& ledger,
                    const Observable<BranchState>& branches);
  ~ReportsController() override;

  const FieldValue<ReportPeriod>& selectedPeriod() const { return selectedPeriod_; }
  const FieldValue<DateTime>& customFrom() const { return customFrom_; }
  const FieldValue<DateTime>& customTo() const { return customTo_; }

  /// Sell prices of the phones sold, and accessory sales less returns.
  const FieldValue<Rupees>& totalRevenue() const { return settled(totalRevenue_); }
  /// Buy prices of the phones bought; accessory purchases are not in it.
  const FieldValue<Rupees>& totalPurchaseAmount() const { return settled(totalPurchaseAmount_); }
  const FieldValue<Rupees>& totalProfit() const { return settled(totalProfit_); }
  const FieldValue<Rupees>& totalExpenses() const { return settled(totalExpenses_); }
  const FieldValue<Rupees>& netProfit() const { return settled(netProfit_); }
  const FieldValue<qint64>& unitsSold() const { return settled(unitsSold_); }
  const FieldValue<qint64>& unitsBought() const { return settled(unitsBought_); }
  /// Phones in stock now, whatever the period, and their buy prices.
  const FieldValue<qint64>& inStock() const { return settled(inStock_); }
  const FieldValue<Rupees>& stockOnHandValue() const { return settled(stockOnHandValue_); }
  /// The largest first.
  const ListValue<ExpenseCategoryStat>& expenseCategories() const { return settled(expenseCategories_); }
  /// At most five, the most profitable first.
  const ListValue<ProfitablePhoneStat>& topProfitablePhones() const { return settled(topProfitablePhones_); }
  const ListValue<DailyStat>& chartData() const { return settled(chartData_); }

  /// The person a page opened on the person ledger page; refreshes leave it alone.
  const FieldValue<std::optional<LedgerPersonKey>>& selectedPerson() const { return selectedPerson_; }
  void setSelectedPerson(const LedgerPerson& person) {
    selectedPerson_.set(LedgerPersonKey{person.type(), person.key()});
  }
  /// The person chosen as the directory has them now; null when none is chosen or they are no longer in it. Keep it
  /// no longer than the reading: it holds the whole directory.
  std::shared_ptr<const LedgerPerson> selectedPersonNow() const;
  /// The people of the shared ledger directory as it stands when read, in its order; the list lasts until the next
  /// reading. The period figures never read the directory.
  const std::vector<LedgerPerson>& ledgerCustomers() const;
  const std::vector<LedgerPerson>& ledgerSuppliers() const;

  /// Choosing the period already chosen changes nothing.
  void setPeriod(ReportPeriod period);
  /// From the first instant of `from`'s day to the last of `to`'s, as given; then the custom period, refreshed.
  void setCustomRange(DateTime from, DateTime to);
  QString periodLabel() const;
  /// The period's first and last instant, at `now`.
  PeriodRange rangeOf(ReportPeriod period, DateTime now) const;

  /// Works the figures out now, whether stale or not.
  void refresh();
  /// How many times the figures have been worked out.
  int builds() const { return builds_; }

  /// What the exports of `period` cover at `now`: a rolling window up to now (today from midnight, the last 7, 30
  /// or 365 days, all time since 2000), or for the custom period the custom range as chosen.
  ExportWindow exportWindow(ReportPeriod period, DateTime now) const;

  /// For the period report export: the phones sold or bought, and the expenses, of the branch shown within the
  /// window. Newest first. Read afresh on every call.
  Records<PhoneRecord> soldPhonesForExport(const PeriodRange& window);
  Records<PhoneRecord> purchasedPhonesForExport(const PeriodRange& window);
  Rupees expensesForExport(const PeriodRange& window);
  std::vector<ExpenseEntry> expenseEntriesForExport(const PeriodRange& window);

  /// Stops following the boxes, the branches, the shop and the clock; a refresh still waiting is dropped.
  void dispose() override;

private:
  struct Slot {
    QString label;
    DateTime begin;
    DateTime end;  ///< Not included.
  };

  /// Works the figures out when a change has made them stale. They are a cache of the boxes, so a reader of
  /// the const controller may fill it.
  void settle() const;
  template <class Value>
  const Value& settled(const Value& value) const {
    settle();
    return value;
  }
  /// Marks the figures stale and tells the readers.
  void markStale();
  QString shopId() const;
  Records<PhoneRecord> shopPhones();
  std::vector<ExpenseEntry> shopExpenses();
  std::vector<Slot> slotsOf(const PeriodRange& range, DateTime now, const Records<PhoneRecord>& sold,
                            const Records<PhoneRecord>& bought) const;
  DateTime rollingStart(ReportPeriod period, DateTime now) const;

  DovraService& dovra_;
  const AuthService& session_;
  LedgerDirectoryNotifier& ledger_;
  ExpenseList expenseList_;

  FieldValue<ReportPeriod>& selectedPeriod_;
  FieldValue<DateTime>& customFrom_;
  FieldValue<DateTime>& customTo_;
  FieldValue<Rupees>& totalRevenue_;
  FieldValue<Rupees>& totalPurchaseAmount_;
  FieldValue<Rupees>& totalProfit_;
  FieldValue<Rupees>& totalExpenses_;
  FieldValue<Rupees>& netProfit_;
  FieldValue<qint64>& unitsSold_;
  FieldValue<qint64>& unitsBought_;
  FieldValue<qint64>& inStock_;
  FieldValue<Rupees>& stockOnHandValue_;
  ListValue<ExpenseCategoryStat>& expenseCategories_;
  ListValue<ProfitablePhoneStat>& topProfitablePhones_;
  ListValue<DailyStat>& chartData_;
  FieldValue<std::optional<LedgerPersonKey>>& selectedPerson_;

  mutable std::shared_ptr<const LedgerDirectory> directory_;
  bool stale_ = true;
  int builds_ = 0;
  Debouncer debouncer_;
  std::vector<Connection> connections_;
};

}  // namespace kelvaro
