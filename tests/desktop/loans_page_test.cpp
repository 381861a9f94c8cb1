/*
 * Drives the loans page with keystrokes and clicks, from saving a loan to repaying it, sending a
 * reminder and drawing on an advance, and compares what the page shows with the loan and voucher
 * records behind it. The fixture builds the page on a test shop and replaces its outward
 * callbacks, so a WhatsApp reminder ends up in a list that the test reads. The helpers let the
 * event loop run after an action, so that the page can catch up with the changed records before
 * anything is checked.
 */
#include "desktop/loans/loans_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/format/pkr_formatter.h"
#include "desktop/loans/loan_people.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "support/cash_records.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "support/stored_invoice_returns.h"
#include "support/widget_search.h"
#include "ui/kit/button.h"
#include "ui/kit/card_grid.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

using Figures = std::pair<qint64, Rupees>;

// Events posted while others are handled get a turn too, which a single pass might not give them.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
}

/// The owner of "shop1" signed in, with a cash drawer, and the loans page open on money lent.
class LoansPage : public testing::Test {
protected:
  // The sign-in and the cash drawer come before the page, so an account to lend from already
  // exists when it opens.
  LoansPage() {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    drawer = records.account(u"Cash Drawer"_s, account_type::cash, 100'000);
    page = std::make_unique<LoansScreen>(
        LoansPageSources{.dovra = shop.dovra,
                         .sync = sync,
                         .prompts = shop.prompts,
                         .accounting = accounting,
                         .directory = directory,
                         .shopId = u"shop1"_s,
                         .people = [](const QString&) { return std::vector<ui::PartyOption>(); },
                         .sendWhatsApp =
                             [this](const OptionalText& phone, const QString& text) {
                               sent.emplace_back(orEmpty(phone), text);
                               return true;
                             },
                         .shopName = [] { return u"City Mobiles"_s; },
                         .openDocument = [](documents::DocumentRequest) -> QCoro::Task<> { co_return; }});
    page->resize(1300, 900);
    page->show();
    settle();
  }
  ~LoansPage() override {
    // This body runs before the members are destroyed, so the page and its deferred parts go while
    // the shop and the notifiers still exist.
    page.reset();
    // The parts a page took down go at the next turn of the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Selecting everything first makes the keys replace the old text, and real key events emit
  // textEdited, which setText() does not.
  void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  // Every name gets the same phone, so loans saved here fall to one person. Nothing is asserted,
  // because a test may expect the save to be refused.
  void lend(const QString& name, const QString& amount) {
    type(page->nameEdit(), name);
    type(page->phoneEdit(), u"03001234567"_s);
    type(page->amountEdit(), amount);
    QTest::mouseClick(test::buttonOf(page.get(), u"Save loan"_s), Qt::LeftButton);
    settle();
  }
  /// Opens the person of the first card with a click on it.
  void openFirst() {
    ui::CardGrid* grid = page->grid();
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cardRect(0).center());
    settle();
  }
  // Sorted by number, so that [0] is the loan saved first whatever order the box returns.
  Records<LoanEntry> live(const QString& kind) const {
    Records<LoanEntry> found;
    for (const auto& entry : shop.box(boxes::loans).records()) {
      if (!entry->isDeleted && entry->kind == kind) found.push_back(entry);
    }
    std::ranges::sort(found, [](const auto& a, const auto& b) { return a->number < b->number; });
    return found;
  }
  qsizetype liveVouchers() const {
    return std::ranges::count_if(shop.box(boxes::vouchers).values(), [](const Voucher& v) { return !v.isDeleted; });
  }

  // The page comes last because it is built from the members above and its WhatsApp callback
  // writes to `sent`.
  test::ShopFixture shop;
  test::CashRecords records{shop, u"shop1"_s};
  test::RecordingSync sync;
  test::StoredInvoiceReturns returns{shop.dovra};
  Observable<QString> shopId{u"shop1"_s};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, returns};
  LedgerDirectoryNotifier directory{shop.dovra, shopId};
  QString drawer;
  std::vector<std::pair<QString, QString>> sent;
  std::unique_ptr<LoansScreen> page;
};

