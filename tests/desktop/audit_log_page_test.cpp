#include "desktop/accounting/audit_log_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/services/store_boxes.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "ui/kit/register_page.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;

/// Lets the store tell its changes, and the page redraw for them.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

class AuditLogPage : public testing::Test {
protected:
  AuditLogPage() {
    host.resize(1200, 800);
    host.show();
  }
  void event(int n, const QString& action, const QString& summary, OptionalText user = u"Asad"_s) {
    AuditEvent made;
    made.clientId = u"e-"_s + QString::number(n);
    made.shopId = test::testShopId;
    made.at = ShopFixture::startTime() + std::chrono::minutes(n);
    made.userName = std::move(user);
    made.action = action;
    made.summary = summary;
    shop.box(boxes::auditEvents).put(made.clientId, made);
  }

  ShopFixture shop;
  QWidget host;
};

TEST_F(AuditLogPage, ListsTheNewest300AndSearchesOnlyThemInAnyCase) {
  for (int n = 0; n < 350; ++n) {
    event(n, n < 50 ? u"voucher.cancel"_s : u"day.close"_s, n < 50 ? u"Cancelled CRV-00%1"_s.arg(n) : u"Closed"_s);
  }
  DesktopAuditLogPage page(shop.dovra, &host);
  page.show();
  ASSERT_EQ(page.rows().rowCount(), 300);
  EXPECT_EQ(page.rows().eventAt(0).clientId, u"e-349"_s) << "newest first";

  QLineEdit* search = page.view()->searchEdit();
  QTest::keyClicks(search, u"Cancelled"_s);
  EXPECT_EQ(page.rows().rowCount(), 0) << "the cancels are among the 50 oldest";
  QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(search, Qt::Key_Backspace);
  QTest::keyClicks(search, u"  DAY.CLOSE "_s);
  EXPECT_EQ(page.rows().rowCount(), 300);
  QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(search, Qt::Key_Backspace);
  QTest::keyClicks(search, u"asad"_s);
  EXPECT_EQ(page.rows().rowCount(), 300);

  // An event written while the page is shown reaches it, and one without a user names nobody.
  QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(search, Qt::Key_Backspace);
  event(400, u"voucher.edit"_s, u"Edited CPV-000001"_s, std::nullopt);
  settle();
  ASSERT_EQ(page.rows().eventAt(0).clientId, u"e-400"_s);
  EXPECT_EQ(page.rows().data(page.rows().index(0, AuditRows::who), Qt::DisplayRole).toString(), u"—"_s);
  EXPECT_EQ(AuditRows::whenText(DateTime::local(2025, 3, 7, 18, 5)), u"07/03/2025  18:05"_s);
}

}  // namespace
}  // namespace kelvaro
