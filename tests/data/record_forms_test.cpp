// The stored and JSON forms of every record type, checked alike: what a round trip keeps, the keys the server
// sees, and how records written by older or newer versions of the program read.

#include <gtest/gtest.h>

#include "data/models/account.h"
#include "data/models/audit_event.h"
#include "data/models/cheque.h"
#include "data/models/contact_entry.h"
#include "data/models/customer_profile.h"
#include "data/models/day_close.h"
#include "data/models/installment_entry.h"
#include "data/models/invoice.h"
#include "data/models/invoice_plan.h"
#include "data/models/loan_entry.h"
#include "data/models/phone_model_entry.h"
#include "data/models/phone_record.h"
#include "data/models/product.h"
#include "data/models/purchase_return_entry.h"
#include "data/models/record_registry.h"
#include "data/models/reminder.h"
#include "data/models/repair_ticket.h"
#include "data/models/sale_reversal.h"
#include "data/models/saved_quotation.h"
#include "data/models/shop_extra.h"
#include "data/models/shop_model.h"
#include "data/models/stock_movement.h"
#include "data/models/stock_transfer.h"
#include "data/models/user_model.h"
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
const DateTime bought = DateTime::local(2026, 1, 5, 11, 30);
const DateTime sold = DateTime::local(2026, 2, 14, 17, 45, 12);
const DateTime changed = DateTime::utc(2026, 3, 1, 8, 0, 0) + 250ms;

/// A record of each type with every field set and no value a default, how many fields it stores and, where they are
/// pinned, the members of its JSON form in order and the field numbers that a stored record may lack.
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

