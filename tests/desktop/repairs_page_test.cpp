/*
 * Drives the desktop repairs page with clicks and key presses and checks what lands in the ticket
 * box, the cash book, the ledger, the slips and the toasts. The fixture signs in an owner, builds
 * a notifier on the shop's records and lays the page over it; its helpers fill in the form or
 * press a button in the detail dialog, then process events so that the result can be read. Page,
 * notifier and tests share one ticket box, which lets a test alter a ticket behind an open form.
 * The last test checks the cost parser without a page.
 */
#include "desktop/repairs/repairs_page.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/expenses/expense_list.h"
#include "desktop/repairs/repair_form.h"
#include "desktop/repairs/repair_rows.h"
#include "modules/accounting/cash_book.h"
#include "modules/accounting/date_lock.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/repairs/repairs_notifier.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "support/stored_invoice_returns.h"
#include "support/widget_search.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/header.h"
#include "ui/kit/register_page.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// The owner of "shop1" signed in, on the repairs page at 1300 × 900.
class RepairsPage : public testing::Test {
protected:
  // The user is signed in before the notifier is built from the session. Services takes the
  // notifier over, so `repairs` is a borrowed pointer, and the page is given the same object.
  RepairsPage() {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    repairs = &Services::put(std::make_unique<RepairsNotifier>(shop.dovra, test::sessionOf(shop), shop.prompts, sync));
    page = std::make_unique<DesktopRepairsPage>(
        RepairsPageSources{.repairs = *repairs,
                           .prompts = shop.prompts,
                           .customers = [](const QString&) { return std::vector<ui::PartyOption>(); },
                           .openSlip =
                               [this](RepairTicket ticket) {
                                 // Notes whose slip was asked for and gives back a task with
                                 // nothing left to do. The inner lambda captures nothing, so its
                                 // coroutine does not depend on the temporary it was called on.
                                 slips.push_back(ticket.clientId);
                                 return []() -> QCoro::Task<> { co_return; }();
                               }});
    page->resize(1300, 900);
    page->show();
    QCoreApplication::processEvents();
  }
  // The page goes first, and the events it left behind run while the shop, its prompts and the
  // sync still exist.
  ~RepairsPage() override {
    page.reset();
    QCoreApplication::processEvents();
  }

