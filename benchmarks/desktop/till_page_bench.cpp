// The till page on the busy shop: opening it, a scan and a keystroke in its search, each to the painted page; and the
// scan and the keystroke on a shop five times as large, which must cost little more.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>

#include <benchmark/benchmark.h>

#include "desktop/sales/till_page.h"
#include "modules/accounting/payment_accounts.h"
#include "modules/khata/pos_controller.h"
#include "support/busy_shop.h"
#include "support/options.h"
#include "support/ratios.h"
#include "support/sample_shops.h"
#include "support/till_store.h"
#include "ui/kit/shell_scope.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

const QString shopId = u"shop-1"_s;

/// The busy shop, or one of `records` in place of --records, with everything the till page stands on.
struct TillPageShop {
  explicit TillPageShop(qsizetype records)
      : records(records),
        store(shopId, [records](DovraService& dovra) { fillBusyShop(dovra, shopId, records); }),
        accounts(store.dovra) {}

  /// The page as the shell shows it, painted once.
  std::unique_ptr<DesktopPosPage> openPage() {
    auto page =
        std::make_unique<DesktopPosPage>(std::make_unique<PosController>(store.services()), store.dovra, store.invoices,
                                         store.prompts, ui::PaymentAccountField::sourcesFor(accounts, shopId, nullptr));
    // The shell names the page; on its own it would head itself.
    ui::DesktopShellScope::mark(*page);
    page->resize(1140, 860);
    page->show();
    paint(*page);
    return page;
  }
  static void paint(QWidget& page) {
    QCoreApplication::processEvents();
    page.repaint();
  }

  qsizetype records;
  TillStore store;
  PaymentAccounts accounts;
};

/// One shop at a time: the store registers itself for the services to find.
TillPageShop& shop(qsizetype records = recordCount()) {
  static std::unique_ptr<TillPageShop> made;
  keepShopsOf(&made, [] { made.reset(); });
  if (!made || made->records != records) {
    made.reset();
    made = std::make_unique<TillPageShop>(records);
  }
  return *made;
}

void openTill(benchmark::State& state) {
  TillPageShop& measured = shop();
  for (auto _ : state) benchmark::DoNotOptimize(measured.openPage().get());
}

// A scanned IMEI: the phone on the bill and the page painted again.
void scanOn(TillPageShop& measured, benchmark::State& state) {
  auto page = measured.openPage();
  const auto& stock = page->till().availablePhones();
  qsizetype n = 0;
  for (auto _ : state) {
    page->scanField()->setText(stock[n++ % stock.size()]->imei);
    page->submitScan();
    TillPageShop::paint(*page);
    state.PauseTiming();
    page->till().reset();
    TillPageShop::paint(*page);
    state.ResumeTiming();
  }
}

void scanOnTill(benchmark::State& state) {
  scanOn(shop(), state);
}

void scanOnHugeTill(benchmark::State& state) {
  scanOn(shop(recordCount() * 5), state);
}

// One key typed into the search: the stock filtered and the page painted again.
void keystrokeOn(TillPageShop& measured, benchmark::State& state) {
  auto page = measured.openPage();
  QLineEdit* field = page->scanField();
  field->setFocus();
  const QString typed = u"samsung"_s;
  qsizetype n = 0;
  for (auto _ : state) {
    if (n % typed.size() == 0) {
      state.PauseTiming();
      field->clear();
      page->till().setSearch({});
      state.ResumeTiming();
    }
    const QChar key = typed[n++ % typed.size()];
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (key.toUpper().unicode() - u'A'), Qt::NoModifier, QString(key));
    QCoreApplication::sendEvent(field, &press);
    TillPageShop::paint(*page);
  }
}

void keystrokeOnTill(benchmark::State& state) {
  keystrokeOn(shop(), state);
}

void keystrokeOnHugeTill(benchmark::State& state) {
  keystrokeOn(shop(recordCount() * 5), state);
}

BENCHMARK(openTill)->Name("page/till/busy")->Unit(benchmark::kMillisecond);
BENCHMARK(scanOnTill)->Name("page/till_scan/busy")->Unit(benchmark::kMillisecond);
BENCHMARK(keystrokeOnTill)->Name("page/till_keystroke/busy")->Unit(benchmark::kMillisecond);
BENCHMARK(scanOnHugeTill)->Name("page/till_scan/huge")->Unit(benchmark::kMillisecond);
BENCHMARK(keystrokeOnHugeTill)->Name("page/till_keystroke/huge")->Unit(benchmark::kMillisecond);

const bool budgets = budgetAtEnd("page/till/busy", 0.100) && budgetAtEnd("page/till_scan/busy", 0.016) &&
                     budgetAtEnd("page/till_keystroke/busy", 0.008) &&
                     compareAtEnd("page/till_scan/huge", "page/till_scan/busy", 1.5) &&
                     compareAtEnd("page/till_keystroke/huge", "page/till_keystroke/busy", 1.5);

}  // namespace
}  // namespace kelvaro::bench