template <>
struct Sample<PhoneRecord> {
  static constexpr int fieldCount = 61;
  static PhoneRecord make() {
    PhoneRecord p;
    p.clientId = u"ph-1"_s;
    p.serverId = u"901"_s;
    p.shopId = u"shop-1"_s;
    p.buyDate = bought;
    p.brand = u"Samsung"_s;
    p.model = u"A54"_s;
    p.imei = u"356938035643809"_s;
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
};

template <>
struct Sample<InstallmentEntry> {
  static constexpr int fieldCount = 11;
  static InstallmentEntry make() {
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
};

template <>
struct Sample<SaleReversal> {
  static constexpr int fieldCount = 24;
  static SaleReversal make() {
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
};

template <>
struct Sample<ShopModel> {
  static constexpr int fieldCount = 8;
  static ShopModel make() {
    ShopModel s;
    s.id = u"shop-1"_s;
    s.name = u"City Mobiles"_s;
    s.ownerName = u"Imran"_s;
    s.phone = u"0812345678"_s;
    s.city = u"Quetta"_s;
    s.address = u"Liaquat Bazaar"_s;
    s.creditLimitMode = credit_limit_mode::warn;
    s.enabledModules = QStringList{u"sales"_s, u"-sales.invoices"_s};
    return s;
  }
};

template <>
struct Sample<UserModel> {
  static constexpr int fieldCount = 16;
  static UserModel make() {
    UserModel u;
    u.id = u"12"_s;
    u.shopId = u"shop-1"_s;
    u.name = u"Ali"_s;
    u.email = u"ali@example.com"_s;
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
};

template <>
struct Sample<Invoice> {
  static constexpr int fieldCount = 22;
  static Invoice make() {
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
};

template <>
struct Sample<InvoicePlan> {
  static constexpr int fieldCount = 20;
  static InvoicePlan make() {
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
};

template <>
struct Sample<Product> {
  static constexpr int fieldCount = 22;
  static Product make() {
    Product p;
    p.clientId = u"pr:1771000000000000:1"_s;
    p.shopId = u"shop-1"_s;
    p.branchId = u"br-2"_s;
    p.name = u"Fast charger 25W"_s;
    p.category = u"Chargers"_s;
    p.barcode = u"8901234567890"_s;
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
};

template <>
struct Sample<StockMovement> {
  static constexpr int fieldCount = 17;
  static StockMovement make() {
    StockMovement m;
    m.clientId = u"sm:1771000000000000:2"_s;
    m.shopId = u"shop-1"_s;
    m.branchId = u"br-2"_s;
    m.productId = u"pr:1771000000000000:1"_s;
    m.date = sold;
    m.kind = movement_kind::sale;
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
    m.lineTotal = 4'000;
    return m;
  }
};

template <>
struct Sample<StockTransfer> {
  static constexpr int fieldCount = 19;
  static StockTransfer make() {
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
    t.billId = t.clientId;
    t.isDeleted = true;
    t.updatedAt = changed;
    t.createdAt = sold;
    t.itemKind = transfer_item_kind::phone;
    return t;
  }
};

template <class R>
class RecordForms : public testing::Test {};
template <class R>
class RecordJsonForms : public testing::Test {};

using RecordTypes = testing::Types<Account, Voucher, DayClose, Cheque, LoanEntry, CustomerProfile, ShopExtra,
                                   AuditEvent, RepairTicket, ContactEntry, PurchaseReturnEntry, PhoneModelEntry,
                                   SavedQuotation, Reminder, PhoneRecord, InstallmentEntry, SaleReversal, ShopModel,
                                   UserModel, Invoice, InvoicePlan, Product, StockMovement, StockTransfer>;
TYPED_TEST_SUITE(RecordForms, RecordTypes);
using JsonRecordTypes =
    testing::Types<Account, Voucher, DayClose, Cheque, LoanEntry, CustomerProfile, ShopExtra, AuditEvent, RepairTicket,
                   ContactEntry, PurchaseReturnEntry, PhoneModelEntry, PhoneRecord, SaleReversal, Invoice, InvoicePlan,
                   Product, StockMovement, StockTransfer>;
TYPED_TEST_SUITE(RecordJsonForms, JsonRecordTypes);

TYPED_TEST(RecordForms, StoredFormKeepsEveryFieldUnderItsTypeAndCount) {
  const TypeParam record = Sample<TypeParam>::make();
  const QByteArray bytes = storedForm(record);
  ASSERT_GE(bytes.size(), 2);
  EXPECT_EQ(quint8(bytes[0]), TypeParam::typeId + 32);
  EXPECT_EQ(quint8(bytes[1]), Sample<TypeParam>::fieldCount);
  EXPECT_EQ(storedForm(readStored<TypeParam>(bytes)), bytes);
  const QByteArray bare = storedForm(TypeParam());
  EXPECT_EQ(storedForm(readStored<TypeParam>(bare)), bare);

  // Each field number once; a number left free by a field that was dropped stays free.
  std::vector<int> numbers;
  for (const auto& [number, value] : StoredFields::of(bytes).fields) numbers.push_back(number);
  if constexpr (requires { Sample<TypeParam>::mayLack; }) {
    // These types number their fields without gaps, in the order they are written.
    for (int i = 0; i < int(numbers.size()); ++i) EXPECT_EQ(numbers[i], i);
  }
  std::ranges::sort(numbers);
  EXPECT_TRUE(std::ranges::adjacent_find(numbers) == numbers.end());
}

TYPED_TEST(RecordJsonForms, HaveTheServersKeysInOrderAndReadBackTheSame) {
  const Json json = Sample<TypeParam>::make().toJson();
  if constexpr (requires { Sample<TypeParam>::jsonKeys; }) {
    QStringList keys;
    for (const auto& [key, value] : json.items()) keys.append(QString::fromStdString(key));
    EXPECT_EQ(keys.join(u' '), QString::fromLatin1(Sample<TypeParam>::jsonKeys));
  }

  const TypeParam back = TypeParam::fromJson(json);
  EXPECT_EQ(back.toJson(), json);
  if constexpr (requires { back.isSynced; }) EXPECT_TRUE(back.isSynced);
}

TYPED_TEST(RecordForms, OlderRecordsLackOnlyFieldsWithADefault) {
  // Only types whose absent fields are pinned below are checked.
  if constexpr (requires { Sample<TypeParam>::mayLack; }) {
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
}

TYPED_TEST(RecordForms, NewerRecordsReadWithTheirUnknownFieldsIgnored) {
  const QByteArray bytes = storedForm(Sample<TypeParam>::make());
  StoredFields newer = StoredFields::of(bytes);
  newer.fields.emplace_back(200, Value(u"from a later version"_s));
  newer.fields.emplace_back(newer.fields.back().first + 1, Value(qint64(7)));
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

TEST(RecordRegistry, RegisteringTwiceAddsNothing) {
  TypeRegistry registry;
  registerBuiltInAdapters(registry);
  registerRecordAdapters(registry);
  EXPECT_NO_THROW(registerRecordAdapters(registry));
  EXPECT_TRUE(registry.isAdapterRegistered(PhoneRecord::typeId));
}

}  // namespace
}  // namespace kelvaro
