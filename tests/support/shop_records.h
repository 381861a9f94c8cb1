#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "core/services/store_boxes.h"
#include "data/models/account.h"
#include "data/models/expense_entry.h"
#include "data/models/installment_entry.h"
#include "data/models/invoice.h"
#include "data/models/party_type.h"
#include "data/models/phone_record.h"
#include "data/models/product.h"
#include "data/models/purchase_return_entry.h"
#include "data/models/repair_ticket.h"
#include "data/models/sale_reversal.h"
#include "data/models/stock_movement.h"
#include "data/models/voucher.h"
#include "data/records.h"
#include "platform/clock.h"
#include "store/dovra.h"
#include "support/shop_fixture.h"

namespace kelvaro::test {

using namespace Qt::StringLiterals;

/// The shop id that records get unless a test says otherwise.
inline const QString testShopId = u"shop-1"_s;

// What a test says about each record; the rest takes plain defaults. Dates left out are now, as the shop's
// clock says when the spec is made; a record belongs to the builder's shop unless its spec names another.

/// What a test says about a phone; the rest takes plain defaults. A phone is sold when `sellDate` is set.
struct PhoneSpec {
  QString id;
  Rupees buyPrice = 10'000;
  DateTime buyDate = Clock::now();
  QString seller;
  OptionalText sellerPhone;
  std::optional<Rupees> credit;  ///< Left owing to the seller.
  std::optional<DateTime> sellDate;
  std::optional<Rupees> sellPrice;
  OptionalText buyer;
  OptionalText buyerPhone;
  OptionalText method;  ///< How the sale was paid.
  bool qist = false;
  Rupees installmentPaid = 0;
  std::optional<qint64> dueDay;
  Rupees creditApplied = 0;
  bool returned = false;
  bool deleted = false;
  QString brand = u"Samsung"_s;
  QString model = u"A15"_s;
  QString imei;
  OptionalText tradeInInvoice;
  OptionalText shopId;
};

/// A phone bought into stock at the till.
struct PhoneBuy {
  Rupees price = 30'000;
  std::optional<Rupees> credit;  ///< Left owing to the seller.
  DateTime bought = Clock::now();
  QString brand = u"Samsung"_s;
  QString model = u"A15"_s;
  QString seller = u"City Mobiles"_s;
  OptionalText tradeInInvoice;
};

/// The sale of a phone outside an invoice.
struct PhoneSale {
  Rupees price = 35'000;
  DateTime sold = Clock::now();
  QString method = u"cash"_s;
  Rupees creditApplied = 0;
  bool qist = false;
  QString buyer = u"Ali Raza"_s;
  OptionalText buyerPhone = u"03001234567"_s;
};

struct InvoiceSpec {
  QString id;
  QString number;  ///< "INV-2026-" and the count of the builder when empty.
  DateTime date = Clock::now();
  OptionalText customer;
  OptionalText customerPhone;
  Rupees total = 0;
  /// One payment line each, in cash.
  std::vector<Rupees> paid;
  /// One payment line each, by the way it was paid; after those of `paid`.
  std::vector<std::pair<QString, Rupees>> payments;
  Rupees tradeIn = 0;
  OptionalText tradeInPhone;
  QStringList phones;
  OptionalText bill;  ///< The stock bill of its accessory lines.
  std::optional<Rupees> accessoriesTotal = 0;
  OptionalText branch;
  bool cancelled = false;
  OptionalText shopId;
};

struct VoucherSpec {
  QString id;
  QString type = voucher_type::receive;
  Rupees amount = 0;
  DateTime date = Clock::now();
  OptionalText party;
  OptionalText partyPhone;
  OptionalText partyType = party_type::customer;
  OptionalText phone;  ///< The phone it is tied to.
  OptionalText account;
  OptionalText accountId;
  OptionalText description;
  QString number;  ///< "V-" and the count of the builder when empty.
  bool deleted = false;
  OptionalText shopId;
};

struct ReversalSpec {
  QString id;
  QString phone;
  DateTime at = Clock::now();
  Rupees salePrice = 0;
  QString settlement = settlement_kind::adjust;
  Rupees settlementAmount = 0;
  OptionalText buyer;
  OptionalText buyerPhone;
  Rupees creditApplied = 0;
  bool wasInstallment = false;
  OptionalText phoneLabel;
  bool deleted = false;
  OptionalText shopId;
};

struct MovementSpec {
  QString id;
  QString product = u"case"_s;
  QString kind = movement_kind::sale;
  qint64 quantity = 0;
  Rupees unitPrice = 0;
  Rupees unitCost = 0;
  std::optional<Rupees> lineTotal;
  std::optional<Rupees> credit;
  OptionalText bill;
  OptionalText method;  ///< The payment token.
  OptionalText party;
  OptionalText partyPhone;
  DateTime date = Clock::now();
  bool deleted = false;
  OptionalText shopId;
};

struct ProductSpec {
  QString id;
  QString name = u"Fast charger"_s;
  Rupees cost = 0;
  Rupees retail = 0;
  OptionalText barcode;
  OptionalText sku;
  OptionalText brand;
  QString category = Product::defaultCategory;
  qint64 reorderLevel = 0;
  OptionalText shopId;
  bool isDeleted = false;
};

/// The one set of record builders of the tests: puts records straight into the shop's boxes, as the books will
/// find them. A builder of a record (`phone`, `invoice`, `voucher`, ...) takes what a test says about it and plain
/// defaults for the rest, and hands the record back as stored; the steps a till takes (`buyPhone`, `sellPhone`,
/// `unsell`) and the records that only a few tests need give ids. Ids left empty are made up, "phone-1",
/// "invoice-2" and so on, from one count; dates left out are now, as the shop's clock says when the spec is made;
/// records belong to the builder's shop unless their spec names another.
///
///   test::ShopRecords records{shop};
///   const QString phone = records.buyPhone({.price = 40'000});
///   records.sellPhone(phone, {.price = 50'000});
///   records.invoice({.payments = {{u"cash"_s, 50'000}}, .phones = {phone}});
class ShopRecords {
public:
  using PhoneSpec = test::PhoneSpec;
  using PhoneBuy = test::PhoneBuy;
  using PhoneSale = test::PhoneSale;
  using InvoiceSpec = test::InvoiceSpec;
  using VoucherSpec = test::VoucherSpec;
  using ReversalSpec = test::ReversalSpec;
  using MovementSpec = test::MovementSpec;
  using ProductSpec = test::ProductSpec;

