/*
 * Checks installment payments and sale reversals: when a payment counts, what is sent as JSON, how
 * reading fills in missing or odd values, and what a stored record gives once some of its numbered
 * fields are removed. The stored cases write a record, take fields out and read the rest through
 * the shared test helpers. Where a default is the current time, a ManualClock held for the length
 * of the test keeps Clock::now() still.
 */
#include "data/models/sale_reversal.h"

#include <gtest/gtest.h>

#include "data/models/installment_entry.h"
#include "data/record_test_support.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

SaleReversal reversalFromJson(const std::string& text) {
  return SaleReversal::fromJson(Json::parse(text));
}

InstallmentEntry payment() {
  InstallmentEntry entry;
  entry.clientId = u"in-1"_s;
  entry.phoneClientId = u"ph-1"_s;
  // Late in the evening, so a time zone shift forward while formatting would turn 2026-03-05 into
  // the next day.
  entry.paymentDate = DateTime::local(2026, 3, 5, 23, 30);
  entry.amount = 5'000;
  entry.paymentMethod = u"cash"_s;
  entry.createdAt = entry.paymentDate;
  return entry;
}

TEST(InstallmentEntry, CountsUnlessDeletedOrReversed) {
  InstallmentEntry entry = payment();
  EXPECT_TRUE(entry.counts());
  entry.reversalClientId = u"rv-1"_s;
  EXPECT_FALSE(entry.counts());
  entry.reversalClientId.reset();
  entry.isDeleted = true;
  EXPECT_FALSE(entry.counts());
}

TEST(InstallmentEntry, SendsTheDayOfPaymentOnly) {
  const Json json = payment().toJson();
  EXPECT_EQ(json["payment_date"], "2026-03-05");
  EXPECT_EQ(json.size(), 8u);
  EXPECT_FALSE(json.contains("created_at"));
}

TEST(InstallmentEntry, EntryFromBeforeSoftDeletionIsLive) {
  InstallmentEntry entry = payment();
  // Set to true first, so the false read back can only come from the default for the absent field
  // 10.
  entry.isDeleted = true;
  EXPECT_FALSE(test::readStored<InstallmentEntry>(test::storedWithout(entry, {10})).isDeleted);
}

TEST(SaleReversal, LenientAmounts) {
  // Text is trimmed and must be a plain number: " 7 " gives 7, while "45,000" gives 0 because of
  // its comma. Fractions are cut toward zero, so -12.5 gives -12 and not -13.
  const struct {
    const char* value;
    Rupees expected;
  } cases[] = {{R"("45000")", 45'000}, {R"("45,000")", 0}, {"45000.9", 45'000},
               {"-12.5", -12},         {R"(" 7 ")", 7},    {"null", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(reversalFromJson(std::string(R"({"sale_price":)") + c.value + "}").salePrice, c.expected) << c.value;
  }
  EXPECT_EQ(reversalFromJson("{}").salePrice, 0);
}

TEST(SaleReversal, JsonDefaults) {
  const ManualClock clock(DateTime::local(2026, 5, 1, 9));
  // An empty or unreadable time falls back to the current one, just as the missing created_at
  // does, and a null flag reads as false.
  const SaleReversal bare = reversalFromJson(R"({"was_installment":null,"reversed_at":"","updated_at":"x"})");
  EXPECT_FALSE(bare.wasInstallment);
  EXPECT_EQ(bare.settlement, settlement_kind::adjust);
  EXPECT_FALSE(bare.isCredit());
  EXPECT_TRUE(bare.isSynced);
  EXPECT_EQ(bare.reversedAt, Clock::now());
  EXPECT_EQ(bare.updatedAt, Clock::now());
  EXPECT_EQ(bare.createdAt, Clock::now());
  EXPECT_TRUE(reversalFromJson(R"({"settlement":"credit"})").isCredit());
  EXPECT_THROW(reversalFromJson(R"({"was_installment":"true"})"), JsonTypeError);
  EXPECT_THROW(reversalFromJson(R"({"is_deleted":1})"), JsonTypeError);
}

TEST(SaleReversal, SentAndReadBack) {
  SaleReversal reversal;
  reversal.clientId = u"rv-1"_s;
  reversal.serverId = u"55"_s;
  reversal.shopId = u"shop-1"_s;
  reversal.reversedAt = DateTime::local(2026, 3, 5, 15, 20);
  reversal.settlement = settlement_kind::refund;
  reversal.phoneLabel = u"Samsung A54"_s;

  const Json json = reversal.toJson();
  std::vector<std::string> firstKeys;
  for (const auto& [key, value] : json.items()) firstKeys.push_back(key);
  // Just the leading keys are compared by name; the size check below covers how many there are in
  // all.
  firstKeys.resize(5);
  EXPECT_EQ(firstKeys,
            (std::vector<std::string>{"client_id", "phone_client_id", "phone_label", "credit_applied", "reversed_at"}));
  EXPECT_EQ(json.size(), 19u);

  const SaleReversal back = SaleReversal::fromJson(json);
  // The 15:20 does not survive the trip, and neither do shopId and serverId.
  EXPECT_EQ(back.reversedAt, DateTime::local(2026, 3, 5));
  EXPECT_TRUE(back.isSynced);
  EXPECT_EQ(back.shopId, u""_s);
  EXPECT_FALSE(back.serverId);
  EXPECT_EQ(back.settlement, settlement_kind::refund);
}

TEST(SaleReversal, ReversalFromBeforeCreditAppliedHasNone) {
  SaleReversal reversal;
  reversal.creditApplied = 700;
  EXPECT_EQ(test::readStored<SaleReversal>(test::storedWithout(reversal, {23})).creditApplied, 0);
  reversal.phoneLabel = u"Samsung A54"_s;
  EXPECT_FALSE(test::readStored<SaleReversal>(test::storedWithout(reversal, {22})).phoneLabel);
  // Field 18 has no fallback, so a record without it is refused rather than filled in.
  EXPECT_THROW(test::readStored<SaleReversal>(test::storedWithout(reversal, {18})), TypeError);
}

// The trimmed phone is the key when there is one; otherwise the trimmed, lower-case name serves,
// and a customer with neither has no key. Blank text counts as missing.
TEST(SaleReversal, CustomerKey) {
  const struct {
    OptionalText phone;
    OptionalText name;
    OptionalText key;
  } cases[] = {
      {u"   "_s, u"  Ayesha KHAN "_s, u"ayesha khan"_s},
      {std::nullopt, std::nullopt, std::nullopt},
      {u" "_s, u" "_s, std::nullopt},
      {u" 0300 1234567 "_s, u"Ayesha"_s, u"0300 1234567"_s},
  };
  for (const auto& c : cases) {
    SaleReversal reversal;
    reversal.buyerPhone = c.phone;
    reversal.buyerName = c.name;
    EXPECT_EQ(reversal.customerKey(), c.key);
  }
}

}  // namespace
}  // namespace kelvaro
