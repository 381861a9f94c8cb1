// The cash book's pages on the busy shop with its money filled in: opening each, a key typed where the cashier
// types, another day or category chosen, and a receipt saved in the voucher form, each to the painted page.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <memory>
#include <optional>

#include <benchmark/benchmark.h>

#include "core/branches/branch_notifier.h"
#include "core/interaction/loan_offer.h"
#include "core/services/auth_service.h"
#include "core/services/services.h"
#include "desktop/accounting/account_transfer_page.h"
#include "desktop/accounting/accounts_page.h"
#include "desktop/accounting/audit_log_page.h"
#include "desktop/accounting/day_close_page.h"
#include "desktop/accounting/vouchers_page.h"
#include "desktop/expenses/expenses_page.h"
#include "modules/accounting/voucher_form.h"
#include "modules/books/shop_books.h"
#include "modules/expenses/expenses_notifier.h"
#include "platform/clock.h"
#include "support/busy_money.h"
#include "support/busy_shop.h"
#include "support/busy_store.h"
#include "support/options.h"
#include "support/page_paint.h"
#include "support/ratios.h"
#include "support/sample_shops.h"
#include "ui/accounting/voucher_form_dialog.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/register_page.h"
#include "ui/kit/shell_scope.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

const QString shopId = u"shop-1"_s;

/// The busy shop, or one of `records` in place of --records, with its money, signed in as its owner on the evening
/// of its last day, and the shop's books over it.
struct MoneyShop : BusyStore {
  explicit MoneyShop(qsizetype records) : BusyStore(shopId, records), records(records) {
    fillBusyMoney(dovra, shopId, records);
    books.emplace(dovra, &Services::find<AuthService>(), branches, prompts, sync);
    // The books made once, as the first page shown makes them; each benchmark then works them out afresh.
    books->accounting().state();
    books->expenses().state();
  }

  VoucherForm::Parts voucherParts() {
    return {.accounting = books->accounting(), .ledgers = books->directory(), .prompts = prompts, .loans = loans};
  }
  /// A box the page reads changed since it was last shown, as after a sale: its books are worked out again.
  void touchVouchers() {
    auto& vouchers = dovra.box(boxes::vouchers);
    const auto voucher = vouchers.get(busyId("voucher", 1));
    vouchers.put(voucher->clientId, *voucher);
  }
  void touchExpenses() {
    auto& expenses = dovra.box(boxes::expenses);
    const BoxKey key = busyId("expense", 1);
    expenses.put(key, expenses.get(key, Value()));
  }

  qsizetype records;
  Observable<BranchState> branches;
  NoLoanOffer loans;
  std::optional<ShopBooks> books;
};

/// One shop at a time, of `records` in place of --records.
MoneyShop& shop(qsizetype records = recordCount()) {
  static std::unique_ptr<MoneyShop> made;
  keepShopsOf(&made, [] { made.reset(); });
  if (!made || made->records != records) {
    made.reset();
    made = std::make_unique<MoneyShop>(records);
  }
  return *made;
}

/// While it lives, the clock stands on the evening of the shop's last day, where its latest vouchers are; the
/// benchmarks of other files keep the time of day.
struct ShopEvening {
  ManualClock clock{busyMoneyToday()};
};

/// Lays the page out as the shell shows it, at the program's window size, lets it take in what it was told and paints
/// all of it once.
void paint(QWidget& page) {
  if (!page.isVisible()) {
    ui::DesktopShellScope::mark(page);
    page.resize(1360, 840);
    page.show();
  }
  QApplication::processEvents();
  benchmark::DoNotOptimize(page.grab());
}

std::unique_ptr<QWidget> make(MoneyShop& at, std::type_identity<DesktopAccountsPage>) {
  return std::make_unique<DesktopAccountsPage>(at.books->accounting(), at.prompts);
}
std::unique_ptr<QWidget> make(MoneyShop& at, std::type_identity<DesktopVouchersPage>) {
  return std::make_unique<DesktopVouchersPage>(at.voucherParts());
}
std::unique_ptr<QWidget> make(MoneyShop& at, std::type_identity<AccountTransferScreen>) {
  return std::make_unique<AccountTransferScreen>(at.dovra, at.books->accounting(), at.prompts);
}
std::unique_ptr<QWidget> make(MoneyShop& at, std::type_identity<DesktopDayClosePage>) {
  return std::make_unique<DesktopDayClosePage>(at.dovra, at.books->accounting(), at.prompts);
}
std::unique_ptr<QWidget> make(MoneyShop& at, std::type_identity<DesktopAuditLogPage>) {
  return std::make_unique<DesktopAuditLogPage>(at.dovra);
}
std::unique_ptr<QWidget> make(MoneyShop& at, std::type_identity<DesktopExpensesPage>) {
  return std::make_unique<DesktopExpensesPage>(at.books->expenses(), at.prompts);
}

