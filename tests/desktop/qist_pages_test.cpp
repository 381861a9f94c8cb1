/*
 * Runs the detail page and the edit page of one phone sold on instalments, from typed input to
 * stored records. The fixture gives both pages the same sources: the shop's boxes, recorded
 * prompts, the payment accounts and a cash book runner. A payment or correction is written to the
 * boxes, the open page follows through its notifier, and the tests compare both sides. Since the
 * pages follow through the event loop, settle() comes before reading a label that depends on a
 * stored change.
 */
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/expenses/expense_list.h"
#include "core/format/pkr_formatter.h"
#include "desktop/installments/edit_qist_page.h"
#include "desktop/installments/installment_detail_page.h"
#include "desktop/page_shops.h"
#include "modules/accounting/cash_book_runner.h"
#include "modules/accounting/payment_accounts.h"
#include "support/cash_records.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "support/stored_invoice_returns.h"
#include "support/widget_search.h"
#include "ui/kit/date_field.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// Lets the boxes tell of their changes and the page follow them.
void settle() {
  // One turn can queue work for the next, as when a box's change leads to a refresh of the page,
  // so several turns are run.
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
}

// Matches a label's whole text and requires it to be on screen, so a text held by a hidden card
// does not count.
bool shows(const QWidget* page, const QString& text) {
  return std::ranges::any_of(page->findChildren<QLabel*>(),
                             [&](const QLabel* label) { return label->isVisible() && label->text() == text; });
}

// For buttons to be found by accessible name instead of their caption. The first visible match
// wins, so the name should be unique on the page when it matters which one is pressed.
QAbstractButton* named(const QWidget* page, const QString& name) {
  for (auto* button : page->findChildren<QAbstractButton*>()) {
    if (button->isVisible() && button->accessibleName() == name) return button;
  }
  return nullptr;
}

/// A phone of 60,000 sold yesterday on qist to Bilal, 10,000 paid down, over 5 instalments of 10,000; the owner signed
/// in and the automatic cash book on.
class QistPages : public testing::Test {
protected:
  QistPages() {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    // Gives the id of the instalment record holding the 10,000 paid down; tests use it to change,
    // edit or delete that payment.
    downPayment = test::soldOnQist(shop, records);
    shop.box(boxes::phones).update(u"p1"_s, [](PhoneRecord& phone) { phone.guarantorName = u"Usman"_s; });
    runner.setShop(records.shopId);
    runner.enable();
    bank = records.account(u"Meezan"_s, account_type::bank);
  }
  QistPageSources sources() {
    return {.dovra = shop.dovra,
            .prompts = shop.prompts,
            .sync = sync,
            .accounts = ui::PaymentAccountField::sourcesFor(PaymentAccounts(shop.dovra), records.shopId, &runner),
            .openDocument = [this](documents::DocumentRequest) {
              // The count rises as soon as the function is called. The inner lambda is the
              // coroutine and finishes at once, so whoever awaits the document is not held up.
              ++receiptsOpened;
              return []() -> QCoro::Task<> { co_return; }();
            }};
  }
  // The page has to be shown before it is searched, because isVisible is false for every widget
  // inside a window that is not. The width matters too: at 1200 the detail page lays its parts
  // side by side.
  template <class Page>
  std::unique_ptr<Page> show(std::unique_ptr<Page> page, int width = 1200) {
    page->resize(width, 900);
    page->show();
    settle();
    return page;
  }
  std::unique_ptr<DesktopInstallmentDetailPage> detail(const QString& id = u"p1"_s) {
    return show(std::make_unique<DesktopInstallmentDetailPage>(sources(), id));
  }
  std::unique_ptr<DesktopEditQistPage> editor() {
    return show(std::make_unique<DesktopEditQistPage>(
                    sources(), [](const QString&) { return std::vector<ui::PartyOption>(); }, u"p1"_s),
                720);
  }
  // Works the balance out from the vouchers themselves, leaving out deleted ones and letting
  // signedAmount decide whether each adds or takes away.
  Rupees balanceOf(const QString& account) {
    Rupees balance = 0;
    for (const Voucher& voucher : shop.box(boxes::vouchers).values()) {
      if (!voucher.isDeleted && voucher.accountClientId == account) balance += voucher.signedAmount();
    }
    return balance;
  }
  // Empties and fills the box with key presses, as a user would. Setting the text from code would
  // not emit textEdited, so anything listening for that signal would miss it.
  static void typeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }
  // Finds a box by what it holds at the moment, so the text to look for changes once a test has
  // typed into it. The first visible match is taken, and null is returned when there is none.
  QLineEdit* field(const QWidget* page, const QString& holding) const {
    for (auto* edit : page->findChildren<QLineEdit*>()) {
      if (edit->isVisible() && edit->text() == holding) return edit;
    }
    return nullptr;
  }

  // The runner is given the expenses, returns and sync declared above it, so they must stay ahead
  // of it.
  test::ShopFixture shop;
  test::CashRecords records{shop, u"shop1"_s};
  test::RecordingSync sync;
  ExpenseList expenses{shop.box(boxes::expenses)};
  test::StoredInvoiceReturns returns{shop.dovra};
  CashBookRunner runner{shop.dovra, expenses, returns, &sync, std::chrono::milliseconds(20)};
  QString downPayment;
  QString bank;
  int receiptsOpened = 0;
};

