/*
 * Drives the demands page with key presses and mouse clicks against a development server, then
 * compares the page's list, the recorded toasts and the server's own count. The fixture signs an
 * owner in and opens the page; log() fills in and saves the form, and the other helpers read back
 * what the page and the server hold. Shop, server and session outlive the page, so a test can call
 * open() again to stand for a restart.
 */
#include "desktop/demands/demands_page.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/sync/offline_outbox.h"
#include "modules/demands/demands_notifier.h"
#include "support/dev_server.h"
#include "support/finish.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/register_page.h"
#include "ui/kit/shell_scope.h"
#include "ui/kit/table.h"
#include "ui/theme/theme.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// The demands page of an owner's shop on the development server, at 1024 × 640.
class DemandsPage : public testing::Test {
protected:
  // Members are built in the order they are declared, so the server exists before its address goes
  // to the ApiService and before the owner is created on it.
  DemandsPage()
      : api(Services::put(std::make_unique<ApiService>(ApiService::Options{.baseUrl = server.baseUrl()}))),
        owner(server.createOwner(u"owner@example.com"_s)) {
    test::sessionOf(shop).saveSession(
        {.token = owner.token, .userId = owner.userId, .shopId = owner.shopId, .role = user_role::owner});
    open();
  }
  // The page goes while the services are still registered. The registry owns the ApiService, so
  // `api` must not be used after clear().
  ~DemandsPage() override {
    page.reset();
    Services::clear();
  }
  /// The page as the program opens it after a start: over the cached list, then refreshed.
  void open() {
    // The old page is gone before its successor is built over the same shop, so two pages never
    // stand at once.
    page.reset();
    demands = std::make_shared<DemandsNotifier>(owner.shopId, shop.box(boxes::settings), shop.prompts);
    page = std::make_unique<DemandsScreen>(
        DemandsPageSources{.demands = demands, .prompts = shop.prompts, .customers = [](const QString&) {
                             return std::vector<ui::PartyOption>();
                           }});
    page->resize(1024, 640);
    page->show();
    QCoreApplication::processEvents();
  }
  // Saves one demand of high priority through the form and waits for the toast. The keys add to
  // what the fields hold, so the form must be empty beforehand. A failed ASSERT here ends only
  // log(), not the test that called it.
  void log(const QString& summary, const QString& type = u"demand"_s) {
    page->typeInput()->setValue(type);
    page->priorityInput()->setValue(u"high"_s);
    QTest::keyClicks(page->summaryEdit(), summary);
    QTest::keyClicks(page->phoneEdit(), u"03001234567"_s);
    QTest::mouseClick(test::buttonOf(page.get(), u"Save"_s), Qt::LeftButton);
    const size_t toasts = shop.prompts.toasts.size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shop.prompts.toasts.size() > toasts; }, 5000));
    // Gives events queued behind the toast time to run before a test reads the list.
    QTest::qWait(20);
  }
  std::vector<QString> shownTitles() const {
    std::vector<QString> titles;
    for (const CustomerDemand& demand : page->shown()) titles.push_back(demand.title);
    return titles;
  }
  // Gathers the labels of the empty state whether visible or not, so callers look for one text
  // among them.
  QStringList emptyTexts() const {
    QStringList texts;
    for (auto* label : page->view()->table()->emptyState()->findChildren<QLabel*>()) texts << label->text();
    return texts;
  }
  // Asks the server directly, past the page and its cache. A refused request gives -1, so it
  // cannot pass for an empty list.
  int serverCount() {
    const auto [status, body] = server.call("GET", "/demands", Json::object(), owner.token);
    return status == 200 ? int(json::member(body, "demands").size()) : -1;
  }

  // Members are destroyed in reverse, so the page and the notifier are gone before the server and
  // the shop whose box and prompts they were given.
  test::ShopFixture shop;
  test::DevServer server;
  ApiService& api;
  test::DevServer::Account owner;
  std::shared_ptr<DemandsNotifier> demands;
  std::unique_ptr<DemandsScreen> page;
};

TEST_F(DemandsPage, AComplaintLoggedFromTheFormKeepsItsTypeAndTheFormStartsAgain) {
  EXPECT_EQ(page->status(), u"pending"_s);
  log(u"Screen flickers"_s, u"complaint"_s);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Logged successfully."_s);
  EXPECT_EQ(serverCount(), 1);
  EXPECT_TRUE(page->summaryEdit()->text().isEmpty());
  EXPECT_TRUE(page->phoneEdit()->text().isEmpty());
  EXPECT_EQ(page->typeInput()->value().toString(), u"complaint"_s);
  // log() chose high, so medium shows that the priority was reset, while the type stayed as
  // chosen.
  EXPECT_EQ(page->priorityInput()->value().toString(), u"medium"_s);
  EXPECT_TRUE(page->shown().empty()) << "the page still lists demands";
  page->setType(u"complaint"_s);
  QTest::qWait(20);
  EXPECT_EQ(shownTitles(), std::vector<QString>{u"Screen flickers"_s});
  EXPECT_EQ(page->view()->table()->table()->model()->index(0, 2).data().toString(), u"HIGH"_s);
  // log() types no name, only a phone number, and "Customer" stands in the name's place.
  EXPECT_EQ(page->view()->table()->table()->model()->index(0, 1).data(ui::TableRole::secondLine).toString(),
            u"Customer · 03001234567"_s);
}

