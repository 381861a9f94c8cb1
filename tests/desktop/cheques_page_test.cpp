/*
 * Tests the cheque register page: adding a cheque, depositing and bouncing it, the figures above
 * the list, the filters and the search. Cheques come in through the page's form or are put
 * straight into the store; a deposit goes through the accounting notifier, which makes a voucher
 * in the chosen account, and the bank balance is added up from those vouchers. The register starts
 * on received, pending cheques, so a test must change the filters to see others. Deposits ask for
 * an account in a sheet, so the choice has to be arranged before the button is pressed.
 */
#include "desktop/cheques/cheques_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/format/pkr_formatter.h"
#include "desktop/cheques/cheque_rows.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/date_lock.h"
#include "support/cash_records.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "support/stored_invoice_returns.h"
#include "support/widget_search.h"
#include "ui/kit/register_page.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// Chooses the account named `name` in the sheet that opens next.
void chooseLater(const QString& name) {
  // The timer fires once the event loop next runs, by which time the deposit has opened its sheet;
  // this must therefore be called before the action that opens it.
  QTimer::singleShot(0, [name] {
    for (auto* widget : QApplication::topLevelWidgets()) {
      if (!qobject_cast<QDialog*>(widget) || !widget->isVisible()) continue;
      for (auto* button : widget->findChildren<QAbstractButton*>()) {
        // The signal is sent directly, so neither the button's place on screen nor its focus
        // matters.
        if (button->text() == name) Q_EMIT button->clicked();
      }
    }
  });
}

