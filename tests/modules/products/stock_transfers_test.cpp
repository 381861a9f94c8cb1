/*
 * Moves goods and phones between branches through the stock book and checks what each step leaves
 * behind. A product travels as stock movements: the send takes the quantity out of the sending
 * branch and the receipt puts it into the destination. A phone travels by a change of its stored
 * location and writes no movement. The selected branch is shared state that decides both the
 * sender and which stock is counted, so the tests select a branch before they buy, send or count.
 * Refusals are checked by their message and by comparing the shop's revisions before and after.
 */
#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "modules/branches/phone_location.h"
#include "modules/products/stock_book.h"
#include "support/cash_records.h"
#include "support/signed_in.h"
#include "support/stock_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class BranchTransfers : public testing::Test, protected test::StockShop {
protected:
  QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  QString clifton = Branches::add(shop.dovra, u"Clifton"_s)->id;
  std::shared_ptr<const Product> charger = test::putProduct(shop);

  /// The charger's stock in a branch ("main" included).
  qint64 stockIn(const QString& branch) {
    // The selection is what points stockOf at a branch, and it stays in force afterwards, so a
    // test that sends after counting must select its sender again.
    Branches::select(shop.dovra, branch);
    return stock.stockOf(charger->clientId);
  }
  // Gives null unless exactly one transfer is listed, so a surplus one shows up as a failure. The
  // list is fetched again on each call, which lets a later call see the new status.
  std::shared_ptr<const StockTransfer> onlyTransfer() {
    const auto all = stock.transfersFor(std::nullopt, u"shop1"_s);
    return all.size() == 1 ? all.front() : nullptr;
  }
  // The phone is stored with no location and no sale date. The phone test needs both gaps: it is
  // first refused for not being in the branch, and is sold at the end by setting the date.
  PhoneRecord putPhone() {
    PhoneRecord phone;
    phone.clientId = u"ph1"_s;
    phone.shopId = u"shop1"_s;
    phone.brand = u"Samsung"_s;
    phone.model = u"A15"_s;
    phone.imei = u"356789012345678"_s;
    shop.box(boxes::phones).put(phone.clientId, phone);
    return phone;
  }
};

TEST_F(BranchTransfers, GoodsLeaveAtOnceAndArriveWhenReceived) {
  // The purchase lands in the selected branch, so this has to come before the move.
  Branches::select(shop.dovra, saddar);
  stock.move(*charger, movement_kind::purchase, 5);

  ASSERT_TRUE(stock.send(charger->clientId, 5, clifton, u"  for the sale  "_s));
  const auto sent = onlyTransfer();
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->number, u"TRF-0001"_s);
  EXPECT_EQ(sent->fromBranch, saddar);
  EXPECT_EQ(sent->status, transfer_status::sent);
  // The transfer's own id serves as its bill id, which is how movementsOfBill finds the movements
  // that belong to it.
  EXPECT_EQ(sent->billId, sent->clientId);
  EXPECT_EQ(sent->note, u"for the sale"_s);
  // On the road the five count in neither branch: 5 - 5 = 0 in Saddar, and nothing in Clifton
  // until the receipt.
  EXPECT_EQ(stockIn(saddar), 0);
  EXPECT_EQ(stockIn(clifton), 0);

  ASSERT_TRUE(stock.receive(sent->clientId));
  EXPECT_EQ(stockIn(clifton), 5);
  EXPECT_EQ(onlyTransfer()->status, transfer_status::received);
  EXPECT_EQ(onlyTransfer()->receivedAt, test::ShopFixture::startTime());

  // A received transfer is final. A second receipt would add the five to Clifton again, and a late
  // cancel would give them to Saddar as well.
  const auto before = test::revisionsOf(shop);
  EXPECT_EQ(stock.receive(sent->clientId).error().message, u"This transfer is already closed."_s);
  EXPECT_EQ(stock.cancelTransfer(sent->clientId).error().message,
            u"Only a transfer still on the road can be cancelled."_s);
  EXPECT_EQ(test::revisionsOf(shop), before);
}

TEST_F(BranchTransfers, ACancelledTransferReturnsTheGoodsToTheSender) {
  Branches::select(shop.dovra, u"main"_s);
  stock.move(*charger, movement_kind::purchase, 3);
  ASSERT_TRUE(stock.send(charger->clientId, 2, saddar));
  const auto sent = onlyTransfer();
  // The transfer spells the main branch out as "main", while its movements leave the branch empty.
  EXPECT_EQ(sent->fromBranch, u"main"_s);

  ASSERT_TRUE(stock.cancelTransfer(sent->clientId));
  // 3 bought, 2 sent and 2 returned make 3 again. Saddar never held them.
  EXPECT_EQ(stockIn(u"main"_s), 3);
  EXPECT_EQ(stockIn(saddar), 0);
  EXPECT_EQ(onlyTransfer()->status, transfer_status::cancelled);
  for (const auto& movement : stock.movementsOfBill(sent->clientId)) {
    EXPECT_EQ(movement->branchId, std::nullopt) << "the main branch's movements carry no branch";
  }
}

