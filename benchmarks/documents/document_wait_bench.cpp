// What the window feels of a long document: from the press of Print until the printer has the pages, the longest
// stretch in which the event loop did not turn, while the busy shop's stock list or the huge shop's statement of its
// busiest account is made. The pages go to a printer that takes them at once.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include "core/interaction/system_actions.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "documents/accounting/account_statement_document.h"
#include "documents/actions/document_actions.h"
#include "documents/stock/khata_list_document.h"
#include "modules/accounting/accounting_notifier.h"
#include "platform/file_system.h"
#include "platform/folders.h"
#include "support/books_shop.h"
#include "support/loop_watch.h"
#include "support/ratios.h"
#include "support/sample_shops.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;
using namespace kelvaro::documents;
using sample::ShopSize;

class NoPrograms final : public SystemActions {
public:
  bool openLink(const QUrl& /*link*/) override { return true; }
  bool openFile(const QString& /*path*/) override { return true; }
  bool startDetached(const QString& /*program*/, const QStringList& /*arguments*/) override { return true; }
};

class AtOncePrinter final : public DocumentViews {
public:
  int pages = 0;
  QCoro::Task<> print(MadeDocument document, PageFormat /*format*/, QString /*name*/) override {
    pages = document.pages ? int(document.pages->pages.size()) : 0;
    co_return;
  }
  void preview(std::shared_ptr<DocumentActions> /*actions*/) override {}
};

BooksShop& shopOf(ShopSize size) {
  static std::map<ShopSize, std::unique_ptr<BooksShop>> open;
  keepShopsOf(&open, [] { open.clear(); });
  auto& shop = open[size];
  if (!shop) shop = std::make_unique<BooksShop>(size);
  return *shop;
}

/// Prints the document of `request`, a new sheet's worth each time, with the loop watched from the press until the
/// printer has the pages.
void printWatched(benchmark::State& state, const std::function<DocumentBuilder()>& request) {
  NoPrompts prompts;
  NoPrograms programs;
  AtOncePrinter printer;
  double longest = 0;
  double longestWork = 0;
  double made = 0;
  for (auto _ : state) {
    QElapsedTimer took;
    took.start();
    LoopWatch watch;
    // The snapshot is taken as the feature asks for the document, on the window's thread: it counts.
    const auto actions = DocumentActions::create(request(), u"list.pdf"_s, u"List"_s, PageFormat::a4(),
                                                 {.prompts = prompts,
                                                  .files = FileSystem::system(),
                                                  .system = programs,
                                                  .folders = Folders::system(),
                                                  .views = printer});
    bool done = false;
    [](std::shared_ptr<DocumentActions> sheet, bool* over) -> QCoro::Task<> {
      co_await sheet->print();
      *over = true;
    }(actions, &done);
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    watch.end();
    // The time of an iteration is its longest stretch, as the till's after a sale.
    state.SetIterationTime(watch.longestMilliseconds() / 1000);
    made = std::max(made, double(took.nsecsElapsed()) / 1e6);
    longest = std::max(longest, watch.longestMilliseconds());
    longestWork = std::max(longestWork, watch.longestWorkMilliseconds());
  }
  state.counters["pages"] = printer.pages;
  state.counters["made_ms"] = made;
  state.counters["longest_ms"] = longest;
  state.counters["longest_work_ms"] = longestWork;
}

void stockListWait(benchmark::State& state) {
  BooksShop& shop = shopOf(ShopSize::busy);
  const Records<PhoneRecord> phones = shop.opened->dovra().box(boxes::phones).records();
  // As the khata list hands its phones over.
  printWatched(state, [&] { return khataListBuilder(phones, u"All phones"_s); });
  state.counters["phones"] = double(phones.size());
}

void accountStatementWait(benchmark::State& state) {
  BooksShop& shop = shopOf(ShopSize::huge);
  const AccountingState books = shop.books->accounting().state();
  // The account with the most vouchers.
  Account busiest;
  std::size_t most = 0;
  for (const auto& account : books.accounts()) {
    if (const std::size_t lines = books.ledgerFor(*account).size(); lines >= most) {
      most = lines;
      busiest = *account;
    }
  }
  printWatched(state, [&] { return accountStatementRequest(books, busiest).builder; });
  state.counters["entries"] = double(most);
}

BENCHMARK(stockListWait)
    ->Name("documents/window_wait/stock_list/busy")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(accountStatementWait)
    ->Name("documents/window_wait/account_statement/huge")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

const bool budgets = budgetAtEnd("documents/window_wait/stock_list/busy", 0.016) &&
                     budgetAtEnd("documents/window_wait/account_statement/huge", 0.016);

}  // namespace
}  // namespace kelvaro::bench
