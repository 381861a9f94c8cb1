// The stored and JSON forms of every record type, checked alike: what a round trip keeps, the keys the server
// sees, and how records written by older or newer versions of the program read.

#include <gtest/gtest.h>

#include "data/models/account.h"
#include "data/models/audit_event.h"
#include "data/models/cheque.h"
#include "data/models/contact_entry.h"
#include "data/models/customer_profile.h"
#include "data/models/day_close.h"
#include "data/models/loan_entry.h"
#include "data/models/phone_model_entry.h"
#include "data/models/purchase_return_entry.h"
#include "data/models/reminder.h"
#include "data/models/repair_ticket.h"
#include "data/models/saved_quotation.h"
#include "data/models/shop_extra.h"
#include "data/models/voucher.h"
#include "data/record_test_support.h"

namespace kelvaro {
namespace {

using namespace std::chrono_literals;
using test::readStored;
using test::StoredFields;
using test::storedForm;

// Times in both zones, one with microseconds, so that a field written in the wrong form shows.
const DateTime morning = DateTime::local(2026, 3, 9, 10, 15) + 250us;
const DateTime noonUtc = DateTime::utc(2026, 3, 9, 7, 0);
const DateTime lastWeek = DateTime::local(2026, 3, 2, 18, 40);

/// A record of each type with every field set and no value a default, how many fields it stores, the members of its
/// JSON form in order, and the field numbers that a stored record may lack.
template <class R>
struct Sample;

template <>
struct Sample<Account> {
  static constexpr int fieldCount = 12;
  static constexpr const char* jsonKeys = "client_id name type opening_balance note is_active is_deleted";
  static inline const std::vector<int> mayLack = {1, 5, 6, 7, 8, 9};
  static Account make() {
    Account account;
    account.clientId = u"acc-1"_s;
    account.serverId = u"77"_s;
    account.shopId = u"shop-1"_s;
    account.name = u"Meezan Bank"_s;
    account.type = account_type::bank;
    account.openingBalance = -2'500;
    account.note = u"current account"_s;
    account.isActive = false;
    account.isSynced = true;
    account.isDeleted = true;
    account.updatedAt = morning;
    account.createdAt = noonUtc;
    return account;
  }
};

template <>
struct Sample<Voucher> {
  static constexpr int fieldCount = 18;
  static constexpr const char* jsonKeys =
      "client_id account_client_id account_name number type amount date description party_name party_phone "
      "party_type phone_client_id is_deleted";
  static inline const std::vector<int> mayLack = {1, 3, 4, 9, 10, 11, 12, 13, 14, 17};
  static Voucher make() {
    Voucher voucher;
    voucher.clientId = u"v-1"_s;
    voucher.serverId = u"78"_s;
    voucher.shopId = u"shop-1"_s;
    voucher.accountClientId = u"acc-1"_s;
    voucher.accountName = u"Cash Drawer"_s;
    voucher.number = u"CPV-000042"_s;
    voucher.type = voucher_type::payment;
    voucher.amount = 12'000;
    voucher.date = DateTime::local(2026, 3, 9);
    voucher.description = u"Phone purchase"_s;
    voucher.partyName = u"City Mobiles"_s;
    voucher.partyPhone = u"0300-1234567"_s;
    voucher.partyType = u"supplier"_s;
    voucher.isSynced = true;
    voucher.isDeleted = true;
    voucher.updatedAt = morning;
    voucher.createdAt = noonUtc;
    voucher.phoneClientId = u"ph-9"_s;
    return voucher;
  }
};

template <>
struct Sample<DayClose> {
  static constexpr int fieldCount = 14;
  static constexpr const char* jsonKeys =
      "client_id shop_id branch_id date opening_cash cash_in cash_out expected_cash counted_cash difference note "
      "closed_by closed_at is_deleted";
  static inline const std::vector<int> mayLack = {2, 10, 11};
  static DayClose make() {
    DayClose close;
    close.clientId = u"dc:shop-1:20260309"_s;
    close.shopId = u"shop-1"_s;
    close.branchId = u"br-2"_s;
    close.date = DateTime::local(2026, 3, 9);
    close.openingCash = 10'000;
    close.cashIn = 5'000;
    close.cashOut = 2'000;
    close.expectedCash = 13'000;
    close.countedCash = 12'900;
    close.difference = -100;
    close.note = u"short by a hundred"_s;
    close.closedBy = u"Ali"_s;
    close.closedAt = morning;
    close.isDeleted = true;
    return close;
  }
};

template <>
struct Sample<Cheque> {
  static constexpr int fieldCount = 18;
  static constexpr const char* jsonKeys =
      "client_id shop_id direction number bank party_name party_phone party_type amount cheque_date status "
      "cleared_at account_client_id voucher_client_id note is_deleted updated_at created_at";
  static inline const std::vector<int> mayLack = {4, 5, 6, 11, 12, 13, 14};
  static Cheque make() {
    Cheque cheque;
    cheque.clientId = u"chq-1"_s;
    cheque.shopId = u"shop-1"_s;
    cheque.direction = cheque_direction::issued;
    cheque.number = u"004512"_s;
    cheque.bank = u"HBL"_s;
    cheque.partyName = u"City Mobiles"_s;
    cheque.partyPhone = u"0300-1234567"_s;
    cheque.partyType = u"supplier"_s;
    cheque.amount = 75'000;
    cheque.chequeDate = lastWeek;
    cheque.status = cheque_status::cleared;
    cheque.clearedAt = noonUtc;
    cheque.accountClientId = u"acc-1"_s;
    cheque.voucherClientId = u"v-1"_s;
    cheque.note = u"post-dated"_s;
    cheque.isDeleted = true;
    cheque.updatedAt = morning;
    cheque.createdAt = lastWeek;
    return cheque;
  }
};

template <>
struct Sample<LoanEntry> {
  static constexpr int fieldCount = 18;
  static constexpr const char* jsonKeys =
      "client_id shop_id number direction kind loan_id party_name party_phone amount date due_date note "
      "account_client_id account_name voucher_client_id is_deleted updated_at created_at";
  static inline const std::vector<int> mayLack = {7, 10, 11, 12, 13, 14};
  static LoanEntry make() {
    LoanEntry entry;
    entry.clientId = u"ln-2"_s;
    entry.shopId = u"shop-1"_s;
    entry.number = u"LR-0003"_s;
    entry.direction = loan_direction::taken;
    entry.kind = loan_kind::repayment;
    entry.loanId = u"ln-1"_s;
    entry.partyName = u"Bilal"_s;
    entry.partyPhone = u"0321-7654321"_s;
    entry.amount = 20'000;
    entry.date = morning;
    entry.dueDate = noonUtc;
    entry.note = u"Advance used"_s;
    entry.accountClientId = u"acc-1"_s;
    entry.accountName = u"Cash Drawer"_s;
    entry.voucherClientId = u"v-2"_s;
    entry.isDeleted = true;
    entry.updatedAt = morning;
    entry.createdAt = lastWeek;
    return entry;
  }
};

template <>
struct Sample<CustomerProfile> {
  static constexpr int fieldCount = 12;
  static constexpr const char* jsonKeys = "client_id customer_key name phone credit_limit note is_deleted";
  static inline const std::vector<int> mayLack = {1, 4, 5, 6, 7, 8, 9};
  static CustomerProfile make() {
    CustomerProfile profile;
    profile.clientId = u"cp-1"_s;
    profile.serverId = u"79"_s;
    profile.shopId = u"shop-1"_s;
    profile.customerKey = u"p:0300 1234567"_s;
    profile.name = u"Sana"_s;
    profile.phone = u"0300 1234567"_s;
    profile.creditLimit = 50'000;
    profile.note = u"pays on the 1st"_s;
    profile.isSynced = true;
    profile.isDeleted = true;
    profile.updatedAt = morning;
    profile.createdAt = noonUtc;
    return profile;
  }
};

template <>
struct Sample<ShopExtra> {
  static constexpr int fieldCount = 11;
  static constexpr const char* jsonKeys =
      "client_id shop_id kind key ref_id text number date is_deleted updated_at created_at";
  static inline const std::vector<int> mayLack = {4, 5, 7};
  static ShopExtra make() {
    ShopExtra extra;
    extra.clientId = u"com:shop-1:ali"_s;
    extra.shopId = u"shop-1"_s;
    extra.kind = shop_extra_kind::commission;
    extra.key = u"ali"_s;
    extra.refId = u"user-4"_s;
    extra.text = u"Ali"_s;
    extra.number = 3;
    extra.date = lastWeek;
    extra.isDeleted = true;
    extra.updatedAt = morning;
    extra.createdAt = noonUtc;
    return extra;
  }
};

template <>
struct Sample<AuditEvent> {
  static constexpr int fieldCount = 8;
  static constexpr const char* jsonKeys = "client_id shop_id branch_id at user_name action summary entity_id";
  static inline const std::vector<int> mayLack = {2, 4, 7};
  static AuditEvent make() {
    AuditEvent event;
    event.clientId = u"au:1773033300000250:7"_s;
    event.shopId = u"shop-1"_s;
    event.branchId = u"br-2"_s;
    event.at = morning;
    event.userName = u"Ali"_s;
    event.action = u"day.close"_s;
    event.summary = u"Closed 9 March"_s;
    event.entityId = u"dc:shop-1:20260309"_s;
    return event;
  }
};

template <>
struct Sample<RepairTicket> {
  static constexpr int fieldCount = 23;
  static constexpr const char* jsonKeys =
      "client_id customer_name customer_phone device_brand device_model device_imei issue_description "
      "technician_note status estimated_cost final_cost is_paid received_date promised_date completed_at "
      "delivered_at is_deleted";
  static inline const std::vector<int> mayLack = {1, 5, 6, 7, 8, 10, 12, 13, 14, 16, 17, 18, 19, 20};
  static RepairTicket make() {
    RepairTicket ticket;
    ticket.clientId = u"rt-1"_s;
    ticket.serverId = u"80"_s;
    ticket.shopId = u"shop-1"_s;
    ticket.customerKey = u"0333-1112223"_s;
    ticket.customerName = u"Hamza"_s;
    ticket.customerPhone = u"0333-1112223"_s;
    ticket.deviceBrand = u"Samsung"_s;
    ticket.deviceModel = u"A54"_s;
    ticket.deviceImei = u"356789012345678"_s;
    ticket.issueDescription = u"Cracked screen"_s;
    ticket.technicianNote = u"Panel ordered"_s;
    ticket.status = repair_status::delivered;
    ticket.estimatedCost = 8'000;
    ticket.finalCost = 7'500;
    ticket.isPaid = true;
    ticket.receivedDate = DateTime::local(2026, 3, 2);
    ticket.promisedDate = DateTime::local(2026, 3, 6);
    ticket.completedAt = morning;
    ticket.deliveredAt = noonUtc;
    ticket.isSynced = true;
    ticket.isDeleted = true;
    ticket.updatedAt = morning;
    ticket.createdAt = lastWeek;
    return ticket;
  }
};

template <>
struct Sample<ContactEntry> {
  static constexpr int fieldCount = 14;
  static constexpr const char* jsonKeys = "client_id type name phone cnic address notes is_active is_deleted";
  static inline const std::vector<int> mayLack = {1, 5, 6, 7, 8, 9, 10, 11};
  static ContactEntry make() {
    ContactEntry contact;
    contact.clientId = u"ct-1"_s;
    contact.serverId = u"81"_s;
    contact.shopId = u"shop-1"_s;
    contact.type = u"supplier"_s;
    contact.name = u"City Mobiles"_s;
    contact.phone = u"0300-1234567"_s;
    contact.cnic = u"35202-1234567-1"_s;
    contact.address = u"Hall Road, Lahore"_s;
    contact.notes = u"wholesale"_s;
    contact.isActive = false;
    contact.isSynced = true;
    contact.isDeleted = true;
    contact.updatedAt = morning;
    contact.createdAt = noonUtc;
    return contact;
  }
};

template <>
struct Sample<PurchaseReturnEntry> {
  static constexpr int fieldCount = 21;
  static constexpr const char* jsonKeys =
      "client_id phone_client_id phone_label returned_at reason seller_name seller_phone seller_cnic buy_price "
      "was_on_credit amount_paid settlement settlement_amount note processed_by_name is_deleted";
  static inline const std::vector<int> mayLack = {1, 4, 6, 7, 8, 9, 15, 16};
  static PurchaseReturnEntry make() {
    PurchaseReturnEntry entry;
    entry.clientId = u"pr-1"_s;
    entry.serverId = u"82"_s;
    entry.shopId = u"shop-1"_s;
    entry.phoneClientId = u"ph-9"_s;
    entry.phoneLabel = u"Vivo Y20"_s;
    entry.returnedAt = DateTime::local(2026, 3, 9);
    entry.reason = u"Dead on arrival"_s;
    entry.sellerName = u"Usman"_s;
    entry.sellerPhone = u"0345-9998887"_s;
    entry.sellerCnic = u"35202-7654321-3"_s;
    entry.buyPrice = 30'000;
    entry.wasOnCredit = true;
    entry.amountPaid = 10'000;
    entry.settlement = return_settlement::credit;
    entry.settlementAmount = 8'000;
    entry.note = u"credit against next lot"_s;
    entry.processedByName = u"Ali"_s;
    entry.isSynced = true;
    entry.isDeleted = true;
    entry.updatedAt = morning;
    entry.createdAt = noonUtc;
    return entry;
  }
};

template <>
struct Sample<PhoneModelEntry> {
  static constexpr int fieldCount = 14;
  static constexpr const char* jsonKeys =
      "client_id brand model default_rate ram storage times_used is_active is_deleted";
  static inline const std::vector<int> mayLack = {1, 5, 6, 7, 8, 9, 10, 11};
  static PhoneModelEntry make() {
    PhoneModelEntry entry;
    entry.clientId = u"pm-1"_s;
    entry.serverId = u"83"_s;
    entry.shopId = u"shop-1"_s;
    entry.brand = u"Infinix"_s;
    entry.model = u"Hot 40"_s;
    entry.defaultRate = 38'000;
    entry.ram = u"8 GB"_s;
    entry.storage = u"256 GB"_s;
    entry.timesUsed = 12;
    entry.isActive = false;
    entry.isSynced = true;
    entry.isDeleted = true;
    entry.updatedAt = morning;
    entry.createdAt = noonUtc;
    return entry;
  }
};

template <>
struct Sample<SavedQuotation> {
  static constexpr int fieldCount = 11;
  static inline const std::vector<int> mayLack = {2, 3, 4, 8, 10};
  static SavedQuotation make() {
    SavedQuotation quotation;
    quotation.clientId = u"q-1"_s;
    quotation.shopId = u"shop-1"_s;
    quotation.customerName = u"Sana"_s;
    quotation.customerPhone = u"0300 1234567"_s;
    quotation.notes = u"valid with box"_s;
    quotation.itemsJson = u"[]"_s;
    quotation.total = 41'000;
    quotation.createdAt = morning;
    quotation.expiresAt = noonUtc;
    quotation.isDeleted = true;
    quotation.isManual = true;
    return quotation;
  }
};

template <>
struct Sample<Reminder> {
  static constexpr int fieldCount = 8;
  static inline const std::vector<int> mayLack = {2, 5, 6, 7};
  static Reminder make() {
    Reminder reminder;
    reminder.id = u"r-1"_s;
    reminder.title = u"Call about the repair"_s;
    reminder.details = u"Screen arrived"_s;
    reminder.isCompleted = true;
    reminder.createdAt = lastWeek;
    reminder.completedAt = morning;
    reminder.customerName = u"Hamza"_s;
    reminder.customerPhone = u"+92 333 1112223"_s;
    return reminder;
  }
};

template <class R>
class RecordForms : public testing::Test {};
template <class R>
class RecordJsonForms : public testing::Test {};

using RecordTypes =
    testing::Types<Account, Voucher, DayClose, Cheque, LoanEntry, CustomerProfile, ShopExtra, AuditEvent, RepairTicket,
                   ContactEntry, PurchaseReturnEntry, PhoneModelEntry, SavedQuotation, Reminder>;
TYPED_TEST_SUITE(RecordForms, RecordTypes);
using JsonRecordTypes = testing::Types<Account, Voucher, DayClose, Cheque, LoanEntry, CustomerProfile, ShopExtra,
                                       AuditEvent, RepairTicket, ContactEntry, PurchaseReturnEntry, PhoneModelEntry>;
TYPED_TEST_SUITE(RecordJsonForms, JsonRecordTypes);

TYPED_TEST(RecordForms, StoredFormKeepsEveryFieldUnderItsTypeAndCount) {
  const TypeParam record = Sample<TypeParam>::make();
  const QByteArray bytes = storedForm(record);
  ASSERT_GE(bytes.size(), 2);
  EXPECT_EQ(quint8(bytes[0]), TypeParam::typeId + 32);
  EXPECT_EQ(quint8(bytes[1]), Sample<TypeParam>::fieldCount);
  EXPECT_EQ(storedForm(readStored<TypeParam>(bytes)), bytes);

  // Fields go in ascending number order.
  const StoredFields stored = StoredFields::of(bytes);
  for (int i = 0; i < int(stored.fields.size()); ++i) EXPECT_EQ(stored.fields[i].first, i);
}

TYPED_TEST(RecordJsonForms, HaveTheServersKeysInOrderAndReadBackTheSame) {
  const Json json = Sample<TypeParam>::make().toJson();
  QStringList keys;
  for (const auto& [key, value] : json.items()) keys.append(QString::fromStdString(key));
  EXPECT_EQ(keys.join(u' '), QString::fromLatin1(Sample<TypeParam>::jsonKeys));

  const TypeParam back = TypeParam::fromJson(json);
  EXPECT_EQ(back.toJson(), json);
  if constexpr (requires { back.isSynced; }) EXPECT_TRUE(back.isSynced);
}

TYPED_TEST(RecordForms, OlderRecordsLackOnlyFieldsWithADefault) {
  const StoredFields full = StoredFields::of(storedForm(Sample<TypeParam>::make()));
  const StoredFields fresh = StoredFields::of(storedForm(TypeParam()));
  const auto& mayLack = Sample<TypeParam>::mayLack;

  for (int number = 0; number < Sample<TypeParam>::fieldCount; ++number) {
    const QByteArray older = full.without(number).bytes();
    if (std::ranges::find(mayLack, number) == mayLack.end()) {
      EXPECT_THROW(readStored<TypeParam>(older), TypeError) << "field " << number;
      continue;
    }
    // A missing field reads as a new record has it.
    StoredFields expected = full;
    std::ranges::find(expected.fields, number, &std::pair<int, Value>::first)->second = fresh.at(number);
    EXPECT_EQ(storedForm(readStored<TypeParam>(older)), expected.bytes()) << "field " << number;
  }
}

TYPED_TEST(RecordForms, NewerRecordsReadWithTheirUnknownFieldsIgnored) {
  const QByteArray bytes = storedForm(Sample<TypeParam>::make());
  StoredFields newer = StoredFields::of(bytes);
  newer.fields.emplace_back(200, Value(u"from a later version"_s));
  newer.fields.emplace_back(Sample<TypeParam>::fieldCount, Value(qint64(7)));
  EXPECT_EQ(storedForm(readStored<TypeParam>(newer.bytes())), bytes);
}

TYPED_TEST(RecordForms, AFieldOfAnotherKindOrTooFewBytesAreRefused) {
  StoredFields wrong = StoredFields::of(storedForm(Sample<TypeParam>::make()));
  wrong.fields[0].second = Value(true);
  EXPECT_THROW(readStored<TypeParam>(wrong.bytes()), TypeError);

  QByteArray cut = storedForm(Sample<TypeParam>::make());
  cut[1] = char(Sample<TypeParam>::fieldCount + 1);
  EXPECT_THROW(readStored<TypeParam>(cut), RangeError);
}

}  // namespace
}  // namespace kelvaro
