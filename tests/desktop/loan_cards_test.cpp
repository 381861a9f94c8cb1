/*
 * Checks what the plan and loan widgets show for a man who is both supplier and customer under one
 * phone, and how a voucher's money is offered against his loans. The fixture signs in an owner
 * with a cash drawer and shows a host window; its helpers write loans through LoanBook and read
 * repayments back from the shop's box. Widgets are children of the host and must be shown, with
 * events processed, before their labels are read.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/format/pkr_formatter.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/loans/loan_book.h"
#include "support/cash_records.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "support/stored_invoice_returns.h"
#include "support/widget_search.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/field.h"
#include "ui/loans/loan_offer.h"
#include "ui/loans/person_loans_card.h"
#include "ui/payables/party_plan_section.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// One pass may leave behind events that its own handlers posted; three let updates that trigger
// further updates finish.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
}

/// The texts that `root` shows.
std::vector<QString> shown(const QWidget& root) {
  std::vector<QString> texts;
  for (const QLabel* label : root.findChildren<QLabel*>()) {
    // Qt counts a widget as visible only once its ancestors are shown too, so this yields nothing
    // until the root is shown.
    if (label->isVisible()) texts.push_back(label->text());
  }
  return texts;
}

const QString nomanPhone = u"03005555555"_s;

/// The owner of "shop1" signed in with a cash drawer; Noman is the shop's supplier and its customer, under one
/// phone.
class LoanCards : public testing::Test {
protected:
  // The host must be on screen, since the helpers skip widgets that are not visible.
  LoanCards() {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    drawer = records.account(u"Cash Drawer"_s, account_type::cash, 500'000);
    host.resize(500, 900);
    host.show();
  }
  LedgerPerson person(LedgerPersonType type) const {
    return LedgerPerson(LedgerPersonRecords{.key = nomanPhone, .name = u"Noman"_s, .phone = nomanPhone, .type = type},
                        LedgerPerson::Figures{});
  }
  void lend(const QString& direction, Rupees amount, const QString& name = u"Noman"_s,
            const QString& phone = nomanPhone) {
    ASSERT_TRUE(LoanBook(shop.dovra, sync, shop.prompts, u"shop1"_s, false)
                    .addLoan({.account = shop.box(boxes::accounts).get(drawer),
                              .amount = amount,
                              .date = Clock::now(),
                              .direction = direction,
                              .partyName = name,
                              .partyPhone = phone},
                             accounting));
  }
  /// Offers `amount` of a voucher of `type` from or to Noman, answering the dialog with `typed` when it opens.
  Rupees offer(Rupees amount, const QString& type, std::optional<QString> typed, QString* started = nullptr) {
    // The timer is armed before the wait below blocks, and it fires inside the event loop that the
    // wait runs. `typed` and `started` are captured by value because, when no dialog opens, the
    // call can return before the 50 ms are up.
    QTimer::singleShot(50, &host, [&, typed, started] {
      for (auto* dialog : test::widgetsOf<ui::DialogFrame>(&host)) {
        if (!dialog->isVisible()) continue;
        QLineEdit* edit = test::widgetsOf<ui::TextInput>(dialog).front()->edit();
        // Read before the answer overwrites it, so the caller sees the amount that the dialog
        // proposed.
        if (started) *started = edit->text();
        if (typed) edit->setText(*typed);
        dialog->confirmButton()->click();
      }
    });
    // The name differs from the lent "Noman" in case and by a trailing space, so an exact match on
    // names would find no loan. The result is the amount that went to loans, 0 when none did.
    return QCoro::waitFor(offerLoanRepayment(
        &host,
        {.dovra = shop.dovra, .sync = sync, .prompts = shop.prompts, .accounting = accounting, .shopId = u"shop1"_s},
        {.account = shop.box(boxes::accounts).get(drawer),
         .amount = amount,
         .date = Clock::now(),
         .partyName = u"noman "_s,
         .partyPhone = nomanPhone,
         .type = type}));
  }
  // Adds up the repayments of all loans in the box, so the sum grows over a test: 4,000 after the
  // first offer, 7,000 after the second.
  Rupees repaid() const {
    Rupees sum = 0;
    for (const auto& entry : shop.box(boxes::loans).records()) {
      if (!entry->isDeleted && !entry->isPrincipal()) sum += entry->amount;
    }
    return sum;
  }

  // Members are built in this order and destroyed in reverse: the notifiers are built from the
  // ones above them, and the host goes first, taking its child widgets along while the rest still
  // exist.
  test::ShopFixture shop;
  test::CashRecords records{shop, u"shop1"_s};
  test::RecordingSync sync;
  test::StoredInvoiceReturns returns{shop.dovra};
  Observable<QString> shopId{u"shop1"_s};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, returns};
  LedgerDirectoryNotifier directory{shop.dovra, shopId};
  QString drawer;
  QWidget host;
};

TEST_F(LoanCards, EachSideOfOneKeyShowsAndSettlesOnlyItsOwnPlanRows) {
  const Payables payables(shop.dovra, sync, u"shop1"_s);
  // Both plans lie under the same key, so only the party type tells them apart.
  for (const auto& [type, total, count] :
       {std::tuple{party_type::supplier, Rupees(20'000), 2}, std::tuple{party_type::customer, Rupees(9'000), 1}}) {
    ASSERT_TRUE(payables.createPlan({.partyKey = nomanPhone,
                                     .partyName = u"Noman"_s,
                                     .partyPhone = nomanPhone,
                                     .partyType = type,
                                     .total = total,
                                     .payments = count,
                                     .firstDate = Clock::now().addDays(5)}));
  }
  const SettleSources sources{.dovra = shop.dovra,
                              .sync = sync,
                              .prompts = shop.prompts,
                              .accounting = accounting,
                              .shopId = u"shop1"_s,
                              .openDocument = [](documents::DocumentRequest) -> QCoro::Task<> { co_return; }};
  auto* asSupplier = new PartyPlanSection(sources, directory, &host);
  auto* asCustomer = new PartyPlanSection(sources, directory, &host);
  asSupplier->setPerson(person(LedgerPersonType::supplier));
  asCustomer->setPerson(person(LedgerPersonType::customer));
  asSupplier->show();
  asCustomer->show();
  settle();
  ASSERT_EQ(asSupplier->rows().size(), 2u);
  ASSERT_EQ(asCustomer->rows().size(), 1u);
  EXPECT_EQ(asCustomer->rows()[0]->partyType, party_type::customer);
  EXPECT_NE(test::buttonOf(asSupplier, u"Pay"_s), nullptr);
  EXPECT_EQ(test::buttonOf(asSupplier, u"Collect"_s), nullptr);
  EXPECT_NE(test::buttonOf(asCustomer, u"Collect"_s), nullptr);
  EXPECT_EQ(test::buttonOf(asCustomer, u"Pay"_s), nullptr);
  // 20,000 in two payments makes rows of 10,000, while the single payment carries the whole 9,000.
  EXPECT_THAT(shown(*asSupplier), testing::Contains(PkrFormatter::format(10'000)));
  EXPECT_THAT(shown(*asCustomer), testing::Contains(PkrFormatter::format(9'000)));
}

TEST_F(LoanCards, ASupplierTheShopOwesReadsThatTheShopOwesHimNetOfTheLoan) {
  test::ShopRecords(shop).phone({.id = u"p1"_s,
                                 .buyPrice = 50'000,
                                 .buyDate = Clock::now(),
                                 .seller = u"Noman"_s,
                                 .sellerPhone = nomanPhone,
                                 .credit = 50'000,
                                 .shopId = u"shop1"_s});
  lend(loan_direction::given, 10'000);
  const auto book = directory.directory();
  const LedgerPerson* supplier = book->supplier(nomanPhone);
  ASSERT_NE(supplier, nullptr);
  // The 10,000 lent does not lower this figure; it holds the purchase debt alone, and the card
  // does the netting.
  ASSERT_EQ(supplier->outstanding(), 50'000);
  auto* card = new PersonLoansCard(
      {.dovra = shop.dovra, .sync = sync, .prompts = shop.prompts, .directory = directory, .shopId = u"shop1"_s},
      &host);
  card->setPerson(*supplier);
  card->show();
  QTest::qWait(50);
  EXPECT_EQ(card->figures().given, 10'000);
  EXPECT_EQ(card->figures().payable, 50'000);
  // 10,000 given less 50,000 payable is -40,000; below zero the shop is the one that owes, and the
  // label shows the amount without its sign.
  EXPECT_EQ(card->figures().net(), -40'000);
  EXPECT_EQ(card->netLine(), u"Net: you owe him"_s);
  EXPECT_THAT(shown(*card), testing::Contains(PkrFormatter::format(40'000)));
  EXPECT_THAT(shown(*card), testing::Contains(u"Owes the shop"_s));
}

TEST_F(LoanCards, AReceiptIsOfferedToTheOpenLoansUpToWhatIsOwed) {
  lend(loan_direction::given, 4'000);
  QString started;
  EXPECT_EQ(offer(10'000, voucher_type::receive, std::nullopt, &started), 4'000);
  EXPECT_EQ(started, u"4000"_s) << "the field starts at the smaller of the amount and what is owed";
  EXPECT_EQ(repaid(), 4'000);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Loan repaid"_s);

  lend(loan_direction::given, 3'000);
  // The first loan is settled, so only the new 3,000 is open; the typed 9,999 exceeds both that
  // and the voucher's 5,000.
  EXPECT_EQ(offer(5'000, voucher_type::receive, u"9999"_s), 3'000) << "cut to the limit";
  EXPECT_EQ(repaid(), 7'000);

  // Money paid to a person who owes the shop repays nothing.
  lend(loan_direction::given, 2'000);
  EXPECT_EQ(offer(5'000, voucher_type::payment, u"5000"_s), 0);
  EXPECT_EQ(repaid(), 7'000);
}

}  // namespace
}  // namespace kelvaro