// From making the page to its first painted frame, its books worked out afresh as after a sale.
template <class Page>
void openPageOn(MoneyShop& at, benchmark::State& state) {
  const ShopEvening evening;
  for (auto _ : state) {
    state.PauseTiming();
    at.touchVouchers();
    at.touchExpenses();
    state.ResumeTiming();
    const auto page = make(at, std::type_identity<Page>());
    paint(*page);
  }
}
template <class Page>
void openPage(benchmark::State& state) {
  openPageOn<Page>(shop(), state);
}
template <class Page>
void openPageHuge(benchmark::State& state) {
  openPageOn<Page>(shop(recordCount() * 5), state);
}

void vouchersKeystrokeOn(MoneyShop& at, benchmark::State& state) {
  const ShopEvening evening;
  DesktopVouchersPage page(at.voucherParts());
  paint(page);
  pressInTurn(*page.view()->searchEdit(), page, Qt::Key_S, u"s"_s, state);
}
void auditLogKeystrokeOn(MoneyShop& at, benchmark::State& state) {
  const ShopEvening evening;
  DesktopAuditLogPage page(at.dovra);
  paint(page);
  pressInTurn(*page.view()->searchEdit(), page, Qt::Key_S, u"s"_s, state);
}
// A digit of the cash counted: only the difference changes.
void dayCloseKeystrokeOn(MoneyShop& at, benchmark::State& state) {
  const ShopEvening evening;
  DesktopDayClosePage page(at.dovra, at.books->accounting(), at.prompts);
  paint(page);
  page.countedEdit()->setText(u"4250"_s);
  pressInTurn(*page.countedEdit(), page, Qt::Key_5, u"5"_s, state);
}

// Another day chosen on the day-end page: that day's figures worked out and painted.
void dayCloseDayOn(MoneyShop& at, benchmark::State& state) {
  const ShopEvening evening;
  DesktopDayClosePage page(at.dovra, at.books->accounting(), at.prompts);
  paint(page);
  const QDate today = Clock::today().date();
  bool back = true;
  for (auto _ : state) {
    page.showDay(back ? today.addDays(-1) : today);
    paint(page);
    back = !back;
  }
}

// A category chosen in the expenses' filter, then all of them again, each to the painted page.
void expensesFilterOn(MoneyShop& at, benchmark::State& state) {
  const ShopEvening evening;
  DesktopExpensesPage page(at.books->expenses(), at.prompts);
  paint(page);
  QComboBox& filter = *page.categoryFilterInput()->combo();
  const int rent = filter.findData(u"Rent"_s, Qt::UserRole);
  const int all = filter.findData(ExpensesState::allCategories, Qt::UserRole);
  if (rent < 0 || all < 0) {
    state.SkipWithError("the expenses' filter offers no rent or no whole list");
    return;
  }
  bool narrow = true;
  for (auto _ : state) {
    filter.setCurrentIndex(narrow ? rent : all);
    paint(page);
    narrow = !narrow;
  }
  filter.setCurrentIndex(all);
}

// A receipt typed into the voucher form and saved, to the vouchers page painted with it.
void vouchersRecordOn(MoneyShop& at, benchmark::State& state) {
  const ShopEvening evening;
  DesktopVouchersPage page(at.voucherParts());
  paint(page);
  for (auto _ : state) {
    state.PauseTiming();
    page.record(voucher_type::receive);
    auto* form = dynamic_cast<ui::VoucherFormDialog*>(QApplication::activeModalWidget());
    if (!form) {
      state.SkipWithError("the voucher form did not open");
      return;
    }
    form->amountEdit()->setText(u"1250"_s);
    form->nameEdit()->setText(u"Walk-in customer"_s);
    QApplication::processEvents();
    state.ResumeTiming();
    form->confirmButton()->click();
    paint(page);
  }
}

