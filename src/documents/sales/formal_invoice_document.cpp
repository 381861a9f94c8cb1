/*
 * Lays out an invoice as a PDF in one of four styles, or hands narrow paper to the roll receipt.
 * buildInvoicePdf picks between the two by page width; buildFormalInvoicePdf then fills one Sheet
 * with the style, the colours and the text size, and adds the sheet's header, customer line, items
 * and totals to the document from top to bottom. The parts read those shared values instead of
 * taking them as arguments, so a change of style or width reaches them all. The amounts come from
 * the invoice and its settlement; apart from the total after trade-in and the sum paid, they are
 * printed as given.
 */
#include "documents/sales/formal_invoice_document.h"

#include "documents/builder/blocks.h"
#include "documents/builder/codes.h"
#include "documents/builder/table.h"
#include "documents/shared/money_text.h"
#include "modules/settings/receipt_settings.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

const QColor dark{0x11, 0x18, 0x27};
const QColor paleGrey{0xEE, 0xEE, 0xEE};
const QColor footerRule{0xE0, 0xE0, 0xE0};
const QColor pageNumbers{0x9E, 0x9E, 0x9E};

// Classic fills the header with the accent, modern sets an accent bar under it and stripes the
// items, bold puts light text on dark panels with an accent edge, and minimal relies on thin
// rules. A new value needs a case in header() and totals() and a look at the comparisons in
// items().
enum class Style { classic, modern, bold, minimal };

// The match is exact, case included: "modern" is found, but "Modern", an empty name or an unknown
// one gives the classic style.
Style styleOf(const QString& name) {
  if (name == u"modern"_s) return Style::modern;
  if (name == u"bold"_s) return Style::bold;
  if (name == u"minimal"_s) return Style::minimal;
  return Style::classic;
}

QString signedFull(Rupees amount) {
  return (amount < 0 ? u"-PKR "_s : u"PKR "_s) + fullAmount(amount);
}

// The values every part of one invoice shares.
struct Sheet {
  // A reference, so copying a Sheet does not copy the invoice: the invoice must outlive each copy,
  // the one held by the footer callback included.
  const ReceiptContent& invoice;
  Style style;
  QColor accent;
  QColor tint;
  bool narrow;
  // The body text size, from which the parts derive theirs: with 10.5, labels are 9.5 and item
  // details 9.
  qreal base;

  // True when the totals stand on a dark panel and need light text. Inside Sheet this name hides
  // the colour constant, which is why the members write documents::dark.
  bool dark() const { return style == Style::bold; }

  BlockPtr label(const QString& content, QColor color = colours::grey) const {
    return text(content.toUpper(), {.size = base - 1, .bold = true, .color = color});
  }

  // Returns null when the invoice has no logo, and the caller must test for it. A frame takes 4 of
  // padding on each side out of `side`: a framed 48 leaves 40 for the image, so framed and bare
  // logos take up the same width.
  BlockPtr logoBox(qreal side, bool framed) const {
    if (invoice.logo.isNull()) return nullptr;
    BlockPtr logo = image(invoice.logo, side - (framed ? 8 : 0));
    if (framed) logo = box(logo, {.padding = QMarginsF(4, 4, 4, 4), .fill = Qt::white, .radius = 8, .width = side});
    return logo;
  }

