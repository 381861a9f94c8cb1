/*
 * Builds a shop's phones, invoices, vouchers, stock movements and customers from running numbers
 * and puts them into their boxes. Records refer to each other without any lookup, because `busyId`
 * gives the same id for the same kind and number wherever it is called. `fillBusyShop` sizes
 * everything from the number of phones, and the overloads without a size take `recordCount()`.
 */
#include "support/busy_shop.h"

#include "core/services/dovra_service.h"
#include "support/options.h"

namespace kelvaro::bench {

using namespace Qt::StringLiterals;

namespace {

const DateTime start = DateTime::local(2024, 1, 1, 11);

// The measure for all the other counts: 100 records mean 20 phones, 20 invoices, 60 vouchers, 40
// movements and 5 customers.
qsizetype phoneCountOf(qsizetype records) {
  return records / 5;
}
// Shared by the phone and its invoice, so that their prices agree; it runs from 60,000 to 99,999.
Rupees buyPriceOf(qsizetype n) {
  return 60'000 + n % 40'000;
}
QString buyerPhoneOf(qsizetype n) {
  return u"0321%1"_s.arg(qlonglong(n % 5'000), 7, 10, QLatin1Char('0'));
}

}  // namespace

// The number appears twice, as eight hex digits and, multiplied by 7919, as twelve. Phone 10
// becomes `phone-0000000a-4a1b-8c2d-000000013556`. Changing the format is harmless only if all
// callers keep going through here.
QString busyId(const char* kind, qsizetype n) {
  return u"%1-%2-4a1b-8c2d-%3"_s.arg(QLatin1StringView(kind))
      .arg(qlonglong(n), 8, 16, QLatin1Char('0'))
      .arg(qlonglong(n) * 7919, 12, 16, QLatin1Char('0'));
}

std::vector<std::pair<BoxKey, Invoice>> busyInvoices(const QString& shopId) {
  return busyInvoices(shopId, recordCount());
}

std::vector<std::pair<BoxKey, Invoice>> busyInvoices(const QString& shopId, qsizetype records) {
  std::vector<std::pair<BoxKey, Invoice>> invoices;
  for (qsizetype n = 0; n < phoneCountOf(records); ++n) {
    Invoice invoice;
    invoice.clientId = busyId("invoice", n);
    invoice.shopId = shopId;
    invoice.number = u"INV-2025-%1"_s.arg(qlonglong(n), 5, 10, QLatin1Char('0'));
    // Twelve days after the phone was bought, the same day that `fillBusyShop` sets as the sale
    // date of a sold phone; the total below likewise equals its sale price.
    invoice.date = start.addDays(n % 900 + 12);
    invoice.customerName = u"Muhammad Bilal"_s;
    invoice.customerPhone = buyerPhoneOf(n);
    invoice.phoneIds = {busyId("phone", n)};
    invoice.subTotal = invoice.total = buyPriceOf(n) + 6'500;
    invoice.payMethods = {u"cash"_s};
    // Stands beside `payMethods`, one amount per method; the single cash amount covers the whole
    // total.
    invoice.payAmounts = {invoice.total};
    invoices.emplace_back(invoice.clientId, std::move(invoice));
  }
  return invoices;
}

std::vector<std::pair<BoxKey, Voucher>> busyVouchers(const QString& shopId) {
  return busyVouchers(shopId, recordCount());
}

std::vector<std::pair<BoxKey, Voucher>> busyVouchers(const QString& shopId, qsizetype records) {
  std::vector<std::pair<BoxKey, Voucher>> vouchers;
  for (qsizetype n = 0; n < phoneCountOf(records) * 3; ++n) {
    Voucher voucher;
    // `fillBusyMoney` relies on these ids to overwrite or remove the plain vouchers.
    voucher.clientId = busyId("voucher", n);
    voucher.shopId = shopId;
    voucher.number = u"CRV-%1"_s.arg(qlonglong(n), 6, 10, QLatin1Char('0'));
    voucher.type = u"receive"_s;
    voucher.amount = 1'000 + n % 20'000;
    voucher.date = voucher.updatedAt = voucher.createdAt = start.addDays(n % 900);
    voucher.description = u"Qist received"_s;
    voucher.partyName = u"Muhammad Bilal"_s;
    voucher.partyPhone = buyerPhoneOf(n);
    voucher.partyType = u"customer"_s;
    vouchers.emplace_back(voucher.clientId, std::move(voucher));
  }
  return vouchers;
}

void fillBusyShop(DovraService& dovra, const QString& shopId) {
  fillBusyShop(dovra, shopId, recordCount());
}

void fillBusyShop(DovraService& dovra, const QString& shopId, qsizetype records) {
  const qsizetype phones = phoneCountOf(records);
  std::vector<std::pair<BoxKey, PhoneRecord>> phoneRecords;
  for (qsizetype n = 0; n < phones; ++n) {
    PhoneRecord phone;
    phone.clientId = busyId("phone", n);
    phone.shopId = shopId;
    phone.buyDate = start.addDays(n % 900);
    phone.brand = n % 3 ? u"Samsung"_s : u"Apple"_s;
    phone.model = u"Galaxy A54 5G"_s;
    phone.imei = u"35693803%1"_s.arg(qlonglong(n), 7, 10, QLatin1Char('0'));
    phone.imeis = {phone.imei, u"35693804%1"_s.arg(qlonglong(n), 7, 10, QLatin1Char('0'))};
    phone.buyPrice = buyPriceOf(n);
    phone.sellerName = u"Ahmed Traders"_s;
    phone.sellerPhone = u"03001234567"_s;
    phone.ram = u"8GB"_s;
    phone.storage = u"256GB"_s;
    phone.color = u"Awesome Graphite"_s;
    phone.ptaStatus = u"pta"_s;
    phone.updatedAt = phone.createdAt = phone.buyDate;
    // Three phones in four are sold. Those whose number divides by four stay in stock, their sale
    // fields left unset.
    if (n % 4) {
      phone.sellDate = phone.buyDate.addDays(12);
      phone.sellPrice = phone.buyPrice + 6'500;
      phone.buyerName = u"Muhammad Bilal"_s;
      phone.buyerPhone = buyerPhoneOf(n);
      phone.paymentMethod = u"cash"_s;
    }
    phoneRecords.emplace_back(phone.clientId, std::move(phone));
  }
  std::vector<std::pair<BoxKey, StockMovement>> movements;
  for (qsizetype n = 0; n < phones * 2; ++n) {
    StockMovement movement;
    movement.clientId = busyId("movement", n);
    movement.shopId = shopId;
    // The movements go round 300 products, so number 301 is of product 1 again.
    movement.productId = busyId("product", n % 300);
    movement.date = start.addDays(n % 900);
    movement.kind = u"sale"_s;
    movement.unitPrice = 1'500;
    movement.unitCost = 900;
    // Three movements in a row share a bill: 0, 1 and 2 belong to bill 0, and 3 starts bill 1.
    movement.billId = busyId("bill", n / 3);
    movements.emplace_back(movement.clientId, std::move(movement));
  }
  std::vector<std::pair<BoxKey, CustomerProfile>> customers;
  for (qsizetype n = 0; n < phones / 4; ++n) {
    CustomerProfile customer;
    customer.clientId = busyId("customer", n);
    customer.shopId = shopId;
    // Formed as in `buyerPhoneOf`, so that customer n has the phone number of buyer n for the
    // first 5,000. It must be set before the key below, which is made from it.
    customer.phone = u"0321%1"_s.arg(qlonglong(n), 7, 10, QLatin1Char('0'));
    customer.customerKey = u"p:"_s + *customer.phone;
    customer.name = u"Muhammad Bilal"_s;
    customer.creditLimit = 50'000;
    customers.emplace_back(customer.clientId, std::move(customer));
  }
  dovra.box(boxes::phones).putAll(std::move(phoneRecords));
  dovra.box(boxes::invoices).putAll(busyInvoices(shopId, records));
  dovra.box(boxes::vouchers).putAll(busyVouchers(shopId, records));
  dovra.box(boxes::stockMovements).putAll(std::move(movements));
  dovra.box(boxes::customerProfiles).putAll(std::move(customers));
}

}  // namespace kelvaro::bench