void vouchersKeystroke(benchmark::State& state) {
  vouchersKeystrokeOn(shop(), state);
}
void vouchersKeystrokeHuge(benchmark::State& state) {
  vouchersKeystrokeOn(shop(recordCount() * 5), state);
}
void auditLogKeystroke(benchmark::State& state) {
  auditLogKeystrokeOn(shop(), state);
}
void auditLogKeystrokeHuge(benchmark::State& state) {
  auditLogKeystrokeOn(shop(recordCount() * 5), state);
}
void dayCloseKeystroke(benchmark::State& state) {
  dayCloseKeystrokeOn(shop(), state);
}
void dayCloseKeystrokeHuge(benchmark::State& state) {
  dayCloseKeystrokeOn(shop(recordCount() * 5), state);
}
void dayCloseDay(benchmark::State& state) {
  dayCloseDayOn(shop(), state);
}
void dayCloseDayHuge(benchmark::State& state) {
  dayCloseDayOn(shop(recordCount() * 5), state);
}
void expensesFilter(benchmark::State& state) {
  expensesFilterOn(shop(), state);
}
void expensesFilterHuge(benchmark::State& state) {
  expensesFilterOn(shop(recordCount() * 5), state);
}
void vouchersRecord(benchmark::State& state) {
  vouchersRecordOn(shop(), state);
}
void vouchersRecordHuge(benchmark::State& state) {
  vouchersRecordOn(shop(recordCount() * 5), state);
}

// The busy shop's benchmarks first, so that the huge shop is made once, after them.
BENCHMARK(openPage<DesktopAccountsPage>)->Name("page/accounts/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(openPage<DesktopVouchersPage>)->Name("page/vouchers/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(openPage<AccountTransferScreen>)
    ->Name("page/account_transfer/busy")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
BENCHMARK(openPage<DesktopDayClosePage>)->Name("page/day_close/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(openPage<DesktopAuditLogPage>)->Name("page/audit_log/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(openPage<DesktopExpensesPage>)->Name("page/expenses/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(vouchersKeystroke)->Name("page/vouchers_keystroke/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(auditLogKeystroke)->Name("page/audit_log_keystroke/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(dayCloseKeystroke)->Name("page/day_close_keystroke/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(dayCloseDay)->Name("page/day_close_day/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(expensesFilter)->Name("page/expenses_filter/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(vouchersRecord)->Name("page/vouchers_record/busy")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(openPageHuge<DesktopAccountsPage>)->Name("page/accounts/huge")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(openPageHuge<DesktopVouchersPage>)->Name("page/vouchers/huge")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(openPageHuge<AccountTransferScreen>)
    ->Name("page/account_transfer/huge")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);
BENCHMARK(openPageHuge<DesktopDayClosePage>)->Name("page/day_close/huge")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(openPageHuge<DesktopAuditLogPage>)->Name("page/audit_log/huge")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(openPageHuge<DesktopExpensesPage>)->Name("page/expenses/huge")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(vouchersKeystrokeHuge)->Name("page/vouchers_keystroke/huge")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(auditLogKeystrokeHuge)->Name("page/audit_log_keystroke/huge")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(dayCloseKeystrokeHuge)->Name("page/day_close_keystroke/huge")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(dayCloseDayHuge)->Name("page/day_close_day/huge")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(expensesFilterHuge)->Name("page/expenses_filter/huge")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(vouchersRecordHuge)->Name("page/vouchers_record/huge")->Unit(benchmark::kMillisecond)->Iterations(20);

/// Each page's budget on the busy shop, and how much longer it may take on the huge one.
bool budget(const std::string& name, double seconds, double hugeFactor) {
  return budgetAtEnd("page/" + name + "/busy", seconds) &&
         compareAtEnd("page/" + name + "/huge", "page/" + name + "/busy", hugeFactor);
}

const bool budgets = budget("accounts", 0.100, 6) && budget("vouchers", 0.100, 6) &&
                     budget("account_transfer", 0.100, 6) && budget("day_close", 0.100, 6) &&
                     budget("audit_log", 0.100, 6) && budget("expenses", 0.100, 6) &&
                     budget("vouchers_keystroke", 0.008, 5) && budget("audit_log_keystroke", 0.008, 1.5) &&
                     budget("day_close_keystroke", 0.008, 1.5) && budget("day_close_day", 0.050, 6) &&
                     budget("expenses_filter", 0.050, 6) && budget("vouchers_record", 0.150, 6);

}  // namespace
}  // namespace kelvaro::bench