  BlockPtr header() const {
    // Filled by position in the switch below, so the order of the fields matters: the five text
    // styles have the same type, and swapping two of them would still compile.
    struct Look {
      qreal logo;
      bool framed;
      TextStyle name, lines, title, number, date;
      QString title_;
    };
    const qreal nameSize = narrow ? 15 : 18;
    Look look;
    switch (style) {
      case Style::classic:
        look = {narrow ? 38.0 : 48.0,
                true,
                {.size = nameSize, .bold = true, .color = Qt::white},
                {.size = 9.5, .color = Qt::white},
                {.size = 13, .bold = true, .color = Qt::white},
                {.size = 11, .bold = true, .color = Qt::white},
                {.size = 9.5, .color = Qt::white},
                u"SALES INVOICE"_s};
        break;
      case Style::modern:
        look = {narrow ? 40.0 : 52.0,
                false,
                {.size = nameSize, .bold = true, .color = documents::dark},
                {.size = 9.5, .color = colours::grey},
                {.size = narrow ? 22.0 : 28.0, .bold = true, .color = accent},
                {.size = 11, .bold = true},
                {.size = 9.5, .color = colours::grey},
                u"INVOICE"_s};
        break;
      case Style::bold:
        look = {narrow ? 38.0 : 48.0,
                true,
                {.size = nameSize, .bold = true, .color = Qt::white},
                {.size = 9.5, .color = colours::ruleGrey},
                {.size = 13, .bold = true, .color = accent, .letterSpacing = 2},
                {.size = 13, .bold = true, .color = Qt::white},
                {.size = 9.5, .color = colours::ruleGrey},
                u"INVOICE"_s};
        break;
      case Style::minimal:
        look = {narrow ? 34.0 : 42.0,
                false,
                {.size = narrow ? 14.0 : 16.0, .bold = true, .color = documents::dark},
                {.size = 9, .color = colours::grey},
                {.size = 11, .bold = true, .color = accent, .letterSpacing = 3},
                {.size = 10},
                {.size = 9, .color = colours::grey},
                u"INVOICE"_s};
        break;
    }
    const auto& shop = invoice.shop;
    std::vector<BlockPtr> name{text(shop.name, look.name)};
    // A line that comes back empty is skipped together with its spacer, so missing shop details
    // leave no gap under the name.
    for (const auto& line : {joinedDetails({shop.owner, shop.address}), joinedDetails({shop.phone, shop.city})}) {
      if (!line.isEmpty()) name.push_back(column({spacer(2), text(line, look.lines)}));
    }
    // Works on a copy of the style, so the looks above need not repeat the right alignment for the
    // title, the number and the date.
    const auto right = [](TextStyle style) {
      style.align = Qt::AlignRight;
      return style;
    };
    std::vector<RowItem> items;
    // Without a logo neither its column nor the spacer after it is added, and the shop's name
    // starts at the left edge.
    if (auto logo = logoBox(look.logo, look.framed)) {
      items.push_back({std::move(logo), Width::of(look.logo)});
      items.push_back({spacer(0, 12), Width::of(12)});
    }
    items.push_back({column(std::move(name)), Width::weight(1)});
    items.push_back({column({text(look.title_, right(look.title)), text(invoice.number, right(look.number)),
                             text(invoice.date, right(look.date))}),
                     Width::content()});
    BlockPtr heading =
        row(std::move(items), {.gap = 8, .align = style == Style::minimal ? Qt::AlignTop : Qt::AlignVCenter});
    switch (style) {
      case Style::classic:
        return box(heading, {.padding = QMarginsF(16, 16, 16, 16), .fill = accent, .radius = 10});
      case Style::modern:
        return column({heading, spacer(12), box(spacer(5), {.fill = accent, .radius = 3})});
      case Style::bold:
        // The left padding is 24 against 16 elsewhere; the extra 8 equals the width of the accent
        // edge, which keeps the text clear of it.
        return box(heading, {.padding = QMarginsF(24, 16, 16, 16),
                             .fill = documents::dark,
                             .border = accent,
                             .borderWidth = 8,
                             .borderSides = Side::left});
      case Style::minimal:
        return column({heading, spacer(10), rule(1.2, documents::dark)});
    }
    // Each of the four styles has returned above; this covers the path the compiler sees after the
    // switch.
    return heading;
  }

  BlockPtr billTo() const {
    const bool paid = invoice.settlement.fullyPaid();
    const QColor badgeColour = paid ? colours::green : colours::red;
    // When the buyer is not to be shown, this empty block still takes the weighted column, which
    // keeps the badge at the right edge.
    BlockPtr left = spacer(0);
    if (invoice.showsBuyer) {
      const QString customer = invoice.customerLine.isEmpty() ? u"Cash sale"_s : invoice.customerLine;
      left = column({label(u"Bill to"_s), spacer(3), text(customer, {.size = base + 2, .bold = true})});
    }
    const BlockPtr badge =
        box(text(paid ? u"PAID"_s : u"BALANCE DUE"_s, {.size = base, .bold = true, .color = badgeColour}),
            {.padding = QMarginsF(12, 5, 12, 5), .radius = 20, .border = badgeColour, .borderWidth = 1.2});
    return row({{left, Width::weight(1)}, {badge, Width::content()}}, {.gap = 12, .align = Qt::AlignVCenter});
  }

