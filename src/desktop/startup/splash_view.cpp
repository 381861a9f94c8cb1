#include "desktop/startup/splash_view.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoro/QCoroTimer>

#include "core/routing/app_navigator.h"
#include "core/sync/sync_service.h"
#include "l10n/app_trans.h"
#include "modules/startup/start_route.h"
#include "ui/kit/layout.h"

namespace kelvaro {

namespace {

using namespace std::chrono_literals;

constexpr auto splashTime = 400ms;

QCoro::Task<> startFrom(QPointer<SplashPage> page, QElapsedTimer shownSince) {
  const auto shown = std::chrono::milliseconds(shownSince.isValid() ? shownSince.elapsed() : 0);
  if (shown < splashTime) co_await QCoro::sleepFor(splashTime - shown);
  const StartRoute start = co_await resolveStartRoute();
  if (!page) co_return;
  AppNavigator::current().resetTo(start.path);
  if (start.syncAfterFirstFrame) {
    // After the dashboard's first frame: a queued call runs once the event loop has drawn it.
    QTimer::singleShot(0, qApp, [] {
      if (auto* sync = Services::maybeFind<SyncService>()) sync->triggerSync();
    });
  }
}

}  // namespace

SplashView::SplashView(QWidget* parent) : AuthBackdrop(parent) {
  auto* logo = new AppLogoTile(120);
  ui::Column{ui::Stretch{}, logo, ui::Space{32}, whiteLine("appName"_tr, 34, true), whiteLine("tagline"_tr, 15, false),
             ui::Stretch{}}
      .gap(8)
      .align(Qt::AlignHCenter)
      .attachTo(this);
}

SplashPage::SplashPage(QElapsedTimer shownSince, QWidget* parent) : SplashView(parent) {
  startFrom(this, shownSince);
}

}  // namespace kelvaro