TEST_F(LoansPage, ARepaymentSettlesTheOldestLoanFirstAndALoanWithRepaymentsCannotBeCancelled) {
  // The form dates a loan at the moment the page opened, and the next one at the moment of the save before it.
  shop.clock.advance(std::chrono::hours(1));
  // The page opened before the clock moved, so this loan is dated an hour earlier than the next,
  // which settles which one is the oldest.
  lend(u"Asad"_s, u"10000"_s);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Loan saved"_s);
  EXPECT_TRUE(page->amountEdit()->text().isEmpty()) << "the form empties for the next loan";
  lend(u"Asad"_s, u"8000"_s);
  ASSERT_EQ(live(loan_kind::principal).size(), 2u);
  ASSERT_EQ(page->people().rowCount(), 1) << "both loans are one person's";
  // The pair is the number of people owing and the sum they owe: one person, 10,000 + 8,000.
  EXPECT_EQ(page->tabFigures(loan_direction::given), Figures(1, 18'000));

  openFirst();
  ASSERT_EQ(page->expanded(), std::optional(u"03001234567"_s));
  EXPECT_EQ(page->repayAmountEdit()->text(), u"18000"_s) << "the form starts at what is owed";
  // Emptied first, so that the 18,000 can only come from the button.
  page->repayAmountEdit()->clear();
  QTest::mouseClick(test::buttonOf(page.get(), u"Full amount"_s), Qt::LeftButton);
  EXPECT_EQ(page->repayAmountEdit()->text(), u"18000"_s);
  type(page->repayAmountEdit(), u"15000"_s);
  QTest::mouseClick(test::buttonOf(page.get(), u"Receive"_s), Qt::LeftButton);
  settle();
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Repayment received"_s);

  const Records<LoanEntry> repayments = live(loan_kind::repayment);
  // 15,000 covers all of the first loan's 10,000 and 5,000 of the second's 8,000, so one receipt
  // becomes two records.
  ASSERT_EQ(repayments.size(), 2u);
  const Records<LoanEntry> loans = live(loan_kind::principal);
  // The loan must have a repayment, since the found entry is read straight away.
  const auto repaid = [&](const QString& loanId) {
    return std::ranges::find_if(repayments, [&](const auto& r) { return r->loanId == loanId; })->get()->amount;
  };
  EXPECT_EQ(repaid(loans[0]->clientId), 10'000) << "the older loan is paid off first";
  EXPECT_EQ(repaid(loans[1]->clientId), 5'000);
  for (const auto& repayment : repayments) EXPECT_TRUE(repayment->voucherClientId.has_value());
  EXPECT_EQ(liveVouchers(), 4) << "one voucher for each loan and each repayment";
  // 18,000 owed less 15,000 received; the person still counts as one who owes.
  EXPECT_EQ(page->tabFigures(loan_direction::given), Figures(1, 3'000));

  page->cancel(loans[0]->clientId);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Cancel its repayments first."_s);
  EXPECT_EQ(live(loan_kind::principal).size(), 2u);

  // Repaying more than is owed writes nothing.
  openFirst();
  type(page->repayAmountEdit(), u"999999"_s);
  QTest::mouseClick(test::buttonOf(page.get(), u"Receive"_s), Qt::LeftButton);
  settle();
  EXPECT_EQ(shop.prompts.toasts.back().title, u"That is more than is still owed."_s);
  EXPECT_EQ(live(loan_kind::repayment).size(), 2u);

  // The reminder carries the name, the shop and what is left.
  QTest::mouseClick(test::buttonOf(page.get(), u"Remind on WhatsApp"_s), Qt::LeftButton);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, u"03001234567"_s);
  EXPECT_TRUE(sent[0].second.contains(u"Asad"_s) && sent[0].second.contains(u"City Mobiles"_s) &&
              sent[0].second.contains(PkrFormatter::formatNoPrefix(3'000)))
      << sent[0].second.toStdString();

  // Settled people leave the open list and show under "Settled".
  page->setShow(LoansScreen::Show::settled);
  // Asad still owes 3,000, so nobody is settled yet.
  EXPECT_EQ(page->people().rowCount(), 0);
  EXPECT_EQ(page->printSubtitle(), u"Settled  |  Sorted: Biggest balance first"_s);
}

TEST_F(LoansPage, ACustomersAdvanceRepaysWhatItCovers) {
  // Bilal paid 3,000 ahead with nothing to pay it against.
  const QString receipt = records.voucher(drawer, voucher_type::receive, 3'000, u"CRV-000001"_s);
  // The voucher gets the same name and phone that the form is given below, which ties the advance
  // to the borrower.
  shop.box(boxes::vouchers).update(receipt, [](Voucher& voucher) {
    voucher.partyName = u"Bilal"_s;
    voucher.partyPhone = u"03001234567"_s;
    voucher.partyType = party_type::customer;
  });
  lend(u"Bilal"_s, u"5000"_s);
  openFirst();
  ASSERT_NE(page->customerOfOpen(), nullptr);
  ASSERT_TRUE(page->advanceButton()->isVisible());
  EXPECT_EQ(page->advanceButton()->text(), "Use his advance ("_L1 + PkrFormatter::format(3'000) + u')');
  // The advance does not depend on the amount field: it is empty here, and the 3,000 still goes to
  // the loan, leaving 2,000 of the 5,000.
  page->repayAmountEdit()->clear();
  QTest::mouseClick(page->advanceButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Loan repaid from the advance"_s);
  const auto repaid = live(loan_kind::repayment);
  ASSERT_EQ(repaid.size(), 1u);
  EXPECT_EQ(repaid[0]->amount, 3'000);
  EXPECT_EQ(page->tabFigures(loan_direction::given).second, 2'000);
}

TEST_F(LoansPage, MoneyGoesOnlyToAnAccountStillListed) {
  const QString bank = records.account(u"Meezan"_s, account_type::bank, 50'000);
  settle();
  // Without a choice the first listed account takes the money; the cash drawer stops being listed meanwhile.
  shop.box(boxes::accounts).update(drawer, [](Account& account) { account.isActive = false; });
  settle();
  lend(u"Asad"_s, u"2000"_s);
  ASSERT_EQ(live(loan_kind::principal).size(), 1u);
  EXPECT_EQ(live(loan_kind::principal)[0]->accountClientId, std::optional(bank));

  shop.box(boxes::accounts).update(bank, [](Account& account) { account.isActive = false; });
  settle();
  lend(u"Asad"_s, u"2000"_s);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Add a cash or bank account first"_s);
  // With both accounts inactive the second loan is refused and only the first remains.
  EXPECT_EQ(live(loan_kind::principal).size(), 1u);
}

TEST_F(LoansPage, TheTabsCountThePeopleOwingAndTheCardsTellWhenLoansFallDue) {
  lend(u"Asad"_s, u"1000"_s);
  EXPECT_EQ(page->tabFigures(loan_direction::given), Figures(1, 1'000));
  page->setDirection(loan_direction::taken);
  // The loan was given, so the list for money taken is empty, while the figures asked for next do
  // not follow the direction.
  EXPECT_EQ(page->people().rowCount(), 0);
  EXPECT_EQ(page->tabFigures(loan_direction::given).first, 1) << "whatever the direction shown";

  const DateTime today = Clock::now();
  // Only the due date is set, and both sides use the same `today`, so the difference is a whole
  // number of days: -1, 0 and 5.
  LoanPersonRow person{.nextDue = today.addDays(-1)};
  EXPECT_EQ(LoanPeople::dueText(person, today), std::optional(u"Overdue by 1 day"_s));
  person.nextDue = today;
  EXPECT_EQ(LoanPeople::dueText(person, today), std::optional(u"Due today"_s));
  person.nextDue = today.addDays(5);
  EXPECT_EQ(LoanPeople::dueText(person, today), std::optional(u"Due in 5 days"_s));
}

}  // namespace
}  // namespace kelvaro