  BlockPtr items() const {
    TableContent content;
    // The quantity has a fixed 34; the name, price and amount share what is left as 6 to 2 to 2,
    // so the name gets three fifths of it. The cells pushed for each line below follow this order.
    content.columns = {{Width::weight(6), Qt::AlignLeft, Qt::AlignLeft},
                       {Width::of(34), Qt::AlignRight, Qt::AlignRight},
                       {Width::weight(2), Qt::AlignRight, Qt::AlignRight},
                       {Width::weight(2), Qt::AlignRight, Qt::AlignRight}};
    content.heading = {u"ITEM"_s, u"QTY"_s, u"PRICE"_s, u"AMOUNT"_s};
    // Only modern and bold fill the heading with a strong colour, accent or dark, on which grey
    // would be hard to read.
    const bool whiteHeading = style == Style::modern || style == Style::bold;
    auto& look = content.style;
    look.heading = {.size = base - 1, .bold = true, .color = whiteHeading ? QColor(Qt::white) : colours::grey};
    look.headingFill = style == Style::classic  ? tint
                       : style == Style::modern ? accent
                       : style == Style::bold   ? documents::dark
                                                : QColor(Qt::transparent);
    look.body = {.size = base};
    look.detail = {.size = base - 1.5, .color = colours::grey};
    look.padding = QMarginsF(6, 6, 6, 6);
    // Rows are told apart either by stripes or by rules, not both: modern sets no grid, and the
    // other styles set no stripe.
    if (style == Style::modern) {
      look.zebra = tint;
    } else {
      look.grid = style == Style::minimal ? colours::ruleGrey : paleGrey;
      look.gridWidth = style == Style::minimal ? 0.5 : 1;
      look.rulesUnderRowsOnly = true;
    }
    const TextStyle bold{.size = base, .bold = true};
    for (const auto& line : invoice.lines) {
      content.rows.push_back({{line.name, line.detail, bold},
                              {QString::number(line.quantity)},
                              {fullAmount(line.unitPrice)},
                              {fullAmount(line.amount), std::nullopt, bold}});
    }
    return table(std::move(content));
  }

  // Builds the column beside the totals from whichever parts the invoice has. With none of them
  // the column is empty, but its place in the row stays, so the totals do not move.
  BlockPtr leftBlocks() const {
    std::vector<BlockPtr> blocks;
    // The gap goes in only when something stands above, so whichever section comes first starts
    // level with the top of the totals. Payment can only be first, hence its gap of 0.
    const auto section = [&](const QString& title, qreal gap) {
      if (!blocks.empty()) blocks.push_back(spacer(gap));
      blocks.push_back(label(title));
      blocks.push_back(spacer(3));
    };
    if (!invoice.payments.empty()) {
      section(u"Payment"_s, 0);
      for (const auto& payment : invoice.payments) {
        blocks.push_back(text(payment.label + u"  "_s + signedFull(payment.amount), {.size = base}));
      }
    }
    if (!invoice.collections.empty()) {
      section(u"Payments received"_s, 8);
      for (const auto& collection : invoice.collections) {
        QString line =
            collection.date + u"  \u00B7  "_s + (collection.account.isEmpty() ? u"Payment"_s : collection.account);
        if (!collection.voucherNumber.isEmpty()) line += u"  \u00B7  "_s + collection.voucherNumber;
        blocks.push_back(
            text(line + u"   "_s + signedFull(collection.amount), {.size = base - 0.5, .color = colours::green}));
      }
    }
    if (!invoice.planLines.isEmpty()) {
      section(u"Qist plan"_s, 8);
      for (const auto& line : invoice.planLines) blocks.push_back(text(line, {.size = base - 0.5}));
    }
    if (!invoice.note.isEmpty()) {
      section(u"Notes"_s, 8);
      blocks.push_back(text(invoice.note, {.size = base - 0.5}));
    }
    if (!invoice.verifyUrl.isEmpty()) {
      if (!blocks.empty()) blocks.push_back(spacer(10));
      blocks.push_back(code(CodeKind::qr, invoice.verifyUrl,
                            {.width = 54, .height = 54, .color = QColor(0x42, 0x42, 0x42), .align = Qt::AlignLeft}));
      blocks.push_back(spacer(2));
      blocks.push_back(text(u"Scan to verify"_s, {.size = 7.5, .color = colours::grey}));
    }
    return column(std::move(blocks));
  }

