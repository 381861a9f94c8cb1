// The ledger page of one supplier over the generated sample shops: the supplier with the most purchases opened
// with its statement, and its payments tab chosen.

#include <QApplication>
#include <map>
#include <memory>
#include <optional>

#include <benchmark/benchmark.h>

#include "core/interaction/loan_offer.h"
#include "desktop/reports/ledger_person_page.h"
#include "desktop/reports/person_history_column.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/sales/invoice_book.h"
#include "support/page_paint.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;
using sample::ShopSize;

/// An open copy of a cached shop with the books the person page reads.
struct PersonShop {
  explicit PersonShop(ShopSize size) {
    copyFolder(cachedShop(madeSize(size)), folder.path(u"shop"_s));
    opened.emplace(folder.path(u"shop/data"_s), folder.path(u"shop/credentials"_s));
    DovraService& dovra = opened->dovra();
    invoices.emplace(dovra);
    accounting.emplace(dovra, opened->session().shopId(), prompts, sync, *invoices);
    directory.emplace(dovra, opened->session().shopId());
    const auto book = directory->directory();
    const LedgerPerson* busiest = nullptr;
    for (const LedgerPerson& each : book->suppliers()) {
      if (!busiest || each.records().phones.size() > busiest->records().phones.size()) busiest = &each;
    }
    if (busiest) supplier = busiest->key();
  }
  PersonShop(const PersonShop&) = delete;
  PersonShop& operator=(const PersonShop&) = delete;
  ~PersonShop() {
    directory.reset();
    accounting.reset();
  }

  std::unique_ptr<DesktopLedgerPersonDetailPage> page() {
    DovraService& dovra = opened->dovra();
    return std::make_unique<DesktopLedgerPersonDetailPage>(
        LedgerPersonSources{
            .dovra = dovra,
            .sync = sync,
            .prompts = prompts,
            .directory = *directory,
            .accounting = *accounting,
            .invoices = *invoices,
            .voucherParts = {.accounting = *accounting, .ledgers = *directory, .prompts = prompts, .loans = loans},
            .shopId = opened->shopId(),
            .shopName = [] { return u"City Mobiles"_s; },
            .sendWhatsApp = [](const OptionalText&, const QString&) { return true; }},
        LedgerPersonKey{LedgerPersonType::supplier, supplier});
  }

  TemporaryFolder folder;
  std::optional<sample::OpenedShop> opened;
  NoPrompts prompts;
  NoSync sync;
  NoLoanOffer loans;
  std::optional<InvoiceBook> invoices;
  std::optional<AccountingNotifier> accounting;
  std::optional<LedgerDirectoryNotifier> directory;
  QString supplier;
};

PersonShop& shopOf(ShopSize size) {
  static std::map<ShopSize, std::unique_ptr<PersonShop>> open;
  keepShopsOf(&open, [] { open.clear(); });
  auto& shop = open[size];
  if (!shop) shop = std::make_unique<PersonShop>(size);
  return *shop;
}

// From making the page of the supplier with the most purchases, the directory current, to its first painted frame
// with the statement.
void openPage(benchmark::State& state, ShopSize size) {
  PersonShop& shop = shopOf(size);
  benchmark::DoNotOptimize(shop.directory->directory());
  for (auto _ : state) {
    const auto page = shop.page();
    showAndGrab(*page);
  }
}

// From the payments tab chosen on the open page to the painted page; the statement is chosen again between.
void paymentsTab(benchmark::State& state, ShopSize size) {
  PersonShop& shop = shopOf(size);
  const auto page = shop.page();
  showAndGrab(*page);
  for (auto _ : state) {
    page->history()->choose(person_tab::payments);
    QApplication::processEvents();
    benchmark::DoNotOptimize(page->grab());
    state.PauseTiming();
    page->history()->choose(person_tab::main);
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

const bool registered =
    measureShop("page/ledger_person", openPage, 100, 6) && measureShop("page/ledger_person_tab", paymentsTab, 50, 6);

}  // namespace
}  // namespace kelvaro::bench
