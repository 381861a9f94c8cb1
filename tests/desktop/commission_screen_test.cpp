/*
 * Drives the commission screen through its rate dialog and reads the outcome back from its model,
 * the stored rates and the recorded toasts. The fixture writes one sale and one rate before it
 * builds the page, so its tests start from a filled row. One test marks a second screen as part of
 * the desktop shell; another calls the rate parser and formatter with no screen at all.
 */
#include "desktop/reports/commission_screen.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "modules/sales/salesmen.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/field.h"
#include "ui/kit/shell_scope.h"
#include "ui/kit/table.h"
#include "ui/theme/theme.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// One handled event may post another, so a single round could stop halfway through an update.
// Three rounds wait for nothing that falls due later.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

/// Ziv sold a phone today at a profit of 101 and has a rate of 50 basis points; the clock stands at 9 March 2026.
class Commission : public testing::Test {
protected:
  Commission() {
    records.phone({.id = u"p1"_s,
                   .buyPrice = 1'000,
                   .buyDate = DateTime::local(2026, 3, 1),
                   .sellDate = DateTime::local(2026, 3, 9, 9),
                   .sellPrice = 1'101});
    salesmen.assign(u"p1"_s, u"Ziv"_s);
    salesmen.setRate(u"Ziv"_s, 50);
    host.resize(1300, 800);
    host.show();
    page = std::make_unique<CommissionScreen>(
        CommissionScreen::Parts{.dovra = shop.dovra, .shopId = shopId, .sync = sync, .prompts = shop.prompts}, &host);
    page->show();
    settle();
  }

  /// Types into the rate dialog of the first row and presses Save.
  ui::DialogFrame* saveRate(const QString& typed) {
    ui::DialogFrame* dialog = page->editRate(0);
    auto* edit = dialog->findChild<ui::TextInput*>(u"rate-field"_s)->edit();
    // Key presses add to what the field holds, so a rate already shown there would run into the
    // typed one.
    edit->clear();
    QTest::keyClicks(edit, typed);
    dialog->confirmButton()->click();
    settle();
    return dialog;
  }
  QString cell(int column) const { return page->model().index(0, column).data().toString(); }

  test::ShopFixture shop;
  test::ShopRecords records{shop};
  test::RecordingSync sync;
  Observable<QString> shopId{test::testShopId};
  Salesmen salesmen{shop.dovra, test::testShopId, sync};
  QWidget host;
  // Declared last so that it is destroyed first: the page is also a child of host, which would
  // otherwise delete it before the unique_ptr does so again.
  std::unique_ptr<CommissionScreen> page;
};

// The commission is 101 × 50 / 10,000 = 0.505, which must round to 1; cutting off the fraction
// would show 0.
TEST_F(Commission, AProfitOf101AtFiftyBasisPointsEarnsOneRupee) {
  EXPECT_EQ(page->from(), QDate(2026, 3, 1));
  EXPECT_EQ(page->to(), QDate(2026, 3, 9));
  EXPECT_EQ(page->fromButton()->text(), u"From 01/03/2026"_s);
  ASSERT_EQ(page->rows().size(), 1U);
  EXPECT_EQ(cell(CommissionRows::salesman), u"Ziv"_s);
  EXPECT_EQ(cell(CommissionRows::profit), u"PKR 101"_s);
  EXPECT_EQ(cell(CommissionRows::rate), u"0.5%"_s);
  EXPECT_EQ(cell(CommissionRows::commission), u"PKR 1"_s);
}

TEST_F(Commission, AMistypedRateKeepsTheOldOneAndTheDialogOpen) {
  ui::DialogFrame* dialog = saveRate(u"2..5"_s);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->findChild<ui::TextInput*>(u"rate-field"_s)->error(), u"Enter the rate as a number, such as 2.5."_s);
  EXPECT_EQ(salesmen.rateBps(u"Ziv"_s), 50);
  EXPECT_TRUE(shop.prompts.toasts.empty());
  // The refused dialog is still open, so it is dismissed before saveRate opens the next one for
  // the same row.
  dialog->reject();
  settle();

  saveRate(u"7.5"_s);
  EXPECT_EQ(salesmen.rateBps(u"Ziv"_s), 750);
  EXPECT_EQ(cell(CommissionRows::rate), u"7.5%"_s);
  ASSERT_EQ(shop.prompts.toasts.size(), 1U);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Commission saved"_s);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Ziv: 7.5%"_s);

  // No keys are pressed here, so Save meets the field as edit->clear() left it.
  saveRate({});
  EXPECT_EQ(salesmen.rateBps(u"Ziv"_s), 0) << "an empty rate is none";
  EXPECT_EQ(cell(CommissionRows::rate), u"—"_s);
}

TEST_F(Commission, InsideTheShellTheReportListsEachSalesmanWithHisAvatar) {
  EXPECT_EQ(page->table(), nullptr) << "on its own the page is a column of cards";
  CommissionScreen inShell(
      CommissionScreen::Parts{.dovra = shop.dovra, .shopId = shopId, .sync = sync, .prompts = shop.prompts}, &host);
  // The mark comes after the constructor, so the screen cannot have settled on its layout before
  // this point.
  ui::DesktopShellScope::mark(inShell);
  inShell.show();
  settle();
  ASSERT_NE(inShell.table(), nullptr);
  EXPECT_EQ(inShell.table()->model()->rowCount(), 1);
  const QModelIndex name = inShell.model().index(0, CommissionRows::salesman);
  EXPECT_EQ(name.data(ui::TableRole::avatar).value<QColor>(), QColor(ui::colour::primary));
  EXPECT_FALSE(inShell.model().index(0, CommissionRows::phones).data(ui::TableRole::avatar).isValid());
}

TEST(CommissionRate, ReadsAndWritesBasisPoints) {
  struct Case {
    QString typed;
    std::optional<qint64> bps;
  };
  // A refusal is nullopt, distinct from the 0 of an empty field. 0.005 is half a basis point and
  // rounds up to 1. Leading zeros do not count towards the size limit, which applies after
  // rounding: 9999999999.995 would become 1,000,000,000,000, one more than the largest value
  // accepted here.
  for (const auto& [typed, bps] : std::vector<Case>{{u""_s, 0},
                                                    {u"5"_s, 500},
                                                    {u"7.5"_s, 750},
                                                    {u"12.34"_s, 1'234},
                                                    {u"0.005"_s, 1},
                                                    {u".5"_s, 50},
                                                    {u"150"_s, 15'000},
                                                    {u"0009999999999.99"_s, 999'999'999'999},
                                                    {u"2..5"_s, std::nullopt},
                                                    {u"1.2.3"_s, std::nullopt},
                                                    {u"."_s, std::nullopt},
                                                    {u"10000000000"_s, std::nullopt},
                                                    {u"9999999999.995"_s, std::nullopt}}) {
    EXPECT_EQ(CommissionScreen::parseRate(typed), bps) << typed.toStdString();
  }
  // The text carries no percent sign and has at least one decimal, with a second only when it is
  // needed.
  EXPECT_EQ(CommissionScreen::rateText(500), u"5.0"_s);
  EXPECT_EQ(CommissionScreen::rateText(250), u"2.5"_s);
  EXPECT_EQ(CommissionScreen::rateText(1'234), u"12.34"_s);
  EXPECT_EQ(CommissionScreen::rateText(5), u"0.05"_s);
}

}  // namespace
}  // namespace kelvaro
