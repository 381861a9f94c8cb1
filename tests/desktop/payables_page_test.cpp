/*
 * Checks the page of money the shop owes: its rows, its figures, the card that makes payment plans
 * and the card that pays at once. The fixture stores one credit purchase before the page opens, so
 * each test starts with a single row of 40,000. Changes reach the page through posted events, so a
 * test calls settle() or waits before it reads rows again. Paying opens a sheet that asks for an
 * account, and chooseLater() must be called beforehand to answer it.
 */
#include "desktop/payables/payables_page.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/expenses/expense_list.h"
#include "core/format/pkr_formatter.h"
#include "desktop/page_shops.h"
#include "desktop/payables/due_rows.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/cash_book_runner.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "support/cash_records.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "support/stored_invoice_returns.h"
#include "support/widget_search.h"
#include "ui/kit/layout.h"
#include "ui/kit/register_page.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Handling one event can post another, so a single pass may leave the page half updated.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
}

/// Chooses the account named `name` in the sheet that opens next.
void chooseLater(const QString& name) {
  // The timer fires on the next pass of the event loop, when the sheet has to be open already. If
  // no visible dialog has such a button nothing is chosen, and the test fails later when its wait
  // runs out. The signal is emitted directly, with no mouse event.
  QTimer::singleShot(0, [name] {
    for (auto* widget : QApplication::topLevelWidgets()) {
      if (!qobject_cast<QDialog*>(widget) || !widget->isVisible()) continue;
      for (auto* button : widget->findChildren<QAbstractButton*>()) {
        if (button->text() == name) Q_EMIT button->clicked();
      }
    }
  });
}

using test::aliPhone;

/// The owner of "shop1" signed in with a cash drawer; Ali Traders sold the shop a phone of 100,000, 40,000 of it
/// on credit due in ten days.
class PayablesPage : public testing::Test {
protected:
  PayablesPage() {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    // Holds 500,000, more than the 40,000 that the tests pay out of it.
    drawer = records.account(u"Cash Drawer"_s, account_type::cash, 500'000);
    test::boughtOnCredit(shop);
    // Opening a document ends at once without doing anything, and opening a statement just notes
    // the person's name in statementOf, where a test can read it.
    page = std::make_unique<PayablesScreen>(
        PayablesPageSources{.dovra = shop.dovra,
                            .sync = sync,
                            .prompts = shop.prompts,
                            .accounting = accounting,
                            .directory = directory,
                            .shopId = u"shop1"_s,
                            .openDocument = [](documents::DocumentRequest) -> QCoro::Task<> { co_return; },
                            .openStatement = [this](const LedgerPerson& person) { statementOf = person.name(); }});
    page->resize(1366, 900);
    page->show();
    settle();
  }
  void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    // With all the text selected, the first key replaces what the card had filled in.
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  std::vector<Rupees> amounts() const {
    std::vector<Rupees> found;
    for (const DueRow& row : page->allRows()) found.push_back(row.amount);
    return found;
  }
  qsizetype planRows() const { return shop.box(boxes::payPlans).records().size(); }
  QString figure(const QString& label) const { return ui::figureOn(*page, label); }

  test::ShopFixture shop;
  test::CashRecords records{shop, u"shop1"_s};
  test::RecordingSync sync;
  ExpenseList expenses{shop.box(boxes::expenses)};
  test::StoredInvoiceReturns returns{shop.dovra};
  // Does nothing until a test sets its shop and enables it, and just the first test does.
  CashBookRunner runner{shop.dovra, expenses, returns, &sync, std::chrono::milliseconds(20)};
  Observable<QString> shopId{u"shop1"_s};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, returns};
  LedgerDirectoryNotifier directory{shop.dovra, shopId};
  QString drawer;
  QString statementOf;
  // Last in the class, so it is destroyed before the notifiers and the shop it refers to.
  std::unique_ptr<PayablesScreen> page;
};