/// The owner of "shop1" signed in, with a cash drawer and a bank account.
class ChequesPage : public testing::Test {
protected:
  ChequesPage() {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    records.account(u"Cash Drawer"_s, account_type::cash);
    // The bank account's id is kept, because the tests add up its vouchers later.
    bank = records.account(u"Meezan"_s, account_type::bank);
    // The page gets no people to choose from and a document opener that does nothing, as these
    // tests need neither.
    page = std::make_unique<ChequesScreen>(
        ChequesPageSources{.dovra = shop.dovra,
                           .sync = sync,
                           .prompts = shop.prompts,
                           .accounting = accounting,
                           .shopId = u"shop1"_s,
                           .people = [](const QString&, bool) { return std::vector<ui::PartyOption>(); },
                           .openDocument = [](documents::DocumentRequest) -> QCoro::Task<> { co_return; }});
    page->resize(1300, 900);
    page->show();
    QCoreApplication::processEvents();
  }
  // Finds the edit whose nearest surrounding text input has this label, in any case. The climb
  // stops at that input, so labels further out cannot match; null means there is no such field.
  QLineEdit* input(const QString& label) const {
    for (auto* edit : page->findChildren<QLineEdit*>()) {
      for (QWidget* up = edit->parentWidget(); up && up != page.get(); up = up->parentWidget()) {
        if (auto* field = dynamic_cast<ui::TextInput*>(up)) {
          if (field->findChild<QLabel*>() &&
              field->findChild<QLabel*>()->text().compare(label, Qt::CaseInsensitive) == 0)
            return edit;
          break;
        }
      }
    }
    return nullptr;
  }
  // Types into the fields as they are without emptying them, so it counts on an empty form.
  void add(const QString& number, const QString& bankName, const QString& amount) {
    for (const auto& [label, text] : {std::pair{u"Cheque number"_s, number}, std::pair{u"Bank"_s, bankName},
                                      std::pair{u"Amount (PKR)"_s, amount}}) {
      QLineEdit* edit = input(label);
      EXPECT_NE(edit, nullptr) << label.toStdString();
      // The expectation above records the failure but does not stop the test, so the null edit
      // must not be used.
      if (!edit) return;
      edit->setFocus();
      QTest::keyClicks(edit, text);
    }
    QTest::mouseClick(test::buttonOf(page.get(), u"Save cheque"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Null unless the register holds exactly one cheque, so a duplicate shows up here as well as a
  // missing one.
  Shared<Cheque> only() const {
    const auto all = shop.box(boxes::cheques).records();
    return all.size() == 1 ? all.front() : nullptr;
  }
  int rowActionIndex(const QString& tooltip) const {
    const auto& actions = page->view()->table()->table()->rowActions();
    for (int i = 0; i < int(actions.size()); ++i) {
      if (actions[size_t(i)].tooltip == tooltip) return i;
    }
    return -1;
  }
  // Runs the row's action directly instead of clicking its icon, then lets the page handle what
  // follows; the action must exist on the table.
  void press(const QString& tooltip, int row = 0) {
    page->view()->table()->table()->rowActions().at(size_t(rowActionIndex(tooltip))).run(row);
    QCoreApplication::processEvents();
  }
  // Adds up the live vouchers of the account with their signs; deleted ones and an opening balance
  // do not count.
  Rupees balanceOf(const QString& account) {
    Rupees balance = 0;
    for (const Voucher& voucher : shop.box(boxes::vouchers).values()) {
      if (!voucher.isDeleted && voucher.accountClientId == account) balance += voucher.signedAmount();
    }
    return balance;
  }

  test::ShopFixture shop;
  test::CashRecords records{shop, u"shop1"_s};
  test::RecordingSync sync;
  test::StoredInvoiceReturns returns{shop.dovra};
  AccountingNotifier accounting{shop.dovra, test::sessionOf(shop).shopId(), shop.prompts, sync, returns};
  QString bank;
  // Declared last, so the page is destroyed before the services it was given.
  std::unique_ptr<ChequesScreen> page;
};

TEST_F(ChequesPage, AChequeIsAddedOnceDepositedIntoTheBankAndBouncedOnlyByWhoMayCancel) {
  add(u"100200"_s, u"HBL"_s, u"25000"_s);
  ASSERT_TRUE(only());
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Cheque saved"_s);
  EXPECT_TRUE(input(u"Cheque number"_s)->text().isEmpty()) << "the form empties for the next cheque";
  EXPECT_EQ(page->rows().rowCount(), 1);

  // The bank differs only in case and a trailing space, so this is the same cheque again and must
  // be refused.
  add(u"100200"_s, u"hbl "_s, u"25000"_s);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"This cheque number is already in the register."_s);
  EXPECT_EQ(shop.box(boxes::cheques).records().size(), 1u);
  EXPECT_EQ(input(u"Cheque number"_s)->text(), u"100200"_s) << "a refused cheque keeps what was typed";

  chooseLater(u"Meezan"_s);
  press(u"Deposit"_s);
  // The deposit goes on only after the account is chosen, so its end is waited for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return only()->status == cheque_status::cleared; }, 2000));
  EXPECT_EQ(balanceOf(bank), 25'000);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Cheque cleared"_s);
  // The cleared cheque has left the pending list; showing every status brings it back to row 0,
  // where the presses below expect it.
  page->setStatus(std::nullopt);
  EXPECT_EQ(page->rows().index(0, 4).data().toString(), u"Cleared"_s);

  // May post and edit vouchers, not cancel them: the cheque stays cleared, its voucher live.
  test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
  // The role gets three accounting rights but not the one to cancel, which bouncing a cleared
  // cheque needs because it takes its voucher back.
  Access::remember(u"cashier"_s, QStringList{u"accounting.view"_s, u"accounting.create"_s, u"accounting.edit"_s});
  const auto toastsBefore = shop.prompts.toasts.size();
  press(u"Bounced"_s);
  EXPECT_EQ(shop.prompts.toasts.size(), toastsBefore + 1) << "the refusal is told once";
  EXPECT_EQ(shop.prompts.toasts.back().title, u"No access"_s);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Your role does not allow this. Ask the shop owner."_s);
  EXPECT_EQ(only()->status, cheque_status::cleared);
  // The cheque keeps the id of the voucher made by its deposit, which is how a bounce can find it.
  EXPECT_FALSE(shop.box(boxes::vouchers).get(*only()->voucherClientId)->isDeleted);
  EXPECT_EQ(balanceOf(bank), 25'000);

  test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
  press(u"Bounced"_s);
  EXPECT_EQ(only()->status, cheque_status::bounced);
  // The 25,000 from the deposit no longer counts, so the bank is back where it began.
  EXPECT_EQ(balanceOf(bank), 0);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Marked as bounced"_s);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"The money was taken back out"_s);
}

TEST_F(ChequesPage, ADepositOnALockedDayIsRefusedWithOneToast) {
  add(u"100300"_s, u"HBL"_s, u"12000"_s);
  ASSERT_TRUE(only());
  // Locks the books up to the present, the day on which the deposit would be posted.
  DateLock(shop.dovra).set(u"shop1"_s, Clock::now());
  // Counted after the cheque was saved, so that toast is not taken for the refusal.
  const auto before = shop.prompts.toasts.size();
  chooseLater(u"Meezan"_s);
  press(u"Deposit"_s);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shop.prompts.toasts.size() > before; }, 2000));
  // A second toast could come after the first, so the loop runs on before they are counted.
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  EXPECT_EQ(shop.prompts.toastTitles().back(), u"Books locked"_s);
  EXPECT_EQ(shop.prompts.toasts.size(), before + 1);
  EXPECT_EQ(only()->status, cheque_status::pending);
}

TEST_F(ChequesPage, FiguresCountEveryChequeWhateverIsShownAndTheSeventhDayWhole) {
  // The id is also the number, and the status stays at its default, which the page lists as
  // pending.
  const auto put = [&](QString id, QString direction, DateTime date, Rupees amount) {
    Cheque cheque;
    cheque.clientId = id;
    cheque.shopId = u"shop1"_s;
    cheque.direction = direction;
    cheque.number = id;
    cheque.amount = amount;
    cheque.chequeDate = date;
    shop.box(boxes::cheques).put(id, cheque);
  };
  const DateTime today = Clock::now().startOfDay();
  // Due on the seventh day at 15:00, which is more than seven times 24 hours after today's
  // midnight; the limit must go by days, not hours.
  put(u"c1"_s, cheque_direction::received, today.addDays(7) + std::chrono::hours(15), 1'000);
  put(u"c2"_s, cheque_direction::received, today.addDays(8), 2'000);
  put(u"c3"_s, cheque_direction::issued, today.addDays(-2), 4'000);
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();

  // Both received cheques count whatever their date: 1,000 + 2,000.
  EXPECT_EQ(page->figures().toBank, 3'000);
  EXPECT_EQ(page->figures().toBankSoon, 1'000) << "the seventh day counts at any hour";
  EXPECT_EQ(page->figures().toPaySoon, 4'000) << "an overdue cheque is within the days";
  EXPECT_EQ(page->figures().count, 3);
  EXPECT_EQ(page->rows().rowCount(), 2) << "received, pending";
  page->setDirection(cheque_direction::issued);
  // An issued cheque two days past its date reads as overdue, although its stored status was not
  // changed.
  EXPECT_EQ(page->rows().index(0, 4).data().toString(), u"Overdue"_s);
  EXPECT_EQ(page->figures().toBank, 3'000) << "the figures stay";

  // One day later the second cheque is seven days away, so the sum grows to 1,000 + 2,000. No
  // event turn is run before the check.
  shop.clock.advance(std::chrono::hours(24));
  EXPECT_EQ(page->figures().toBankSoon, 3'000) << "a new day brings the eighth day in";
}

TEST_F(ChequesPage, TheSearchFindsANameBankOrNumberAmongTheChequesOfTheChipsAndTotalsThem) {
  const DateTime today = Clock::now().startOfDay();
  // The day sets both the date and the amount, so day 3 is a cheque of 3,000 due in three days.
  const auto put = [&](QString id, OptionalText party, QString bankName, QString status, int day) {
    Cheque cheque;
    cheque.clientId = id;
    cheque.shopId = u"shop1"_s;
    cheque.direction = cheque_direction::received;
    cheque.number = id;
    cheque.partyName = party;
    cheque.bank = bankName;
    cheque.status = status;
    cheque.amount = 1'000 * day;
    cheque.chequeDate = today.addDays(day);
    shop.box(boxes::cheques).put(id, cheque);
  };
  put(u"500111"_s, u"Ali Raza"_s, u"HBL"_s, cheque_status::pending, 3);
  put(u"500222"_s, u"Bilal"_s, u"Meezan Bank"_s, cheque_status::pending, 1);
  put(u"500333"_s, u"Ali Khan"_s, u"UBL"_s, cheque_status::cleared, 2);
  put(u"700444"_s, std::nullopt, u"Alfalah"_s, cheque_status::pending, 4);
  // Built by hand, because the helper above makes received cheques; it shares the name Ali to
  // prove that the direction filter holds.
  Cheque issued;
  issued.clientId = issued.number = u"500555"_s;
  issued.shopId = u"shop1"_s;
  issued.direction = cheque_direction::issued;
  issued.partyName = u"Ali Traders"_s;
  issued.amount = 9'000;
  issued.chequeDate = today;
  shop.box(boxes::cheques).put(issued.clientId, issued);
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();

  // Joined in row order, so one comparison checks both which cheques are shown and how they are
  // sorted.
  const auto shown = [&] {
    QStringList numbers;
    for (int row = 0; row < page->rows().rowCount(); ++row) numbers << page->rows().rowAt(row)->number;
    return numbers.join(u' ');
  };
  QLineEdit* search = page->view()->searchEdit();
  // Inserting over the selection replaces the old text, so the searches can follow one another
  // without clearing.
  const auto type = [search](const QString& text) {
    search->selectAll();
    search->insert(text);
  };
  // The pending ones are due in 1, 3 and 4 days; the cleared one, due in 2, is missing.
  EXPECT_EQ(shown(), u"500222 500111 700444"_s) << "received and pending, earliest date first";
  const struct {
    QString typed;
    QString numbers;
  } cases[] = {
      {u"  ALI "_s, u"500111"_s},    // names in any case; the cleared and the issued ones are not shown
      {u"alfa"_s, u"700444"_s},      // a bank, on a cheque without a name
      {u"0222"_s, u"500222"_s},      // part of a number
      {u"bank 500"_s, u"500222"_s},  // across the bank and the number
      {u"raza hbl"_s, u"500111"_s},  // across the name and the bank
      {u"500111 alfalah"_s, u""_s},  // never from one cheque into the next
  };
  for (const auto& [typed, numbers] : cases) {
    type(typed);
    EXPECT_EQ(shown(), numbers) << typed.toStdString();
  }

  type(u"ali"_s);
  page->setStatus(std::nullopt);
  // With every status shown, the cleared cheque of day 2 comes before the pending one of day 3.
  // The issued cheque of Ali Traders stays out.
  EXPECT_EQ(shown(), u"500333 500111"_s) << "every status";
  // The total covers the cheques found, not the whole register: 2,000 + 3,000 = 5,000.
  EXPECT_TRUE(page->view()->countLabel()->text().endsWith(PkrFormatter::format(5'000)))
      << page->view()->countLabel()->text().toStdString();
  // The typed "ali" stays in force when the direction changes, and now finds Ali Traders.
  page->setDirection(cheque_direction::issued);
  EXPECT_EQ(shown(), u"500555"_s);
  type(u"zzz"_s);
  EXPECT_EQ(page->rows().rowCount(), 0);
  // With nothing found, the count and total are hidden instead of reading zero.
  EXPECT_TRUE(page->view()->countLabel()->isHidden());
}

}  // namespace
}  // namespace kelvaro
