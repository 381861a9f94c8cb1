#include "data/models/pay_plan_item.h"

#include <gtest/gtest.h>

#include "data/record_test_support.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

using test::readStored;
using test::storedForm;

PayPlanItem instalment() {
  PayPlanItem item;
  item.clientId = u"c1"_s;
  item.shopId = u"s1"_s;
  item.kind = pay_plan_kind::instalment;
  item.partyKey = u"03001234567"_s;
  item.partyType = u"supplier"_s;
  item.seq = 2;
  item.amount = 15'000;
  item.dueDate = DateTime::local(2026, 3, 9, 14, 5, 0) + std::chrono::microseconds(250);
  item.updatedAt = DateTime::utc(2026, 3, 1);
  item.createdAt = DateTime::local(2026, 2, 1);
  return item;
}

TEST(PayPlanItem, StoredFormKeepsEveryField) {
  PayPlanItem item = instalment();
  const PayPlanItem back = readStored<PayPlanItem>(storedForm(item));
  // The store keeps times to the millisecond.
  EXPECT_EQ(back.dueDate, DateTime::local(2026, 3, 9, 14, 5, 0));
  item.dueDate = back.dueDate;
  EXPECT_EQ(back.toJson(), item.toJson());
  EXPECT_EQ(storedForm(back), storedForm(item));
}

TEST(PayPlanItem, JsonRoundTripKeepsEveryField) {
  const Json json = instalment().toJson();
  EXPECT_EQ(json.size(), 18u);
  EXPECT_EQ(json["due_date"], "2026-03-09T14:05:00.000250");
  EXPECT_EQ(json["updated_at"], "2026-03-01T00:00:00.000Z");
  EXPECT_EQ(PayPlanItem::fromJson(json).toJson(), json);
}

TEST(PayPlanItem, JsonDefaultsAndStrictness) {
  const ManualClock clock(DateTime::local(2026, 5, 1, 9));
  const auto item = PayPlanItem::fromJson(Json::parse(R"({"client_id":"x","seq":2.9,"is_deleted":1,"due_date":7})"));
  EXPECT_EQ(item.kind, pay_plan_kind::instalment);
  EXPECT_EQ(item.partyType, "supplier");
  EXPECT_EQ(item.seq, 2);
  EXPECT_FALSE(item.isDeleted);
  EXPECT_FALSE(item.dueDate);
  EXPECT_EQ(item.createdAt, Clock::now());
  EXPECT_EQ(item.updatedAt, Clock::now());
  EXPECT_THROW(PayPlanItem::fromJson(Json::parse(R"({"amount":"500"})")), JsonTypeError);
}

TEST(PayPlanItem, OverdueFromTheDayAfterItFallsDue) {
  const DateTime today = DateTime::local(2026, 3, 10, 0, 30);
  PayPlanItem item = instalment();
  item.dueDate = DateTime::local(2026, 3, 9, 23, 59);
  EXPECT_TRUE(item.isOverdue(today));
  item.dueDate = DateTime::local(2026, 3, 10, 23);
  EXPECT_FALSE(item.isOverdue(today));
  item.dueDate = DateTime::local(2026, 2, 9);
  item.paidAt = DateTime::local(2026, 3, 9);
  EXPECT_FALSE(item.isOverdue(today));
  item.paidAt.reset();
  item.kind = pay_plan_kind::terms;
  EXPECT_FALSE(item.isOverdue(today));
}

}  // namespace
}  // namespace kelvaro