TEST_F(BranchTransfers, AOneStepTransferSendsAndReceives) {
  Branches::select(shop.dovra, saddar);
  stock.move(*charger, movement_kind::purchase, 4);
  // One call both sends and receives, so nothing stays on the road: 4 - 2 = 2 remain in Saddar and
  // 2 are in main.
  ASSERT_TRUE(stock.transfer(charger->clientId, 2, u"main"_s));
  EXPECT_EQ(onlyTransfer()->status, transfer_status::received);
  EXPECT_EQ(stockIn(saddar), 2);
  EXPECT_EQ(stockIn(u"main"_s), 2);
  const auto moves = stock.movementsOfBill(onlyTransfer()->clientId);
  ASSERT_EQ(moves.size(), 2u);
}

TEST_F(BranchTransfers, ARefusedSendWritesNothing) {
  Branches::select(shop.dovra, saddar);
  stock.move(*charger, movement_kind::purchase, 3);
  const auto other = test::putProduct(shop, {.name = u"Cable"_s});
  stock.move(*other, movement_kind::purchase, 1);

  // Each case gives the selected branch, the lines, the destination and the expected message.
  // Saddar holds 3 chargers and 1 cable throughout, because no case may write anything.
  const struct {
    OptionalText current;
    std::vector<TransferLine> lines;
    QString to;
    QString refusal;
  } cases[] = {
      {std::nullopt, {{charger->clientId, {}, 1}}, clifton, u"Pick the branch to send from first."_s},
      {saddar, {{charger->clientId, {}, 1}}, saddar, u"Choose a different branch to send to."_s},
      {saddar, {}, clifton, u"Add something to the transfer list first."_s},
      {saddar,
       {{charger->clientId, {}, 1}, {other->clientId, {}, 1}, {charger->clientId, {}, 0}},
       clifton,
       u"Enter how many to send."_s},
      {saddar, {{charger->clientId, {}, 4}}, clifton, u"Only 3 here, so 4 cannot be sent."_s},
      // Each line fits on its own, but not the two together: nothing is sent.
      {saddar,
       {{charger->clientId, {}, 2}, {charger->clientId, {}, 2}},
       clifton,
       u"Only 1 here, so 2 cannot be sent."_s},
  };
  for (const auto& c : cases) {
    Branches::select(shop.dovra, c.current);
    // Taken after the branch is selected, so that anything the selection stores is not mistaken
    // for a write by the refused send.
    const auto before = test::revisionsOf(shop);
    // A list goes out whole or not at all. With 3 chargers, the first line of 2 leaves 1, so the
    // second line of 2 is refused; the zero quantity likewise stops the two good lines before it.
    const Result<> refused = stock.sendLines(c.lines, c.to);
    ASSERT_FALSE(refused) << c.refusal.toStdString();
    EXPECT_EQ(refused.error().message, c.refusal);
    EXPECT_EQ(test::revisionsOf(shop), before) << c.refusal.toStdString();
  }
}

TEST_F(BranchTransfers, APhoneTravelsByItsLocationAndWritesNoStock) {
  const PhoneRecord phone = putPhone();
  Branches::select(shop.dovra, saddar);
  EXPECT_EQ(stock.sendPhone(phone.clientId, clifton).error().message, u"Samsung A15 is not in this branch."_s);
  PhoneLocation::set(shop.dovra, sync, u"shop1"_s, phone.clientId, saddar);

  // A phone line leaves the product id empty and names the phone instead.
  ASSERT_TRUE(stock.sendLines({{{}, phone.clientId, 1}}, clifton, u"urgent"_s));
  const auto sent = onlyTransfer();
  EXPECT_TRUE(sent->isPhone());
  EXPECT_EQ(sent->quantity, 1);
  EXPECT_EQ(sent->productName, u"Samsung A15 · 356789012345678"_s);
  // While travelling, the location holds "transit:" and the transfer's id in place of a branch, so
  // no branch can sell or send the phone as its own.
  EXPECT_EQ(PhoneLocation::of(shop.dovra, phone.clientId), u"transit:"_s + sent->clientId);
  // The two ways to send word the refusal differently: sendPhone reports that the phone is
  // travelling, sendLines only that it is not here.
  EXPECT_EQ(stock.sendPhone(phone.clientId, clifton).error().message, u"Samsung A15 is already on the road."_s);
  EXPECT_EQ(stock.sendLines({{{}, phone.clientId, 1}}, clifton).error().message,
            u"Samsung A15 is not in this branch."_s);

  ASSERT_TRUE(stock.receive(sent->clientId));
  EXPECT_EQ(PhoneLocation::of(shop.dovra, phone.clientId), clifton);
  // The phone is in Clifton now, so the next list fails for its duplicate and not for the phone
  // being elsewhere.
  Branches::select(shop.dovra, clifton);
  EXPECT_EQ(stock.sendLines({{{}, phone.clientId, 1}, {{}, phone.clientId, 1}}, saddar).error().message,
            u"Samsung A15 is on the list twice."_s);
  EXPECT_EQ(shop.box(boxes::stockMovements).length(), 0);
  EXPECT_EQ(sync.requests, 3) << "the location set by hand, the send and the arrival";

  // The sale date alone takes the phone out of stock, though its location is still Clifton.
  shop.box(boxes::phones).update(phone.clientId, [](PhoneRecord& p) { p.sellDate = Clock::now(); });
  EXPECT_EQ(stock.sendPhone(phone.clientId, saddar).error().message,
            u"Samsung A15 is not in stock, so it cannot be sent."_s);
}