  /// A second builder on the same shop takes an `idPrefix` of its own, so that the ids of the two never meet.
  explicit ShopRecords(Dovra& store, QString shopId = testShopId, QString idPrefix = {})
      : shopId(std::move(shopId)), store_(store), idPrefix_(std::move(idPrefix)) {}
  explicit ShopRecords(ShopFixture& shop, QString shopId = testShopId, QString idPrefix = {})
      : ShopRecords(shop.root, std::move(shopId), std::move(idPrefix)) {}

  Shared<PhoneRecord> phone(const PhoneSpec& spec) {
    PhoneRecord phone;
    phone.clientId = idOr(spec.id, u"phone");
    phone.shopId = spec.shopId.value_or(shopId);
    phone.brand = spec.brand;
    phone.model = spec.model;
    phone.imei = spec.imei;
    phone.buyPrice = spec.buyPrice;
    phone.buyDate = spec.buyDate;
    phone.sellerName = spec.seller;
    phone.sellerPhone = spec.sellerPhone;
    phone.purchaseCreditAmount = spec.credit;
    phone.sellDate = spec.sellDate;
    phone.sellPrice = spec.sellPrice;
    phone.buyerName = spec.buyer;
    phone.buyerPhone = spec.buyerPhone;
    phone.paymentMethod = spec.method;
    phone.isInstallment = spec.qist;
    phone.installmentPaid = spec.installmentPaid;
    phone.installmentDayOfMonth = spec.dueDay;
    phone.creditApplied = spec.creditApplied;
    phone.isReturned = spec.returned;
    phone.isDeleted = spec.deleted;
    phone.tradeInInvoiceId = spec.tradeInInvoice;
    phone.createdAt = phone.updatedAt = Clock::now();
    return put(boxes::phones, std::move(phone));
  }