  // A given colour is used for both the label and the amount. Without one, the label is a grey and
  // the amount is white on the dark panel or black on a light one.
  BlockPtr totalRow(const QString& title, Rupees amount, bool bold = false,
                    std::optional<QColor> color = std::nullopt) const {
    const QColor labelColour = color.value_or(dark() ? colours::ruleGrey : colours::grey);
    const QColor amountColour = color.value_or(dark() ? QColor(Qt::white) : QColor(Qt::black));
    return labelValueRow({.label = title,
                          .value = moneyText(amount),
                          .labelStyle = {.size = base, .bold = bold, .color = labelColour},
                          .valueStyle = {.size = base, .bold = bold, .color = amountColour},
                          .padding = QMarginsF(0, 3, 0, 3)});
  }

  BlockPtr totals() const {
    const auto& bill = invoice;
    const auto& settlement = bill.settlement;
    std::vector<BlockPtr> rows{totalRow(u"Sub total"_s, bill.subTotal)};
    // Discount, tax, shipping and trade-in get a row only when above zero. Discount and trade-in
    // are negated for print, so the column reads as a sum.
    if (bill.discount > 0) rows.push_back(totalRow(u"Discount"_s, -bill.discount));
    if (bill.tax > 0) rows.push_back(totalRow(u"Tax"_s, bill.tax));
    if (bill.shipping > 0) rows.push_back(totalRow(u"Shipping"_s, bill.shipping));
    if (bill.tradeInValue > 0) rows.push_back(totalRow(u"Trade-in allowance"_s, -bill.tradeInValue));
    rows.push_back(rule(0.6, dark() ? QColor(0x61, 0x61, 0x61) : colours::ruleGrey, 3, 3));
    // The invoice's total does not yet count the trade-in, so it is taken off here: 50,000 with a
    // phone taken in at 20,000 prints a total of 30,000.
    const Rupees total = bill.total - bill.tradeInValue;
    if (style == Style::modern || style == Style::bold) {
      const TextStyle white{.size = base + 1, .bold = true, .color = Qt::white};
      rows.push_back(box(labelValueRow({.label = u"Total"_s,
                                        .value = moneyText(total),
                                        .labelStyle = white,
                                        .valueStyle = white,
                                        .padding = QMarginsF(8, 5, 8, 5)}),
                         {.fill = accent, .radius = 6}));
    } else {
      rows.push_back(totalRow(u"Total"_s, total, true));
    }
    // Adds what was paid at the sale to what was collected since: 10,000 and then 5,000 print as
    // 15,000. This row appears even when nothing has been paid.
    rows.push_back(totalRow(u"Paid"_s, bill.paidAtSale + settlement.collected, false,
                            dark() ? QColor(0x81, 0xC7, 0x84) : colours::green));
    // A return takes away part of what the bill asked for: shown before the balance, so the figures add up.
    if (settlement.returned > 0) rows.push_back(totalRow(u"Returned"_s, -settlement.returned));
    // The balance is the settlement's own figure, not worked out from the rows above. When nothing
    // remains due the row is left out.
    if (settlement.remainingDue > 0) {
      rows.push_back(
          totalRow(u"Balance due"_s, settlement.remainingDue, true, dark() ? QColor(0xE5, 0x73, 0x73) : colours::red));
    }
    // The width must equal the one buildFormalInvoicePdf gives this column, 190 or 230; both
    // follow from `narrow`, so change them together.
    BoxStyle frame{.padding = QMarginsF(12, 12, 12, 12), .width = narrow ? 190.0 : 230.0};
    switch (style) {
      case Style::classic:
      case Style::modern:
        frame.fill = tint;
        frame.radius = 8;
        break;
      case Style::bold:
        frame.fill = documents::dark;
        frame.border = accent;
        frame.borderWidth = 5;
        frame.borderSides = Side::left;
        break;
      case Style::minimal:
        frame.border = documents::dark;
        frame.borderWidth = 1.2;
        frame.borderSides = Side::top;
        break;
    }
    return box(column(std::move(rows)), frame);
  }