// In the room the shell leaves a page of a 1024 by 640 window, the form stands under the list, and the summary
// reads whole rather than cut after a word.
TEST_F(DemandsPage, AtTheWidthOfA1024WindowTheSummaryReadsWhole) {
  const QString summary = u"Wants iPhone 13, 128GB in blue"_s;
  log(summary);
  QWidget shell;
  ui::DesktopShellScope::mark(shell);
  shell.resize(754, 584);
  page->setParent(&shell);
  page->resize(shell.size());
  shell.show();
  // Giving a widget a new parent hides it, so the page has to be shown again.
  page->show();
  QTest::qWait(50);
  const ui::TableView* table = page->view()->table()->table();
  ASSERT_EQ(table->model()->index(0, 1).data().toString(), summary);
  // The summary is measured in a 13.5 medium font and must fit between the column's two edges.
  const auto [left, right] = table->columnSpan(1, table->width());
  EXPECT_LE(QFontMetrics(ui::textFont(13.5, ui::Weight::medium)).horizontalAdvance(summary), right - left);
  // A widget deletes its children, and `page` is owned by the fixture's unique_ptr, so it leaves
  // the local shell before that is destroyed.
  page->setParent(nullptr);
}

TEST_F(DemandsPage, ABlankSummaryIsRefusedWithNothingSent) {
  // Compared with a later count rather than with zero, since opening the page may already have
  // asked for this path.
  const int before = server.requests("/demands");
  QTest::keyClicks(page->summaryEdit(), u"   "_s);
  QTest::keyClicks(page->detailsEdit(), u"A blue one"_s);
  QTest::mouseClick(test::buttonOf(page.get(), u"Save"_s), Qt::LeftButton);
  QTest::qWait(20);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Summary is required."_s);
  EXPECT_EQ(server.requests("/demands"), before);
  EXPECT_EQ(page->detailsEdit()->toPlainText(), u"A blue one"_s);
}

TEST_F(DemandsPage, ATickMovesItToDoneAndADeleteTheServerRefusesComesBackWithAToast) {
  log(u"Note 13, 256GB"_s);
  ASSERT_EQ(page->shown().size(), 1u);
  ui::TableView& table = *page->view()->table()->table();
  // The point lies ten pixels past the side padding and half a row below the header, which is the
  // tick of the first row.
  QTest::mouseClick(&table, Qt::LeftButton, {},
                    QPoint(ui::TableView::sidePadding + 10, ui::TableView::headerHeight + table.rowHeight() / 2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->shown().empty(); }, 3000)) << "it leaves the open ones";
  page->setStatus(u"completed"_s);
  ASSERT_EQ(shownTitles(), std::vector<QString>{u"Note 13, 256GB"_s});
  EXPECT_TRUE(page->shown().front().isCompleted());

  server.fail("/demands/", 500, 1);
  table.rowActions().front().run(0);
  // The toast of log() is already in the list, so the wait looks at the kind of the last one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return shop.prompts.toasts.back().kind == ToastKind::error; }, 3000));
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Could not save. Check your connection and try again."_s);
  QTest::qWait(20);
  EXPECT_EQ(shownTitles(), std::vector<QString>{u"Note 13, 256GB"_s});
  EXPECT_EQ(serverCount(), 1);
}

TEST_F(DemandsPage, OneLoggedOfflineShowsAtOnceAndAfterARestartTheListReadsFromItsCache) {
  log(u"Online"_s);
  server.stop();
  log(u"Offline"_s);
  ASSERT_EQ(page->shown().size(), 2u);
  // A demand the server has not yet taken carries a negative id; after the flush below both ids
  // are positive.
  EXPECT_LT(*std::ranges::find(page->shown(), u"Offline"_s, &CustomerDemand::title)->id, 0);

  // The server is still stopped, so both rows can only come from what was kept locally.
  open();
  EXPECT_EQ(page->shown().size(), 2u) << "from the cache, before any answer";
  server.start();
  // The outbox goes first, so that the refresh reads a server list which already holds the offline
  // demand.
  test::finish(OfflineOutbox::flush());
  test::finish(demands->refresh());
  QTest::qWait(20);
  ASSERT_EQ(page->shown().size(), 2u);
  for (const CustomerDemand& demand : page->shown()) EXPECT_GT(*demand.id, 0) << demand.title.toStdString();
}

TEST_F(DemandsPage, WithNoComplaintsAllSaysThereAreNoOpenOnes) {
  page->setType(u"complaint"_s);
  // With the status "all" the empty text still speaks of open complaints; only "completed" changes
  // the word.
  page->setStatus(u"all"_s);
  QTest::qWait(20);
  EXPECT_TRUE(emptyTexts().contains(u"No open complaints."_s)) << emptyTexts().join(u", "_s).toStdString();
  page->setStatus(u"completed"_s);
  EXPECT_TRUE(emptyTexts().contains(u"No completed complaints."_s));
}

}  // namespace
}  // namespace kelvaro
