/*
 * Drives a PhoneDetailPage the way a user would, with phones put in a fixture shop, and checks
 * what the page shows, which actions it offers and what those actions leave in the boxes. A test
 * first shapes its records, then open() stores them and builds the page, and clicks on its buttons
 * follow. Results are read back from four places: the page's facts and visible widgets, the phones
 * and saleReversals boxes, the recorded prompts and the recorded navigation. Most of the cases
 * concern a sale being reversed, where the money already paid decides what the page asks for.
 */
#include "desktop/khata/phone_detail_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/navigation/routes.h"
#include "desktop/app/app_documents.h"
#include "desktop/khata/khata_pages.h"
#include "modules/khata/phone_actions.h"
#include "modules/khata/pos_inbox.h"
#include "modules/khata/sale_editor.h"
#include "modules/sales/invoice_book.h"
#include "support/no_programs.h"
#include "support/recording_navigator.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/documents/document_sheet.h"
#include "ui/documents/window_document_views.h"
#include "ui/kit/button.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::buttonOf;

class PhoneDetail : public testing::Test {
protected:
  // Adds a record to phones_ and hands out a reference into that vector. The next call may move
  // the elements, so a test must finish with one phone before it asks for another. Nothing reaches
  // the shop until open() or store(). Two phones made here share brand, model and IMEI unless the
  // test changes them.
  PhoneRecord& phone(const QString& id = u"p1"_s) {
    PhoneRecord& made = phones_.emplace_back();
    made.clientId = id;
    made.shopId = u"shop1"_s;
    made.brand = u"Samsung"_s;
    made.model = u"A15"_s;
    made.imei = u"356938035643809"_s;
    made.buyDate = DateTime::local(2025, 1, 5);
    made.buyPrice = 30'000;
    made.sellerName = u"City Mobiles"_s;
    return made;
  }
  // Fills in the sale on the record in memory. A price of nullopt gives a phone that has a sell
  // date but no amount, which still counts as sold.
  static void sell(PhoneRecord& phone, std::optional<Rupees> price) {
    phone.sellDate = DateTime::local(2025, 2, 9);
    phone.sellPrice = price;
    phone.buyerName = u"Ali"_s;
    phone.paymentMethod = u"cash"_s;
  }
  void store(const PhoneRecord& phone) { shop.box(boxes::phones).put(phone.clientId, phone); }
  // Stores the whole of phones_ again on each call, so a second open() overwrites what the shop
  // did to those records in the meantime. The records go in before the page is built, and the page
  // must be shown, because shows() and amountField() look for visible widgets.
  void open(const QString& id = u"p1"_s) {
    for (const auto& each : phones_) store(each);
    page = std::make_unique<PhoneDetailPage>(shop.dovra, actions, invoices, shop.prompts, id);
    page->resize(1360, 900);
    page->show();
    // The box tells its changes after the commit, and the layouts settle, before a user could click.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  /// A staff member whose role grants only these.
  void signInWith(const QStringList& granted) {
    // Rights are remembered under the user id, so a later Access::remember for u2 replaces this
    // list without a new sign-in.
    test::signIn(shop, test::userOf(u"u2"_s, u"staff"_s));
    Access::remember(u"u2"_s, granted);
  }
  // Matches the whole text, either as an accessible name or as a label's text. Hidden widgets are
  // passed over, so a false answer can also mean that the text exists but is not on screen.
  bool shows(const QString& text) const {
    return std::ranges::any_of(page->findChildren<QWidget*>(), [&](const QWidget* widget) {
      const auto* label = dynamic_cast<const QLabel*>(widget);
      return widget->isVisible() && (widget->accessibleName() == text || (label && label->text() == text));
    });
  }
  QLineEdit* amountField() const { return test::visibleLineEdit(page.get()); }

  // Declaration order matters from here on: invoices is built from shop, and actions from shop,
  // invoices and sync. Destruction runs the other way, so the page goes before the objects it was
  // given.
  test::ShopFixture shop;
  test::RecordingNavigator navigator;
  test::RecordingSync sync;
  InvoiceBook invoices{shop.dovra};
  PhoneActions actions{shop.dovra, invoices, shop.prompts, sync};
  std::vector<PhoneRecord> phones_;
  std::unique_ptr<PhoneDetailPage> page;
};

TEST_F(PhoneDetail, ASaleBelowCostShowsItsLossAndNoTillAction) {
  sell(phone(), 28'000);
  open();
  EXPECT_EQ(page->factOf(u"Sold on"_s), u"09 Feb 2025");
  EXPECT_EQ(page->factOf(u"Bought on"_s), u"05 Jan 2025");
  EXPECT_EQ(page->factOf(u"Sale price"_s), u"PKR 28,000");
  // 28,000 - 30,000 = -2,000, while a gain is written with a plus, as in the next test.
  EXPECT_EQ(page->factOf(u"Profit"_s), u"PKR -2,000") << "a loss carries only its minus";
  EXPECT_EQ(page->factOf(u"Cost"_s), u"PKR 30,000");
  EXPECT_EQ(page->factOf(u"Buyer phone"_s), u"—");
  EXPECT_EQ(page->factOf(u"Payment"_s), u"Cash");
  EXPECT_TRUE(shows(u"Sold"_s));
  EXPECT_EQ(buttonOf(page.get(), u"Quote or sell at the till"_s), nullptr) << "the till drops a sold phone";
  EXPECT_NE(buttonOf(page.get(), u"Edit sale"_s), nullptr);
  EXPECT_NE(buttonOf(page.get(), u"Reverse sale"_s), nullptr);
  EXPECT_EQ(buttonOf(page.get(), u"Mark as sold"_s), nullptr);
}

// The phone cost 30,000, yet a sale with no price counts as a profit of 0 and not as a loss of
// 30,000.
TEST_F(PhoneDetail, ASaleWithoutAPriceIsAPlusZero) {
  sell(phone(), std::nullopt);
  open();
  EXPECT_EQ(page->factOf(u"Sale price"_s), u"PKR 0");
  EXPECT_EQ(page->factOf(u"Profit"_s), u"+PKR 0");
}

TEST_F(PhoneDetail, WithoutTheBuyPriceRightNoCostShowsAnywhere) {
  // Bought, sold, bought back: the history card lists what was paid each time.
  PhoneRecord& first = phone(u"p0"_s);
  sell(first, 35'000);
  // The reference in first may dangle after this call, which is why its sale was filled in above.
  PhoneRecord& again = phone();
  again.buyDate = DateTime::local(2025, 3, 1);
  again.buyPrice = 22'000;
  open();
  ASSERT_TRUE(std::ranges::any_of(page->findChildren<QWidget*>(), [](const QWidget* line) {
    return line->accessibleName().startsWith(u"Bought back") && line->accessibleName().contains(u"PKR");
  })) << "the owner sees the amounts";

  // Neither right granted here covers the buy price. The page is then built afresh, so that
  // everything on it is made under the staff member's rights.
  signInWith({permission::khataView, permission::salesCreate});
  page.reset();
  open();
  EXPECT_EQ(page->factOf(u"Cost"_s), QString());
  const auto lines = page->findChildren<QWidget*>();
  EXPECT_TRUE(std::ranges::any_of(lines, [](const QWidget* line) {
    return line->accessibleName() == u"Sold to Ali · PKR 35K";
  })) << "a sale price is no secret";
  // The bought lines may still be there; what they must not carry is an amount.
  EXPECT_FALSE(std::ranges::any_of(lines, [](const QWidget* line) {
    return line->accessibleName().startsWith(u"Bought") && line->accessibleName().contains(u"PKR");
  }));
}

TEST_F(PhoneDetail, AnUnsoldPhoneGoesToTheTill) {
  phone().isReturned = true;
  open();
  EXPECT_TRUE(shows(u"Returned"_s));
  EXPECT_TRUE(shows(u"Previously returned"_s));
  EXPECT_NE(buttonOf(page.get(), u"Mark as sold"_s), nullptr);
  ASSERT_NE(buttonOf(page.get(), u"Quote or sell at the till"_s), nullptr);
  QTest::mouseClick(buttonOf(page.get(), u"Quote or sell at the till"_s), Qt::LeftButton);
  // The click itself has to make the inbox available, so its presence is checked before find() is
  // used on it. One click leaves one pending entry and moves on to the till.
  ASSERT_NE(Services::maybeFind<PosInbox>(), nullptr);
  EXPECT_EQ(Services::find<PosInbox>().pending().size(), 1u);
  EXPECT_EQ(navigator.paths(), QStringList{route::pos});
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Sent to the till");
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Samsung A15");
}

TEST_F(PhoneDetail, ItsDocumentsOpenInTheDocumentSheet) {
  phone();
  open();
  // These three locals depend on each other in this order, and the installation is undone first
  // when the test ends, while the views and programs it was given still exist.
  test::NoPrograms programs;
  ui::WindowDocumentViews views(page.get(), shop.prompts);
  AppDocumentsInstalled installed(programs, views);
  // Clicks a button, reads the file name offered by the sheet that opens, and closes the sheet
  // again so that the next call cannot find the old one. No sheet gives an empty name, which fails
  // the comparison instead of crashing.
  const auto opened = [&](const QString& button) {
    QTest::mouseClick(buttonOf(page.get(), button), Qt::LeftButton);
    auto* sheet = test::shownTopLevel<ui::DocumentSheet>();
    if (!sheet) return QString();
    const QString name = sheet->actions()->fileName();
    sheet->reject();
    QCoreApplication::processEvents();
    return name;
  };
  EXPECT_EQ(opened(u"Receipt"_s), u"Kelvaro_Receipt_Samsung_A15_356938035643809.pdf")
      << "one in stock gets its stock card";
  EXPECT_EQ(opened(u"Invoice"_s), u"Kelvaro_Purchase_Samsung_A15_356938035643809.pdf") << "and its purchase receipt";
  EXPECT_TRUE(shop.prompts.toasts.empty()) << "nothing is saved behind the user's back";
}

TEST_F(PhoneDetail, ReversingWaitsForASettlementAndPassesTheTypedAmount) {
  sell(phone(), 20'000);
  open();
  auto* reverse = buttonOf(page.get(), u"Reverse sale"_s);
  ASSERT_NE(reverse, nullptr);
  // Three states are passed through: no way chosen leaves the button disabled and the amount
  // absent, a refund brings the field filled with the 20,000 paid, and settling outside takes the
  // field away but leaves the button enabled.
  EXPECT_FALSE(reverse->isEnabled()) << "20,000 was paid and must go somewhere";
  EXPECT_EQ(amountField(), nullptr) << "no amount before a way is chosen";

  QTest::mouseClick(buttonOf(page.get(), u"Refund in cash"_s), Qt::LeftButton);
  ASSERT_NE(amountField(), nullptr);
  EXPECT_EQ(amountField()->text(), u"20000");
  amountField()->selectAll();
  // The comma and the letter do not count: 12,5x00 ends up as 12,500 in the reversal below.
  QTest::keyClicks(amountField(), u"12,5x00"_s);
  QTest::mouseClick(buttonOf(page.get(), u"Settled outside Kelvaro"_s), Qt::LeftButton);
  EXPECT_EQ(amountField(), nullptr) << "settled outside needs no amount";
  ASSERT_TRUE(reverse->isEnabled());
  QTest::mouseClick(reverse, Qt::LeftButton);

  const auto reversals = shop.box(boxes::saleReversals).records();
  ASSERT_EQ(reversals.size(), 1u);
  EXPECT_EQ(reversals.front()->settlement, u"adjust");
  EXPECT_EQ(reversals.front()->settlementAmount, 12'500) << "the amount typed counts also while hidden";
  // The reversal is kept as a record of its own, while the phone loses its sell date and is back
  // in stock.
  EXPECT_FALSE(shop.box(boxes::phones).get(u"p1"_s)->sellDate);
  EXPECT_EQ(navigator.paths(), QStringList{route::khata});
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Samsung A15 put back in stock.");
}

TEST_F(PhoneDetail, ARefusedReversalKeepsWhatWasTypedAndAnOverlargeAmountIsHeldToWhatWasPaid) {
  sell(phone(), 20'000);
  // Viewing is granted but reversing is not, so the first attempt has to fail without writing a
  // reversal.
  signInWith({permission::khataView});
  open();
  QTest::mouseClick(buttonOf(page.get(), u"Refund in cash"_s), Qt::LeftButton);
  amountField()->selectAll();
  QTest::keyClicks(amountField(), u"99999"_s);
  QTest::mouseClick(buttonOf(page.get(), u"Reverse sale"_s), Qt::LeftButton);
  EXPECT_TRUE(shop.box(boxes::saleReversals).records().empty());
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Error");
  EXPECT_EQ(amountField()->text(), u"99999");
  ASSERT_TRUE(buttonOf(page.get(), u"Reverse sale"_s)->isEnabled()) << "the button is free for another try";

  // The same page succeeds after this change, so the right is looked up when the button is clicked
  // and not when the page is built. The field still says 99999, and the reversal takes the smaller
  // 20,000 that was paid.
  Access::remember(u"u2"_s, QStringList{permission::khataView, permission::salesReverse});
  QTest::mouseClick(buttonOf(page.get(), u"Reverse sale"_s), Qt::LeftButton);
  const auto reversals = shop.box(boxes::saleReversals).records();
  ASSERT_EQ(reversals.size(), 1u);
  EXPECT_EQ(reversals.front()->settlement, u"refund");
  EXPECT_EQ(reversals.front()->settlementAmount, 20'000);
}

TEST_F(PhoneDetail, AfterAnEditLoweredTheSaleTheCardOffersAndRefundsOnlyWhatItNowHolds) {
  sell(phone(), 43'000);
  open();
  EXPECT_TRUE(shows(u"PKR 43,000 was already paid towards this sale — decide where it goes."_s));
  QTest::mouseClick(buttonOf(page.get(), u"Refund in cash"_s), Qt::LeftButton);

  // Edits the stored sale behind the open page, from 43,000 to 42,000. The page has to notice by
  // itself, hence the wait for its new sentence.
  SaleEditor editor(shop.dovra, shop.prompts, sync);
  ASSERT_TRUE(editor.update(
      u"p1"_s,
      {.price = 42'000, .date = DateTime::local(2025, 2, 9), .buyerName = u"Ali"_s, .paymentMethod = u"cash"_s}));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return shows(u"PKR 42,000 was already paid towards this sale — decide where it goes."_s); }));
  EXPECT_FALSE(shows(u"PKR 43,000 was already paid towards this sale — decide where it goes."_s));
  // Clicked again after the edit: the field must start from 42,000, not from the amount offered
  // before.
  QTest::mouseClick(buttonOf(page.get(), u"Refund in cash"_s), Qt::LeftButton);
  ASSERT_NE(amountField(), nullptr);
  EXPECT_EQ(amountField()->text(), u"42000");

  // A refund above what the sale as stored took is refused, whoever asks for it.
  EXPECT_FALSE(actions.returnSale(u"p1"_s, {}, {.kind = settlement_kind::refund, .amount = 43'000}, {}));
  // One rupee over the limit is enough for a refusal, and credit is held to the same limit as a
  // refund. Called directly, the action refuses such an amount, whereas the page lowers a typed
  // one before it reverses.
  EXPECT_FALSE(actions.returnSale(u"p1"_s, {}, {.kind = settlement_kind::credit, .amount = 42'001}, {}));
  EXPECT_TRUE(shop.box(boxes::saleReversals).records().empty());
  EXPECT_TRUE(shop.box(boxes::phones).get(u"p1"_s)->sellDate);

  QTest::mouseClick(buttonOf(page.get(), u"Reverse sale"_s), Qt::LeftButton);
  const auto reversals = shop.box(boxes::saleReversals).records();
  ASSERT_EQ(reversals.size(), 1u);
  EXPECT_EQ(reversals.front()->settlement, u"refund");
  EXPECT_EQ(reversals.front()->settlementAmount, 42'000);
}

TEST_F(PhoneDetail, ASaleWithNothingPaidReversesAtOnce) {
  PhoneRecord& sold = phone();
  sell(sold, 20'000);
  sold.isInstallment = true;
  // What counts as paid on an instalment sale is not its price: with a total of 0 nothing was
  // paid, despite the 20,000. So there is no way to choose, the button is enabled from the start,
  // and the reversal is stored as adjust with 0.
  sold.installmentTotal = 0;
  open();
  EXPECT_TRUE(shows(u"Qist"_s));
  EXPECT_EQ(buttonOf(page.get(), u"Record a payment"_s), nullptr) << "nothing is outstanding on a total of 0";
  auto* reverse = buttonOf(page.get(), u"Reverse sale"_s);
  ASSERT_TRUE(reverse->isEnabled());
  EXPECT_EQ(buttonOf(page.get(), u"Refund in cash"_s), nullptr);
  QTest::mouseClick(reverse, Qt::LeftButton);
  const auto reversals = shop.box(boxes::saleReversals).records();
  ASSERT_EQ(reversals.size(), 1u);
  EXPECT_EQ(reversals.front()->settlement, u"adjust");
  EXPECT_EQ(reversals.front()->settlementAmount, 0);
}

TEST_F(PhoneDetail, DeletingAsksThenLeavesAndARefusalStays) {
  phone();
  open();
  QTest::mouseClick(buttonOf(page.get(), u"Delete"_s), Qt::LeftButton);
  // The prompts record the question and the deletion carries on without further input from the
  // test. It finishes through the event loop, which is why the checks below wait.
  ASSERT_EQ(shop.prompts.confirmations.size(), 1u);
  EXPECT_EQ(shop.prompts.confirmations.front().message,
            u"This removes Samsung A15 from the khata (and the app) permanently.");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !navigator.steps.empty(); }));
  // The record stays in the box and is marked as deleted, so it can still be fetched by its id.
  EXPECT_TRUE(shop.box(boxes::phones).get(u"p1"_s)->isDeleted);
  EXPECT_EQ(navigator.paths(), QStringList{route::khata});
  EXPECT_TRUE(QTest::qWaitFor([&] { return shows(u"No phone selected"_s); })) << "a deleted phone is gone";

  phone(u"p2"_s);
  signInWith({permission::khataView});
  page.reset();
  open(u"p2"_s);
  // Drops the step left by the first deletion, so that the empty list at the end speaks for p2
  // alone.
  navigator.steps.clear();
  QTest::mouseClick(buttonOf(page.get(), u"Delete"_s), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return shop.prompts.toasts.back().title == u"Error"; }));
  EXPECT_FALSE(shop.box(boxes::phones).get(u"p2"_s)->isDeleted);
  EXPECT_TRUE(navigator.steps.empty());
}

TEST_F(PhoneDetail, ThePageFollowsEverySaveOfThePhone) {
  phone();
  open();
  EXPECT_EQ(page->factOf(u"Supplier"_s), u"City Mobiles");
  // Works on a copy of the stored record; the page learns of the change through the put in
  // store().
  auto changed = *shop.box(boxes::phones).get(u"p1"_s);
  changed.sellerName = u"Hafeez Centre"_s;
  changed.batteryHealth = 87;
  // The first two keys have a wording of their own on the page, while one it does not know is
  // shown as it stands.
  changed.inspection = QStringList{u"face_id"_s, u"sim"_s, u"custom"_s};
  store(changed);
  EXPECT_TRUE(QTest::qWaitFor([&] { return page->factOf(u"Supplier"_s) == u"Hafeez Centre"; }));
  EXPECT_EQ(page->factOf(u"Battery health"_s), u"87%");
  EXPECT_EQ(page->factOf(u"Checked"_s), u"Face / Touch ID works, SIM / network OK, custom");
}

// A phone passed along as the argument wins over the id in the query: p7 beats p3. With neither,
// the id is empty.
TEST(PhonePages, TakeThePhoneHandedOverElseTheQueryId) {
  PhoneRecord handed;
  handed.clientId = u"p7"_s;
  Location location = Location::parse(u"/khata/detail?id=p3"_s);
  EXPECT_EQ(phoneIdOf(location), u"p3");
  location.argument = handed;
  EXPECT_EQ(phoneIdOf(location), u"p7");
  EXPECT_EQ(phoneIdOf(Location::parse(u"/khata/detail"_s)), QString());
}

// Nothing is stored here, so the id leads nowhere and the page must still open.
TEST_F(PhoneDetail, AnUnknownPhoneShowsNothingSelected) {
  open(u"missing"_s);
  EXPECT_TRUE(shows(u"No phone selected"_s));
}

}  // namespace
}  // namespace kelvaro
