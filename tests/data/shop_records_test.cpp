/*
 * Checks shop extras, audit events, saved quotations and reminders, together with the functions
 * that make record ids. Many cases look at how forgiving the reading is: which odd values become
 * defaults and which throw. Time comes from Clock::now(), which a ManualClock sets for as long as
 * it lives, so results that depend on the current time can be compared exactly. Each test makes
 * its own clock and records, and the sample quotation line is built anew on each call.
 */
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "data/models/audit_event.h"
#include "data/models/reminder.h"
#include "data/models/saved_quotation.h"
#include "data/models/shop_extra.h"
#include "data/record_id.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

using namespace std::chrono_literals;

TEST(ShopExtra, JsonDefaultsAndTheOneStrictMember) {
  const ManualClock clock(DateTime::local(2026, 5, 1, 9));
  // A date that is missing, empty, a number or unreadable gives no date, whereas updatedAt and
  // createdAt below fall back to the current time.
  for (const char* date : {R"({})", R"({"date":""})", R"({"date":20260501})", R"({"date":"soon"})"}) {
    EXPECT_FALSE(ShopExtra::fromJson(Json::parse(date)).date) << date;
  }
  // The fraction of 2.5 is cut off, and an is_deleted of 1 reads as false without an error. Only
  // number is strict here: given as text, it throws.
  const auto extra = ShopExtra::fromJson(Json::parse(R"({"number":2.5,"is_deleted":1})"));
  EXPECT_EQ(extra.clientId, "null");
  EXPECT_EQ(extra.key, "");
  EXPECT_EQ(extra.number, 2);
  EXPECT_FALSE(extra.isDeleted);
  EXPECT_EQ(extra.updatedAt, Clock::now());
  EXPECT_EQ(extra.createdAt, Clock::now());
  EXPECT_EQ(ShopExtra::fromJson(Json::object()).number, 0);
  EXPECT_THROW(ShopExtra::fromJson(Json::parse(R"({"number":"2"})")), JsonTypeError);

  ShopExtra undated;
  EXPECT_TRUE(undated.toJson()["date"].is_null());
}

TEST(AuditEvent, JsonNeverFails) {
  const ManualClock clock(DateTime::local(2026, 5, 1, 9));
  const auto event = AuditEvent::fromJson(Json::parse(R"({"at":"later","summary":5,"user_name":null})"));
  EXPECT_EQ(event.at, Clock::now());
  EXPECT_EQ(event.action, "");
  EXPECT_EQ(event.summary, "5");
  EXPECT_FALSE(event.userName);
  EXPECT_FALSE(event.entityId);
  // 10:00 at five hours ahead of UTC is 05:00 UTC, so the offset is applied and not dropped.
  EXPECT_EQ(AuditEvent::fromJson(Json::parse(R"({"at":"2026-04-01T10:00:00+05:00"})")).at,
            DateTime::utc(2026, 4, 1, 5));
}

SavedQuotationItem phoneLine() {
  return {.kind = quotation_item_kind::phone,
          .id = u"ph-9"_s,
          .brand = u"Vivo"_s,
          .model = u"Y20"_s,
          .imei = u"356789012345678"_s,
          .detail = u"4/64 GB, with box"_s,
          .price = 32'000,
          .qty = 1};
}

TEST(SavedQuotation, LinesTravelAsCompactJsonText) {
  EXPECT_EQ(SavedQuotation::encodeItems({}), "[]");
  SavedQuotation quotation;
  quotation.itemsJson = u"[]"_s;
  EXPECT_TRUE(quotation.items().empty());

  // No id, brand, imei, detail or quantity is given; the expected text below has them as empty
  // strings and a quantity of 1.
  const SavedQuotationItem discount = {.kind = quotation_item_kind::adjust, .model = u"Discount"_s, .price = -500};
  const std::vector<SavedQuotationItem> lines = {phoneLine(), discount};
  quotation.itemsJson = SavedQuotation::encodeItems(lines);
  // Key order and the lack of spaces are part of the comparison, so a change to either fails here.
  EXPECT_EQ(quotation.itemsJson,
            R"([{"id":"ph-9","brand":"Vivo","model":"Y20","imei":"356789012345678","price":32000,"kind":"phone",)"
            R"("qty":1,"detail":"4/64 GB, with box"},{"id":"","brand":"","model":"Discount","imei":"","price":-500,)"
            R"("kind":"adjust","qty":1,"detail":""}])");
  const auto back = quotation.items();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].toJson(), lines[0].toJson());
  EXPECT_EQ(back[1].toJson(), lines[1].toJson());
}

