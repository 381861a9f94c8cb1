/*
 * Draws a ReceiptContent as a receipt on an 80 mm roll and holds the settlement arithmetic behind
 * its closing figures. The receipt runs from shop and customer through the lines and charges to
 * the payments and the balance, with thin rules between the sections. Optional parts are judged by
 * their content, so an empty text, a null logo or a zero charge adds no block. The builder reads
 * the settlement as given and does not work it out again, so settlementOf must have filled it
 * beforehand.
 */
#include "documents/sales/till_receipt_document.h"

#include "documents/builder/document.h"
#include "documents/shared/money_text.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

constexpr qreal base = 9;

QString signedAmount(Rupees amount) {
  return moneyText(amount);
}

// A given colour paints both label and value; without one the label is grey and the value black.
BlockPtr kv(const QString& label, const QString& value, bool bold = false, std::optional<QColor> color = {}) {
  return labelValueRow({.label = label,
                        .value = value,
                        .labelStyle = {.size = base, .bold = bold, .color = color.value_or(colours::grey)},
                        .valueStyle = {.size = base, .bold = bold, .color = color.value_or(QColor(Qt::black))},
                        .padding = QMarginsF(0, 1.5, 0, 1.5)});
}

BlockPtr receiptRule() {
  return rule(0.6, colours::ruleGrey, 5, 5);
}

// The style is taken by value, so setting the alignment here overrides the caller's choice without
// touching the caller's style.
BlockPtr centred(const QString& line, TextStyle style) {
  style.align = Qt::AlignHCenter;
  return text(line, style);
}

BlockPtr lineBlock(const InvoiceLine& line) {
  std::vector<BlockPtr> parts{
      row({{text(line.name, {.size = base, .bold = true}), Width::weight(1)},
           {text(fullAmount(line.amount), {.size = base, .bold = true, .align = Qt::AlignRight}), Width::content()}},
          {.gap = 6})};
  // A single piece would only repeat its amount, so the breakdown appears from two up: 3 pieces at
  // 500 show 1500 on the first row and 3 × 500 beneath it.
  if (line.quantity > 1) {
    parts.push_back(
        text(u"%1 × %2"_s.arg(line.quantity).arg(fullAmount(line.unitPrice)), {.size = 8, .color = colours::grey}));
  }
  if (line.detail) parts.push_back(text(*line.detail, {.size = 7.5, .color = colours::grey}));
  return box(column(std::move(parts), 0.5), {.padding = QMarginsF(0, 2, 0, 2)});
}

}  // namespace

// Either part may be missing, and the separator then goes with it; with both missing the result is
// empty, which the receipt takes as no customer line.
QString customerLine(const QString& name, const QString& phone) {
  QStringList parts;
  // The name is isolated, so that an Urdu name reads from the right inside a line that runs left to right, with
  // the separator after it; the separator and the phone hold on to the name's last word rather than wrap alone.
  if (!name.trimmed().isEmpty()) parts << QChar(0x2068) + name.trimmed() + QChar(0x2069);
  // Spaces inside the number become no-break spaces, so that "0300 1234567" is not split over two
  // lines.
  if (!phone.trimmed().isEmpty()) parts << phone.trimmed().replace(u' ', QChar(0x00A0));
  return parts.join(u"\u00A0\u00A0·\u00A0\u00A0"_s);
}

// Here due is the amount before returns and owed the amount after them. With due 10000, owed 6000
// and collected 2500, returned is 4000 and remainingDue 3500. Each result stops at 0: collecting
// 7000 against those 6000 leaves nothing due, and an owed amount below zero makes returned the
// whole due amount, not more.
Settlement settlementOf(Rupees due, Rupees owed, Rupees collected) {
  const Rupees owedNow = std::max<Rupees>(0, owed);
  return {.collected = collected,
          .remainingDue = std::max<Rupees>(0, owed - collected),
          .returned = std::max<Rupees>(0, due - owedNow)};
}

