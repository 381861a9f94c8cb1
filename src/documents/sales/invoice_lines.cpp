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

}  // namespace

std::vector<InvoiceLine> invoiceLines(DovraService& dovra, const InvoiceBook& book, const Invoice& invoice) {
  const ReceiptSettings receipt(Settings(dovra.box(boxes::settings)));
  const auto returned = InvoiceBook::returnOf(invoice, book.returns());
  QHash<QString, Rupees> returnedPrices;
  for (const auto& reversal : returned.reversals) returnedPrices.insert(reversal->phoneClientId, reversal->salePrice);

  std::vector<InvoiceLine> lines;
  auto& phones = dovra.box(boxes::phones);
  for (const auto& id : invoice.phoneIds) {
    const auto phone = phones.get(id);
    if (!phone) continue;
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

  if (!invoice.stockBillId || invoice.stockBillId->isEmpty()) return lines;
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
                     .amount = movement->total(),
                     .quantity = -movement->quantity,
                     .unitPrice = movement->unitPrice});
  }
  return lines;
}

}  // namespace kelvaro::documents
