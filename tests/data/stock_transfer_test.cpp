/*
 * Checks how a stock transfer is read from JSON and from its stored form, and how it is written
 * back to JSON. The two readers treat gaps differently: JSON fills them with defaults, while the
 * stored form throws for some missing fields. The stored cases start from a full record and take
 * one field out.
 */
#include "data/models/stock_transfer.h"

#include <gtest/gtest.h>

#include "data/record_test_support.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

StockTransfer transferFromJson(const char* text) {
  return StockTransfer::fromJson(Json::parse(text));
}

TEST(StockTransfer, JsonDefaults) {
  const StockTransfer bare = transferFromJson("{}");
  EXPECT_EQ(bare.status, transfer_status::sent);
  EXPECT_EQ(bare.fromBranch, StockTransfer::mainBranch);
  EXPECT_EQ(bare.toBranch, StockTransfer::mainBranch);
  EXPECT_EQ(bare.itemKind, transfer_item_kind::product);
  EXPECT_FALSE(bare.isPhone());
  EXPECT_EQ(bare.clientId, u"null"_s);
  EXPECT_EQ(bare.billId, u""_s);
  // A fraction is cut, not rounded, so 3.7 gives 3, while a number sent as text throws instead of
  // being converted.
  EXPECT_EQ(transferFromJson(R"({"quantity":3.7})").quantity, 3);
  EXPECT_THROW(transferFromJson(R"({"quantity":"3"})"), JsonTypeError);
}

TEST(StockTransfer, UnreadableTimesAreOneMoment) {
  // The clock has to stand still, or the later Clock::now() calls would differ from the moment the
  // reader took.
  const ManualClock clock(DateTime::local(2026, 5, 1, 9));
  for (const char* value : {"null", R"("")", "20260501", R"("someday")"}) {
    const std::string text =
        std::string(R"({"sent_at":)") + value + R"(,"updated_at":)" + value + R"(,"received_at":)" + value + "}";
    const StockTransfer transfer = StockTransfer::fromJson(Json::parse(text));
    EXPECT_EQ(transfer.sentAt, Clock::now()) << value;
    EXPECT_EQ(transfer.updatedAt, Clock::now()) << value;
    EXPECT_EQ(transfer.createdAt, Clock::now()) << value;
    // An unreadable receipt time stays empty instead of becoming now, which would mark the
    // transfer as received.
    EXPECT_FALSE(transfer.receivedAt) << value;
  }
  EXPECT_EQ(transferFromJson(R"({"received_at":"2026-04-30T18:00:00Z"})").receivedAt, DateTime::utc(2026, 4, 30, 18));
}

TEST(StockTransfer, ItemKind) {
  StockTransfer transfer;
  EXPECT_EQ(transfer.toJson()["item_kind"], "product");
  EXPECT_TRUE(transfer.toJson()["received_at"].is_null());
  transfer.itemKind = transfer_item_kind::phone;
  EXPECT_TRUE(transfer.isPhone());
  EXPECT_EQ(transfer.toJson()["item_kind"], "phone");
  // The comparison is case-sensitive.
  transfer.itemKind = u"Phone"_s;
  EXPECT_FALSE(transfer.isPhone());
}

TEST(StockTransfer, StoredTransferNeedsItsStatusAndChangeTime) {
  StockTransfer transfer;
  transfer.itemKind = transfer_item_kind::phone;
  EXPECT_THROW(test::readStored<StockTransfer>(test::storedWithout(transfer, {8})), TypeError);
  EXPECT_THROW(test::readStored<StockTransfer>(test::storedWithout(transfer, {16})), TypeError);
  // The record was stored as a phone, yet without field 18 its kind reads as empty, not as the
  // product JSON falls back to.
  EXPECT_FALSE(test::readStored<StockTransfer>(test::storedWithout(transfer, {18})).itemKind);
}

}  // namespace
}  // namespace kelvaro
