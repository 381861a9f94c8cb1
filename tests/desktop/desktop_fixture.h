#pragma once

#include <QApplication>
#include <QTest>
#include <memory>
#include <optional>

#include "core/routing/app_navigator.h"
#include "core/routing/router.h"
#include "core/routing/router_app_navigator.h"
#include "core/services/services.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/bootstrap.h"
#include "desktop/app/desktop_app.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/app/desktop_router.h"
#include "desktop/app/page_registry.h"
#include "support/dev_server.h"
#include "support/memory_credential_store.h"
#include "support/recording_prompts.h"
#include "support/temporary_folders.h"

namespace kelvaro::test {

/// The program as its start builds it, in a window of 1360 × 840 on the offscreen platform, against a development
/// server of its own, with a store in a temporary folder, the session in memory and the prompts recorded.
class DesktopFixture : public testing::Test {
protected:
  DesktopFixture();
  ~DesktopFixture() override;

  /// Runs the event loop until `done` holds; false after `limit`.
  static bool waitUntil(const std::function<bool()>& done, int limit = 30000);
  /// The page shown now, looked through the shell's frame.
  template <class Page>
  Page* shown() const {
    QWidget* page = app->currentPage();
    if (!page) return nullptr;
    if (auto* typed = dynamic_cast<Page*>(page)) return typed;
    // The pages have no meta-object of their own, so findChild cannot tell them apart.
    for (QWidget* child : page->findChildren<QWidget*>()) {
      if (auto* typed = dynamic_cast<Page*>(child)) return typed;
    }
    return nullptr;
  }
  template <class Page>
  Page* waitFor(int limit = 30000) {
    Page* found = nullptr;
    waitUntil([&] { return (found = shown<Page>()) != nullptr; }, limit);
    return found;
  }
  QString path() const { return router->current().path; }
  /// Types into the field as a user does, replacing what it holds.
  static void type(QWidget* edit, const QString& text);
  /// Keeps a session of a new owner, as the start finds one kept from an earlier run.
  void keepOwnerSession(const QString& email = QStringLiteral("owner@example.com"));

  DevServer server;
  TemporaryFolders folders;
  MemoryCredentialStore credentials;
  RecordingPrompts prompts;
  CoreParts parts;
  std::optional<AppPromptsInstalled> promptsInstalled;
  std::unique_ptr<Router> router;
  std::unique_ptr<RouterAppNavigator> navigator;
  std::optional<AppNavigator::Installed> navigatorInstalled;
  DesktopPages pages;
  std::unique_ptr<DesktopApp> app;
};

}  // namespace kelvaro::test
