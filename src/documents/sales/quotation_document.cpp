/*
 * Lays out a saved quotation as an A4 PDF, adding blocks to one Document from top to bottom: shop
 * heading, party row, item table, total box and notice. The helpers above the builder turn the
 * quotation and its items into blocks, and the builder sets the order and spacing between them.
 * The total comes from the stored quotation, while row amounts are worked out from each item's
 * price and quantity. The footer is handed over as a function before toPdf produces the bytes.
 */
#include "documents/sales/quotation_document.h"

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "documents/builder/document.h"
#include "documents/builder/table.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

const QColor ink{0x0F, 0x17, 0x2A};
const QColor lightFill{0xF8, 0xFA, 0xFC};
const QColor tableRule{0xE0, 0xE0, 0xE0};

// The minus is split off and put in front, so that grouped receives an amount without a sign: -500
// is passed on as 500 with "-" before it.
QString amountText(Rupees amount) {
  return (amount < 0 ? u"-"_s : QString()) + PkrFormatter::grouped(amount < 0 ? -amount : amount);
}

// The customer half is present even without a name, which then reads "Walk-in customer"; a name of
// spaces counts as none. The validity half is added only when the quotation has an expiry date, so
// the row holds one or two items.
BlockPtr partyRow(const SavedQuotation& quotation) {
  const TextStyle caption{.size = 8, .color = colours::grey, .letterSpacing = 1};
  const QString name = orEmpty(quotation.customerName).trimmed();
  std::vector<BlockPtr> left{text(u"PREPARED FOR"_s, caption), spacer(3),
                             text(name.isEmpty() ? u"Walk-in customer"_s : name, {.size = 11, .bold = true})};
  if (!orEmpty(quotation.customerPhone).isEmpty()) {
    left.push_back(text(*quotation.customerPhone, {.size = 9, .color = colours::grey}));
  }
  std::vector<RowItem> halves{{column(std::move(left))}};
  if (quotation.expiresAt) {
    halves.push_back({column({text(u"VALID UNTIL"_s, caption), spacer(3),
                              text(DateFormatter::toDisplay(*quotation.expiresAt), {.size = 11, .bold = true}),
                              text(u"Prices may change after this date"_s, {.size = 9, .color = colours::grey})})});
  }
  return row(std::move(halves), {.gap = 12, .align = Qt::AlignVCenter});
}

// The column list, the headings and the cells of a row are matched by position, so a column added
// or moved must change in all three places.
BlockPtr itemTable(std::span<const SavedQuotationItem> items) {
  TableContent content;
  content.columns = {
      {Width::of(24), Qt::AlignLeft, Qt::AlignLeft},        {Width::weight(3.2), Qt::AlignLeft, Qt::AlignLeft},
      {Width::weight(2), Qt::AlignLeft, Qt::AlignLeft},     {Width::of(34), Qt::AlignRight, Qt::AlignRight},
      {Width::weight(1.5), Qt::AlignRight, Qt::AlignRight}, {Width::weight(1.7), Qt::AlignRight, Qt::AlignRight}};
  content.heading = {u"#"_s, u"ITEM"_s, u"IMEI"_s, u"QTY"_s, u"PRICE"_s, u"AMOUNT"_s};
  auto& style = content.style;
  style.heading = {.size = 8, .bold = true};
  style.headingFill = lightFill;
  style.body = {.size = 9.5};
  style.detail = {.size = 8, .color = colours::grey};
  style.grid = tableRule;
  style.gridWidth = 0.5;
  style.rulesUnderRowsOnly = true;
  style.padding = QMarginsF(6, 6, 6, 6);
  content.rows.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& item = items[i];
    const bool phone = item.kind == quotation_item_kind::phone;
    const bool adjust = item.kind == quotation_item_kind::adjust;
    // Only a phone's title joins brand and model, trimmed so that an empty brand leaves no leading
    // space. Other kinds, adjustments included, carry their title in the model field.
    const QString title = phone ? (item.brand + u' ' + item.model).trimmed() : item.model;
    const QString imei = phone && !item.imei.isEmpty() ? item.imei : u"-"_s;
    // An adjustment leaves quantity and price blank and is not bold, but its amount is still price
    // × quantity: a price of -500 with quantity 1 shows as -500, while quantity 0 would show as 0.
    // For a phone or other item at 1500 with quantity 2, the row shows both figures and an amount
    // of 3000.
    content.rows.push_back({{QString::number(i + 1), std::nullopt, TextStyle{.size = 9}},
                            {title, item.detail.isEmpty() ? std::nullopt : std::optional(item.detail),
                             TextStyle{.size = 9.5, .bold = !adjust}},
                            {imei, std::nullopt, TextStyle{.size = 8.5}},
                            {adjust ? QString() : QString::number(item.qty)},
                            {adjust ? QString() : PkrFormatter::grouped(item.price)},
                            {amountText(item.price * item.qty), std::nullopt, TextStyle{.size = 9.5, .bold = true}}});
  }
  return table(std::move(content));
}

}  // namespace

