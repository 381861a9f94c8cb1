// The till page on the busy shop: opening it, a scan and a keystroke in its search, each to the painted page.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>
#include <optional>

#include <benchmark/benchmark.h>

#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "desktop/sales/till_page.h"
#include "modules/accounting/payment_accounts.h"
#include "modules/khata/pos_controller.h"
#include "modules/khata/pos_inbox.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/products/stock_book.h"
#include "modules/sales/invoice_book.h"
#include "support/busy_shop.h"
#include "support/ratios.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

const QString shopId = u"shop-1"_s;

/// The busy shop with everything the till page stands on, signed in as its owner.
struct TillPageShop {
  TillPageShop() : dovra(opened(root, key, folder)), stock(dovra, prompts, sync), invoices(dovra), accounts(dovra) {
    fillBusyShop(dovra, shopId);
    Services::put(std::make_unique<AuthService>(key));
    session().saveSession({.token = u"local_bench"_s, .userId = u"owner"_s, .shopId = shopId, .role = u"owner"_s});
    directory.emplace(dovra, session().shopId());
    services.emplace(TillServices{.store = dovra,
                                  .session = session(),
                                  .prompts = prompts,
                                  .sync = sync,
                                  .stock = stock,
                                  .invoices = invoices,
                                  .directory = *directory,
                                  .inbox = inbox});
  }
  TillPageShop(const TillPageShop&) = delete;
  TillPageShop& operator=(const TillPageShop&) = delete;
  ~TillPageShop() {
    directory.reset();
    Services::clear();
  }

  static AuthService& session() { return Services::find<AuthService>(); }
  static DovraService& opened(Dovra& rootOf, CredentialStore& keyOf, const TemporaryFolder& in) {
    auto store = std::make_unique<DovraService>(rootOf, keyOf);
    if (!store->initDovra(in.path(u"data"_s))) throw std::runtime_error("the measured shop did not open");
    return Services::put(std::move(store));
  }

  /// The page as the shell shows it, painted once.
  std::unique_ptr<DesktopPosPage> openPage() {
    auto page = std::make_unique<DesktopPosPage>(std::make_unique<PosController>(*services), dovra, invoices, prompts,
                                                 ui::PaymentAccountField::sourcesFor(accounts, shopId, nullptr));
    page->resize(1140, 860);
    page->show();
    paint(*page);
    return page;
  }
  static void paint(QWidget& page) {
    QCoreApplication::processEvents();
    page.repaint();
  }

  TemporaryFolder folder;
  FixedKey key;
  NoSync sync;
  NoPrompts prompts;
  Dovra root;
  DovraService& dovra;
  StockBook stock;
  InvoiceBook invoices;
  PaymentAccounts accounts;
  PosInbox inbox;
  std::optional<LedgerDirectoryNotifier> directory;
  std::optional<TillServices> services;
};

TillPageShop& shop() {
  static TillPageShop made;
  return made;
}

void openTill(benchmark::State& state) {
  TillPageShop& measured = shop();
  for (auto _ : state) benchmark::DoNotOptimize(measured.openPage().get());
}

// A scanned IMEI: the phone on the bill and the page painted again.
void scanOnTill(benchmark::State& state) {
  TillPageShop& measured = shop();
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

// One key typed into the search: the stock filtered and the page painted again.
void keystrokeOnTill(benchmark::State& state) {
  TillPageShop& measured = shop();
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

BENCHMARK(openTill)->Name("page/till/busy")->Unit(benchmark::kMillisecond);
BENCHMARK(scanOnTill)->Name("page/till_scan/busy")->Unit(benchmark::kMillisecond);
BENCHMARK(keystrokeOnTill)->Name("page/till_keystroke/busy")->Unit(benchmark::kMillisecond);

const bool budgets = budgetAtEnd("page/till/busy", 0.100) && budgetAtEnd("page/till_scan/busy", 0.016) &&
                     budgetAtEnd("page/till_keystroke/busy", 0.016);

}  // namespace
}  // namespace kelvaro::bench
