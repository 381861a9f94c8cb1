/*
 * Runs ten record types through their stored form and, where a type has both directions, through
 * JSON. A maker function fills a record, caseOf() wraps it in a RecordCase, records() lists the
 * cases, and two parameterised suites run over them. The suites go there and back, then compare
 * the second output with the first, so no record needs an equality operator. The makers run when a
 * test calls a case's functions, not when the cases are listed. A new stored field needs a value
 * in its maker and a higher count in records().
 */
#include <gtest/gtest.h>

#include "data/models/installment_entry.h"
#include "data/models/invoice.h"
#include "data/models/invoice_plan.h"
#include "data/models/phone_record.h"
#include "data/models/product.h"
#include "data/models/record_registry.h"
#include "data/models/sale_reversal.h"
#include "data/models/shop_model.h"
#include "data/models/stock_movement.h"
#include "data/models/stock_transfer.h"
#include "data/models/user_model.h"
#include "data/record_test_support.h"

// Every field of every record survives the stored form, and those that travel survive the JSON form, both with
// every field set and with every field that may be absent left absent.

namespace kelvaro {
namespace {

using test::readStored;
using test::storedForm;

const DateTime bought = DateTime::local(2026, 1, 5, 11, 30);
const DateTime sold = DateTime::local(2026, 2, 14, 17, 45, 12);
// With the seconds above and the milliseconds here, a reader that dropped the finer part of a time
// would produce a different second form.
const DateTime changed = DateTime::utc(2026, 3, 1, 8, 0, 0) + std::chrono::milliseconds(250);

// A field left at its default would come back equal even if the reader skipped it, so a new field
// belongs here with some other value. The same goes for the makers below.
PhoneRecord fullPhone() {
  PhoneRecord p;
  p.clientId = u"ph-1"_s;
  p.serverId = u"901"_s;
  p.shopId = u"shop-1"_s;
  p.buyDate = bought;
  p.brand = u"Samsung"_s;
  p.model = u"A54"_s;
  p.imei = u"356938035643809"_s;
  // Two entries, so that a lost or swapped element changes the second form.
  p.imeis = {u"356938035643809"_s, u"356938035643817"_s};
  p.condition = phone_condition::average;
  p.buyPrice = 62'000;
  p.sellerName = u"Bilal Traders"_s;
  p.sellerPhone = u"03001234567"_s;
  p.sellerCnic = u"42101-1234567-1"_s;
  p.hasPhoto = true;
  p.imageUrl = u"https://img.example/1.jpg"_s;
  p.hasCharger = true;
  p.hasBox = true;
  p.hasEarphones = true;
  p.accessoriesNote = u"cover"_s;
  p.ram = u"8 GB"_s;
  p.storage = u"256 GB"_s;
  p.color = u"black"_s;
  p.returnWindowDays = 7;
  p.isReturned = true;
  p.returnDate = sold.addDays(2).startOfDay();
  p.returnReason = u"screen"_s;
  p.creditApplied = 1'500;
  p.purchaseCreditAmount = 20'000;
  p.purchaseDueDate = bought.addDays(30).startOfDay();
  p.sellDate = sold.startOfDay();
  p.sellPrice = 75'000;
  p.buyerName = u"Ayesha"_s;
  p.buyerPhone = u"03111234567"_s;
  p.buyerCnic = u"42101-7654321-2"_s;
  p.paymentMethod = u"easypaisa"_s;
  p.paymentRef = u"TX-77"_s;
  p.isInstallment = true;
  // 25,000 paid and 5 instalments of 10,000 make up the total of 75,000. The round trips do not
  // check this sum.
  p.installmentPaid = 25'000;
  p.installmentTotal = 75'000;
  p.installmentPerMonth = 10'000;
  p.installmentCount = 5;
  p.installmentDayOfMonth = 10;
  p.isSynced = true;
  p.isDeleted = true;
  p.updatedAt = changed;
  p.createdAt = bought;
  p.retailPrice = 78'000;
  p.tradeInInvoiceId = u"inv-3"_s;
  p.ptaStatus = pta_status::approved;
  p.batteryHealth = 91;
  p.grade = phone_grade::openBox;
  p.inspection = QStringList{inspection_check::faceId, inspection_check::sim};
  p.wholesalePrice = 72'000;
  p.warrantyDays = 30;
  p.category = u"Android"_s;
  p.guarantorName = u"Kamran"_s;
  p.guarantorPhone = u"03211234567"_s;
  p.guarantorCnic = u"42101-1111111-3"_s;
  p.guarantorAddress = u"Jinnah Road"_s;
  p.qistLog = u"2026-02-20 | Ali | Per month 9000 -> 10000"_s;
  p.isUsed = true;
  return p;
}

// Reversed and deleted at once, though either is enough to stop a payment from counting; what
// matters here is that both fields are kept.
InstallmentEntry fullInstalment() {
  InstallmentEntry e;
  e.clientId = u"in-1"_s;
  e.serverId = u"77"_s;
  e.phoneClientId = u"ph-1"_s;
  e.paymentDate = sold;
  e.amount = 10'000;
  e.paymentMethod = u"cash"_s;
  e.note = u"Down payment"_s;
  e.isSynced = true;
  e.createdAt = sold;
  e.reversalClientId = u"rv-1"_s;
  e.isDeleted = true;
  return e;
}

SaleReversal fullReversal() {
  SaleReversal r;
  r.clientId = u"rv-1"_s;
  r.serverId = u"55"_s;
  r.shopId = u"shop-1"_s;
  r.phoneClientId = u"ph-1"_s;
  r.reversedAt = sold.addDays(3).startOfDay();
  r.reason = u"screen"_s;
  r.buyerName = u"Ayesha"_s;
  r.buyerPhone = u"03111234567"_s;
  r.buyerCnic = u"42101-7654321-2"_s;
  r.salePrice = 75'000;
  r.wasInstallment = true;
  r.installmentPaid = 25'000;
  r.settlement = settlement_kind::credit;
  r.settlementAmount = 20'000;
  r.note = u"kept as credit"_s;
  r.processedByName = u"Ali"_s;
  // What is left of 75,000 after the 25,000 already paid.
  r.balanceBefore = 50'000;
  r.balanceAfter = 0;
  r.isSynced = true;
  r.isDeleted = true;
  r.updatedAt = changed;
  r.createdAt = sold;
  r.phoneLabel = u"Samsung A54"_s;
  r.creditApplied = 1'500;
  return r;
}

ShopModel fullShop() {
  ShopModel s;
  s.id = u"shop-1"_s;
  s.name = u"City Mobiles"_s;
  s.ownerName = u"Imran"_s;
  s.phone = u"0812345678"_s;
  s.city = u"Quetta"_s;
  s.address = u"Liaquat Bazaar"_s;
  // Not off, because that is what a shop without this field gets, and a lost value would go
  // unnoticed.
  s.creditLimitMode = credit_limit_mode::warn;
  s.enabledModules = QStringList{u"sales"_s, u"-sales.invoices"_s};
  return s;
}

UserModel fullUser() {
  UserModel u;
  u.id = u"12"_s;
  u.shopId = u"shop-1"_s;
  u.name = u"Ali"_s;
  u.email = u"ali@example.com"_s;
  // JSON without a role or is_active gives an active owner, so both are set the other way here.
  u.role = user_role::cashier;
  u.canSeeBuyPrice = true;
  u.isActive = false;
  u.phone = u"03001112223"_s;
  u.canDownloadReports = true;
  u.canEditShop = true;
  u.canManageStaff = true;
  u.canManageExpenses = true;
  u.canViewReports = true;
  u.canOverrideCreditLimit = true;
  u.roleId = 4;
  u.roleName = u"Cashier"_s;
  return u;
}

Invoice fullInvoice() {
  Invoice i;
  i.clientId = u"inv-1"_s;
  i.shopId = u"shop-1"_s;
  i.branchId = u"br-2"_s;
  i.number = u"INV-2026-0042"_s;
  i.date = sold;
  i.customerName = u"Ayesha"_s;
  i.customerPhone = u"03111234567"_s;
  i.phoneIds = {u"ph-1"_s, u"ph-2"_s};
  i.stockBillId = u"bill:1771000000000000"_s;
  // 152,000 less 2,000 discount, plus 1,000 tax and 500 shipping, gives the total of 151,500. The
  // two payments of 100,000 and 41,500 and the trade-in of 10,000 add up to the same.
  i.subTotal = 152'000;
  i.discount = 2'000;
  i.tax = 1'000;
  i.shipping = 500;
  i.total = 151'500;
  i.payMethods = {u"cash"_s, u"acct:meezan"_s};
  i.payAmounts = {100'000, 41'500};
  i.tradeInValue = 10'000;
  i.tradeInPhoneId = u"ph-9"_s;
  i.isCancelled = true;
  i.note = u"gift wrap"_s;
  i.createdBy = u"Ali"_s;
  i.accessoriesTotal = 2'000;
  return i;
}

InvoicePlan fullPlan() {
  InvoicePlan p;
  p.clientId = u"inv-1"_s;
  p.shopId = u"shop-1"_s;
  p.invoiceId = u"inv-1"_s;
  p.invoiceNumber = u"INV-2026-0042"_s;
  p.customerName = u"Ayesha"_s;
  p.customerPhone = u"03111234567"_s;
  p.guarantorName = u"Kamran"_s;
  p.guarantorPhone = u"03211234567"_s;
  p.guarantorCnic = u"42101-1111111-3"_s;
  p.guarantorAddress = u"Jinnah Road"_s;
  // 12 instalments of 10,000 cover the 120,000, and with the down payment of 31,500 the plan
  // matches the total of the invoice above.
  p.financed = 120'000;
  p.downPayment = 31'500;
  p.count = 12;
  p.perMonth = 10'000;
  p.dayOfMonth = 5;
  p.startDate = sold;
  p.note = u"first due in March"_s;
  p.isCancelled = true;
  p.updatedAt = changed;
  p.createdAt = sold;
  return p;
}

Product fullProduct() {
  Product p;
  p.clientId = u"pr:1771000000000000:1"_s;
  p.shopId = u"shop-1"_s;
  p.branchId = u"br-2"_s;
  p.name = u"Fast charger 25W"_s;
  p.category = u"Chargers"_s;
  p.barcode = u"8901234567890"_s;
  // Cost, wholesale and retail price are all different (900, 1,200 and 1,400), so a reader that
  // mixed them up would change the bytes.
  p.costPrice = 900;
  p.retailPrice = 1'400;
  p.reorderLevel = 5;
  p.isDeleted = true;
  p.createdAt = bought;
  p.wholesalePrice = 1'200;
  p.sku = u"CH-25"_s;
  p.brand = u"Samsung"_s;
  p.unit = u"pcs"_s;
  p.location = u"drawer 3"_s;
  p.notes = u"original"_s;
  p.supplierName = u"Bilal Traders"_s;
  p.warrantyDays = 90;
  p.compatibility = u"USB-C phones"_s;
  p.isActive = false;
  p.updatedAt = changed;
  return p;
}

StockMovement fullMovement() {
  StockMovement m;
  m.clientId = u"sm:1771000000000000:2"_s;
  m.shopId = u"shop-1"_s;
  m.branchId = u"br-2"_s;
  m.productId = u"pr:1771000000000000:1"_s;
  m.date = sold;
  m.kind = movement_kind::sale;
  // Negative for a sale, so the sign has to survive the round trip as well.
  m.quantity = -3;
  m.unitPrice = 1'400;
  m.unitCost = 900;
  m.partyName = u"Ayesha"_s;
  m.partyPhone = u"03111234567"_s;
  m.paymentMethod = u"cash"_s;
  m.creditAmount = 1'000;
  m.note = u"bundle"_s;
  m.billId = u"bill:1771000000000000"_s;
  m.isDeleted = true;
  // Differs from 3 × 1,400 = 4,200 on purpose of the comparison: a reader that worked out the
  // total instead of reading it would give other bytes.
  m.lineTotal = 4'000;
  return m;
}

StockTransfer fullTransfer() {
  StockTransfer t;
  t.clientId = u"xfer:1771000000000000:3"_s;
  t.shopId = u"shop-1"_s;
  t.number = u"TRF-0007"_s;
  t.fromBranch = StockTransfer::mainBranch;
  t.toBranch = u"br-2"_s;
  t.productId = u"ph-1"_s;
  t.productName = u"Samsung A54"_s;
  t.quantity = 1;
  t.status = transfer_status::received;
  t.sentAt = sold;
  t.receivedAt = sold.addDays(1);
  t.sentBy = u"Ali"_s;
  t.receivedBy = u"Sana"_s;
  t.note = u"fragile"_s;
  // Copied from clientId, which therefore has to be set first.
  t.billId = t.clientId;
  t.isDeleted = true;
  t.updatedAt = changed;
  t.createdAt = sold;
  t.itemKind = transfer_item_kind::phone;
  return t;
}

// One record type, hidden behind std::function so that cases for different types fit in one
// vector. Calling an empty jsonTwice would throw std::bad_function_call, so it has to be tested or
// filtered out first.
struct RecordCase {
  const char* name;
  int typeId;
  // Written by hand in records() and not taken from the type, so a stored field that is added or
  // dropped without updating the count fails the test.
  int fieldCount;
  /// The stored forms of the full record and of a bare one, each next to its form once read back.
  std::function<std::vector<std::pair<QByteArray, QByteArray>>()> storedTwice;
  /// The JSON of the full record next to that of its `fromJson`; empty for a type that does not travel both ways.
  std::function<std::pair<Json, Json>()> jsonTwice;
};

// R is deduced from the return type of the maker, which leaves just the name and the count to be
// matched by hand.
template <class R>
RecordCase caseOf(const char* name, int fieldCount, R (*full)()) {
  RecordCase c{.name = name, .typeId = R::typeId, .fieldCount = fieldCount, .storedTwice = [full] {
                 std::vector<std::pair<QByteArray, QByteArray>> forms;
                 // R() leaves its fields at their defaults, so reading must not fill in a value
                 // for one that was stored as absent.
                 for (const R& record : {full(), R()}) {
                   const QByteArray stored = storedForm(record);
                   forms.emplace_back(stored, storedForm(readStored<R>(stored)));
                 }
                 return forms;
               }};
  // For a type that lacks fromJson() or toJson() the requires expression is false. The block is
  // then dropped at compile time instead of failing to build, and jsonTwice stays empty.
  if constexpr (requires { R::fromJson(Json()).toJson(); }) {
    c.jsonTwice = [full] {
      // Only what toJson() writes is compared. A member kept out of the JSON is covered by the
      // stored form alone.
      const Json json = full().toJson();
      return std::pair(json, R::fromJson(json).toJson());
    };
  }
  return c;
}

std::vector<RecordCase> records() {
  return {caseOf("PhoneRecord", 61, fullPhone),      caseOf("InstallmentEntry", 11, fullInstalment),
          caseOf("ShopModel", 8, fullShop),          caseOf("UserModel", 16, fullUser),
          caseOf("SaleReversal", 24, fullReversal),  caseOf("Invoice", 22, fullInvoice),
          caseOf("Product", 22, fullProduct),        caseOf("StockMovement", 17, fullMovement),
          caseOf("StockTransfer", 19, fullTransfer), caseOf("InvoicePlan", 20, fullPlan)};
}

std::vector<RecordCase> recordsSentBothWays() {
  std::vector<RecordCase> cases = records();
  // An empty std::function tests as false, which marks the types without a JSON round trip.
  std::erase_if(cases, [](const RecordCase& c) { return !c.jsonTwice; });
  return cases;
}

// GoogleTest makes this part of the test's name, so it may hold only letters, digits and
// underscores and has to differ between cases.
std::string nameOf(const testing::TestParamInfo<RecordCase>& info) {
  return info.param.name;
}

// The two suites need separate fixtures because each is instantiated with its own list of cases.
class StoredForm : public testing::TestWithParam<RecordCase> {};
class JsonForm : public testing::TestWithParam<RecordCase> {};

TEST_P(StoredForm, ReadsBackWhole) {
  const RecordCase& c = GetParam();
  for (const auto& [stored, again] : c.storedTwice()) {
    // Ends the test before the two leading bytes are indexed if the form is too short to have
    // them.
    ASSERT_GE(stored.size(), 2);
    // The cast to quint8 keeps bytes above 127 from turning negative where char is signed.
    EXPECT_EQ(quint8(stored[0]), c.typeId + 32);
    // The count has to hold for the bare record too, 61 for both forms of PhoneRecord, so absent
    // values are still written under their field numbers.
    EXPECT_EQ(quint8(stored[1]), c.fieldCount);
    // Compared as spaced hex text, so a failure prints readable bytes.
    EXPECT_EQ(again.toHex(' ').toStdString(), stored.toHex(' ').toStdString());
  }
}

TEST_P(JsonForm, ReadsBackWhole) {
  // The list for this suite leaves out cases with an empty jsonTwice, so there is always a
  // function to call.
  const auto [json, again] = GetParam().jsonTwice();
  EXPECT_EQ(again, json);
}

INSTANTIATE_TEST_SUITE_P(Records, StoredForm, testing::ValuesIn(records()), nameOf);
INSTANTIATE_TEST_SUITE_P(Records, JsonForm, testing::ValuesIn(recordsSentBothWays()), nameOf);

TEST(RecordRegistry, RegisteringTwiceAddsNothing) {
  // Uses a registry of its own, since the one the other tests share is const and already filled.
  TypeRegistry registry;
  registerBuiltInAdapters(registry);
  registerRecordAdapters(registry);
  // A repeated registration must be accepted quietly and leave the adapters in place.
  EXPECT_NO_THROW(registerRecordAdapters(registry));
  EXPECT_TRUE(registry.isAdapterRegistered(PhoneRecord::typeId));
}

}  // namespace
}  // namespace kelvaro