  /// Buys a phone into stock; its id.
  QString buyPhone(const PhoneBuy& buy = {}) {
    return phone({.buyPrice = buy.price,
                  .buyDate = buy.bought,
                  .seller = buy.seller,
                  .credit = buy.credit,
                  .brand = buy.brand,
                  .model = buy.model,
                  .tradeInInvoice = buy.tradeInInvoice})
        ->clientId;
  }

  void sellPhone(const QString& phoneId, const PhoneSale& sale = {}) {
    store_.box<PhoneRecord>(boxes::phones.name).update(phoneId, [&](PhoneRecord& phone) {
      phone.sellDate = sale.sold;
      phone.sellPrice = sale.price;
      phone.paymentMethod = sale.method;
      phone.creditApplied = sale.creditApplied;
      phone.isInstallment = sale.qist;
      phone.buyerName = sale.buyer;
      phone.buyerPhone = sale.buyerPhone;
    });
  }

  /// Takes the phone back into stock, its sale undone, as a return does.
  void unsell(const QString& phoneId) {
    store_.box<PhoneRecord>(boxes::phones.name).update(phoneId, [](PhoneRecord& phone) {
      phone.sellDate.reset();
      phone.sellPrice.reset();
      phone.paymentMethod.reset();
      phone.buyerName.reset();
      phone.buyerPhone.reset();
      phone.isInstallment = false;
    });
  }

  Shared<Invoice> invoice(const InvoiceSpec& spec) {
    Invoice invoice;
    invoice.clientId = idOr(spec.id, u"invoice");
    invoice.shopId = spec.shopId.value_or(shopId);
    invoice.number = spec.number.isEmpty() ? u"INV-2026-"_s + numberFor(spec.id).rightJustified(4, u'0') : spec.number;
    invoice.date = spec.date;
    invoice.customerName = spec.customer;
    invoice.customerPhone = spec.customerPhone;
    invoice.phoneIds = spec.phones;
    invoice.stockBillId = spec.bill;
    invoice.subTotal = spec.total;
    invoice.total = spec.total;
    for (const Rupees amount : spec.paid) {
      invoice.payMethods.append(u"cash"_s);
      invoice.payAmounts.push_back(amount);
    }
    for (const auto& [method, amount] : spec.payments) {
      invoice.payMethods.append(method);
      invoice.payAmounts.push_back(amount);
    }
    invoice.tradeInValue = spec.tradeIn;
    invoice.tradeInPhoneId = spec.tradeInPhone;
    invoice.accessoriesTotal = spec.accessoriesTotal;
    invoice.branchId = spec.branch;
    invoice.isCancelled = spec.cancelled;
    return put(boxes::invoices, std::move(invoice));
  }

  Shared<Voucher> voucher(const VoucherSpec& spec) {
    Voucher voucher;
    voucher.clientId = idOr(spec.id, u"voucher");
    voucher.shopId = spec.shopId.value_or(shopId);
    voucher.number = spec.number.isEmpty() ? u"V-"_s + numberFor(spec.id) : spec.number;
    voucher.type = spec.type;
    voucher.amount = spec.amount;
    voucher.date = spec.date;
    voucher.createdAt = spec.date;
    voucher.updatedAt = Clock::now();
    voucher.partyName = spec.party;
    voucher.partyPhone = spec.partyPhone;
    voucher.partyType = spec.partyType;
    voucher.phoneClientId = spec.phone;
    voucher.accountName = spec.account;
    if (spec.accountId) voucher.accountClientId = *spec.accountId;
    voucher.description = spec.description;
    voucher.isDeleted = spec.deleted;
    return put(boxes::vouchers, std::move(voucher));
  }