TEST_F(BranchTransfers, AGoneProductCannotBeReceivedButAFlaggedOneCan) {
  Branches::select(shop.dovra, saddar);
  stock.move(*charger, movement_kind::purchase, 2);
  ASSERT_TRUE(stock.send(charger->clientId, 1, clifton));
  ASSERT_TRUE(stock.send(charger->clientId, 1, clifton));
  // Two transfers of one charger each: one is received while the product is merely flagged, the
  // other is tried once the record is gone.
  const auto transfers = stock.transfersFor(saddar, u"shop1"_s);
  ASSERT_EQ(transfers.size(), 2u);

  shop.box(boxes::products).update(charger->clientId, [](Product& p) { p.isDeleted = true; });
  ASSERT_TRUE(stock.receive(transfers[0]->clientId));
  shop.box(boxes::products).remove(charger->clientId);
  EXPECT_EQ(stock.receive(transfers[1]->clientId).error().message, u"The item no longer exists."_s);
  EXPECT_EQ(stock.cancelTransfer(transfers[1]->clientId).error().message, u"The item no longer exists."_s);
}

TEST_F(BranchTransfers, NumbersRunPerShopFromTheHighestEverGiven) {
  // Puts bare transfers straight into the box, so any number can be set without stock or a real
  // send.
  const auto numbered = [&](const QString& id, const QString& shopId, const QString& number, bool deleted) {
    StockTransfer transfer;
    transfer.clientId = id;
    transfer.shopId = shopId;
    transfer.number = number;
    transfer.isDeleted = deleted;
    transfer.status = transfer_status::cancelled;
    shop.box(boxes::stockTransfers).put(id, transfer);
  };
  EXPECT_EQ(stock.nextTransferNumber(u"shop1"_s), u"TRF-0001"_s);
  // A deleted transfer still uses up its number, so 9 is followed by 10. Otherwise two transfers
  // could carry the same number.
  numbered(u"t1"_s, u"shop1"_s, u"TRF-0009"_s, true);
  EXPECT_EQ(stock.nextTransferNumber(u"shop1"_s), u"TRF-0010"_s);
  numbered(u"t2"_s, u"shop1"_s, u"TRF-9999"_s, false);
  numbered(u"t3"_s, u"shop2"_s, u"TRF-20000"_s, false);
  numbered(u"t4"_s, u"shop1"_s, u"odd"_s, false);
  // The highest is found by value: 9999 is followed by 10000, which outgrows the four padded
  // digits. "odd" is passed over, and the 20000 of shop2 does not count here.
  EXPECT_EQ(stock.nextTransferNumber(u"shop1"_s), u"TRF-10000"_s);
  EXPECT_EQ(stock.nextTransferNumber(u""_s), u"TRF-20001"_s);
  EXPECT_EQ(stock.nextTransferNumber(u"shop3"_s), u"TRF-0001"_s);
}

TEST_F(BranchTransfers, EveryStepNeedsTheRightToEditStock) {
  Branches::select(shop.dovra, saddar);
  stock.move(*charger, movement_kind::purchase, 2);
  // Sent while the right is still held, so that receive and cancel have an open transfer and can
  // fail only for the missing right.
  ASSERT_TRUE(stock.send(charger->clientId, 1, clifton));
  test::signIn(shop, test::userOf(u"u7"_s, u"cashier"_s));
  Access::remember(u"u7"_s, QStringList{permission::khataView});

  const auto before = test::revisionsOf(shop);
  const QString id = onlyTransfer()->clientId;
  // The four calls all run while this list is built, before the first check, so the revision check
  // after the loop covers them together.
  for (const Result<>& refused : {stock.send(charger->clientId, 1, clifton), stock.receive(id),
                                  stock.cancelTransfer(id), stock.transfer(charger->clientId, 1, clifton)}) {
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message, Access::deniedMessage());
  }
  EXPECT_EQ(test::revisionsOf(shop), before);
}

}  // namespace
}  // namespace kelvaro
