/*
 * Lays out the two papers for a phone bought into stock: an A4 purchase receipt and a tall card
 * that looks like a torn-off slip. PhoneDocumentFields is worked out first from the receipt
 * settings and the user's right to see costs, and the layouts test those switches instead of the
 * settings. Both layouts gather blocks into columns, dropping optional rows that are switched off
 * or empty, and then turn a Document into PDF bytes. The item name and accessories text are
 * shared, so both papers word them alike.
 */
#include "documents/stock/purchase_receipt_document.h"

#include <QPainter>

#include "core/access/access.h"
#include "core/format/date_formatter.h"
#include "core/format/labels.h"
#include "core/format/pkr_formatter.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "documents/builder/blocks.h"
#include "documents/builder/codes.h"
#include "documents/builder/document.h"
#include "documents/sales/phone_invoice.h"
#include "modules/settings/receipt_settings.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

const QColor footerRule{0xE0, 0xE0, 0xE0};
const QColor pageNumbers{0x9E, 0x9E, 0x9E};

BlockPtr panelRow(const QString& label, const QString& value, bool bold = false) {
  return labelValueRow({.label = label,
                        .value = value,
                        .labelStyle = {.size = 11, .bold = bold, .color = colours::grey},
                        .valueStyle = {.size = 11, .bold = bold},
                        .padding = QMarginsF(0, 4, 0, 4)});
}

// The heading and the name are always there, while the phone number and CNIC appear only when
// filled in. The sellerInfo switch is tested by the caller, not here.
BlockPtr sellerBlock(const PhoneRecord& phone) {
  std::vector<BlockPtr> lines{text(u"RECEIVED FROM"_s, {.size = 10, .bold = true, .color = colours::grey}), spacer(4),
                              text(phone.sellerName, {.size = 13, .bold = true})};
  if (!orEmpty(phone.sellerPhone).isEmpty()) lines.push_back(text(*phone.sellerPhone, {.size = 11}));
  if (!orEmpty(phone.sellerCnic).isEmpty()) lines.push_back(text(u"CNIC: "_s + *phone.sellerCnic, {.size = 10}));
  return column(std::move(lines));
}

// Brand, model, IMEI, condition, accessories and buy price follow the switches; RAM, storage and
// the accessories note have none and show whenever they are filled in.
BlockPtr itemPanel(const PhoneRecord& phone, const PhoneDocumentFields& fields) {
  std::vector<BlockPtr> rows{panelRow(u"Item"_s, phoneItemName(phone, fields), true)};
  if (fields.imei) {
    rows.push_back(panelRow(u"IMEI"_s, phone.imei));
    // Index 1 is the second number, so the list needs at least two entries; with one, only the
    // main IMEI row appears.
    if (phone.imeis.size() > 1) rows.push_back(panelRow(u"IMEI 2"_s, phone.imeis[1]));
  }
  if (fields.condition) rows.push_back(panelRow(u"Condition"_s, conditionLabel(phone.condition)));
  if (!orEmpty(phone.ram).isEmpty()) rows.push_back(panelRow(u"RAM"_s, *phone.ram));
  if (!orEmpty(phone.storage).isEmpty()) rows.push_back(panelRow(u"Storage"_s, *phone.storage));
  const QString accessories = phoneAccessoriesLabel(phone);
  if (fields.accessories && !accessories.isEmpty()) rows.push_back(panelRow(u"Accessories"_s, accessories));
  if (!orEmpty(phone.accessoriesNote).isEmpty()) rows.push_back(panelRow(u"Notes"_s, *phone.accessoriesNote));
  rows.push_back(rule(0.6, colours::ruleGrey, 2, 2));
  if (fields.buyPrice) rows.push_back(panelRow(u"Price"_s, u"PKR "_s + PkrFormatter::grouped(phone.buyPrice)));
  return box(column(std::move(rows)), {.padding = QMarginsF(14, 14, 14, 14), .fill = colours::lightBlue, .radius = 8});
}

const QColor pageGrey{0xF5, 0xF5, 0xF5};
const QColor qrGrey{0x42, 0x42, 0x42};

// The accent disc with a white tick in its middle.
class TickBadge final : public Block {
public:
  // The height is the same at any width, since the disc does not scale.
  qreal heightFor(qreal) const override { return diameter; }
  // Everything that changes the painter sits between save and restore, so the pen, brush and
  // antialiasing do not carry over to the blocks painted next.
  void paint(QPainter& painter, const QRectF& area) const override {
    // Centred across the area but pinned to its top. In a column 252 wide the disc starts 126 - 23
    // = 103 from the left.
    const QRectF disc(area.center().x() - diameter / 2, area.top(), diameter, diameter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours::blue);
    painter.drawEllipse(disc);
    const QRectF square(disc.center() - QPointF(tick / 2, tick / 2), QSizeF(tick, tick));
    // Takes fractions of the tick's square with the height measured upwards, while the painter's y
    // runs downwards. The low point (0.42, 0.24) lands 9.24 from the left and 5.28 above the
    // bottom.
    const auto at = [&](qreal x, qreal up) { return QPointF(square.left() + x * tick, square.bottom() - up * tick); };
    QPainterPath path(at(0.16, 0.52));
    path.lineTo(at(0.42, 0.24));
    path.lineTo(at(0.85, 0.70));
    // The disc was filled without a pen, so one is set for the stroke; the brush is cleared
    // because drawPath would otherwise fill the area the open tick encloses.
    painter.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
  }

private:
  static constexpr qreal diameter = 46;
  static constexpr qreal tick = 22;
};