TEST(SavedQuotation, ItemsReadLenientlyButRefuseDamage) {
  SavedQuotation quotation;
  quotation.itemsJson = uR"([{"model":"Y20","price":999.9}])"_s;
  const SavedQuotationItem item = quotation.items().at(0);
  EXPECT_EQ(item.kind, quotation_item_kind::phone);
  EXPECT_EQ(item.qty, 1);
  EXPECT_EQ(item.price, 999);
  EXPECT_EQ(item.brand, "");

  // Damage is text that is not JSON, JSON that is not a list, an entry that is not an object, or a
  // price or qty that is not a number. It surfaces when items() parses the text, not when
  // itemsJson is assigned.
  for (const char16_t* damaged : {u"not json", u"{}", u"[1]", uR"([{"price":"5"}])", uR"([{"qty":true}])"}) {
    quotation.itemsJson = QString::fromUtf16(damaged);
    EXPECT_THROW(quotation.items(), JsonTypeError) << quotation.itemsJson.toStdString();
  }
}

TEST(SavedQuotation, ExpiresToTheMicrosecond) {
  const ManualClock clock(DateTime::local(2026, 3, 9, 15, 20));
  SavedQuotation quotation;
  // Age alone does not expire a quotation; without expiresAt it stays valid.
  quotation.createdAt = DateTime::local(2001, 1, 1);
  EXPECT_FALSE(quotation.isExpired());
  // The limit itself still counts as valid, and one microsecond past it does not.
  quotation.expiresAt = Clock::now();
  EXPECT_FALSE(quotation.isExpired());
  quotation.expiresAt = Clock::now() - 1us;
  EXPECT_TRUE(quotation.isExpired());
}

TEST(SavedQuotationItem, TitleJoinsBrandAndModelOfPhonesOnly) {
  SavedQuotationItem line = phoneLine();
  EXPECT_EQ(line.title(), "Vivo Y20");
  line.brand.clear();
  EXPECT_EQ(line.title(), "Y20");
  line.brand = u"Anker"_s;
  // The leading blank shows that a product's title is the model untouched, with the brand left
  // out.
  line.model = u" 20 W charger"_s;
  line.kind = quotation_item_kind::product;
  EXPECT_EQ(line.title(), " 20 W charger");
}

TEST(Reminder, MessageAndChatNumber) {
  Reminder reminder;
  reminder.title = u"Collect the balance"_s;
  // Blank details add no line to the message; real ones are trimmed and follow the title after a
  // line break.
  reminder.details = u"   "_s;
  EXPECT_EQ(reminder.messageText(), "Collect the balance");
  reminder.details = u"  Rs 5,000 left \n"_s;
  EXPECT_EQ(reminder.messageText(), "Collect the balance\nRs 5,000 left");

  EXPECT_FALSE(reminder.digits());
  // A phone without a single digit gives no value rather than empty text.
  reminder.customerPhone = u" + - "_s;
  EXPECT_FALSE(reminder.digits());
  reminder.customerPhone = u"+92 300-1234567"_s;
  EXPECT_EQ(reminder.digits(), "923001234567");
}

TEST(Reminder, CompletingAgainStampsTheNewTime) {
  ManualClock clock(DateTime::local(2026, 3, 9, 10));
  Reminder reminder;
  reminder.toggleComplete();
  EXPECT_TRUE(reminder.isCompleted);
  EXPECT_EQ(reminder.completedAt, DateTime::local(2026, 3, 9, 10));
  reminder.toggleComplete();
  EXPECT_FALSE(reminder.isCompleted);
  EXPECT_FALSE(reminder.completedAt);
  // The clock moves on so that the second completion must take 11:00 and cannot bring back 10:00.
  clock.advance(1h);
  reminder.toggleComplete();
  EXPECT_EQ(reminder.completedAt, DateTime::local(2026, 3, 9, 11));
}

TEST(RecordId, RuntimeIdsDifferUnderAStoppedClock) {
  // With time stopped, the prefix and the microseconds are the same in both ids, so the running
  // number at the end has to tell them apart.
  const ManualClock clock(DateTime::fromMicroseconds(1'773'033'300'000'250));
  const QString first = runtimeId(u"au");
  const QString second = runtimeId(u"au");
  EXPECT_TRUE(first.startsWith(u"au:1773033300000250:"_s)) << first.toStdString();
  EXPECT_NE(first, second);
  // Section 2 is what follows the second colon, here the running number.
  EXPECT_EQ(second.section(u':', 2).toLongLong(), first.section(u':', 2).toLongLong() + 1);
}

TEST(RecordId, UuidsAreRandomVersionFour) {
  // The fixed 4 marks the version, and 8, 9, a or b the variant.
  const QRegularExpression form(u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_s);
  const QString uuid = newUuid();
  EXPECT_TRUE(form.match(uuid).hasMatch()) << uuid.toStdString();
  EXPECT_NE(newUuid(), uuid);
}

}  // namespace
}  // namespace kelvaro
