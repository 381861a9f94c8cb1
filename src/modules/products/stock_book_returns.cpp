/*
 * Books accessories coming back on a bill, coming back without one, or going back to a supplier,
 * as stock movements written through move. Each method checks the permission, then the request and
 * the records, and writes only after the last check. The return on a bill takes its limits and
 * prices from InvoiceBook, values the lines, and then splits the refund over them in one commit.
 * Goods that do not go back on the shelf are booked in and taken out again, so the sale is
 * reversed while the stock ends where it was.
 */
#include <QHash>
#include <algorithm>
#include <cmath>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "l10n/app_trans.h"
#include "modules/products/stock_book.h"
#include "modules/sales/invoice_book.h"

namespace kelvaro {
namespace {

const QString writtenOff = u"Written off: damaged return"_s;

/// Halves away from zero, as every amount is rounded.
Rupees rounded(long double value) {
  return Rupees(std::llroundl(value));
}

/// One line of a return from a bill, checked and valued.
struct ReturnLine {
  std::shared_ptr<const Product> product;
  qint64 units = 0;
  BillPrice price;
  long double value = 0;  ///< Units times the bill's unit price.
};

/// The cost per unit stored on the bill's first live sale of each product: what the goods cost when they were sold.
QHash<QString, Rupees> saleCostsOf(const std::vector<std::shared_ptr<const StockMovement>>& movements) {
  QHash<QString, Rupees> costs;
  for (const auto& movement : movements) {
    if (!movement->isDeleted && movement->kind == movement_kind::sale && !costs.contains(movement->productId)) {
      costs.insert(movement->productId, movement->unitCost);
    }
  }
  return costs;
}

/// The quantities that are above 0, each product once, in the order first given.
std::vector<std::pair<QString, qint64>> unitsComingBack(const std::vector<std::pair<QString, qint64>>& quantities) {
  std::vector<std::pair<QString, qint64>> kept;
  // Holds positions in `kept`, not pointers, since the vector may move its elements as it grows.
  QHash<QString, size_t> positions;
  for (const auto& [productId, units] : quantities) {
    // Negative entries are passed over as well, so they cannot lower another entry's sum: 2 and -1
    // of one product give 2.
    if (units <= 0) continue;
    const auto found = positions.constFind(productId);
    if (found == positions.constEnd()) {
      positions.insert(productId, kept.size());
      kept.emplace_back(productId, units);
    } else {
      kept[*found].second += units;
    }
  }
  return kept;
}

}  // namespace

Result<> StockBook::returnFromBill(const BillReturn& request) {
  if (Access::deny(permission::salesReverse, prompts_)) return refuse(Access::deniedMessage());
  const auto invoice = store_.box(boxes::invoices).get(request.invoiceId);
  if (!invoice) return refuse("The item no longer exists."_tr);
  const QString billId = orEmpty(invoice->stockBillId);
  if (billId.isEmpty()) return refuse("This bill has no accessories."_tr);
  if (invoice->isCancelled) return refuse("This invoice is already cancelled."_tr);
  const auto quantities = unitsComingBack(request.quantities);
  if (quantities.empty()) return refuse("Enter how many came back."_tr);
  if (request.refund < 0) return refuse("The refund cannot be negative."_tr);

  // Counts and prices are read before the commit, so this return's own movements are not among
  // them.
  const ReturnsInStore returns(store_);
  const QuantityMap sold = InvoiceBook::soldAccessories(*invoice, returns);
  const QuantityMap returned = InvoiceBook::returnedAccessories(*invoice, returns);
  const BillPrices prices = InvoiceBook::accessoryUnitPrices(*invoice, returns);
  std::vector<ReturnLine> lines;
  long double goodsValue = 0;
  for (const auto& [productId, units] : quantities) {
    // A product only flagged deleted still comes back; one that is gone cannot be booked at all.
    auto product = products().get(productId);
    if (!product) return refuse("The item no longer exists."_tr);
    const auto count = [&](const QuantityMap& map) { return map.contains(productId) ? map.at(productId) : 0; };
    // Earlier returns are already taken off: 5 sold and 2 returned leave 3. The comparison below
    // holds for the whole request only because unitsComingBack has merged the entries of one
    // product; two separate entries of 2 would each pass against 3.
    const qint64 left = count(sold) - count(returned);
    if (left < 1) return refuse("Nothing more can be returned from this bill."_tr);
    if (units > left) {
      return refuse("Only @v1 of these are left on this bill, so @v2 cannot be returned."_tr.trParams(
          {{"v1", left}, {"v2", units}}));
    }
    const BillPrice price = prices.contains(productId) ? prices.at(productId) : BillPrice();
    const long double value = static_cast<long double>(units) * static_cast<long double>(price.unitPrice());
    goodsValue += value;
    lines.push_back({.product = std::move(product), .units = units, .price = price, .value = value});
  }
  // The lines are added up unrounded and rounded once: three lines of 33.4 come to 100.2, so 100
  // may be refunded, where lines rounded one by one would allow only 99.
  if (rounded(goodsValue) < request.refund) return refuse("The refund cannot be more than the goods came to."_tr);

  const QString note = request.note.value_or(u"Returned from "_s + invoice->number);
  const QHash<QString, Rupees> saleCosts = saleCostsOf(movementsOfBill(billId));
  store_.dovra().commit([&] {
    Rupees refundLeft = request.refund;
    long double valueLeft = goodsValue;
    for (size_t i = 0; i < lines.size(); ++i) {
      const ReturnLine& line = lines[i];
      const bool last = i + 1 == lines.size();
      // Each line takes its part of what is left, and the last takes the rest. A refund of 100
      // over three lines of equal value gives 33, then 67 / 2 = 33.5 rounded to 34, then 33.
      // Testing valueLeft first avoids a division by zero when the remaining lines have no value.
      const Rupees share = last || valueLeft <= 0
                               ? refundLeft
                               : std::clamp<Rupees>(rounded(refundLeft * line.value / valueLeft), 0, refundLeft);
      // A share can round above the line's own value; the line then takes the share, so that what the cash book
      // pays out for the lines adds up to the refund.
      const Rupees lineTotal = std::max(line.price.valueOf(line.units), share);
      // What is not refunded is booked as credit: a line total of 100 with a share of 60 gives a
      // creditAmount of 40. A line with no share names no payment method, as no money is paid out
      // for it.
      move(*line.product, movement_kind::returnIn, line.units,
           {.billId = billId,
            .creditAmount = std::clamp<Rupees>(lineTotal - share, 0, lineTotal),
            .lineTotal = lineTotal,
            .note = note,
            .partyName = invoice->customerName,
            .partyPhone = invoice->customerPhone,
            .paymentMethod = share >= 1 ? OptionalText(request.refundMethod) : std::nullopt,
            // At what the goods cost when they were sold, so that a sale returned in full leaves no profit.
            .unitCost = saleCosts.contains(line.product->clientId)
                            ? std::optional(saleCosts.value(line.product->clientId))
                            : std::nullopt,
            .unitPrice = line.price.valueOf(1)});
      // The units still count as returned on the bill; an equal adjustment then takes them off the
      // stock, as +2 and -2. It gets a fresh id, so movementsOfBill does not list it under the
      // bill.
      if (!request.putBackOnShelf) {
        move(*line.product, movement_kind::adjust, -line.units, {.billId = newId(u"ret"), .note = writtenOff});
      }
      // Both must fall together, so that the next share is measured against what remains and later
      // lines make up for earlier rounding.
      refundLeft -= share;
      valueLeft -= line.value;
    }
  });
  return {};
}

Result<> StockBook::returnFromCustomer(const CustomerReturn& request) {
  if (Access::deny(permission::salesReverse, prompts_)) return refuse(Access::deniedMessage());
  if (request.units < 1) return refuse("Enter how many came back."_tr);
  if (request.refund < 0) return refuse("The refund cannot be negative."_tr);
  const auto product = products().get(request.productId);
  if (!product) return refuse("The item no longer exists."_tr);
  // The net figure already takes off earlier returns, so 5 sold and 2 back allow 3 more.
  if (const qint64 sold = netSold(request.productId); sold < request.units) {
    return refuse("Only @v1 of these have been sold, so @v2 cannot be returned."_tr.trParams(
        {{"v1", sold}, {"v2", request.units}}));
  }

  // Shared by the return and its write-off, so that movementsOfBill finds both under one id.
  const QString billId = newId(u"ret");
  store_.dovra().commit([&] {
    // lineTotal carries the exact refund, since a unit price in whole rupees may not multiply back
    // to it, as with 100 for 3 units. No cost is passed, so move takes the product's present cost
    // price.
    move(*product, movement_kind::returnIn, request.units,
         {.billId = billId,
          .lineTotal = request.refund,
          .note = request.note,
          .partyName = request.customerName,
          .partyPhone = request.customerPhone,
          .paymentMethod = request.refundMethod,
          .unitPrice = divideRounded(request.refund, request.units)});
    if (!request.putBackOnShelf) {
      move(*product, movement_kind::adjust, -request.units, {.billId = billId, .note = writtenOff});
    }
  });
  return {};
}

Result<> StockBook::returnToSupplier(const SupplierReturn& request) {
  if (Access::deny(permission::khataDelete, prompts_)) return refuse(Access::deniedMessage());
  if (request.units < 1) return refuse("Enter how many are going back."_tr);
  if (request.credit < 0 || request.cashBack < 0) return refuse("Amounts cannot be negative."_tr);
  const auto product = products().get(request.productId);
  if (!product) return refuse("The item no longer exists."_tr);
  if (const qint64 onHand = stockOf(request.productId); onHand < request.units) {
    return refuse("Only @v1 in stock, so @v2 cannot go back."_tr.trParams({{"v1", onHand}, {"v2", request.units}}));
  }
  // A name or a phone number is enough; text of spaces alone counts as neither. Without credit the
  // supplier may stay unnamed.
  const bool supplierNamed =
      !orEmpty(request.supplierName).trimmed().isEmpty() || !orEmpty(request.supplierPhone).trimmed().isEmpty();
  if (request.credit > 0 && !supplierNamed) {
    return refuse("Name the supplier to take the credit off what you owe them."_tr);
  }

  const Rupees total = request.credit + request.cashBack;
  // The cash part is not stored by itself: credit of 200 and cash of 100 give a lineTotal of 300
  // and a creditAmount of 200, which leaves 100. move turns the units negative.
  move(*product, movement_kind::returnOut, request.units,
       {.creditAmount = request.credit,
        .lineTotal = total,
        .note = request.note,
        .partyName = request.supplierName,
        .partyPhone = request.supplierPhone,
        .paymentMethod = request.method,
        .unitPrice = divideRounded(total, request.units)});
  return {};
}

}  // namespace kelvaro
