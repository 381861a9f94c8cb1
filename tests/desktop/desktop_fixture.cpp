#include "desktop/desktop_fixture.h"

#include <QLineEdit>

#include "core/navigation/nav_items.h"
#include "core/services/auth_service.h"
#include "core/sync/sync_service.h"

namespace kelvaro::test {

DesktopFixture::DesktopFixture() {
  parts.serverUrl = server.baseUrl();
  parts.credentials = &credentials;
  parts.prompts = &prompts;
  promptsInstalled.emplace(prompts);
  if (auto started = bootstrapCore(folders.applicationSupport(), parts); !started) {
    throw std::runtime_error(started.error().message.toStdString());
  }
  router = buildDesktopRouter(Services::find<AuthService>());
  QSet<QString> roots;
  for (const NavLeaf& leaf : NavItems::all()) roots.insert(leaf.path);
  navigator = std::make_unique<RouterAppNavigator>(*router, roots, prompts);
  navigatorInstalled.emplace(*navigator);
  QElapsedTimer shown;
  shown.start();
  registerPages(pages, {.shownSince = shown});
  app = std::make_unique<DesktopApp>(*router, pages);
  app->resize(1360, 840);
  app->show();
}

DesktopFixture::~DesktopFixture() {
  // A sync still under way would be cut off with its requests in flight and its coroutines left suspended.
  if (auto* sync = Services::maybeFind<SyncService>()) {
    // A run that ends may hand over to the one its changes asked for; wait until none starts.
    for (int quiet = 0; quiet < 2;) {
      EXPECT_TRUE(QTest::qWaitFor([sync] { return !sync->isSyncing().value(); }, 10'000));
      QTest::qWait(100);
      quiet = sync->isSyncing().value() ? 0 : quiet + 1;
    }
  }
  app.reset();
  // Pages destroyed later are gone before the services they follow.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  navigatorInstalled.reset();
  router.reset();
  Services::clear();
}

bool DesktopFixture::waitUntil(const std::function<bool()>& done, int limit) {
  return QTest::qWaitFor(done, limit);
}

void DesktopFixture::type(QWidget* edit, const QString& text) {
  auto* line = qobject_cast<QLineEdit*>(edit);
  line->clear();
  QTest::keyClicks(line, text);
}

void DesktopFixture::keepOwnerSession(const QString& email) {
  const auto owner = server.createOwner(email);
  credentials.write(QStringLiteral("kvr_jwt_token"), owner.token);
  credentials.write(QStringLiteral("kvr_user_id"), owner.userId);
  credentials.write(QStringLiteral("kvr_shop_id"), owner.shopId);
  credentials.write(QStringLiteral("kvr_role"), QStringLiteral("owner"));
}

}  // namespace kelvaro::test