TEST_F(QistPages, APaymentOnAnAccountIsRecordedListedFirstAndBookedThere) {
  auto page = detail();
  EXPECT_TRUE(shows(page.get(), PkrFormatter::format(50'000)));
  EXPECT_TRUE(page->body()->isSideBySide());

  // The box is picked by its position in the body, which shifts if another is added before it; the
  // placeholder check is there to notice that.
  QLineEdit* amount = page->body()->findChildren<QLineEdit*>().at(1);
  ASSERT_EQ(amount->placeholderText(), u"0"_s);
  // One rupee above the 50,000 outstanding, which is 60,000 less the 10,000 paid down. The refusal
  // keeps the typed sum for correcting.
  typeInto(amount, u"50001"_s);
  QTest::mouseClick(test::buttonOf(page.get(), u"Add Payment"_s), Qt::LeftButton);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Cannot exceed outstanding (PKR 50000)"_s);
  EXPECT_EQ(shop.box(boxes::installments).records().size(), 1u) << "nothing written";
  EXPECT_EQ(amount->text(), u"50001"_s);

  // An account is chosen by its id behind the "acct:" prefix.
  page->form().method.set(u"acct:"_s + bank);
  typeInto(amount, u"10000"_s);
  page->form().note.set(u"March"_s);
  QTest::mouseClick(test::buttonOf(page.get(), u"Add Payment"_s), Qt::LeftButton);
  settle();

  const Records<InstallmentEntry>& payments = page->notifier().state().payments;
  ASSERT_EQ(payments.size(), 2u);
  EXPECT_EQ(payments.front()->amount, 10'000) << "newest first";
  EXPECT_EQ(payments.front()->note, u"March"_s);
  // The phone carries the running total: 10,000 down plus this 10,000. That leaves 40,000 of the
  // 60,000.
  EXPECT_EQ(shop.box(boxes::phones).get(u"p1"_s)->installmentPaid, 20'000);
  EXPECT_TRUE(shows(page.get(), PkrFormatter::format(40'000))) << "the summary follows the box";
  EXPECT_TRUE(amount->text().isEmpty());
  EXPECT_TRUE(page->form().note.value().isEmpty());
  EXPECT_EQ(page->form().method.value(), u"acct:"_s + bank) << "the account stays chosen";
  auto* table = test::widgetsOf<ui::TableView>(page.get()).front();
  EXPECT_EQ(table->model()->index(0, 1).data(ui::TableRole::secondLine).toString(), u"March"_s);
  EXPECT_EQ(table->model()->index(1, 1).data(ui::TableRole::secondLine).toString(), u"Down payment"_s);

  const Toast& recorded = shop.prompts.toasts.back();
  EXPECT_EQ(recorded.title, u"Payment recorded"_s);
  ASSERT_TRUE(recorded.action);
  recorded.action->handler();
  EXPECT_EQ(receiptsOpened, 1);

  // Books at once instead of waiting for the runner's own delay. The down payment was not taken on
  // this account, so its balance is 10,000 and not 20,000.
  runner.runNow();
  EXPECT_EQ(balanceOf(bank), 10'000) << "the cash book takes the payment into the account chosen";
}

TEST_F(QistPages, APlanPaidOffShowsNoFormAndAnUnknownPhoneNothingButItsNote) {
  // Raising the down payment to the full 60,000 leaves nothing outstanding. It is done before the
  // page is built, so the page opens on a finished plan.
  shop.box(boxes::installments).update(downPayment, [](InstallmentEntry& entry) { entry.amount = 60'000; });
  auto page = detail();
  EXPECT_TRUE(shows(page.get(), u"Fully Paid"_s));
  // The button still exists on a paid plan and is merely hidden, so visibility is what gets
  // tested, not presence.
  EXPECT_EQ(test::buttonOf(page.get(), u"Add Payment"_s)->isVisible(), false);

  auto unknown = detail(u"gone"_s);
  EXPECT_TRUE(shows(unknown.get(), u"No phone selected"_s));
  EXPECT_FALSE(shows(unknown.get(), u"Payment History"_s));
  EXPECT_FALSE(test::buttonOf(unknown.get(), u"Add Payment"_s)->isVisible());
}

TEST_F(QistPages, APaymentIsDatedFromTheSaleToTomorrow) {
  auto page = detail();
  std::vector<ui::DateInput*> inputs;
  for (QWidget* child : page->findChildren<QWidget*>()) {
    // The date boxes are picked out by a cast over all child widgets; exactly one is expected,
    // which makes inputs[0] the payment's date.
    if (auto* input = dynamic_cast<ui::DateInput*>(child)) inputs.push_back(input);
  }
  ASSERT_EQ(inputs.size(), 1U);
  const QDate today = Clock::today().date();
  // The sale was yesterday, so the range covers three days: yesterday, today and tomorrow. A day a
  // month back is moved up to the day of the sale.
  EXPECT_EQ(inputs[0]->bounds().first, today.addDays(-1));
  EXPECT_EQ(inputs[0]->bounds().lastDay(), today.addDays(1));
  EXPECT_EQ(inputs[0]->bounds().clamp(today.addDays(-30)), today.addDays(-1)) << "nothing before the sale";
}

TEST_F(QistPages, ThePartiesCardLeavesOutWhatWasNotRecorded) {
  shop.box(boxes::phones).update(u"p1"_s, [](PhoneRecord& phone) {
    phone.buyerName.reset();
    // A name of spaces alone counts as no guarantor. The phone number is then left out with it,
    // although it was recorded.
    phone.guarantorName = u"   "_s;
    phone.guarantorPhone = u"03110000000"_s;
  });
  auto page = detail();
  EXPECT_TRUE(shows(page.get(), u"-"_s));
  EXPECT_TRUE(shows(page.get(), u"No guarantor was recorded for this plan."_s));
  EXPECT_FALSE(shows(page.get(), u"03110000000"_s));
}

TEST_F(QistPages, ACorrectedCnicKeepsTheInstalmentAndNewTermsWorkItOutAgain) {
  auto page = editor();
  QLineEdit* cnic = page->body()->findChildren<QLineEdit*>().at(2);
  typeInto(cnic, u"3520212345671"_s);
  QTest::mouseClick(test::buttonOf(page.get(), u"Save changes"_s), Qt::LeftButton);
  settle();
  EXPECT_EQ(page->body()->message(), std::nullopt);
  // Saving with the terms untouched must not recalculate the instalment: it stays 10,000.
  EXPECT_EQ(shop.box(boxes::phones).get(u"p1"_s)->installmentPerMonth, 10'000);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Qist updated"_s);
  // The change is logged with the old and new value; the single dash before the arrow stands for a
  // CNIC that was not there.
  EXPECT_TRUE(shows(page.get(), u"2026-03-09  ·  owner Khan  ·  Customer CNIC - -> 3520212345671"_s));

  // The box holding 5 is the number of instalments. The 50,000 left after the down payment over 3
  // gives 16,666.67, stored as 16,667.
  typeInto(field(page.get(), u"5"_s), u"3"_s);
  QTest::mouseClick(test::buttonOf(page.get(), u"Save changes"_s), Qt::LeftButton);
  settle();
  EXPECT_EQ(shop.box(boxes::phones).get(u"p1"_s)->installmentPerMonth, 16'667);
  EXPECT_EQ(cnic->text(), u"3520212345671"_s) << "the inputs keep what was typed";

  typeInto(field(page.get(), u"60000"_s), u"50000"_s);
  // A count of 0 is below the allowed range, so the save is refused and the reason appears on the
  // page itself.
  typeInto(field(page.get(), u"3"_s), u"0"_s);
  QTest::mouseClick(test::buttonOf(page.get(), u"Save changes"_s), Qt::LeftButton);
  EXPECT_EQ(page->body()->message(), u"Instalments must be 1 to 36."_s);
  EXPECT_TRUE(shows(page.get(), u"Instalments must be 1 to 36."_s));
}

TEST_F(QistPages, APaymentIsCorrectedInItsEditorAndDeletedAfterTheQuestion) {
  auto page = editor();
  EditQistBody* body = page->body();
  body->edit(downPayment);
  settle();
  QLineEdit* amount = field(page.get(), u"10000"_s);
  ASSERT_NE(amount, nullptr);
  // A payment being corrected does not count against its own limit: 50,000 outstanding plus its
  // own 10,000 allows 60,000, and 60,001 is one too many.
  typeInto(amount, u"60001"_s);
  QTest::mouseClick(test::buttonOf(page.get(), u"Save"_s), Qt::LeftButton);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Cannot exceed outstanding (PKR 60000)"_s);
  EXPECT_TRUE(shows(page.get(), u"Cannot exceed outstanding (PKR 60000)"_s)) << "the editor stays open with it";

  typeInto(amount, u"12000"_s);
  QTest::mouseClick(test::buttonOf(page.get(), u"Save"_s), Qt::LeftButton);
  settle();
  EXPECT_EQ(body->editing(), std::nullopt);
  const auto stored = shop.box(boxes::installments).get(downPayment);
  EXPECT_EQ(stored->amount, 12'000);
  EXPECT_EQ(stored->note, u"Down payment"_s) << "an untouched note keeps the till's marker";

  // The answers are used in order: the first question is declined, the second accepted.
  shop.prompts.confirmAnswers = {false, true};
  QTest::mouseClick(named(page.get(), u"Delete"_s), Qt::LeftButton);
  settle();
  EXPECT_FALSE(shop.box(boxes::installments).get(downPayment)->isDeleted) << "not confirmed";
  // The button is looked up again, as the page may have been rebuilt since the first press.
  QTest::mouseClick(named(page.get(), u"Delete"_s), Qt::LeftButton);
  settle();
  EXPECT_EQ(shop.prompts.confirmations.back().title, u"Delete this payment?"_s);
  EXPECT_TRUE(shop.box(boxes::installments).get(downPayment)->isDeleted);
  // With its only payment deleted the plan owes the full 60,000 again; the deleted record stays in
  // the box but is not counted.
  EXPECT_EQ(body->notifier().state().outstanding(), 60'000);
  EXPECT_TRUE(shows(page.get(), u"No payments recorded yet"_s));
}

TEST_F(QistPages, APlanSoldOverFortyEightInstalmentsTakesACnicCorrection) {
  // 48 is above the 36 instalments the editor accepts for new terms. As the count is not touched
  // here, the limit must not block the correction of another field.
  shop.box(boxes::phones).update(u"p1"_s, [](PhoneRecord& phone) { phone.installmentCount = 48; });
  auto page = editor();
  typeInto(page->body()->findChildren<QLineEdit*>().at(2), u"3520212345671"_s);
  QTest::mouseClick(test::buttonOf(page.get(), u"Save changes"_s), Qt::LeftButton);
  EXPECT_EQ(page->body()->message(), std::nullopt);
  EXPECT_EQ(shop.box(boxes::phones).get(u"p1"_s)->buyerCnic, u"3520212345671"_s);
}

}  // namespace
}  // namespace kelvaro
