#include "data/models/invoice.h"

#include <gtest/gtest.h>

#include "data/models/invoice_plan.h"
#include "data/record_test_support.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

Invoice invoiceFromJson(const char* text) {
  return Invoice::fromJson(Json::parse(text));
}

Invoice bill(Rupees total, Rupees tradeIn, std::vector<Rupees> payments) {
  Invoice invoice;
  invoice.clientId = u"inv-1"_s;
  invoice.total = total;
  invoice.tradeInValue = tradeIn;
  invoice.payAmounts = std::move(payments);
  invoice.payMethods = QStringList(qsizetype(invoice.payAmounts.size()), u"cash"_s);
  return invoice;
}

TEST(Invoice, ListsFromJson) {
  const Invoice bare = invoiceFromJson(R"({"total":5000,"trade_in_value":1000})");
  EXPECT_TRUE(bare.phoneIds.isEmpty());
  EXPECT_TRUE(bare.payMethods.isEmpty());
  EXPECT_TRUE(bare.payAmounts.empty());
  EXPECT_EQ(bare.paid(), 0);
  EXPECT_EQ(bare.due(), 4'000);

  const Invoice lists = invoiceFromJson(R"({"pay_amounts":[1000.9,500],"phone_ids":[12,null],"pay_methods":null})");
  EXPECT_EQ(lists.payAmounts, (std::vector<Rupees>{1'000, 500}));
  EXPECT_EQ(lists.phoneIds, (QStringList{u"12"_s, u"null"_s}));
  EXPECT_TRUE(lists.payMethods.isEmpty());

  for (const char* bad : {R"({"pay_amounts":[1000,"500"]})", R"({"pay_amounts":[null]})", R"({"pay_amounts":7})",
                          R"({"phone_ids":"ph-1"})", R"({"pay_methods":{"cash":1}})", R"({"total":"5000"})"}) {
    EXPECT_THROW(invoiceFromJson(bad), JsonTypeError) << bad;
  }
}

TEST(Invoice, DateFromJson) {
  const ManualClock clock(DateTime::local(2026, 5, 1, 9));
  EXPECT_EQ(invoiceFromJson(R"({"date":"2024-05-01"})").date, DateTime::local(2024, 5, 1));
  EXPECT_EQ(invoiceFromJson(R"({"date":20240501})").date, DateTime::local(2024, 5, 1));
  EXPECT_EQ(invoiceFromJson(R"({"date":"2024-05-01T10:00:00.000123"})").date,
            DateTime::local(2024, 5, 1, 10) + std::chrono::microseconds(123));
  for (const char* noDate : {R"({})", R"({"date":null})", R"({"date":"yesterday"})"}) {
    EXPECT_EQ(invoiceFromJson(noDate).date, Clock::now()) << noDate;
  }
  EXPECT_EQ(invoiceFromJson("{}").clientId, u"null"_s);
}

TEST(Invoice, DueNeverGoesBelowZero) {
  EXPECT_EQ(bill(50'000, 0, {20'000, 5'000}).paid(), 25'000);
  EXPECT_EQ(bill(50'000, 10'000, {20'000, 5'000}).due(), 15'000);
  EXPECT_EQ(bill(50'000, 45'000, {20'000}).due(), 0);
  EXPECT_EQ(bill(50'000, 0, {50'000}).due(), 0);
}

TEST(Invoice, HasCustomerWhenANameOrPhoneIsGiven) {
  Invoice invoice = bill(1'000, 0, {});
  EXPECT_FALSE(invoice.hasCustomer());
  invoice.customerName = u"   "_s;
  EXPECT_FALSE(invoice.hasCustomer());
  invoice.customerPhone = u"03001234567"_s;
  EXPECT_TRUE(invoice.hasCustomer());
  invoice.customerPhone.reset();
  invoice.customerName = u"Ayesha"_s;
  EXPECT_TRUE(invoice.hasCustomer());
}

TEST(Invoice, BillFromBeforeTheAccessoriesTotalSendsZero) {
  Invoice invoice = bill(1'000, 0, {1'000});
  EXPECT_EQ(invoice.accessoriesTotal, 0);
  invoice.accessoriesTotal = 300;
  const Invoice old = test::readStored<Invoice>(test::storedWithout(invoice, {21}));
  EXPECT_FALSE(old.accessoriesTotal);
  EXPECT_EQ(old.toJson()["accessories_total"], 0);
  EXPECT_THROW(test::readStored<Invoice>(test::storedWithout(invoice, {15})), TypeError);
}

TEST(InvoicePlan, JsonDefaults) {
  const ManualClock clock(DateTime::local(2026, 5, 1, 9));
  const InvoicePlan plan = InvoicePlan::fromJson(Json::parse(R"({"start_date":20240501,"financed":90000.5})"));
  EXPECT_EQ(plan.startDate, Clock::now());
  EXPECT_EQ(plan.updatedAt, Clock::now());
  EXPECT_EQ(plan.financed, 90'000);
  EXPECT_EQ(plan.count, 0);
  EXPECT_FALSE(plan.dayOfMonth);
  EXPECT_EQ(plan.clientId, u"null"_s);
  EXPECT_EQ(plan.customerName, u""_s);

  const Json json = plan.toJson();
  EXPECT_TRUE(json.contains("day_of_month") && json["day_of_month"].is_null());
  EXPECT_EQ(json["start_date"], "2026-05-01T09:00:00.000");
  EXPECT_THROW(InvoicePlan::fromJson(Json::parse(R"({"per_month":"10000"})")), JsonTypeError);
}

}  // namespace
}  // namespace kelvaro