  /// A receipt from a customer against their invoices.
  Shared<Voucher> collection(Rupees amount, const OptionalText& customer, DateTime date = Clock::now()) {
    return voucher({.amount = amount, .date = date, .party = customer});
  }
  /// A payment to a supplier, tied to one of its phones or to none.
  Shared<Voucher> supplierPayment(Rupees amount, const OptionalText& supplier, OptionalText phone = std::nullopt,
                                  DateTime date = Clock::now()) {
    return voucher({.type = voucher_type::payment,
                    .amount = amount,
                    .date = date,
                    .party = supplier,
                    .partyType = party_type::supplier,
                    .phone = std::move(phone)});
  }

  /// A voucher typed by hand into an account, or any other when `id` is given; its id.
  QString voucherIn(const QString& accountId, const QString& type, Rupees amount, const QString& number,
                    std::optional<DateTime> date = {}, OptionalText id = std::nullopt) {
    return voucher({.id = id.value_or(QString()),
                    .type = type,
                    .amount = amount,
                    .date = date.value_or(Clock::now()),
                    .partyType = std::nullopt,
                    .accountId = accountId,
                    .number = number})
        ->clientId;
  }

  Shared<SaleReversal> reversal(const ReversalSpec& spec) {
    SaleReversal reversal;
    reversal.clientId = idOr(spec.id, u"reversal");
    reversal.shopId = spec.shopId.value_or(shopId);
    reversal.phoneClientId = spec.phone;
    reversal.reversedAt = spec.at;
    reversal.salePrice = spec.salePrice;
    reversal.settlement = spec.settlement;
    reversal.settlementAmount = spec.settlementAmount;
    reversal.buyerName = spec.buyer;
    reversal.buyerPhone = spec.buyerPhone;
    reversal.creditApplied = spec.creditApplied;
    reversal.wasInstallment = spec.wasInstallment;
    reversal.phoneLabel = spec.phoneLabel;
    reversal.isDeleted = spec.deleted;
    reversal.createdAt = reversal.updatedAt = Clock::now();
    return put(boxes::saleReversals, std::move(reversal));
  }

  Shared<StockMovement> movement(const MovementSpec& spec) {
    StockMovement movement;
    movement.clientId = idOr(spec.id, u"movement");
    movement.shopId = spec.shopId.value_or(shopId);
    movement.productId = spec.product;
    movement.kind = spec.kind;
    movement.quantity = spec.quantity;
    movement.unitPrice = spec.unitPrice;
    movement.unitCost = spec.unitCost;
    movement.lineTotal = spec.lineTotal;
    movement.creditAmount = spec.credit;
    movement.billId = spec.bill;
    movement.paymentMethod = spec.method;
    movement.partyName = spec.party;
    movement.partyPhone = spec.partyPhone;
    movement.date = spec.date;
    movement.isDeleted = spec.deleted;
    return put(boxes::stockMovements, std::move(movement));
  }

  Shared<Product> product(const ProductSpec& spec = {}) {
    Product product;
    product.clientId = idOr(spec.id, u"product");
    product.shopId = spec.shopId.value_or(shopId);
    product.name = spec.name;
    product.costPrice = spec.cost;
    product.retailPrice = spec.retail;
    product.barcode = spec.barcode;
    product.sku = spec.sku;
    product.brand = spec.brand;
    product.category = spec.category;
    product.reorderLevel = spec.reorderLevel;
    product.isDeleted = spec.isDeleted;
    product.createdAt = Clock::now();
    return put(boxes::products, std::move(product));
  }

