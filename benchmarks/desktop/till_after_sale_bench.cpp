// A sale at the till of the whole program, as the cashier waits on it: from the press of Pay Now until three seconds
// after, with the automatic cash book on and the sync against the development server, what the event loop is kept
// from turning for longest.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include "core/navigation/nav_items.h"
#include "core/navigation/routes.h"
#include "core/routing/router.h"
#include "core/routing/router_app_navigator.h"
#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/sync/sync_service.h"
#include "desktop/app/app_cash_book.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/bootstrap.h"
#include "desktop/app/desktop_app.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/app/desktop_router.h"
#include "desktop/app/page_registry.h"
#include "desktop/sales/till_page.h"
#include "dev_server/dev_server.h"
#include "modules/khata/pos_controller.h"
#include "modules/products/stock_book.h"
#include "platform/credential_store.h"
#include "support/busy_shop.h"
#include "support/loop_watch.h"
#include "support/options.h"
#include "support/ratios.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

/// Runs the event loop until `done` holds or `limit` has passed; whether it holds.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 120s) {
  QElapsedTimer since;
  since.start();
  while (!done()) {
    if (since.elapsed() > limit.count()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

/// Runs the event loop for `time`.
void turnFor(std::chrono::milliseconds time) {
  QElapsedTimer since;
  since.start();
  while (since.elapsed() < time.count()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

/// The longest time the event loop did not turn, and the most processor time of the UI thread between two turns.
struct Stretches {
  double longestMs = 0;
  double longestWorkMs = 0;
};

const QString ownerEmail = u"owner@example.com"_s;
const QString ownerPassword = u"secret-pass"_s;
const QString serverFile = u"server.sqlite"_s;
/// Raised whenever what the kept shops hold changes, so that older ones are made again.
constexpr int keptVersion = 1;

/// The program as its start builds it, over the busy shop of `records` signed in to a development server in this
/// process and synced with it, its cash book on, in a window of 1360 × 840. The dashboard, the khata and the sales
/// register have each been shown once; the till is shown.
///
/// Sending a large shop to the server takes minutes, so the two sides are made once for each size, synced, and kept
/// beside the sample shops: each run starts from a copy of them.
class SellingShop {
public:
  /// Makes the kept pair in `folder`: the server's database and the shop's data, signed up, filled and synced.
  static void make(const QString& folder, qsizetype records) { SellingShop(records, folder, true); }

  /// Over a copy of the pair kept in `kept`.
  SellingShop(qsizetype records, const QString& kept) : SellingShop(records, kept, false) {}

  SellingShop(const SellingShop&) = delete;
  SellingShop& operator=(const SellingShop&) = delete;

private:
  SellingShop(qsizetype records, const QString& kept, bool making)
      : root_(making ? kept : copyOf(folder_, kept)),
        records_(records),
        server_({.dataFile = (root_ + u'/' + serverFile).toStdString(),
                 .port = 0,
                 .passwordIterations = 1000,
                 .console = [](auto&) {}}) {
    // What the benchmarks before left registered would stand in for the program's own services.
    Services::clear();
    server_.start();
    parts_.serverUrl = QUrl(QString::fromStdString(server_.baseUrl()));
    parts_.credentials = &credentials_;
    parts_.prompts = &prompts_;
    promptsInstalled_.emplace(prompts_);
    if (auto started = bootstrapCore(root_ + u"/data"_s, parts_); !started) {
      throw std::runtime_error(started.error().message.toStdString());
    }
    if (making) {
      signUp();
      fill();
    } else {
      signIn();
      findAccessories();
    }
    settle();
    if (making) return;
    if (CashBookRunner* cashBook = appCashBook()) cashBook->enable();

    auto& session = Services::find<AuthService>();
    router_ = buildDesktopRouter(session);
    QSet<QString> roots;
    for (const NavLeaf& leaf : NavItems::all()) roots.insert(leaf.path);
    navigator_ = std::make_unique<RouterAppNavigator>(*router_, roots, prompts_);
    navigatorInstalled_.emplace(*navigator_);
    QElapsedTimer shown;
    shown.start();
    registerPages(pages_, {.shownSince = shown});
    app_ = std::make_unique<DesktopApp>(*router_, pages_);
    app_->resize(1360, 840);
    app_->show();
    for (const QString& path : {route::dashboard, route::khata, route::sales, route::pos}) {
      navigator_->push(path);
      waitUntil([&] { return router_->current().path == path && app_->currentPage(); });
      turnFor(500ms);
    }
    till_ = findTill();
    if (!till_) throw std::runtime_error("the till did not open");
    quieten();
  }

  /// A copy of the kept pair in `folder`, which goes with the shop.
  static QString copyOf(const TemporaryFolder& folder, const QString& kept) {
    const QString copy = folder.path(u"shop"_s);
    copyFolder(kept, copy);
    return copy;
  }

public:
  ~SellingShop() {
    quieten();
    app_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    navigatorInstalled_.reset();
    router_.reset();
    Services::clear();
    server_.stop();
  }

  /// A phone in stock and two accessories on the till's bill, drawn.
  void fillBill() {
    PosController& till = till_->till();
    till.reset();
    const auto& stock = till.availablePhones();
    if (stock.empty()) throw std::runtime_error("no phone left in stock");
    if (!till.scan(stock.front()->imei)) throw std::runtime_error("the phone did not go on the bill");
    const QString phoneId = till.bill().cart.front().id();
    till.setPhonePrice(phoneId, QString::number(dovra().box(boxes::phones).get(phoneId)->buyPrice + 3'000));
    for (const auto& product : accessories_) till.addAccessory(*product);
    turnFor(200ms);
  }

  /// Pay Now pressed, and the event loop watched until `window` after it; the dialog that the sale opens is closed
  /// at the end of it, as the cashier would.
  Stretches sell(std::chrono::milliseconds window) {
    QAbstractButton* pay = payButton();
    if (!pay) throw std::runtime_error("the till has no Pay Now");
    bool over = false;
    QTimer::singleShot(window, qApp, [&over] {
      over = true;
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) dialog->reject();
      }
    });
    LoopWatch watch;
    pay->click();
    waitUntil([&] { return over; });
    watch.end();
    return {watch.longestMilliseconds(), watch.longestWorkMilliseconds()};
  }

  /// Lets the sync and the cash book finish what the last sale set off.
  void quieten() {
    auto* sync = Services::maybeFind<SyncService>();
    for (int quiet = 0; quiet < 2;) {
      waitUntil([sync] { return !sync || !sync->isSyncing().value(); });
      turnFor(1s);
      quiet = sync && sync->isSyncing().value() ? 0 : quiet + 1;
    }
  }

private:
  static DovraService& dovra() { return Services::find<DovraService>(); }

  void signUp() {
    auto& api = Services::find<ApiService>();
    auto& session = Services::find<AuthService>();
    const ApiResult signedUp = QCoro::waitFor(api.post(
        u"/auth/register"_s,
        Json{{"name", "Owner"}, {"email", ownerEmail.toStdString()}, {"password", ownerPassword.toStdString()}}));
    if (!signedUp) throw std::runtime_error("no owner");
    const QString token = QString::fromStdString(signedUp->body["token"].get<std::string>());
    const QString userId = json::textOf(signedUp->body["user"]["id"]);
    session.saveSession({.token = token, .userId = userId, .shopId = {}, .role = u"owner"_s});
    const ApiResult made = QCoro::waitFor(api.post(u"/shop"_s, Json{{"name", "City Mobiles"}}));
    if (!made) throw std::runtime_error("no shop");
    shopId_ = json::textOf(made->body["shop"]["id"]);
    session.saveSession({.token = token, .userId = userId, .shopId = shopId_, .role = u"owner"_s});
  }

  /// The owner of the kept shop, signed in again: the server's sessions are its own.
  void signIn() {
    auto& api = Services::find<ApiService>();
    auto& session = Services::find<AuthService>();
    const ApiResult signedIn = QCoro::waitFor(api.post(
        u"/auth/login"_s, Json{{"email", ownerEmail.toStdString()}, {"password", ownerPassword.toStdString()}}));
    if (!signedIn) throw std::runtime_error("the kept owner cannot sign in");
    const QString token = QString::fromStdString(signedIn->body["token"].get<std::string>());
    const QString userId = json::textOf(signedIn->body["user"]["id"]);
    shopId_ = json::textOf(signedIn->body["user"]["shop_id"]);
    if (shopId_.isEmpty()) throw std::runtime_error("the kept owner has no shop");
    session.saveSession({.token = token, .userId = userId, .shopId = shopId_, .role = u"owner"_s});
  }

  /// The two accessories that `fill` added.
  void findAccessories() {
    for (const char* name : accessoryNames) {
      for (const auto& product : dovra().box(boxes::products).records()) {
        if (product->name == QLatin1StringView(name)) {
          accessories_.push_back(product);
          break;
        }
      }
    }
    if (accessories_.size() != std::size(accessoryNames))
      throw std::runtime_error("the kept shop lost its accessories");
  }

  static constexpr const char* accessoryNames[] = {"Fast charger", "Silicone cover"};

  /// The busy shop, and two accessories with enough stock for every sale of the run.
  void fill() {
    fillBusyShop(dovra(), shopId_, records_);
    StockBook stock(dovra(), prompts_, noSync_);
    for (const char* name : accessoryNames) {
      Product product;
      product.clientId = StockBook::newId(u"pr"_s);
      product.shopId = shopId_;
      product.name = QString::fromLatin1(name);
      product.barcode = product.clientId;
      product.costPrice = 900;
      product.retailPrice = 1'500;
      dovra().box(boxes::products).put(product.clientId, product);
      const auto stored = dovra().box(boxes::products).get(product.clientId);
      stock.move(*stored, movement_kind::purchase, 100'000);
      accessories_.push_back(stored);
    }
  }

  /// The first runs send everything and take the server's copies back; nothing of it is measured.
  void settle() {
    auto& sync = Services::find<SyncService>();
    sync.setStepTimeLimit(1h);
    for (int run = 0; run < 20; ++run) {
      qint64 writes = 0;
      std::vector<Connection> counting;
      for (const BoxBase* box : dovra().dovra().openBoxes()) {
        if (box->name() == box_name::settings) continue;
        counting.push_back(
            box->changed().connect([&writes](std::span<const BoxEvent> events) { writes += qint64(events.size()); }));
      }
      QCoro::waitFor(sync.sync());
      QCoreApplication::processEvents();
      if (writes == 0) break;
    }
    sync.setStepTimeLimit(SyncService::stepTimeLimit);
  }

  DesktopPosPage* findTill() const {
    QWidget* page = app_->currentPage();
    if (!page) return nullptr;
    if (auto* till = dynamic_cast<DesktopPosPage*>(page)) return till;
    for (QWidget* child : page->findChildren<QWidget*>()) {
      if (auto* till = dynamic_cast<DesktopPosPage*>(child)) return till;
    }
    return nullptr;
  }
  QAbstractButton* payButton() const {
    for (QAbstractButton* button : till_->findChildren<QAbstractButton*>()) {
      if (button->text().startsWith(u"Pay Now"_s) && button->isVisible()) return button;
    }
    return nullptr;
  }

  // The copy's folder comes first: the server opens its database in it.
  TemporaryFolder folder_;
  QString root_;
  qsizetype records_;
  dev::DevServer server_;
  KeptCredentials credentials_;
  NoPrompts prompts_;
  NoSync noSync_;
  CoreParts parts_;
  std::optional<AppPromptsInstalled> promptsInstalled_;
  QString shopId_;
  Records<Product> accessories_;
  std::unique_ptr<Router> router_;
  std::unique_ptr<RouterAppNavigator> navigator_;
  std::optional<AppNavigator::Installed> navigatorInstalled_;
  DesktopPages pages_;
  std::unique_ptr<DesktopApp> app_;
  DesktopPosPage* till_ = nullptr;
};

/// The folder of the kept pair of `records`, beside the sample shops, made first when it is missing.
QString keptShop(qsizetype records) {
  const QString folder =
      QCoreApplication::applicationDirPath() + u"/../sample_shops/after_sale-%1-v%2"_s.arg(records).arg(keptVersion);
  if (QDir(folder).exists()) return folder;
  const QString making = folder + u".making"_s;
  QDir(making).removeRecursively();
  QDir().mkpath(making);
  std::fprintf(stderr, "Making the shop synced with its server for the sales of %lld records in %s\n",
               static_cast<long long>(records), qPrintable(folder));
  SellingShop::make(making, records);
  if (!QDir().rename(making, folder)) throw std::runtime_error("the made shop could not be kept");
  return folder;
}

// The time of an iteration is the longest stretch of the UI thread's work after the press. The shop is made for
// each run, since the program's services are the process's: it is gone before the next benchmark makes its own.
void afterSale(benchmark::State& state, qsizetype records) {
  // The shops that another file keeps go first: this one is made afresh each time, and is gone at the end.
  static const char file = 0;
  keepShopsOf(&file, [] {});
  SellingShop selling(records, keptShop(records));
  double longest = 0;
  double longestWork = 0;
  for (auto _ : state) {
    selling.fillBill();
    const Stretches sold = selling.sell(3s);
    state.SetIterationTime(sold.longestMs / 1000);
    longest = std::max(longest, sold.longestMs);
    longestWork = std::max(longestWork, sold.longestWorkMs);
    selling.quieten();
  }
  state.counters["longest_ms"] = longest;
  state.counters["longest_work_ms"] = longestWork;
}

void afterSaleBusy(benchmark::State& state) {
  afterSale(state, recordCount());
}
void afterSaleHuge(benchmark::State& state) {
  afterSale(state, recordCount() * 5);
}

BENCHMARK(afterSaleBusy)->Name("till/after_sale/busy")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(afterSaleHuge)->Name("till/after_sale/huge")->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

const bool budgets = budgetAtEnd("till/after_sale/busy", 0.016) && budgetAtEnd("till/after_sale/huge", 0.032);

}  // namespace
}  // namespace kelvaro::bench