QByteArray buildQuotationPdf(const SavedQuotation& quotation, std::span<const SavedQuotationItem> items,
                             const ShopBlock& shop) {
  Document document(PageFormat::a4());
  document.setTitle(u"Quotation"_s);
  // The line under the shop's name is left out when the joined city and phone come to nothing, so
  // no blank line is laid out for it.
  const QString shopLine = joinedDetails({shop.city, shop.phone});
  std::vector<BlockPtr> name{text(shop.name, {.size = 18, .bold = true})};
  if (!shopLine.isEmpty()) name.push_back(text(shopLine, {.size = 9, .color = colours::grey}));
  const TextStyle right{.size = 9, .color = colours::grey, .align = Qt::AlignRight};
  document.add(row(
      {{column(std::move(name)), Width::weight(1)},
       {column({text(u"QUOTATION"_s,
                     {.size = 12, .bold = true, .color = colours::blue, .align = Qt::AlignRight, .letterSpacing = 1.4}),
                spacer(3), text(DateFormatter::toDisplay(quotation.createdAt), right)}),
        Width::content()}},
      {.gap = 12}));
  document.add(spacer(10)).add(rule(1.5, ink)).add(spacer(14));
  document.add(partyRow(quotation)).add(spacer(16)).add(itemTable(items)).add(spacer(14));

  // This prints the stored total and does not add up the rows, so a change to how row amounts are
  // worked out does not reach this figure.
  const BlockPtr total =
      box(row({{text(u"Total"_s, {.size = 13, .bold = true}), Width::content()},
               {text(u"PKR "_s + PkrFormatter::grouped(quotation.total),
                     {.size = 15, .bold = true, .align = Qt::AlignRight}),
                Width::weight(1)}},
              {.align = Qt::AlignVCenter}),
          {.padding = QMarginsF(0, 8, 0, 8), .border = ink, .borderWidth = 1.5, .borderSides = Side::top});
  // The empty first item takes the width left over, which pushes the 220 pt box to the right edge.
  document.add(row({{spacer(0), Width::weight(1)}, {total, Width::of(220)}}));
  document.add(spacer(18));

  std::vector<BlockPtr> notice{
      text(u"This is a quotation, not an invoice. Items are subject to availability and remain the property of "_s +
               shop.name + u" until paid for in full."_s,
           {.size = 8.5})};
  // Notes made only of spaces trim to nothing and add neither the text nor the gap before it.
  if (const QString note = orEmpty(quotation.notes).trimmed(); !note.isEmpty()) {
    notice.push_back(spacer(6));
    notice.push_back(text(note, {.size = 8.5}));
  }
  // The left padding is the 10 pt of the other sides plus the 2.5 pt width of the bar on that
  // side; change the two together.
  document.add(box(column(std::move(notice)), {.padding = QMarginsF(12.5, 10, 10, 10),
                                               .fill = lightFill,
                                               .border = colours::blue,
                                               .borderWidth = 2.5,
                                               .borderSides = Side::left}));
  // The page count is not known while blocks are being added, so the text is made from the numbers
  // passed in for each page. The function keeps its own copy of the shop's name rather than a
  // reference to the caller's block.
  document.setFooter([name = shop.name](int page, int pages) {
    return pageFooter(u"%1  |  Page %2 of %3"_s.arg(name).arg(page).arg(pages));
  });
  return document.toPdf();
}

QString quotationFileName(const SavedQuotation& quotation) {
  // The replacement works in place, which is why the date is held in a variable that is not const.
  // Only spaces are changed; slashes in the date stay.
  QString date = DateFormatter::toDisplay(quotation.createdAt);
  return u"Quotation_"_s + date.replace(u' ', u'_') + u".pdf"_s;
}

}  // namespace kelvaro::documents
