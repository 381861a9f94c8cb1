#include "documents/sales/invoice_lines.h"

#include "core/format/date_formatter.h"
#include "core/format/labels.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "data/record_indexes.h"
#include "modules/sales/invoice_book.h"
#include "modules/settings/receipt_settings.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

constexpr qint64 microsecondsPerDay = 24LL * 60 * 60 * 1'000'000;

QString warrantyUntil(DateTime from, qint64 days) {
  return u"Warranty until "_s + DateFormatter::toDisplay(DateTime::fromMicroseconds(
                                    from.microsecondsSinceEpoch() + days * microsecondsPerDay, from.isUtc()));
}

/// `value` × `times` / `over` to the nearest whole, halves away from zero.
Rupees scaled(Rupees value, Rupees times, Rupees over) {
  const __int128 product = __int128(value) * times;
  const __int128 half = over / 2;
  return Rupees(product >= 0 ? (product + half) / over : (product - half) / over);
}

/// The phones of the first `phoneLines` lines at the prices they were sold at, before the bill's discount, tax and
/// shipping, so that every line reads quantity × price and the lines add up to the sub total. A phone keeps only
/// its share of the bill's total; the share is taken back to its price, and the last phone takes what the sub total
/// leaves after the other lines, so that no rupee of rounding is lost. A bill stored without its figures, or one
/// whose phone is no longer stored, keeps the shares, each taken back on its own.
void atListPrices(std::vector<InvoiceLine>& lines, std::size_t phoneLines, bool everyPhone, const Invoice& invoice) {
  if (invoice.subTotal < 1 || invoice.total < 1 || invoice.total == invoice.subTotal || phoneLines == 0) return;
  Rupees others = 0;
  for (std::size_t i = phoneLines; i < lines.size(); ++i) others += lines[i].amount;
  for (std::size_t i = 0; i < phoneLines; ++i) {
    InvoiceLine& line = lines[i];
    line.amount = line.unitPrice = scaled(line.amount, invoice.subTotal, invoice.total);
    if (i + 1 < phoneLines) others += line.amount;
  }
  const Rupees last = invoice.subTotal - others;
  if (everyPhone && last >= 0) lines[phoneLines - 1].amount = lines[phoneLines - 1].unitPrice = last;
}

}  // namespace

std::vector<InvoiceLine> invoiceLines(DovraService& dovra, const InvoiceBook& book, const Invoice& invoice) {
  const ReceiptSettings receipt(Settings(dovra.box(boxes::settings)));
  const auto returned = InvoiceBook::returnOf(invoice, book.returns());
  QHash<QString, Rupees> returnedPrices;
  for (const auto& reversal : returned.reversals) returnedPrices.insert(reversal->phoneClientId, reversal->salePrice);

  std::vector<InvoiceLine> lines;
  auto& phones = dovra.box(boxes::phones);
  bool everyPhone = true;
  for (const auto& id : invoice.phoneIds) {
    const auto phone = phones.get(id);
    if (!phone) {
      everyPhone = false;
      continue;
    }
    const auto reversal = returnedPrices.constFind(id);
    const bool cameBack = reversal != returnedPrices.constEnd();
    QStringList parts;
    if (!phone->imei.isEmpty() && receipt.showImei()) parts << u"IMEI "_s + phone->imei;
    QStringList memory;
    for (const auto& part : {phone->ram, phone->storage}) {
      if (part && !part->isEmpty()) memory << *part;
    }
    if (!memory.isEmpty()) parts << memory.join(u" / "_s);
    if (receipt.showCondition()) parts << conditionLabel(phone->condition);
    if (!cameBack && phone->warrantyDays.value_or(0) > 0 && phone->sellDate) {
      parts << warrantyUntil(*phone->sellDate, *phone->warrantyDays);
    }
    const Rupees price = cameBack ? *reversal : phone->sellPrice.value_or(0);
    const QString detail = parts.join(u"  ·  "_s);
    lines.push_back({.name = (phone->brand + u' ' + phone->model).trimmed(),
                     .detail = detail.isEmpty() ? std::nullopt : std::optional(detail),
                     .amount = price,
                     .quantity = 1,
                     .unitPrice = price});
  }

  if (!invoice.stockBillId || invoice.stockBillId->isEmpty()) {
    atListPrices(lines, lines.size(), everyPhone, invoice);
    return lines;
  }
  const std::size_t phoneLines = lines.size();
  auto& movements = dovra.box(boxes::stockMovements);
  auto& products = dovra.box(boxes::products);
  for (const auto& key : record_index::movementsByBill(movements).find(*invoice.stockBillId)) {
    const auto movement = movements.get(key);
    if (!movement || movement->isDeleted || movement->kind != movement_kind::sale) continue;
    const auto product = products.get(movement->productId);
    std::optional<QString> detail;
    if (product && product->warrantyDays.value_or(0) >= 1) detail = warrantyUntil(invoice.date, *product->warrantyDays);
    lines.push_back({.name = product ? product->name : u"Accessory"_s,
                     .detail = detail,
                     .amount = -movement->quantity * movement->unitPrice,
                     .quantity = -movement->quantity,
                     .unitPrice = movement->unitPrice});
  }
  atListPrices(lines, phoneLines, everyPhone, invoice);
  return lines;
}

}  // namespace kelvaro::documents
