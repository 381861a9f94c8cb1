/*
 * Runs the real program on a throwaway data folder and hands its window to the caller's callback
 * once per route. Seeded credentials and one stored shop let the start reach the dashboard without
 * a server, and only then does the walk over the routes begin. Each step navigates through the
 * router, lets the event loop run briefly and passes on the window with a name made from the path.
 * Two dialogs with sample data follow the routes. The services are shared global state, so the app
 * and its router are torn down before they are cleared.
 */
#include "route_screens.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "core/navigation/nav_items.h"
#include "core/navigation/routes.h"
#include "core/routing/router_app_navigator.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "data/models/shop_model.h"
#include "desktop/app/app_documents.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/bootstrap.h"
#include "desktop/app/desktop_app.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/app/desktop_router.h"
#include "desktop/app/page_registry.h"
#include "desktop/reports/best_seller_trend_dialog.h"
#include "desktop/reports/report_filter_dialog.h"
#include "l10n/app_localizer.h"
#include "platform/credential_store.h"
#include "ui/documents/window_document_views.h"
#include "ui/feedback/window_prompts.h"
#include "ui/system/desktop_system_actions.h"

namespace kelvaro::screens {

using namespace Qt::StringLiterals;

namespace {

// The pages that are no sidebar entry of their own, after the entries.
QStringList routes() {
  QStringList paths{route::login, route::registration, route::verifyEmail, route::shopSetup};
  for (const NavLeaf& leaf : NavItems::all()) paths.push_back(leaf.path);
  // A path that is also a sidebar entry would be visited twice under the same name, since nothing
  // here removes duplicates.
  paths.append({route::khataDetail,          route::khataSell,           route::khataAdd,
                route::khataAccessoriesForm, route::installmentsDetail,  route::khataEditSale,
                route::installmentsEdit,     route::editPhone,           route::dashboardAllActions,
                route::khataImport,          route::installmentsSetup,   route::reportsLedgerPerson,
                route::accountsDayClose,     route::accountsAuditLog,    route::reportsLedgerContact,
                route::reportsProfitLoss,    route::settingsProfile,     route::settingsNotifications,
                route::settingsBackup,       route::settingsReceipt,     route::settingsShopDetails,
                route::repairsAdd,           route::repairsDetail,       route::accountsForm,
                route::accountsLedger,       route::vouchersForm,        route::noAccess,
                route::quotationManual,      route::khataPurchaseReturns});
  return paths;
}

}  // namespace

// A negative result from `write` ends the run with -1. Any other result counts as one picture
// whatever its value, and the two dialogs are counted along with the routes.
int writeRouteScreens(QSize size, const std::function<int(QWidget&, const QString&)>& write) {
  // Declared first so that it is destroyed last: the credentials and the data both live in this
  // folder, which is deleted with the object.
  QTemporaryDir folder;
  const auto credentials = fileCredentialStore(folder.filePath(u"credentials"_s));
  // Written before bootstrapCore gets the store, so the start already finds a signed-in owner.
  credentials->write(u"kvr_jwt_token"_s, u"local_screens"_s);
  credentials->write(u"kvr_user_id"_s, u"owner"_s);
  credentials->write(u"kvr_shop_id"_s, u"shop-1"_s);
  credentials->write(u"kvr_role"_s, u"owner"_s);

  QWidget window;
  window.resize(size);
  ui::WindowPrompts prompts(&window);
  AppPromptsInstalled promptsInstalled(prompts);
  ui::DesktopSystemActions system;
  ui::WindowDocumentViews views(&window, prompts);
  AppDocumentsInstalled documentsInstalled(system, views);
  int written = 0;
  {
    CoreParts parts;
    // Nothing listens there: the screens never wait on a server.
    parts.serverUrl = QUrl(u"http://127.0.0.1:9/api/v1"_s);
    // A plain pointer: `credentials` stays the owner and outlives `parts`, which ends with the
    // inner block.
    parts.credentials = credentials.get();
    parts.prompts = &prompts;
    // The start applies the stored language, which this shop has none of: the chosen one is put back after it.
    const Language chosen = AppLocalizer::language();
    if (auto started = bootstrapCore(folder.filePath(u"data"_s), parts); !started) {
      std::fprintf(stderr, "screens: %s\n", qPrintable(started.error().message));
      return -1;
    }
    parts.preferences->setLanguage(chosen);
    ShopModel shop;
    // The same id as in the stored credentials, so that the session's shop is found in the box.
    shop.id = u"shop-1"_s;
    shop.name = u"City Mobiles"_s;
    Services::find<DovraService>().box(boxes::shops).put(shop.id, shop);
    Services::find<AuthService>().loadSession();

    const auto router = buildDesktopRouter(Services::find<AuthService>());
    QSet<QString> roots;
    for (const NavLeaf& leaf : NavItems::all()) roots.insert(leaf.path);
    RouterAppNavigator navigator(*router, roots, prompts);
    AppNavigator::Installed navigatorInstalled(navigator);
    DesktopPages pages;
    QElapsedTimer shown;
    shown.start();
    registerPages(pages, {.shownSince = shown, .preferences = parts.preferences.get()});
    // The window owns the app as its parent but outlives the router and pages that the app refers
    // to, hence the explicit delete at the end of the block.
    auto* app = new DesktopApp(*router, pages, &window);
    app->resize(size);
    window.show();
    // The splash hands over once it has decided.
    if (!QTest::qWaitFor([&] { return router->current().path == route::dashboard; }, 10000)) {
      std::fprintf(stderr, "screens: the program did not reach its dashboard\n");
      return -1;
    }

    for (const QString& path : routes()) {
      router->go(path);
      // Runs the event loop for 50 ms so that the new page can be built and painted before it is
      // grabbed.
      QTest::qWait(50);
      // Drops the leading slash and turns the others into dashes: "/khata/detail" gives
      // "route-khata-detail".
      QString name = path.mid(1);
      name.replace(u'/', u'-');
      if (write(window, u"route-"_s + name) < 0) return -1;
      ++written;
    }
    // The custom reports' filter dialog, over its page, for a "between" on an amount.
    router->go(route::reportsCustom);
    QTest::qWait(50);
    {
      ReportFilterDialog dialog(ReportSource::phones, true, &window);
      dialog.chooseField(u"buyPrice"_s);
      dialog.chooseOp(ReportFilterOp::between);
      dialog.show();
      QTest::qWait(50);
      QPixmap shot = window.grab();
      QPainter painter(&shot);
      // The dialog is a window of its own, so grabbing the main window leaves it out. Its screen
      // position less the window's gives the place to paint it: a dialog at (500, 300) over a
      // window at (100, 50) goes to (400, 250).
      painter.drawPixmap(dialog.geometry().topLeft() - window.mapToGlobal(QPoint(0, 0)), dialog.grab());
      painter.end();
      // `write` takes a widget, so the combined picture travels in a label of exactly its size.
      auto* holder = new QLabel;
      holder->setPixmap(shot);
      holder->resize(shot.size());
      if (write(*holder, u"dialog-report-filter"_s) < 0) return -1;
      delete holder;
      ++written;
    }
    // A best seller's monthly trend, as the report centre opens it: a year with a loss in one month.
    {
      BestSellerTrend trend{.title = u"Samsung Galaxy A15"_s};
      for (int month = 0; month < 12; ++month) {
        // Cycles through 0, 2, 4, 1, 3, so months without sales occur too. Month 3 sells 1 for
        // 34,000 and is the one with the fixed loss of 2,500.
        const qint64 sold = (month * 7) % 5;
        trend.months.push_back({.month = DateTime::local(2025, 4 + month),
                                .sold = sold,
                                .sales = sold * 34'000,
                                .profit = month == 3 ? -2'500 : sold * 3'500,
                                .bought = (month * 3) % 4,
                                .boughtAmount = ((month * 3) % 4) * 30'000});
      }
      BestSellerTrendView view(std::move(trend), [] {});
      // At most 720 by 700, and 32 less than the window where that is smaller: a 640x480 window
      // gives 608 by 448.
      view.fitWithin(std::min(720, size.width() - 32), std::min(700, size.height() - 32));
      view.resize(std::min(720, size.width() - 32), std::min(700, size.height() - 32));
      view.show();
      QTest::qWait(50);
      if (write(view, u"dialog-best-seller-trend"_s) < 0) return -1;
      ++written;
    }
    delete app;
    // Carries out pending deleteLater calls now, while the router, pages and services still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  Services::clear();
  return written;
}

}  // namespace kelvaro::screens