// The dots have the page's grey on the white card, which makes them look like holes punched along
// its edge. They have to keep the same colour as the page behind the card.
BlockPtr scallopEdge() {
  std::vector<RowItem> holes;
  for (int i = 0; i < 18; ++i) holes.push_back({circle(8, pageGrey, Qt::transparent, Qt::AlignHCenter)});
  return row(std::move(holes));
}

BlockPtr thinDivider() {
  return rule(0.75, footerRule);
}

// The label takes the width of its own text and the value gets the rest, aligned right, so a long
// value has as much room as the label leaves.
BlockPtr detailRow(const QString& label, const QString& value, bool bold = false) {
  return box(row({{text(label, {.size = 10, .color = colours::grey}), Width::content()},
                  {text(value, {.size = 10, .bold = bold, .align = Qt::AlignRight}), Width::weight(1)}},
                 {.gap = 12}),
             {.padding = QMarginsF(0, 9, 0, 9)});
}

TextStyle centred(qreal size, bool bold = false, QColor color = colours::grey) {
  return {.size = size, .bold = bold, .color = color, .align = Qt::AlignHCenter};
}

}  // namespace

// The buy price needs both the setting and the right to see it: the setting can hide the price
// from someone allowed to see it, but cannot show it to someone who is not.
PhoneDocumentFields PhoneDocumentFields::of(const ReceiptSettings& settings, bool canSeeBuyPrices) {
  return {.brand = settings.showBrand(),
          .model = settings.showModel(),
          .imei = settings.showImei(),
          .condition = settings.showCondition(),
          .accessories = settings.showAccessories(),
          .buyPrice = canSeeBuyPrices && settings.showBuyPrice(),
          .sellerInfo = settings.showSellerInfo(),
          .qrCode = settings.showQrCode()};
}

// Reflects the user and settings at the moment of the call, so a result kept across a change of
// user would carry the wrong buyPrice switch.
PhoneDocumentFields PhoneDocumentFields::current(DovraService& dovra) {
  return of(ReceiptSettings(Settings(dovra.box(boxes::settings))), Access::canSeeCost());
}

// Falls back to "Phone" when both parts are switched off or empty, so the item row always has a
// value. With only the brand off, a "Galaxy A15" prints as just that.
QString phoneItemName(const PhoneRecord& phone, const PhoneDocumentFields& fields) {
  QStringList parts;
  if (fields.brand && !phone.brand.isEmpty()) parts << phone.brand;
  if (fields.model && !phone.model.isEmpty()) parts << phone.model;
  return parts.isEmpty() ? u"Phone"_s : parts.join(u' ');
}

// Empty when the phone came with none of the three; both callers test for that and leave the row
// out.
QString phoneAccessoriesLabel(const PhoneRecord& phone) {
  QStringList parts;
  if (phone.hasCharger) parts << u"Charger"_s;
  if (phone.hasBox) parts << u"Box"_s;
  if (phone.hasEarphones) parts << u"Earphones"_s;
  return parts.join(u", "_s);
}

QString phoneDocumentFileName(const QString& kind, const PhoneRecord& phone) {
  // Passing the four texts in one arg call fills the places in a single pass, so a "%1" inside a
  // brand or model is kept as text and not filled in.
  return cleanFileName(u"Kelvaro_%1_%2_%3_%4.pdf"_s.arg(kind, phone.brand, phone.model, phone.imei));
}

QByteArray buildPurchaseReceiptPdf(const PhoneRecord& phone, const ShopBlock& shop, const PhoneDocumentFields& fields) {
  // Uses the A4 page size with its own margin of 28 on the sides.
  Document document(PageFormat::fixed(PageFormat::a4().size, 28));
  document.setTitle(u"Purchase Receipt"_s);
  // Dated with the day of purchase, so printing it again later gives the same date.
  document.add(shopBand({.name = shop.name,
                         .details = {joinedDetails({shop.owner, shop.address}), joinedDetails({shop.phone, shop.city})},
                         .title = u"PURCHASE RECEIPT"_s,
                         .titleLines = {DateFormatter::toDisplay(phone.buyDate)}}));
  document.add(spacer(18));
  if (fields.sellerInfo) {
    document.add(sellerBlock(phone));
    // The gap belongs to the seller block and goes with it, so hiding the seller does not leave a
    // double space above the panel.
    document.add(spacer(18));
  }
  document.add(itemPanel(phone, fields));
  // The footer is held at the foot of the page, however short the panel.
  document.setFooter(
      [](int, int) {
        // Ignores the page numbers it is offered, so the footer reads the same on every page.
        return column(
            {rule(0.6, footerRule, 0, 6),
             text(u"Purchased in good faith - Kelvaro"_s,
                  {.size = 10, .color = colours::grey, .align = Qt::AlignHCenter, .italic = true}),
             spacer(4),
             text(u"Generated by Kelvaro"_s, {.size = 8, .color = colours::ruleGrey, .align = Qt::AlignHCenter})});
      },
      0);
  return document.toPdf();
}

