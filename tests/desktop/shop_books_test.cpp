/*
 * Runs the desktop program against a development server and counts how often the shop's books are
 * built and dropped. Each test signs in through the real page; the sale tests then stock a cable,
 * sell it at the till, and compare the build counters read before the sale with those after it.
 * The last test signs in and out five times and checks that one set of books lives per session and
 * that it goes after the pages. The helpers need a signed-in session, so signIn comes first.
 */
#include "modules/books/shop_books.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include "core/navigation/routes.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "desktop/app/app_cash_book.h"
#include "desktop/auth/sign_in_pages.h"
#include "desktop/dashboard/dashboard_page.h"
#include "desktop/desktop_fixture.h"
#include "desktop/sales/till_page.h"
#include "desktop/shell/sidebar.h"
#include "modules/accounting/cash_book_runner.h"
#include "modules/khata/pos_controller.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/products/stock_book.h"
#include "modules/reports/reports_controller.h"
#include "ui/kit/button.h"
#include "ui/kit/field.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// The program signed in to a shop of its development server, with one accessory in stock to sell at the till.
class ShopBooksOfTheProgram : public test::DesktopFixture {
protected:
  // The account is made on the first call and kept in owner, so later calls in the same test sign
  // in to the same shop. A failed assertion here ends this helper, not the test that called it.
  void signIn() {
    if (owner.email.isEmpty()) owner = server.createOwner(u"owner@example.com"_s);
    auto* login = waitFor<LoginPage>();
    ASSERT_TRUE(login) << "on " << path().toStdString();
    type(login->email()->edit(), owner.email);
    type(login->password()->edit(), owner.password);
    QTest::mouseClick(login->submit(), Qt::LeftButton);
    ASSERT_TRUE(showing(route::dashboard));
  }
  bool showing(const QString& where) {
    navigator->push(where);
    // The path can change before the page is there, so the page is tested for null before it is
    // asked whether it is visible.
    return waitUntil([&] { return path() == where && app->currentPage() && app->currentPage()->isVisible(); });
  }
  static ShopBooks& books() { return ShopBooks::get(); }
  static DovraService& dovra() { return Services::find<DovraService>(); }

  void stockACable() {
    Product product;
    product.clientId = StockBook::newId(u"pr");
    product.shopId = Services::find<AuthService>().shopId().value();
    product.name = u"Cable"_s;
    product.barcode = u"CAB-1"_s;
    product.retailPrice = 500;
    product.costPrice = 200;
    dovra().box(boxes::products).put(product.clientId, product);
    // The product must be in its box before this line, which reads the stored record back and
    // dereferences it. Ten pieces come in, enough for the one sale.
    books().stock().move(*dovra().box(boxes::products).get(product.clientId), movement_kind::purchase, 10);
  }
  /// Sells the cable for cash at the till, then lets the changes settle past every pause that follows a sale.
  void sellACable() {
    auto* till = waitFor<DesktopPosPage>();
    ASSERT_TRUE(till);
    const qsizetype invoices = dovra().box(boxes::invoices).length();
    till->scanField()->setFocus();
    QTest::keyClicks(till->scanField(), u"CAB-1"_s);
    QTest::keyClick(till->scanField(), Qt::Key_Return);
    ASSERT_EQ(till->till().bill().accessories.size(), 1U);
    // The sale's summary is a dialog of its own; it is closed once it shows.
    QTimer closing;
    // The timer has to run before the pay button is clicked: a modal dialog can hold that click in
    // an event loop of its own, where the timer still fires and closes it.
    QObject::connect(&closing, &QTimer::timeout, [] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()); dialog && dialog->isVisible())
        dialog->accept();
    });
    closing.start(20);
    QTest::mouseClick(till->payButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dovra().box(boxes::invoices).length() == invoices + 1; }));
    // Work put off until the shop is quiet must have run by the time the caller reads the
    // counters, or a late build would go unseen.
    QTest::qWait(int(CashBookRunner::quietTime.count()) + 700);
  }

  test::DevServer::Account owner;
};

TEST_F(ShopBooksOfTheProgram, ASaleAtTheTillBuildsTheDirectoryAtMostOnceForThePagesLeftBehind) {
  signIn();
  stockACable();
  for (const QString& page : {route::khata, route::khataAccessories, route::sales, route::salesInvoices})
    ASSERT_TRUE(showing(page)) << page.toStdString();
  ASSERT_TRUE(showing(route::pos));
  const LedgerDirectoryNotifier& directory = books().directory();
  ReportsController* reports = books().reports();
  ASSERT_NE(reports, nullptr);
  // Read once the pages are up, so the builds they needed to show themselves are not charged to
  // the sale.
  const int builtBefore = directory.builds();
  const int figuresBefore = reports->builds();

  sellACable();
  EXPECT_LE(directory.builds() - builtBefore, 1) << "one directory, read by the pages left behind at most once";
  EXPECT_EQ(reports->builds(), figuresBefore) << "no page shows the period figures";
}

TEST_F(ShopBooksOfTheProgram, ASaleWithNoPageThatReadsTheDirectoryBuildsNone) {
  signIn();
  stockACable();
  // Straight to the till, with nothing else in the window: the dashboard it landed on is made anew.
  navigator->resetTo(route::pos);
  ASSERT_TRUE(waitFor<DesktopPosPage>());
  QTest::qWait(50);
  const int builtBefore = books().directory().builds();
  sellACable();
  EXPECT_EQ(books().directory().builds(), builtBefore);
}

TEST_F(ShopBooksOfTheProgram, SigningOutAndInAgainLeavesOneSetOfBooksEachTime) {
  QPointer<QWidget> dashboard;
  int dropped = 0;
  bool droppedUnderAPage = false;
  const Connection counting = books().dropped().connect([&] {
    ++dropped;
    // The pointer turns null when the dashboard is deleted, so a non-null one here means the books
    // went first. Once true, the flag stays true through the remaining rounds.
    droppedUnderAPage = droppedUnderAPage || dashboard;
  });
  for (int round = 0; round < 5; ++round) {
    signIn();
    ASSERT_TRUE(showing(route::khata));
    ASSERT_TRUE(showing(route::dashboard));
    dashboard = shown<DesktopDashboardPage>();
    ASSERT_NE(dashboard, nullptr);
    // A set left over from an earlier round would make this two, and the wait would run out.
    ASSERT_TRUE(waitUntil([&] { return books().setsAlive() == 1; })) << "round " << round;
    EXPECT_EQ(appCashBook()->shopId(), Services::find<AuthService>().shopId().value());
    EXPECT_NO_THROW(appCashBook()->runNow()) << "the cash book reads the books of this session";

    const int droppedBefore = dropped;
    confirmLogout(app.get());
    ASSERT_TRUE(waitFor<LoginPage>());
    // The drop may come after the sign-in page shows, so it is waited for and not read at once.
    ASSERT_TRUE(waitUntil([&] { return dropped > droppedBefore; })) << "round " << round;
    EXPECT_TRUE(dashboard.isNull()) << "no page of the session is left, round " << round;
  }
  EXPECT_FALSE(droppedUnderAPage) << "the books go after the pages that read them";
}

}  // namespace
}  // namespace kelvaro