QByteArray buildRollReceipt(const ReceiptContent& receipt) {
  Document document(PageFormat::roll80(10));
  document.setTitle(receipt.number);
  const auto& shop = receipt.shop;
  const auto& settlement = receipt.settlement;

  if (!receipt.logo.isNull()) document.add(image(receipt.logo, 44)).add(spacer(6));
  document.add(centred(shop.name, {.size = 12, .bold = true}));
  if (const auto contact = joinedDetails({shop.phone, shop.city}); !contact.isEmpty()) {
    document.add(centred(contact, {.size = 8, .color = colours::grey}));
  }
  document.add(spacer(6));
  // The heading takes its colour from the same test that chooses between the paid line and the
  // balance at the end, so the two agree.
  document.add(centred(u"SALE RECEIPT"_s, {.size = 11,
                                           .bold = true,
                                           .color = settlement.fullyPaid() ? colours::green : colours::red,
                                           .letterSpacing = 0.6}));
  document.add(centred(receipt.number + u"  ·  "_s + receipt.date, {.size = 8, .color = colours::grey}));
  if (!receipt.customerLine.isEmpty()) document.add(centred(receipt.customerLine, {.size = 8.5}));
  document.add(receiptRule());

  for (const auto& line : receipt.lines) document.add(lineBlock(line));
  document.add(receiptRule());

  // The sub total is printed even when it is 0, while the charges below need a value above 0.
  // Discount and trade-in are stored as positive amounts and negated for print, so a column of
  // figures can be added up as it reads.
  document.add(kv(u"Sub total"_s, moneyText(receipt.subTotal)));
  if (receipt.discount > 0) document.add(kv(u"Discount"_s, moneyText(-receipt.discount)));
  if (receipt.tax > 0) document.add(kv(u"Tax"_s, moneyText(receipt.tax)));
  if (receipt.shipping > 0) document.add(kv(u"Shipping"_s, moneyText(receipt.shipping)));
  if (receipt.tradeInValue > 0) document.add(kv(u"Trade-in allowance"_s, moneyText(-receipt.tradeInValue)));
  document.add(spacer(3));
  // The trade-in is taken off here because the invoice's total does not yet count it: a total of
  // 50000 with an allowance of 8000 prints 42000.
  document.add(
      row({{text(u"TOTAL"_s, {.size = 12, .bold = true}), Width::weight(1)},
           {text(moneyText(receipt.total - receipt.tradeInValue), {.size = 12, .bold = true}), Width::content()}}));
  document.add(receiptRule());

  // Payments made at the sale come first and later collections after them, in green and labelled
  // by date. When the payment method setting is off, receiptContentOf leaves the first list empty.
  for (const auto& payment : receipt.payments) {
    document.add(kv(u"Paid by "_s + payment.label, signedAmount(payment.amount)));
  }
  for (const auto& collection : receipt.collections) {
    document.add(kv(u"Paid "_s + collection.date, signedAmount(collection.amount), false, colours::green));
  }
  for (const auto& line : receipt.planLines) {
    document.add(box(text(line, {.size = 8}), {.padding = QMarginsF(0, 2, 0, 0)}));
  }
  // Goods that came back take their part off what the customer owes; without this row the figures would not add up.
  if (settlement.returned > 0) document.add(kv(u"Returned"_s, moneyText(-settlement.returned)));
  if (settlement.fullyPaid()) {
    document.add(box(centred(u"PAID IN FULL"_s, {.size = base, .bold = true, .color = colours::green}),
                     {.padding = QMarginsF(0, 2, 0, 0)}));
  } else {
    document.add(kv(u"Balance due"_s, moneyText(settlement.remainingDue), true, colours::red));
  }

  // An empty address means no QR code is wanted; receiptContentOf fills the address and the host
  // together, so the caption has its host whenever the code is drawn.
  if (!receipt.verifyUrl.isEmpty()) {
    document.add(spacer(8));
    document.add(qrWithCaption(receipt.verifyUrl, u"Scan to verify · "_s + receipt.verifyHost + u"/verify"_s));
  }
  document.add(spacer(8));
  document.add(centred(u"Thank you for your business"_s, {.size = 8.5, .color = colours::grey}));
  document.add(spacer(6));
  return document.toPdf();
}

}  // namespace kelvaro::documents