  // An empty argument types nothing. A save refused for a missing field leaves the form open, and
  // a failed ASSERT leaves this helper but not the test that called it.
  void newTicket(const QString& name, const QString& phone, const QString& issue, const QString& cost = {}) {
    QTest::mouseClick(test::buttonOf(page.get(), u"New ticket"_s), Qt::LeftButton);
    ASSERT_TRUE(page->form());
    QTest::keyClicks(page->form()->name()->edit(), name);
    QTest::keyClicks(page->form()->phone(), phone);
    QTest::keyClicks(page->form()->issue(), issue);
    QTest::keyClicks(page->form()->cost(), cost);
    QTest::mouseClick(page->form()->saveButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  /// Opens the dialog of the first row and presses its button `label`, after typing `finalCost` when given.
  void press(const QString& label, const std::optional<QString>& finalCost = {}) {
    ui::DialogFrame* dialog = page->openDetail(0);
    if (finalCost) {
      // The final cost is the dialog's one line of text.
      const auto fields = dialog->findChildren<QLineEdit*>();
      ASSERT_EQ(fields.size(), 1);
      QLineEdit* field = fields.front();
      field->clear();
      QTest::keyClicks(field, *finalCost);
    }
    QAbstractButton* button = test::buttonOf(dialog, label);
    ASSERT_TRUE(button) << label.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  QString subtitle() const {
    auto* label = page->findChild<QLabel*>(QLatin1StringView(ui::PageHeader::subtitleName));
    return label ? label->text() : QString();
  }
  // Null unless the box holds exactly one ticket, so using it also checks that no second ticket
  // was made.
  Shared<RepairTicket> only() const {
    const auto all = shop.box(boxes::repairTickets).records();
    return all.size() == 1 ? all.front() : nullptr;
  }
  // Plans the book anew at each call. Entries that are not receipts are left out, so a count of
  // one says nothing about them.
  std::vector<CashBookEntry> receipts() {
    std::vector<CashBookEntry> found;
    for (const CashBookEntry& entry :
         CashBook::plan({shop.dovra, expenses, returns, u"shop1"_s, test::ShopFixture::startTime().startOfDay()})) {
      if (entry.isReceipt) found.push_back(entry);
    }
    return found;
  }

  // The order counts: expenses and returns are built from the shop, and as members go in reverse
  // order the page is destroyed before the shop it works on.
  test::ShopFixture shop;
  test::RecordingSync sync;
  ExpenseList expenses{shop.box(boxes::expenses)};
  test::StoredInvoiceReturns returns{shop.dovra};
  RepairsNotifier* repairs = nullptr;
  std::vector<QString> slips;
  std::unique_ptr<DesktopRepairsPage> page;
};

TEST_F(RepairsPage, ATicketIsTakenInWorkedOnAndDeliveredAsOneReceipt) {
  newTicket(u"Sana"_s, u"0345 1234567"_s, u"Screen cracked"_s, u"Rs 1,200/-"_s);
  const auto ticket = only();
  ASSERT_TRUE(ticket);
  EXPECT_EQ(ticket->estimatedCost, 1'200);
  EXPECT_EQ(slips, std::vector<QString>{ticket->clientId});
  EXPECT_EQ(page->form(), nullptr);
  EXPECT_EQ(subtitle(), u"1 open ticket on the bench."_s);
  ASSERT_EQ(page->rows().rowCount(), 1);
  EXPECT_EQ(page->rows().data(page->rows().index(0, 4), Qt::DisplayRole).toString(), u"PKR 1,200"_s);

  press(u"Start work"_s);
  EXPECT_EQ(only()->status, repair_status::inProgress);
  press(u"Mark completed"_s, u"1500.50"_s);
  // "1500.50" is cut to whole rupees, and column 4 then shows this cost in place of the estimate.
  EXPECT_EQ(only()->finalCost, 1'500);
  EXPECT_EQ(page->rows().data(page->rows().index(0, 4), Qt::DisplayRole).toString(), u"PKR 1,500"_s);
  press(u"Mark delivered / picked up"_s);

  EXPECT_EQ(only()->status, repair_status::delivered);
  const auto cash = receipts();
  ASSERT_EQ(cash.size(), 1u);
  EXPECT_EQ(cash.front().amount, 1'500);
  EXPECT_EQ(cash.front().date.date(), Clock::now().date());
  const Observable<QString> shopId{u"shop1"_s};
  LedgerDirectoryNotifier ledgers{shop.dovra, shopId};
  // The customer is found by the phone typed into the ticket, though the test saved no customer of
  // its own.
  ASSERT_TRUE(ledgers.directory()->customer(u"0345 1234567"_s));
  EXPECT_EQ(ledgers.directory()->customer(u"0345 1234567"_s)->records().repairs.size(), 1u);
  EXPECT_EQ(page->rows().rowCount(), 0);  // under "Open"
  EXPECT_EQ(subtitle(), u"0 open tickets on the bench."_s);
  EXPECT_EQ(slips.size(), 1u);
}

TEST_F(RepairsPage, TheFormNeedsANameAndAnIssueAndAnEditKeepsAStatusDownloadedMeanwhile) {
  newTicket(u"Sana"_s, {}, {});
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Customer name and issue description are required."_s);
  ASSERT_TRUE(page->form());
  EXPECT_EQ(page->form()->name()->edit()->text(), u"Sana"_s);
  page->closeForm();

  newTicket(u"Sana"_s, {}, u"No charging"_s);
  const auto ticket = only();
  ASSERT_TRUE(ticket);
  page->openForm(ticket);
  // The form was opened on the older ticket. Storing a completed copy under the same id plays the
  // download, so a save that wrote the whole old ticket back would undo the status.
  RepairTicket downloaded = *ticket;
  downloaded.status = repair_status::completed;
  shop.box(boxes::repairTickets).put(ticket->clientId, downloaded);
  page->form()->issue()->setPlainText(u"No charging, loose port"_s);
  QTest::mouseClick(page->form()->saveButton(), Qt::LeftButton);
  QCoreApplication::processEvents();

  EXPECT_EQ(only()->status, repair_status::completed);
  EXPECT_EQ(only()->issueDescription, u"No charging, loose port"_s);
  EXPECT_EQ(page->form(), nullptr);
  EXPECT_EQ(slips.size(), 1u);  // an edit opens no slip
}

TEST_F(RepairsPage, ALockedDeliveryDayOrAMissingRightRefusesEveryWrite) {
  newTicket(u"Ali"_s, {}, u"Battery"_s, u"2000"_s);
  const QString id = only()->clientId;
  repairs->setStatus(id, repair_status::delivered);
  DateLock(shop.dovra).set(u"shop1"_s, Clock::now());
  // A delivered ticket is not listed under the open filter, so without this press() would find no
  // first row.
  repairs->setStatusFilter(RepairsState::allFilter);
  QCoreApplication::processEvents();
  const quint64 before = shop.box(boxes::repairTickets).revision();
  shop.prompts.toasts.clear();

  page->openForm(only());
  QTest::mouseClick(page->form()->saveButton(), Qt::LeftButton);
  EXPECT_EQ(page->form(), nullptr);
  press(u"Delete"_s);
  EXPECT_EQ(shop.prompts.toastTitles(), std::vector<QString>(2, u"Books locked"_s));
  EXPECT_EQ(shop.box(boxes::repairTickets).revision(), before);
  EXPECT_EQ(receipts().size(), 1u);

  test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
  Access::remember(u"cashier"_s, QStringList{u"repairs.view"_s, u"repairs.edit"_s});
  // The lock is moved back two days so that today's delivery is free of it and the missing right
  // is what refuses the delete.
  DateLock(shop.dovra).set(u"shop1"_s, Clock::now().addDays(-2));
  shop.prompts.toasts.clear();
  // The form still opens for the cashier, as newTicket() asserts; the refusal comes on saving and
  // closes the form.
  newTicket(u"Sara"_s, {}, u"Speaker"_s);
  repairs->setStatusFilter(RepairsState::allFilter);
  QCoreApplication::processEvents();
  press(u"Delete"_s);
  EXPECT_EQ(shop.prompts.toastTitles(), std::vector<QString>(2, u"No access"_s));
  EXPECT_EQ(shop.box(boxes::repairTickets).revision(), before);
  EXPECT_EQ(page->form(), nullptr);
  EXPECT_EQ(slips.size(), 1u);
}

// A stored brand that differs from the list in case alone takes the list's spelling. An unknown
// brand selects the other choice and keeps its text in a field of its own.
TEST_F(RepairsPage, TheFormTakesTheListsFormOfABrandAndTypesOneItDoesNotKnow) {
  RepairTicket ticket;
  ticket.clientId = u"t1"_s;
  ticket.shopId = u"shop1"_s;
  ticket.customerName = u"Hina"_s;
  ticket.issueDescription = u"Camera"_s;
  ticket.deviceBrand = u"samsung"_s;
  ticket.receivedDate = Clock::now();
  shop.box(boxes::repairTickets).put(ticket.clientId, ticket);
  page->openForm(shop.box(boxes::repairTickets).get(u"t1"_s));
  EXPECT_EQ(page->form()->brand()->value().toString(), u"Samsung"_s);

  ticket.deviceBrand = u"Nokla"_s;
  ticket.clientId = u"t2"_s;
  shop.box(boxes::repairTickets).put(ticket.clientId, ticket);
  page->openForm(shop.box(boxes::repairTickets).get(u"t2"_s));
  EXPECT_EQ(page->form()->brand()->value().toString(), repairOtherChoice);
  EXPECT_EQ(page->form()->otherBrand()->text(), u"Nokla"_s);

  // The letter is dropped while typing and the 17 digits around it stay, 2 before it and 15 after.
  QTest::keyClicks(page->form()->imei(), u"35a678901234567890"_s);
  EXPECT_EQ(page->form()->imei()->text(), u"35678901234567890"_s);
}

// The dot in "Rs." is no decimal point and the comma is skipped, so "Rs. 1,500/-" gives 1,500.
// Text without a digit gives no value instead of 0, which keeps an unset cost apart from a cost of
// nothing.
TEST(RepairCost, IsTheWholeRupeesTyped) {
  for (const auto& [typed, cost] : std::vector<std::pair<QString, std::optional<Rupees>>>{{u"1500.50"_s, 1'500},
                                                                                          {u"Rs. 1,500/-"_s, 1'500},
                                                                                          {u"Rs 1,500/-"_s, 1'500},
                                                                                          {u""_s, std::nullopt},
                                                                                          {u"Rs."_s, std::nullopt}}) {
    EXPECT_EQ(typedRepairCost(typed), cost) << typed.toStdString();
  }
}

}  // namespace
}  // namespace kelvaro
