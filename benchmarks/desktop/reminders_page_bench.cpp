/*
 * Times the follow-ups page from its making to its first painting, on the busy shop and on one of
 * five times its records. RemindersShop keeps one filled store between benchmarks, and openOn
 * makes a new page on it in each round.
 */
#include <QApplication>
#include <memory>

#include <benchmark/benchmark.h>

#include "core/interaction/system_actions.h"
#include "core/services/dovra_service.h"
#include "desktop/reminders/follow_ups_page.h"
#include "support/busy_shop.h"
#include "support/options.h"
#include "support/ratios.h"
#include "support/reminder_fill.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

// Refuses each request and reports failure, so the page has the actions it asks for while nothing
// opens outside the benchmark.
class NoLinks final : public SystemActions {
public:
  bool openLink(const QUrl&) override { return false; }
  bool openFile(const QString&) override { return false; }
  bool startDetached(const QString&, const QStringList&) override { return false; }
};

/// The busy shop with its follow-ups, or one of `records` in place of --records.
struct RemindersShop {
  explicit RemindersShop(qsizetype records) : records(records) {
    if (!dovra.initDovra(folder.path(u"data"_s))) throw std::runtime_error("the measured shop did not open");
    fillBusyShop(dovra, u"shop-1"_s, records);
    fillReminders(dovra, records);
  }
  /// One shop at a time.
  static RemindersShop& get(qsizetype records) {
    static std::unique_ptr<RemindersShop> made;
    keepShopsOf(&made, [] { made.reset(); });
    if (!made || made->records != records) {
      // Frees the smaller shop before the larger is filled; the reference given out earlier ends
      // here.
      made.reset();
      made = std::make_unique<RemindersShop>(records);
    }
    return *made;
  }

  qsizetype records;
  // Declared before the store so that it is destroyed after it, once the files are no longer in
  // use.
  TemporaryFolder folder;
  FixedKey key;
  Dovra root;
  DovraService dovra{root, key};
  NoPrompts prompts;
  NoLinks links;
};

/// From making the page to its first painting.
void openOn(qsizetype records, benchmark::State& state) {
  RemindersShop& shop = RemindersShop::get(records);
  for (auto _ : state) {
    // Declared inside the loop, so each round starts without a page and also pays for taking its
    // own down.
    auto page = std::make_unique<FollowUpsScreen>(FollowUpsPageSources{
        .dovra = shop.dovra, .prompts = shop.prompts, .system = shop.links, .customers = [](const QString&) {
          return std::vector<ui::PartyOption>();
        }});
    page->resize(1360, 840);
    page->show();
    page->repaint();
    QCoreApplication::processEvents();
  }
}

void openBusy(benchmark::State& state) {
  openOn(recordCount(), state);
}
void openHuge(benchmark::State& state) {
  openOn(recordCount() * 5, state);
}

BENCHMARK(openBusy)->Name("page/reminders/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(openHuge)->Name("page/reminders/huge")->Unit(benchmark::kMillisecond)->Iterations(5);

// The names repeat those registered above, and the second call is made only if the first returns
// true.
const bool budgets =
    budgetAtEnd("page/reminders/busy", 0.1) && compareAtEnd("page/reminders/huge", "page/reminders/busy", 6);

}  // namespace
}  // namespace kelvaro::bench