// Collects the body and the footer as separate lists, then stacks them between two scalloped edges
// and sets that card on a grey page. A blank shop name is replaced by "Kelvaro", and a blank shop
// phone drops its line.
QByteArray buildStockReceiptCardPdf(const PhoneRecord& phone, const QString& shopName, const QString& shopPhone,
                                    const PhoneDocumentFields& fields, const QUrl& verifySite) {
  std::vector<BlockPtr> content{
      std::make_shared<TickBadge>(),
      spacer(10),
      text(shopName.isEmpty() ? u"Kelvaro"_s : shopName, centred(11, true)),
      spacer(6),
      text(u"Purchase Receipt"_s, centred(17, true, colours::blue)),
      spacer(3),
      text(u"Added to Inventory"_s, centred(10)),
      spacer(10),
      text(DateFormatter::toDisplay(phone.buyDate) + u"   -   "_s + phoneReceiptNumber(phone), centred(8.5)),
      spacer(18),
      thinDivider(),
      spacer(18)};
  // The amount brings its own closing divider, so without it the rows follow directly under the
  // divider and gap already added above.
  if (fields.buyPrice) {
    content.push_back(text(u"PKR "_s + PkrFormatter::grouped(phone.buyPrice), centred(30, true, Qt::black)));
    content.push_back(spacer(2));
    content.push_back(text(u"Purchase Amount"_s, centred(9.5)));
    content.push_back(spacer(18));
    content.push_back(thinDivider());
  }
  content.push_back(detailRow(u"Item"_s, phoneItemName(phone, fields), true));
  // A phone without an IMEI gets no row here, even with the switch on.
  if (fields.imei && !phone.imei.isEmpty()) content.push_back(detailRow(u"IMEI"_s, phone.imei));
  if (fields.sellerInfo) {
    content.push_back(detailRow(u"Seller"_s, phone.sellerName));
    if (!orEmpty(phone.sellerPhone).isEmpty()) content.push_back(detailRow(u"Seller Phone"_s, *phone.sellerPhone));
  }
  if (fields.condition) content.push_back(detailRow(u"Condition"_s, conditionLabel(phone.condition)));
  const QString accessories = phoneAccessoriesLabel(phone);
  if (fields.accessories && !accessories.isEmpty()) content.push_back(detailRow(u"Accessories"_s, accessories));
  if (fields.qrCode) {
    QString site = verifySite.toString();
    // The path added next begins with a slash, so one at the end of the site would be doubled.
    if (site.endsWith(u'/')) site.chop(1);
    // Encoding keeps the whole clientId in one path segment: an id of "a/b" becomes "a%2Fb".
    const QString link = site + u"/verify/"_s + QString::fromUtf8(QUrl::toPercentEncoding(phone.clientId));
    content.push_back(spacer(8));
    content.push_back(thinDivider());
    content.push_back(spacer(16));
    content.push_back(code(CodeKind::qr, link, {.width = 58, .height = 58, .color = qrGrey}));
    content.push_back(spacer(6));
    content.push_back(text(u"Scan to verify"_s, centred(8)));
  }

  std::vector<BlockPtr> footer{text(u"Securely recorded via Kelvaro"_s, centred(9, true))};
  if (!shopPhone.isEmpty()) {
    // Added only together with the phone number, so a footer without one keeps even space above
    // and below its single line.
    footer.push_back(spacer(2));
    footer.push_back(text(shopPhone, centred(8, false, pageNumbers)));
  }
  const BlockPtr card =
      column({scallopEdge(), box(column(std::move(content)), {.padding = QMarginsF(24, 6, 24, 22)}),
              box(column(std::move(footer)), {.padding = QMarginsF(0, 12, 0, 12), .fill = pageGrey}), scallopEdge()});

  // Of the 340 width, the page padding takes 40 and leaves a card of 300; the body's own padding
  // takes 48 more and leaves 252 for its blocks.
  const QSizeF page(340, 780);
  Document document(PageFormat::fixed(page, 0));
  document.setTitle(u"Purchase Receipt"_s);
  // The page has no margins and the outer box is given its full height, so the grey reaches every
  // edge even when the card is short. The card gets at most 780 - 40 = 740 between the paddings.
  document.add(box(box(card, {.fill = Qt::white, .radius = 4}),
                   {.padding = QMarginsF(20, 20, 20, 20), .fill = pageGrey, .height = page.height()}));
  return document.toPdf();
}

}  // namespace kelvaro::documents
