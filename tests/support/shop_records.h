/*
 * Turns short specs into full records and stores them directly, without going through the shop's
 * own books. The builders copy their values into a record and pass it to `put`, which writes it
 * and reads it back. Nothing is carried over from one record to another, so a test sets up both
 * sides of a sale or a return itself. Made-up ids and numbers draw on one counter, so the order of
 * calls decides them.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/services/store_boxes.h"
#include "data/models/party_type.h"
#include "data/records.h"
#include "store/dovra.h"
#include "support/shop_fixture.h"

namespace kelvaro::test {

using namespace Qt::StringLiterals;

/// The shop id that records get unless a test says otherwise.
inline const QString testShopId = u"shop-1"_s;

/// Puts records straight into the shop's boxes, as the books will find them, and hands them back as stored. Ids
/// left empty are made up: "phone-1", "invoice-1" and so on.
class ShopRecords {
public:
  /// What a test says about a phone; the rest takes plain defaults. A phone is sold when `sellDate` is set.
  struct PhoneSpec {
    QString id;
    Rupees buyPrice = 10'000;
    DateTime buyDate = ShopFixture::startTime();
    QString seller;
    OptionalText sellerPhone;
    std::optional<Rupees> credit;  ///< Left owing to the seller.
    std::optional<DateTime> sellDate;
    std::optional<Rupees> sellPrice;
    OptionalText buyer;
    OptionalText buyerPhone;
    // Of the plan, only the paid sum and the due day can be given here; `phone` leaves the plan's
    // total, count and monthly amount at the record's own defaults.
    bool qist = false;
    Rupees installmentPaid = 0;
    std::optional<qint64> dueDay;
    Rupees creditApplied = 0;
    bool returned = false;
    bool deleted = false;
    QString brand = u"Samsung"_s;
    QString model = u"A15"_s;
    QString imei;
    QString shopId = testShopId;
  };

  // The amounts are independent of one another: `total` is stored as given, with `tradeIn`,
  // `accessoriesTotal` and `paid` neither added nor subtracted. A sale of 50'000 with 10'000 paid
  // and 5'000 traded in is stored with just those three numbers.
  struct InvoiceSpec {
    QString id;
    QString number;
    DateTime date = ShopFixture::startTime();
    OptionalText customer;
    OptionalText customerPhone;
    Rupees total = 0;
    /// One payment line each, in cash.
    std::vector<Rupees> paid;
    Rupees tradeIn = 0;
    OptionalText tradeInPhone;
    QStringList phones;
    OptionalText bill;
    // Zero by default, which is stored as an amount; `std::nullopt` stores none at all.
    std::optional<Rupees> accessoriesTotal = 0;
    OptionalText branch;
    bool cancelled = false;
    QString shopId = testShopId;
  };

  // With nothing but an amount set, this is a receipt from a customer with no name, phone or
  // account.
  struct VoucherSpec {
    QString id;
    QString type = voucher_type::receive;
    Rupees amount = 0;
    DateTime date = ShopFixture::startTime();
    OptionalText party;
    OptionalText partyPhone;
    OptionalText partyType = party_type::customer;
    OptionalText phone;  ///< The phone it is tied to.
    OptionalText account;
    OptionalText description;
    QString number;
    bool deleted = false;
    QString shopId = testShopId;
  };

  struct ReversalSpec {
    QString id;
    QString phone;
    DateTime at = ShopFixture::startTime();
    Rupees salePrice = 0;
    QString settlement = settlement_kind::adjust;
    Rupees settlementAmount = 0;
    OptionalText buyer;
    OptionalText buyerPhone;
    Rupees creditApplied = 0;
    bool deleted = false;
    QString shopId = testShopId;
  };

  struct MovementSpec {
    QString id;
    QString product = u"case"_s;
    QString kind = movement_kind::sale;
    // Stored as given: the sign is neither set nor checked by `kind`.
    qint64 quantity = 0;
    Rupees unitPrice = 0;
    Rupees unitCost = 0;
    // Stays empty unless set; it is not worked out from `quantity` and `unitPrice`.
    std::optional<Rupees> lineTotal;
    std::optional<Rupees> credit;
    OptionalText bill;
    OptionalText method;  ///< The payment token.
    OptionalText party;
    OptionalText partyPhone;
    DateTime date = ShopFixture::startTime();
    bool deleted = false;
    QString shopId = testShopId;
  };

  explicit ShopRecords(Dovra& store) : store_(store) {}
  explicit ShopRecords(ShopFixture& shop) : store_(shop.root) {}

  Shared<PhoneRecord> phone(const PhoneSpec& spec) {
    PhoneRecord phone;
    phone.clientId = idOr(spec.id, u"phone"_s);
    phone.shopId = spec.shopId;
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
    phone.isInstallment = spec.qist;
    phone.installmentPaid = spec.installmentPaid;
    phone.installmentDayOfMonth = spec.dueDay;
    phone.creditApplied = spec.creditApplied;
    phone.isReturned = spec.returned;
    phone.isDeleted = spec.deleted;
    return put(boxes::phones, std::move(phone));
  }

  Shared<Invoice> invoice(const InvoiceSpec& spec) {
    Invoice invoice;
    invoice.clientId = idOr(spec.id, u"invoice"_s);
    invoice.shopId = spec.shopId;
    // Takes its turn after the id, from the same counter: a first invoice with both left empty
    // becomes "invoice-1" with the number "INV-2026-0002". The year is fixed text, whatever `date`
    // says, and numbers past 9999 simply grow longer.
    invoice.number =
        spec.number.isEmpty() ? u"INV-2026-"_s + QString::number(++count_).rightJustified(4, u'0') : spec.number;
    invoice.date = spec.date;
    invoice.customerName = spec.customer;
    invoice.customerPhone = spec.customerPhone;
    invoice.phoneIds = spec.phones;
    invoice.stockBillId = spec.bill;
    // One figure fills both, so an invoice whose subtotal differs from its total needs `put`
    // instead.
    invoice.subTotal = spec.total;
    invoice.total = spec.total;
    // Methods and amounts grow together, one method for each amount: `paid` of {500, 300} gives
    // two cash lines.
    for (const Rupees amount : spec.paid) {
      invoice.payMethods.append(u"cash"_s);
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
    voucher.clientId = idOr(spec.id, u"voucher"_s);
    voucher.shopId = spec.shopId;
    voucher.number = spec.number.isEmpty() ? u"V-"_s + QString::number(++count_) : spec.number;
    voucher.type = spec.type;
    voucher.amount = spec.amount;
    voucher.date = spec.date;
    // Follows the voucher's date, not the clock, so a backdated voucher is also stored as created
    // then.
    voucher.createdAt = spec.date;
    voucher.partyName = spec.party;
    voucher.partyPhone = spec.partyPhone;
    voucher.partyType = spec.partyType;
    voucher.phoneClientId = spec.phone;
    voucher.accountName = spec.account;
    voucher.description = spec.description;
    voucher.isDeleted = spec.deleted;
    return put(boxes::vouchers, std::move(voucher));
  }

  /// A receipt from a customer against their invoices.
  Shared<Voucher> collection(Rupees amount, const OptionalText& customer, DateTime date = ShopFixture::startTime()) {
    // The spec's defaults supply the receive type and the customer party type; no invoice or phone
    // is recorded on it.
    return voucher({.amount = amount, .date = date, .party = customer});
  }
  /// A payment to a supplier, tied to one of its phones or to none.
  Shared<Voucher> supplierPayment(Rupees amount, const OptionalText& supplier, OptionalText phone = std::nullopt,
                                  DateTime date = ShopFixture::startTime()) {
    return voucher({.type = voucher_type::payment,
                    .amount = amount,
                    .date = date,
                    .party = supplier,
                    .partyType = party_type::supplier,
                    .phone = std::move(phone)});
  }

  // Writes the reversal alone; the phone's `isReturned` and sale fields keep what `phone` stored,
  // so set them there when a test needs them to agree.
  Shared<SaleReversal> reversal(const ReversalSpec& spec) {
    SaleReversal reversal;
    reversal.clientId = idOr(spec.id, u"reversal"_s);
    reversal.shopId = spec.shopId;
    reversal.phoneClientId = spec.phone;
    reversal.reversedAt = spec.at;
    reversal.salePrice = spec.salePrice;
    reversal.settlement = spec.settlement;
    reversal.settlementAmount = spec.settlementAmount;
    reversal.buyerName = spec.buyer;
    reversal.buyerPhone = spec.buyerPhone;
    reversal.creditApplied = spec.creditApplied;
    reversal.isDeleted = spec.deleted;
    return put(boxes::saleReversals, std::move(reversal));
  }

  Shared<StockMovement> movement(const MovementSpec& spec) {
    StockMovement movement;
    movement.clientId = idOr(spec.id, u"movement"_s);
    movement.shopId = spec.shopId;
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

  // The id is used as given, with none made up for an empty one, and the product belongs to
  // `testShopId`.
  Shared<Product> product(const QString& id, const QString& name, Rupees retailPrice = 0) {
    Product product;
    product.clientId = id;
    product.shopId = testShopId;
    product.name = name;
    product.retailPrice = retailPrice;
    return put(boxes::products, std::move(product));
  }

  /// Stores the record under its client id and returns it as stored.
  template <class T>
  Shared<T> put(const StoreBox<T>& which, T record) {
    Box<T>& box = store_.box<T>(which.name);
    // Copied before the move below, which may leave `record.clientId` empty.
    const QString key = record.clientId;
    box.put(key, std::move(record));
    return box.get(key);
  }

private:
  // The counter is shared between kinds, so after "phone-1" the next unnamed voucher is
  // "voucher-2". A given id neither advances the counter nor is checked against it: naming a phone
  // "phone-1" first and then leaving one unnamed gives both the same key.
  QString idOr(const QString& id, const QString& kind) {
    return id.isEmpty() ? kind + u"-"_s + QString::number(++count_) : id;
  }

  Dovra& store_;
  // Counts per object: two `ShopRecords` over one store both begin at 1, so unnamed records of one
  // kind made through both can share ids.
  int count_ = 0;
};

}  // namespace kelvaro::test