  BlockPtr footer(int page, int pages) const {
    std::vector<RowItem> line{
        {text(u"Generated by Kelvaro"_s, {.size = 7.5, .color = colours::ruleGrey}), Width::weight(1)}};
    // A one-page invoice carries no page number; on the second of three pages this prints "2 / 3".
    if (pages > 1) {
      line.push_back({text(u"%1 / %2"_s.arg(page).arg(pages), {.size = 7.5, .color = pageNumbers}), Width::content()});
    }
    return column({rule(0.6, footerRule, 0, 4),
                   text(u"Thank you for your business"_s,
                        {.size = base - 0.5, .color = colours::grey, .align = Qt::AlignHCenter, .italic = true}),
                   spacer(3), row(std::move(line))});
  }
};

}  // namespace

// The accent is read as a 32-bit ARGB value, and fromRgba keeps its alpha byte: a value with zero
// in the top byte is fully transparent.
InvoiceLook InvoiceLook::of(const ReceiptSettings& settings) {
  return {.style = settings.invoiceStyle(), .accent = QColor::fromRgba(static_cast<QRgb>(settings.invoiceAccent()))};
}

// Moves each channel 93% of the way to white: 0 becomes 0.93, 0.2 becomes 0.944 and 1 stays 1. Any
// accent thus gives a pale panel that dark text can stand on. The accent's alpha is not carried
// over; the result is opaque.
QColor invoiceTint(const QColor& accent) {
  const auto towardsWhite = [](float channel) { return channel + (1 - channel) * 0.93F; };
  return QColor::fromRgbF(towardsWhite(accent.redF()), towardsWhite(accent.greenF()), towardsWhite(accent.blueF()));
}

QByteArray buildFormalInvoicePdf(const ReceiptContent& invoice, const InvoiceLook& look, QSizeF page) {
  // The one switch for small pages: it sets the text size, the margins, the logo sizes and the
  // width of the totals. A page 420 wide keeps 376 between its margins, of which the totals take
  // 190 and the gap 20, leaving 166 for the left column.
  const bool narrow = page.width() < 500;
  const Sheet sheet{invoice, styleOf(look.style), look.accent, invoiceTint(look.accent), narrow, narrow ? 9.0 : 10.5};
  const qreal margin = narrow ? 22 : 28;
  Document document(PageFormat{.size = page, .margins = QMarginsF(margin, margin, margin, margin)});
  document.setTitle(u"Invoice "_s + invoice.number);
  document.add(sheet.header()).add(spacer(16)).add(sheet.billTo()).add(spacer(14)).add(sheet.items());
  document.add(spacer(14));
  document.add(
      row({{sheet.leftBlocks(), Width::weight(1)}, {sheet.totals(), Width::of(narrow ? 190 : 230)}}, {.gap = 20}));
  // The callback has its own copy of the sheet, but that copy still refers to the caller's
  // invoice. This holds because toPdf() runs before the function returns.
  document.setFooter([sheet](int page, int pages) { return sheet.footer(page, pages); });
  return document.toPdf();
}

// No format means A4. A width below 400 goes to the roll receipt, which is not given the look; 400
// to under 500 gives the formal invoice in its narrow form, and 500 or more the full one. Only the
// size of the format is passed on, since the formal invoice sets its own margins.
QByteArray buildInvoicePdf(const ReceiptContent& invoice, const InvoiceLook& look, std::optional<PageFormat> format) {
  if (format && format->size.width() < 400) return buildRollReceipt(invoice);
  return buildFormalInvoicePdf(invoice, look, format ? format->size : PageFormat::a4().size);
}

}  // namespace kelvaro::documents
