/*
 * Turns short descriptions of purchases, sales, returns and other money events into full records
 * in a test shop's boxes. A test fills in just the fields it cares about and passes the returned
 * id on: the id from `buyPhone` goes to `sellPhone`, into an invoice's phones or into a return.
 * The steps are not tied together, so an invoice does not mark its phones sold and a reversal does
 * not put its phone back into stock; a test calls `sellPhone` or `unsell` for that. Amounts are
 * stored as given and not checked against each other.
 */
#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "data/models/account.h"
#include "data/models/expense_entry.h"
#include "data/models/installment_entry.h"
#include "data/models/invoice.h"
#include "data/models/phone_record.h"
#include "data/models/product.h"
#include "data/models/purchase_return_entry.h"
#include "data/models/repair_ticket.h"
#include "data/models/sale_reversal.h"
#include "data/models/stock_movement.h"
#include "data/models/voucher.h"
#include "platform/clock.h"
#include "support/box_revisions.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"

namespace kelvaro::test {

/// A phone bought into stock.
struct PhoneBuy {
  Rupees price = 30'000;
  std::optional<Rupees> credit;    ///< Left owing to the seller.
  std::optional<DateTime> bought;  ///< Now when none.
  QString brand = u"Samsung"_s;
  QString model = u"A15"_s;
  QString seller = u"City Mobiles"_s;
  OptionalText tradeInInvoice;
};

/// The sale of a phone outside an invoice.
struct PhoneSale {
  Rupees price = 35'000;
  std::optional<DateTime> sold;
  QString method = u"cash"_s;
  Rupees creditApplied = 0;
  // Only marks the phone as sold on instalments; the payments are added one by one with
  // `instalment`.
  bool qist = false;
  QString buyer = u"Ali Raza"_s;
  OptionalText buyerPhone = u"03001234567"_s;
};

// What `invoice` needs to know. The phones are given by id and are not looked up.
struct InvoiceTaken {
  QStringList phones;
  // Method and amount of each part paid, in the order they are to be stored.
  std::vector<std::pair<QString, Rupees>> payments;
  std::optional<DateTime> date;
  OptionalText bill;  ///< The stock bill of its accessory lines.
  OptionalText customer = u"Bilal"_s;
  // Not worked out from the payments: a test that pays 20'000 of 35'000 has to give both figures.
  Rupees total = 0;
};

// What `reversal` records about a sale taken back. Its sale figures are not read from the phone,
// so a test repeats those it relies on.
struct PhoneReturn {
  QString phone;
  std::optional<DateTime> date;
  QString settlement = settlement_kind::refund;
  Rupees amount = 0;  ///< Settled.
  Rupees salePrice = 0;
  Rupees creditApplied = 0;
  bool wasInstallment = false;
};

// By default one piece sold at 500. The quantity is signed, and a sale takes stock out, hence -1.
struct StockMove {
  QString kind = movement_kind::sale;
  QString product;
  qint64 quantity = -1;
  Rupees unitPrice = 500;
  std::optional<Rupees> credit;
  OptionalText bill;
  OptionalText method;
  OptionalText party;
  std::optional<DateTime> date;
};

/// The records of one shop that move money, put straight into the boxes of a `ShopFixture`, with ids "phone-1",
/// "invoice-1" and so on, and every date now unless given, in the steps a till takes (buy, sell, return). Each
/// returns the new record's id.
class CashRecords {
public:
  /// A second shop of the same test takes an `idPrefix` of its own, so that the ids of the two never meet.
  explicit CashRecords(ShopFixture& shop, QString shopId = u"shop-1"_s, QString idPrefix = {})
      : shopId(std::move(shopId)), shop_(shop), idPrefix_(std::move(idPrefix)) {}

  QString buyPhone(const PhoneBuy& buy = {}) {
    PhoneRecord phone;
    phone.clientId = next(u"phone");
    phone.shopId = shopId;
    phone.buyDate = buy.bought.value_or(Clock::now());
    phone.brand = buy.brand;
    phone.model = buy.model;
    phone.buyPrice = buy.price;
    phone.sellerName = buy.seller;
    phone.purchaseCreditAmount = buy.credit;
    phone.tradeInInvoiceId = buy.tradeInInvoice;
    // Stays at now even when `bought` lies in the past; only the buying date is moved.
    phone.createdAt = phone.updatedAt = Clock::now();
    shop_.box(boxes::phones).put(phone.clientId, phone);
    return phone.clientId;
  }

