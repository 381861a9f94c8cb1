/*
 * Tests the page that sends stock from one branch to another, from picking items to receiving or
 * cancelling the transfer. Items picked at the branch shown form a list, which needs a destination
 * before it can be sent; each line then becomes a transfer of its own on the road. What the page
 * allows depends on the branch selected in the store, so a test that changes the branch runs the
 * event loop before it goes on. Outcomes are read from the toasts, the table and the text of the
 * send button.
 */
#include "desktop/products/branch_transfers_page.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "modules/branches/phone_location.h"
#include "support/signed_in.h"
#include "support/stock_shop.h"
#include "ui/kit/button.h"
#include "ui/kit/dropdown.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class BranchTransfersPage : public testing::Test, protected test::StockShop {
protected:
  BranchTransfersPage() { test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s)); }

  // Kept apart from the constructor, so that a test can first set up branches and stock, or leave
  // them out.
  void open() {
    page = std::make_unique<BranchTransfersScreen>(stock, shop.dovra, shop.prompts);
    page->resize(1360, 900);
    page->show();
  }
  /// Two branches besides the main one, with a charger and a phone at Saddar, which is shown.
  void twoBranches() {
    saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
    clifton = Branches::add(shop.dovra, u"Clifton"_s)->id;
    // Saddar is selected before the stock comes in, because the purchase below names no branch of
    // its own.
    Branches::select(shop.dovra, saddar);
    charger = test::putProduct(shop, {.name = u"Fast charger"_s});
    stock.move(*charger, movement_kind::purchase, 2);
    PhoneRecord phone;
    phone.clientId = u"ph1"_s;
    phone.shopId = u"shop1"_s;
    phone.brand = u"Samsung"_s;
    phone.model = u"A15"_s;
    phone.imei = u"356789012345678"_s;
    shop.box(boxes::phones).put(phone.clientId, phone);
    // The phone's record names no branch; its place is stored separately.
    PhoneLocation::place(shop.dovra, u"shop1"_s, phone.clientId, saddar);
  }
  // Rows are looked up by title each time, as the list changes with the branch and with what was
  // sent; -1 means not listed.
  int pickRow(const QString& title) const {
    for (int row = 0; row < page->picks().rowCount(); ++row) {
      if (page->picks().entryAt(row).title == title) return row;
    }
    return -1;
  }
  QStringList column(int column) const {
    QStringList cells;
    for (int row = 0; row < page->transfers().rowCount(); ++row)
      cells << page->transfers().index(row, column).data().toString();
    return cells;
  }
  // The button is found by the start of its text, because the rest changes with the list, from
  // "Send" to "Send 2 items (3)".
  ui::PushButton* sendButton() const {
    for (QWidget* child : page->findChildren<QWidget*>()) {
      auto* button = dynamic_cast<ui::PushButton*>(child);
      if (button && button->text().startsWith(u"Send"_s)) return button;
    }
    return nullptr;
  }
  // Gives the message, not the title, and an empty text when no toast was shown.
  QString lastToast() const { return shop.prompts.toasts.empty() ? QString() : shop.prompts.toasts.back().message; }

  QString saddar;
  QString clifton;
  std::shared_ptr<const Product> charger;
  // The stock and the shop belong to the base class, so the page, which was given them, is
  // destroyed first.
  std::unique_ptr<BranchTransfersScreen> page;
};

TEST_F(BranchTransfersPage, AShopOfOneBranchIsAskedToAddAnotherFirst) {
  open();
  EXPECT_TRUE(page->transfers().rowCount() == 0);
  EXPECT_EQ(page->picks().rowCount(), 0);
  EXPECT_EQ(page->figureOf(u"On the road"_s), QString()) << "no figures without a second branch";
}