TEST_F(PayablesPage, ACreditPurchaseIsDueUntilPaidAndAPlanTakesItsPlace) {
  EXPECT_EQ(amounts(), std::vector<Rupees>{40'000});
  runner.setShop(u"shop1"_s);
  runner.enable();
  // Waits up to three seconds for a voucher whose id starts with "cb:", the cash book's own.
  // Without this wait the unchanged 40,000 below would prove nothing, since the runner might not
  // have posted yet.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        settle();
        return std::ranges::any_of(shop.box(boxes::vouchers).values(),
                                   [](const Voucher& v) { return v.clientId.startsWith(u"cb:"_s); });
      },
      3000));
  settle();
  EXPECT_EQ(amounts(), std::vector<Rupees>{40'000}) << "the cash book's purchase voucher pays none of the credit";
  EXPECT_EQ(page->rows().index(0, 1).data().toString(), u"Samsung A15"_s);
  EXPECT_EQ(page->rows().index(0, 3).data().toString(), u"In 10 days"_s);

  // Three equal payments for Ali take the purchase's place.
  PlanCard& plan = page->plan();
  plan.choose(aliPhone);
  // Choosing the party fills in the total owed, so only the number of payments is typed.
  EXPECT_EQ(plan.total()->text(), u"40000"_s);
  type(plan.payments(), u"3"_s);
  QTest::mouseClick(test::buttonOf(page.get(), u"Create payment plan"_s), Qt::LeftButton);
  settle();
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Payment plan created"_s);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"3 × "_s + PkrFormatter::format(13'333));
  // 40,000 over 3 is 13,333 with 1 left over, and the last payment takes that rupee, so the plan
  // adds up to the debt exactly. The purchase's own row is gone, or the same money would be due
  // twice.
  EXPECT_EQ(amounts(), (std::vector<Rupees>{13'333, 13'333, 13'334}));

  // "Pay" on the first marks its plan row paid and the row leaves.
  chooseLater(u"Cash Drawer"_s);
  // Runs the first action on row 0, the earliest payment of the plan.
  page->view()->table()->table()->rowActions().at(0).run(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->allRows().size() == 2; }, 2000));
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Payment recorded"_s);
}

TEST_F(PayablesPage, PayingTheRowPostsAPaymentLinkedToThePhone) {
  chooseLater(u"Cash Drawer"_s);
  page->view()->table()->table()->rowActions().at(0).run(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->allRows().empty(); }, 2000));
  // Vouchers of other types are passed over, so that the count concerns payments alone.
  std::vector<Voucher> payments;
  for (const Voucher& voucher : shop.box(boxes::vouchers).values()) {
    if (voucher.type == voucher_type::payment) payments.push_back(voucher);
  }
  ASSERT_EQ(payments.size(), 1u);
  // The link to the phone ties the payment to the purchase it settles, which is what takes the row
  // away.
  EXPECT_EQ(payments[0].phoneClientId, std::optional(u"p1"_s));
  EXPECT_EQ(payments[0].amount, 40'000);
}

TEST_F(PayablesPage, APlanOfTooManyPaymentsIsRefusedAndKeepsWhatWasTyped) {
  PlanCard& plan = page->plan();
  plan.choose(aliPhone);
  // In this mode the amount of each payment is given and their number follows from it: 10,000,000
  // in payments of 1 would make ten million rows.
  plan.setFixed(true);
  plan.total()->setText(u"10000000"_s);
  plan.each()->setText(u"1"_s);
  QTest::mouseClick(test::buttonOf(page.get(), u"Create payment plan"_s), Qt::LeftButton);
  settle();
  EXPECT_EQ(shop.prompts.toasts.back().title,
            u"That makes too many payments. Enter a larger amount or fewer payments."_s);
  // The refusal comes before anything is stored, so no part of the plan is left in the box.
  EXPECT_EQ(planRows(), 0);
  EXPECT_EQ(plan.total()->text(), u"10000000"_s);
  EXPECT_EQ(plan.chosen(), std::optional(aliPhone));
}

TEST_F(PayablesPage, TheWeekEndsWithTheSeventhDayAndNoFilterMovesTheFigures) {
  // Plan rows of 1,000 due in 7 days and of 2,000 in 8, both at 15:00.
  Payables(shop.dovra, sync, u"shop1"_s)
      .createPlan({.partyKey = u"0322"_s,
                   .partyName = u"Zain"_s,
                   .partyPhone = u"0322"_s,
                   .partyType = party_type::supplier,
                   .total = 3'000,
                   .amountEach = 1'000,
                   .firstDate = Clock::now().addDays(7),
                   .monthly = false,
                   .daysBetween = 1});
  settle();
  // Read before any filter is set, to be compared after the range and the order have changed.
  const QString overdue = figure(u"Overdue"_s);
  const QString week = figure(u"Next 7 days"_s);
  const QString scheduled = figure(u"Scheduled"_s);
  // A total of 3,000 in steps of 1,000 a day apart falls on days 7, 8 and 9. Only day 7 is inside
  // the week, and the credit purchase of day 10 is outside it too.
  EXPECT_EQ(week, PkrFormatter::format(1'000));
  page->setRange(PayablesScreen::Range::week);
  ASSERT_EQ(page->rows().rowCount(), 1);
  EXPECT_EQ(page->rows().rowAt(0).amount, 1'000);
  page->setRange(PayablesScreen::Range::later);
  // Days 8 and 9 of the plan and the purchase of day 10.
  EXPECT_EQ(page->rows().rowCount(), 3) << "the row of the eighth and the later ones";
  page->setSort(ListSort::nameDesc);
  // In descending order Zain comes before Ali Traders.
  EXPECT_EQ(page->rows().rowAt(0).name, u"Zain"_s);
  EXPECT_EQ(figure(u"Overdue"_s), overdue);
  EXPECT_EQ(figure(u"Next 7 days"_s), week);
  EXPECT_EQ(figure(u"Scheduled"_s), scheduled);
  // Three plan rows and the credit purchase.
  EXPECT_EQ(scheduled, u"4"_s);
  // No chosen order means the page's own, due soonest first, and the printed subtitle names it
  // along with the range.
  page->setSort(std::nullopt);
  page->setRange(PayablesScreen::Range::overdue);
  EXPECT_EQ(page->printSubtitle(), u"Overdue  |  Sorted: Due soonest first"_s);
}

TEST_F(PayablesPage, ACustomerWhoPaysOnlyByQistIsSentToTheirStatement) {
  test::ShopRecords(shop).phone({.id = u"p2"_s,
                                 .sellDate = Clock::now(),
                                 .sellPrice = 60'000,
                                 .buyer = u"Bilal"_s,
                                 .buyerPhone = u"03001234567"_s,
                                 .qist = true,
                                 .installmentPaid = 10'000,
                                 .shopId = u"shop1"_s});
  // The helper's spec does not set the instalment terms here, so they are added afterwards: 60,000
  // less 10,000 down leaves 5 payments of 10,000.
  shop.box(boxes::phones).update(u"p2"_s, [](PhoneRecord& phone) {
    phone.installmentCount = 5;
    phone.installmentPerMonth = 10'000;
  });
  records.instalment(u"p2"_s, 10'000);
  settle();
  PayNowCard& card = page->payNow();
  // The card has to look among the customers, as Bilal is a buyer and is chosen by phone number.
  card.setSupplier(false);
  card.choose(u"03001234567"_s);
  settle();
  QAbstractButton* open = test::buttonOf(page.get(), u"Open statement"_s);
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(open->isVisible());
  QTest::mouseClick(open, Qt::LeftButton);
  EXPECT_EQ(statementOf, u"Bilal"_s);
}

}  // namespace
}  // namespace kelvaro