  void sellPhone(const QString& phoneId, const PhoneSale& sale = {}) {
    shop_.box(boxes::phones).update(phoneId, [&](PhoneRecord& phone) {
      phone.sellDate = sale.sold.value_or(Clock::now());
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
    shop_.box(boxes::phones).update(phoneId, [](PhoneRecord& phone) {
      phone.sellDate.reset();
      phone.sellPrice.reset();
      phone.paymentMethod.reset();
      phone.buyerName.reset();
      phone.buyerPhone.reset();
      phone.isInstallment = false;
    });
  }

  QString invoice(const InvoiceTaken& spec) {
    Invoice invoice;
    invoice.clientId = next(u"invoice");
    invoice.shopId = shopId;
    // Must follow `next`, which has just advanced the counter: the id "invoice-3" goes with
    // "INV-2026-0003". The year is fixed text, whatever the invoice's date.
    invoice.number = u"INV-2026-"_s + QString::number(counter_).rightJustified(4, u'0');
    invoice.date = spec.date.value_or(Clock::now());
    invoice.customerName = spec.customer;
    invoice.phoneIds = spec.phones;
    invoice.stockBillId = spec.bill;
    // The invoice keeps methods and amounts in two lists matched by position, so both grow
    // together.
    for (const auto& [method, amount] : spec.payments) {
      invoice.payMethods.push_back(method);
      invoice.payAmounts.push_back(amount);
    }
    invoice.total = invoice.subTotal = spec.total;
    shop_.box(boxes::invoices).put(invoice.clientId, invoice);
    return invoice.clientId;
  }

  // Adds a payment record that points at the phone and leaves the phone itself as it was.
  // `reversal` is the id of a sale reversal to tie the payment to, none for an ordinary payment.
  QString instalment(const QString& phoneId, Rupees amount, std::optional<DateTime> paid = {},
                     OptionalText note = std::nullopt, OptionalText reversal = std::nullopt) {
    InstallmentEntry payment;
    payment.clientId = next(u"qist");
    payment.phoneClientId = phoneId;
    payment.paymentDate = paid.value_or(Clock::now());
    payment.amount = amount;
    payment.paymentMethod = u"cash"_s;
    payment.note = std::move(note);
    payment.reversalClientId = std::move(reversal);
    payment.createdAt = Clock::now();
    shop_.box(boxes::installments).put(payment.clientId, payment);
    return payment.clientId;
  }

  QString reversal(const PhoneReturn& spec) {
    SaleReversal reversal;
    reversal.clientId = next(u"reversal");
    reversal.shopId = shopId;
    reversal.phoneClientId = spec.phone;
    reversal.reversedAt = spec.date.value_or(Clock::now());
    reversal.settlement = spec.settlement;
    reversal.settlementAmount = spec.amount;
    reversal.salePrice = spec.salePrice;
    reversal.creditApplied = spec.creditApplied;
    reversal.wasInstallment = spec.wasInstallment;
    // Buyer and label are the defaults of `PhoneSale` and `PhoneBuy`, not read from the phone; a
    // test with another buyer or model still gets these texts.
    reversal.buyerName = u"Ali Raza"_s;
    reversal.phoneLabel = u"Samsung A15"_s;
    reversal.createdAt = reversal.updatedAt = Clock::now();
    shop_.box(boxes::saleReversals).put(reversal.clientId, reversal);
    return reversal.clientId;
  }

  QString product(const QString& name) {
    Product product;
    product.clientId = next(u"product");
    product.shopId = shopId;
    product.name = name;
    product.createdAt = Clock::now();
    shop_.box(boxes::products).put(product.clientId, product);
    return product.clientId;
  }

  QString movement(const StockMove& spec) {
    // `ShopRecords` makes the record; this adds the id, the shop and a date of now when none is
    // given, then passes on the id of the result.
    return ShopRecords(shop_)
        .movement({.id = next(u"movement"),
                   .product = spec.product,
                   .kind = spec.kind,
                   .quantity = spec.quantity,
                   .unitPrice = spec.unitPrice,
                   .credit = spec.credit,
                   .bill = spec.bill,
                   .method = spec.method,
                   .party = spec.party,
                   .date = spec.date.value_or(Clock::now()),
                   .shopId = shopId})
        ->clientId;
  }

  QString expense(Rupees amount, const QString& category, OptionalText description = std::nullopt,
                  std::optional<DateTime> date = {}) {
    ExpenseEntry expense = ExpenseEntry::create(shopId, amount, category, description, date.value_or(Clock::now()));
    // Set after `create`, so that the expense follows the numbering used here and its id matches
    // its key in the box.
    expense.id = next(u"expense");
    // This box holds expenses as maps, unlike the others here, which take the record itself.
    shop_.box(boxes::expenses).put(expense.id, expense.toMap());
    return expense.id;
  }

  // No delivery date means a ticket not yet delivered: unlike the other dates here, an explicit
  // `std::nullopt` is kept and not turned into now. Leaving the argument out gives the time of the
  // call.
  QString repair(std::optional<Rupees> finalCost, std::optional<Rupees> estimate = std::nullopt, bool paid = true,
                 std::optional<DateTime> delivered = Clock::now()) {
    RepairTicket ticket;
    ticket.clientId = next(u"repair");
    ticket.shopId = shopId;
    ticket.customerName = u"Sana"_s;
    ticket.deviceBrand = u"Oppo"_s;
    ticket.deviceModel = u"A57"_s;
    ticket.finalCost = finalCost;
    ticket.estimatedCost = estimate;
    ticket.isPaid = paid;
    ticket.deliveredAt = delivered;
    ticket.receivedDate = ticket.createdAt = ticket.updatedAt = Clock::now();
    shop_.box(boxes::repairTickets).put(ticket.clientId, ticket);
    return ticket.clientId;
  }

  // Records the return to the supplier alone, with the seller and label that `buyPhone` uses by
  // default; the phone's own record is not changed.
  QString purchaseReturn(const QString& phoneId, const QString& settlement, Rupees amount,
                         std::optional<DateTime> returned = {}) {
    PurchaseReturnEntry entry;
    entry.clientId = next(u"supplier-return");
    entry.shopId = shopId;
    entry.phoneClientId = phoneId;
    entry.phoneLabel = u"Samsung A15"_s;
    entry.returnedAt = returned.value_or(Clock::now());
    entry.sellerName = u"City Mobiles"_s;
    entry.settlement = settlement;
    entry.settlementAmount = amount;
    entry.createdAt = entry.updatedAt = Clock::now();
    shop_.box(boxes::purchaseReturns).put(entry.clientId, entry);
    return entry.clientId;
  }

  QString account(const QString& name, const QString& type = account_type::cash, Rupees opening = 0) {
    Account account;
    account.clientId = next(u"account");
    account.shopId = shopId;
    account.name = name;
    account.type = type;
    account.openingBalance = opening;
    account.createdAt = account.updatedAt = Clock::now();
    shop_.box(boxes::accounts).put(account.clientId, account);
    return account.clientId;
  }

  /// A voucher typed by hand, or any other when `id` is given.
  QString voucher(const QString& accountId, const QString& type, Rupees amount, const QString& number,
                  std::optional<DateTime> date = {}, OptionalText id = std::nullopt) {
    Voucher voucher;
    // `value_or` evaluates its argument first, so a given id still uses up a number: with the
    // counter at 3, the next record after this one ends in 5.
    voucher.clientId = id.value_or(next(u"voucher"));
    voucher.shopId = shopId;
    voucher.accountClientId = accountId;
    voucher.number = number;
    voucher.type = type;
    voucher.amount = amount;
    voucher.date = date.value_or(Clock::now());
    voucher.createdAt = voucher.updatedAt = Clock::now();
    shop_.box(boxes::vouchers).put(voucher.clientId, voucher);
    return voucher.clientId;
  }

  /// Deletes softly, the way the program removes records.
  template <class T>
  void markDeleted(const StoreBox<T>& which, const QString& id) {
    // Only sets the flag. The record stays in its box, so code that reads the box still meets it
    // and has to skip it.
    shop_.box(which).update(id, [](T& record) { record.isDeleted = true; });
  }

  const QString shopId;

private:
  // One counter serves all kinds: a phone and then an invoice get "phone-1" and "invoice-2".
  QString next(QStringView kind) { return idPrefix_ + kind.toString() + u'-' + QString::number(++counter_); }

  // Held by reference, so the fixture must outlive this object.
  ShopFixture& shop_;
  QString idPrefix_;
  // Starts afresh in each object, so two of them on one shop with the same prefix would write
  // under the same ids.
  int counter_ = 0;
};

}  // namespace kelvaro::test
