#pragma once

#include <QString>

#include "data/models/installment_entry.h"
#include "data/models/invoice_plan.h"
#include "data/models/phone_record.h"
#include "data/records.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"

namespace kelvaro::test {

/// A phone sold on qist: a price over `count` months of `perMonth`.
struct QistSpec {
  QString id;
  DateTime sold = ShopFixture::startTime();
  Rupees price = 0;
  Rupees perMonth = 0;
  qint64 count = 0;
  Rupees paid = 0;  ///< `installmentPaid`; the payments themselves are `payment`s.
  std::optional<qint64> dueDay;
  QString buyer = u"Ali"_s;
  QString buyerPhone = u"0300-1111111"_s;
  QString shopId = testShopId;
};

/// The qist plan of an invoice, stored under the invoice's id.
struct InvoicePlanSpec {
  QString invoice;
  DateTime start = ShopFixture::startTime();
  qint64 count = 0;
  Rupees perMonth = 0;
  std::optional<qint64> dayOfMonth;
  bool cancelled = false;
  QString shopId = testShopId;
};

/// Puts the records of instalment plans straight into the shop's boxes and hands them back as stored.
class PlanRecords {
public:
  explicit PlanRecords(ShopFixture& shop) : records_(shop) {}

  Shared<PhoneRecord> qistPhone(const QistSpec& spec) {
    PhoneRecord phone;
    phone.clientId = spec.id;
    phone.shopId = spec.shopId;
    phone.brand = u"Samsung"_s;
    phone.model = u"A15"_s;
    phone.sellDate = spec.sold;
    phone.sellPrice = spec.price;
    phone.buyerName = spec.buyer;
    phone.buyerPhone = spec.buyerPhone;
    phone.isInstallment = true;
    phone.installmentPaid = spec.paid;
    phone.installmentTotal = spec.price;
    phone.installmentPerMonth = spec.perMonth;
    phone.installmentCount = spec.count;
    phone.installmentDayOfMonth = spec.dueDay;
    return records_.put(boxes::phones, std::move(phone));
  }

  /// A payment on a qist phone; `reversal` marks it undone by a sale reversal.
  Shared<InstallmentEntry> payment(const QString& phone, Rupees amount, DateTime date = ShopFixture::startTime(),
                                   bool deleted = false, OptionalText reversal = std::nullopt) {
    InstallmentEntry entry;
    entry.clientId = u"entry-"_s + QString::number(++count_);
    entry.phoneClientId = phone;
    entry.paymentDate = date;
    entry.amount = amount;
    entry.paymentMethod = u"cash"_s;
    entry.isDeleted = deleted;
    entry.reversalClientId = std::move(reversal);
    return records_.put(boxes::installments, std::move(entry));
  }

  Shared<InvoicePlan> invoicePlan(const InvoicePlanSpec& spec) {
    InvoicePlan plan;
    plan.clientId = plan.invoiceId = spec.invoice;
    plan.shopId = spec.shopId;
    plan.startDate = spec.start;
    plan.count = spec.count;
    plan.perMonth = spec.perMonth;
    plan.financed = spec.count * spec.perMonth;
    plan.dayOfMonth = spec.dayOfMonth;
    plan.isCancelled = spec.cancelled;
    return records_.put(boxes::invoicePlans, std::move(plan));
  }

  ShopRecords& shop() { return records_; }

private:
  ShopRecords records_;
  int count_ = 0;
};

}  // namespace kelvaro::test
