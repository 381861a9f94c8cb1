#include <gtest/gtest.h>

#include "data/models/contact_entry.h"
#include "data/models/customer_profile.h"
#include "data/models/phone_model_entry.h"
#include "data/models/purchase_return_entry.h"
#include "data/models/repair_ticket.h"
#include "data/party_key.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

TEST(PartyKey, IsThePhoneAsTypedElseTheNameInLowerCase) {
  struct Case {
    OptionalText phone, name, key, profileKey;
  };
  const Case cases[] = {
      {u"  0300-123 4567 "_s, u"Ali Raza"_s, u"0300-123 4567"_s, u"p:0300-123 4567"_s},
      {u"+92300"_s, std::nullopt, u"+92300"_s, u"p:+92300"_s},
      {u"   "_s, u"  Ali RAZA "_s, u"ali raza"_s, u"n:ali raza"_s},
      {std::nullopt, u"\tİlker\n"_s, u"i̇lker"_s, u"n:i̇lker"_s},
      {u" "_s, u" "_s, std::nullopt, std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& [phone, name, key, profileKey] : cases) {
    EXPECT_EQ(partyKeyOf(phone, name), key) << orEmpty(phone).toStdString() << '/' << orEmpty(name).toStdString();
    EXPECT_EQ(CustomerProfile::keyFor(name, phone), profileKey);
    EXPECT_EQ(RepairTicket::keyFor(orEmpty(name), phone), orEmpty(key));
    EXPECT_EQ(ContactEntry::keyFor(orEmpty(name), phone), orEmpty(key));
  }
}

TEST(CustomerProfile, CreditLimitReadsWholeRupeesOrNoLimit) {
  const std::pair<const char*, std::optional<Rupees>> cases[] = {
      {R"({"credit_limit":5000})", 5'000},        {R"({"credit_limit":5000.9})", 5'000},
      {R"({"credit_limit":"5000"})", 5'000},      {R"({"credit_limit":"5k"})", std::nullopt},
      {R"({"credit_limit":null})", std::nullopt}, {R"({})", std::nullopt},
  };
  for (const auto& [json, limit] : cases) {
    EXPECT_EQ(CustomerProfile::fromJson(Json::parse(json)).creditLimit, limit) << json;
  }
  EXPECT_FALSE(CustomerProfile::fromJson(Json::parse(R"({"is_deleted":null})")).isDeleted);
  EXPECT_THROW(CustomerProfile::fromJson(Json::parse(R"({"is_deleted":0})")), JsonTypeError);
}

TEST(CustomerProfile, TimesMissingFromJsonAreOneMoment) {
  const ManualClock clock(DateTime::local(2026, 5, 1, 9));
  const auto profile = CustomerProfile::fromJson(Json::parse(R"({"updated_at":"2026-04-01T10:00:00Z"})"));
  EXPECT_EQ(profile.updatedAt, DateTime::utc(2026, 4, 1, 10));
  EXPECT_TRUE(profile.updatedAt.isUtc());
  EXPECT_EQ(profile.createdAt, Clock::now());
}

TEST(RepairTicket, JsonComputesTheCustomerKey) {
  const auto ticket =
      RepairTicket::fromJson(Json::parse(R"({"customer_name":" Hamza ","customer_phone":" 0333-111 ","status":null})"));
  EXPECT_EQ(ticket.customerKey, "0333-111");
  EXPECT_EQ(ticket.status, repair_status::received);
  EXPECT_TRUE(ticket.isOpen());

  const auto nameless = RepairTicket::fromJson(Json::object());
  EXPECT_EQ(nameless.customerName, "");
  EXPECT_EQ(nameless.customerKey, "");
}

TEST(RepairTicket, OnlyDeliveredAndCancelledJobsAreClosed) {
  RepairTicket ticket;
  for (const QString& status :
       {repair_status::received, repair_status::inProgress, repair_status::completed, u"waiting for parts"_s}) {
    ticket.status = status;
    EXPECT_TRUE(ticket.isOpen()) << status.toStdString();
  }
  for (const QString& status : {repair_status::delivered, repair_status::cancelled}) {
    ticket.status = status;
    EXPECT_FALSE(ticket.isOpen()) << status.toStdString();
  }
}

TEST(RepairTicket, ReceivedDateTravelsAsADateAndCostsMustBeIntegers) {
  RepairTicket ticket;
  ticket.receivedDate = DateTime::local(2026, 3, 2, 16, 30);
  ticket.completedAt = DateTime::local(2026, 3, 4, 11, 5);
  const auto back = RepairTicket::fromJson(ticket.toJson());
  EXPECT_EQ(back.receivedDate, DateTime::local(2026, 3, 2));
  EXPECT_EQ(back.completedAt, ticket.completedAt);

  EXPECT_FALSE(RepairTicket::fromJson(Json::parse(R"({"promised_date":"next week"})")).promisedDate);
  EXPECT_FALSE(RepairTicket::fromJson(Json::parse(R"({"final_cost":null})")).finalCost);
  EXPECT_THROW(RepairTicket::fromJson(Json::parse(R"({"estimated_cost":"8000"})")), JsonTypeError);
  EXPECT_THROW(RepairTicket::fromJson(Json::parse(R"({"final_cost":7500.5})")), JsonTypeError);
  EXPECT_THROW(RepairTicket::fromJson(Json::parse(R"({"is_paid":"yes"})")), JsonTypeError);
}

TEST(ContactEntry, KeepsAnyTypeTextAndDefaultsToAnActiveCustomer) {
  EXPECT_EQ(ContactEntry::fromJson(Json::parse(R"({"type":"Customer"})")).type, "Customer");
  const auto contact = ContactEntry::fromJson(Json::object());
  EXPECT_EQ(contact.type, "customer");
  EXPECT_TRUE(contact.isActive);
  EXPECT_THROW(ContactEntry::fromJson(Json::parse(R"({"is_active":1})")), JsonTypeError);
}

TEST(PurchaseReturnEntry, AmountsAreLenientAndTheReturnTravelsAsADate) {
  const ManualClock clock(DateTime::local(2026, 5, 1, 9));
  const auto entry = PurchaseReturnEntry::fromJson(
      Json::parse(R"({"buy_price":"30000","amount_paid":1200.7,"settlement_amount":"a lot"})"));
  EXPECT_EQ(entry.buyPrice, 30'000);
  EXPECT_EQ(entry.amountPaid, 1'200);
  EXPECT_EQ(entry.settlementAmount, 0);
  EXPECT_EQ(entry.settlement, return_settlement::adjust);
  EXPECT_EQ(entry.phoneClientId, "");

  PurchaseReturnEntry returned;
  returned.returnedAt = DateTime::local(2026, 3, 9, 17, 45);
  returned.createdAt = returned.returnedAt;
  const auto back = PurchaseReturnEntry::fromJson(returned.toJson());
  EXPECT_EQ(back.returnedAt, DateTime::local(2026, 3, 9));
  EXPECT_EQ(back.createdAt, Clock::now());
  EXPECT_THROW(PurchaseReturnEntry::fromJson(Json::parse(R"({"was_on_credit":1})")), JsonTypeError);
}

TEST(PhoneModelEntry, KeyIgnoresCaseAndOuterSpaces) {
  EXPECT_EQ(PhoneModelEntry::keyFor(u"  SAMSUNG "_s, u"Galaxy A54 5G"_s), "samsung|galaxy a54 5g");
  EXPECT_EQ(PhoneModelEntry::keyFor(u"a|b"_s, u"c"_s), PhoneModelEntry::keyFor(u"a"_s, u"b|c"_s));
}

TEST(PhoneModelEntry, JsonRatesAndCounts) {
  const std::pair<const char*, std::optional<Rupees>> rates[] = {
      {R"({"default_rate":"45,000"})", std::nullopt},
      {R"({"default_rate":"45000"})", 45'000},
      {R"({"default_rate":45000.9})", 45'000},
      {R"({"default_rate":null})", std::nullopt},
  };
  for (const auto& [json, rate] : rates) EXPECT_EQ(PhoneModelEntry::fromJson(Json::parse(json)).defaultRate, rate);

  const auto entry = PhoneModelEntry::fromJson(Json::parse(R"({"times_used":"7"})"));
  EXPECT_EQ(entry.timesUsed, 7);
  EXPECT_TRUE(entry.isActive);
  EXPECT_EQ(entry.updatedAt, entry.createdAt);
  EXPECT_EQ(PhoneModelEntry::fromJson(Json::object()).timesUsed, 0);
  EXPECT_EQ(PhoneModelEntry::fromJson(Json::object()).clientId, "null");
}

}  // namespace
}  // namespace kelvaro