  /// A payment on a phone sold on qist; its id.
  QString instalment(const QString& phoneId, Rupees amount, std::optional<DateTime> paid = {},
                     OptionalText note = std::nullopt, OptionalText reversal = std::nullopt) {
    InstallmentEntry payment;
    payment.clientId = idOr({}, u"qist");
    payment.phoneClientId = phoneId;
    payment.paymentDate = paid.value_or(Clock::now());
    payment.amount = amount;
    payment.paymentMethod = u"cash"_s;
    payment.note = std::move(note);
    payment.reversalClientId = std::move(reversal);
    payment.createdAt = Clock::now();
    return put(boxes::installments, std::move(payment))->clientId;
  }

  /// An expense; its id.
  QString expense(Rupees amount, const QString& category, OptionalText description = std::nullopt,
                  std::optional<DateTime> date = {}) {
    ExpenseEntry expense = ExpenseEntry::create(shopId, amount, category, description, date.value_or(Clock::now()));
    expense.id = idOr({}, u"expense");
    store_.box<Value>(boxes::expenses.name).put(expense.id, expense.toMap());
    return expense.id;
  }

  /// A repair handed back to its customer; its id.
  QString repair(std::optional<Rupees> finalCost, std::optional<Rupees> estimate = std::nullopt, bool paid = true,
                 std::optional<DateTime> delivered = Clock::now()) {
    RepairTicket ticket;
    ticket.clientId = idOr({}, u"repair");
    ticket.shopId = shopId;
    ticket.customerName = u"Sana"_s;
    ticket.deviceBrand = u"Oppo"_s;
    ticket.deviceModel = u"A57"_s;
    ticket.finalCost = finalCost;
    ticket.estimatedCost = estimate;
    ticket.isPaid = paid;
    ticket.deliveredAt = delivered;
    ticket.receivedDate = ticket.createdAt = ticket.updatedAt = Clock::now();
    return put(boxes::repairTickets, std::move(ticket))->clientId;
  }

  /// A phone given back to the supplier it was bought from; its id.
  QString purchaseReturn(const QString& phoneId, const QString& settlement, Rupees amount,
                         std::optional<DateTime> returned = {}) {
    PurchaseReturnEntry entry;
    entry.clientId = idOr({}, u"supplier-return");
    entry.shopId = shopId;
    entry.phoneClientId = phoneId;
    entry.phoneLabel = u"Samsung A15"_s;
    entry.returnedAt = returned.value_or(Clock::now());
    entry.sellerName = u"City Mobiles"_s;
    entry.settlement = settlement;
    entry.settlementAmount = amount;
    entry.createdAt = entry.updatedAt = Clock::now();
    return put(boxes::purchaseReturns, std::move(entry))->clientId;
  }

  /// An account of the cash book; its id.
  QString account(const QString& name, const QString& type = account_type::cash, Rupees opening = 0) {
    Account account;
    account.clientId = idOr({}, u"account");
    account.shopId = shopId;
    account.name = name;
    account.type = type;
    account.openingBalance = opening;
    account.createdAt = account.updatedAt = Clock::now();
    return put(boxes::accounts, std::move(account))->clientId;
  }

  /// Stores the record under its client id and returns it as stored.
  template <class T>
  Shared<T> put(const StoreBox<T>& which, T record) {
    Box<T>& box = store_.box<T>(which.name);
    const QString key = record.clientId;
    box.put(key, std::move(record));
    return box.get(key);
  }

  /// Deletes softly, the way the program removes records.
  template <class T>
  void markDeleted(const StoreBox<T>& which, const QString& id) {
    store_.box<T>(which.name).update(id, [](T& record) { record.isDeleted = true; });
  }

  const QString shopId;

private:
  QString idOr(const QString& id, QStringView kind) {
    return id.isEmpty() ? idPrefix_ + kind.toString() + u'-' + QString::number(++count_) : id;
  }

  /// The count of a record whose id was just made up, else the next one.
  QString numberFor(const QString& givenId) { return QString::number(givenId.isEmpty() ? count_ : ++count_); }

  Dovra& store_;
  QString idPrefix_;
  int count_ = 0;
};

}  // namespace kelvaro::test
