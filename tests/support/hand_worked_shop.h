#pragma once

#include "support/cash_records.h"
#include "support/hub_shop.h"

namespace kelvaro::test {

// The fixture's clock stands at Monday 9 March 2026, 10:00. A week of a small shop: a phone sold for cash with
// store credit set against it, one bought on credit and sold on qist, one sold on an invoice part paid with two
// accessories and a trade-in; cases bought from Umar on credit, two of them sent back to him on credit; the
// invoice's case brought back for a refund and its charger set against what the invoice still owes; a phone
// returned to its seller for a refund; an expense, a collection from Bilal and a payment to Zafar.
class HandWorkedShop : public HubShop {
protected:
  static DateTime on(int day, int hour = 0, int minute = 0) { return DateTime::local(2026, 3, day, hour, minute); }

  HandWorkedShop() {
    records.product(u"case"_s, u"Case"_s);
    records.product(u"charger"_s, u"Charger"_s);
    records.phone({.id = u"p1"_s,
                   .buyPrice = 40'000,
                   .buyDate = on(1),
                   .seller = u"Zafar"_s,
                   .sellDate = on(5),
                   .sellPrice = 46'000,
                   .buyer = u"Ali"_s,
                   .creditApplied = 1'000,
                   .imei = u"111"_s});
    records.phone({.id = u"p2"_s,
                   .buyPrice = 30'000,
                   .buyDate = on(2),
                   .seller = u"Zafar"_s,
                   .credit = 20'000,
                   .sellDate = on(6),
                   .sellPrice = 60'000,
                   .buyer = u"Sana"_s,
                   .qist = true,
                   .installmentPaid = 15'000,
                   .imei = u"222"_s});
    cash.instalment(u"p2"_s, 10'000, on(6));
    cash.instalment(u"p2"_s, 5'000, on(8), u"Second"_s);
    records.phone({.id = u"p3"_s,
                   .buyPrice = 20'000,
                   .buyDate = on(3),
                   .seller = u"Umar"_s,
                   .sellDate = on(7),
                   .sellPrice = 25'000,
                   .buyer = u"Bilal"_s,
                   .imei = u"333"_s});
    records.phone({.id = u"t1"_s, .buyPrice = 5'000, .buyDate = on(7), .seller = u"Bilal"_s, .imei = u"444"_s});
    records.invoice({.id = u"i1"_s,
                     .date = on(7),
                     .customer = u"Bilal"_s,
                     .total = 27'500,
                     .paid = {15'000},
                     .tradeIn = 5'000,
                     .tradeInPhone = u"t1"_s,
                     .phones = {u"p3"_s},
                     .bill = u"b1"_s});
    records.movement({.product = u"case"_s,
                      .quantity = -2,
                      .unitPrice = 500,
                      .unitCost = 200,
                      .lineTotal = 1'000,
                      .bill = u"b1"_s,
                      .party = u"Bilal"_s,
                      .date = on(7)});
    records.movement({.product = u"charger"_s,
                      .quantity = -1,
                      .unitPrice = 1'500,
                      .unitCost = 900,
                      .lineTotal = 1'500,
                      .bill = u"b1"_s,
                      .party = u"Bilal"_s,
                      .date = on(7)});
    records.movement({.product = u"case"_s,
                      .kind = movement_kind::purchase,
                      .quantity = 10,
                      .unitPrice = 200,
                      .credit = 2'000,
                      .party = u"Umar"_s,
                      .date = on(4)});
    records.movement({.product = u"case"_s,
                      .kind = movement_kind::returnOut,
                      .quantity = -2,
                      .unitPrice = 200,
                      .credit = 400,
                      .party = u"Umar"_s,
                      .date = on(8)});
    records.movement({.product = u"case"_s,
                      .kind = movement_kind::returnIn,
                      .quantity = 1,
                      .unitPrice = 500,
                      .unitCost = 200,
                      .lineTotal = 500,
                      .credit = 0,
                      .bill = u"b1"_s,
                      .party = u"Bilal"_s,
                      .date = on(8)});
    records.movement({.product = u"charger"_s,
                      .kind = movement_kind::returnIn,
                      .quantity = 1,
                      .unitPrice = 1'500,
                      .unitCost = 900,
                      .lineTotal = 1'500,
                      .credit = 1'500,
                      .bill = u"b1"_s,
                      .party = u"Bilal"_s,
                      .date = on(8)});
    records.phone({.id = u"p4"_s, .buyPrice = 8'000, .buyDate = on(2), .seller = u"Umar"_s, .deleted = true});
    const QString returned = cash.purchaseReturn(u"p4"_s, return_settlement::refund, 8'000, on(8));
    shop.box(boxes::purchaseReturns).update(returned, [](PurchaseReturnEntry& entry) { entry.sellerName = u"Umar"_s; });
    cash.expense(3'000, u"Rent"_s, std::nullopt, on(8));
    records.voucher({.amount = 5'000, .date = on(9), .party = u"Bilal"_s, .number = u"CRV-1"_s});
    records.supplierPayment(10'000, u"Zafar"_s, std::nullopt, on(9));
  }

  CashRecords cash{shop, testShopId};
  const HubQuery week{.from = on(1), .to = on(9)};
};

}  // namespace kelvaro::test