TEST_F(BranchTransfersPage, TheListGoesOnTheRoadAndIsClearedOnlyWhenSent) {
  twoBranches();
  open();
  ASSERT_EQ(page->picks().rowCount(), 2) << "the charger, then the phone";
  EXPECT_EQ(page->picks().entryAt(0).detail, u"2 in stock"_s);
  EXPECT_EQ(page->picks().entryAt(1).detail, u"IMEI 356789012345678"_s);

  page->pick(pickRow(u"Fast charger"_s));
  page->pick(pickRow(u"Fast charger"_s));
  page->pick(pickRow(u"Samsung A15"_s));
  // A product's line is named by "p:" and its id. Saddar holds 2 chargers, so the step to 3 is
  // refused and the line stays at 2.
  page->changeUnits(u"p:"_s + charger->clientId, +1);
  page->changeUnits(u"p:"_s + charger->clientId, +1);
  EXPECT_EQ(lastToast(), u"Only 2 here, so 3 cannot be sent."_s);
  ASSERT_NE(sendButton(), nullptr);
  // Two lines, holding 2 chargers and 1 phone, make the 3 units in brackets.
  EXPECT_EQ(sendButton()->text(), u"Send 2 items (3)"_s) << "a line is listed once";

  // Without a destination the send stops at a toast and no transfer is made.
  page->send();
  EXPECT_EQ(lastToast(), u"Choose the branch to send to"_s);
  EXPECT_EQ(page->transfers().rowCount(), 0);

  page->chooseDestination(clifton);
  page->findChild<QLineEdit*>()->setText(u"for Eid"_s);
  page->send();
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Sent — now on the road"_s);
  EXPECT_EQ(lastToast(), u"2 items"_s);
  EXPECT_EQ(sendButton()->text(), u"Send"_s);
  EXPECT_FALSE(sendButton()->isEnabled());
  // There is one transfer for each line, not for each unit: two rows for three units, and the
  // figure below counts 2 as well.
  EXPECT_EQ(column(TransferRows::status), (QStringList{u"On the road"_s, u"On the road"_s}));
  EXPECT_EQ(column(TransferRows::route).front(), u"Saddar → Clifton"_s);
  EXPECT_EQ(page->figureOf(u"On the road"_s), u"2"_s);
  EXPECT_EQ(page->picks().rowCount(), 0) << "nothing is left at Saddar";
}

TEST_F(BranchTransfersPage, OnlyTheReceivingBranchMayReceiveButEitherMayCancel) {
  twoBranches();
  // Sent through the stock before the page opens, so the page starts with a transfer already on
  // the road.
  ASSERT_TRUE(stock.send(charger->clientId, 2, clifton));
  open();
  ASSERT_EQ(page->transfers().rowCount(), 1);
  EXPECT_FALSE(page->mayReceive(0)) << "Saddar sent it";

  Branches::select(shop.dovra, clifton);
  // Lets the page hear of the branch change before it is asked.
  QTest::qWait(1);
  EXPECT_TRUE(page->mayReceive(0));
  Branches::select(shop.dovra, std::nullopt);
  QTest::qWait(1);
  EXPECT_TRUE(page->mayReceive(0)) << "every branch shown";

  Branches::select(shop.dovra, clifton);
  QTest::qWait(1);
  page->receive(0);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Received"_s);
  EXPECT_EQ(lastToast(), u"Fast charger × 2"_s);
  EXPECT_EQ(stock.stockOf(charger->clientId), 2);
  EXPECT_EQ(column(TransferRows::status), QStringList{u"Received"_s});

  // Row 0 is now received, so it is no longer on the road and the cancel is refused.
  page->cancel(0);
  EXPECT_EQ(lastToast(), u"Only a transfer still on the road can be cancelled."_s);
}

TEST_F(BranchTransfersPage, ARefusedSendKeepsTheListForAnotherTry) {
  twoBranches();
  open();
  page->pick(pickRow(u"Fast charger"_s));
  page->chooseDestination(clifton);
  // The list was picked at Saddar, but the branch shown is now the chosen destination, so that
  // choice no longer holds.
  Branches::select(shop.dovra, clifton);
  QTest::qWait(1);
  page->send();
  EXPECT_EQ(lastToast(), u"Choose the branch to send to"_s) << "the destination is now the branch shown";
  EXPECT_EQ(sendButton()->text(), u"Send 1 item (1)"_s);

  page->chooseDestination(saddar);
  page->send();
  EXPECT_EQ(shop.prompts.toasts.back().kind, ToastKind::error) << "Clifton holds no charger";
  EXPECT_EQ(sendButton()->text(), u"Send 1 item (1)"_s);
  // Asked without a branch, the stock knows of no transfer, so neither try left one behind.
  EXPECT_TRUE(stock.transfersFor(std::nullopt, u"shop1"_s).empty());
}

}  // namespace
}  // namespace kelvaro
