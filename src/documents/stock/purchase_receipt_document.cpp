#include "documents/stock/purchase_receipt_document.h"

#include "core/access/access.h"
#include "core/format/date_formatter.h"
#include "core/format/labels.h"
#include "core/format/pkr_formatter.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "documents/builder/blocks.h"
#include "documents/builder/document.h"
#include "modules/settings/receipt_settings.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

const QColor footerRule{0xE0, 0xE0, 0xE0};

BlockPtr panelRow(const QString& label, const QString& value, bool bold = false) {
  return labelValueRow({.label = label,
                        .value = value,
                        .labelStyle = {.size = 11, .bold = bold, .color = colours::grey},
                        .valueStyle = {.size = 11, .bold = bold},
                        .padding = QMarginsF(0, 4, 0, 4)});
}

BlockPtr sellerBlock(const PhoneRecord& phone) {
  std::vector<BlockPtr> lines{text(u"RECEIVED FROM"_s, {.size = 10, .bold = true, .color = colours::grey}), spacer(4),
                              text(phone.sellerName, {.size = 13, .bold = true})};
  if (!orEmpty(phone.sellerPhone).isEmpty()) lines.push_back(text(*phone.sellerPhone, {.size = 11}));
  if (!orEmpty(phone.sellerCnic).isEmpty()) lines.push_back(text(u"CNIC: "_s + *phone.sellerCnic, {.size = 10}));
  return column(std::move(lines));
}

BlockPtr itemPanel(const PhoneRecord& phone, const PhoneDocumentFields& fields) {
  std::vector<BlockPtr> rows{panelRow(u"Item"_s, phoneItemName(phone, fields), true)};
  if (fields.imei) {
    rows.push_back(panelRow(u"IMEI"_s, phone.imei));
    if (phone.imeis.size() > 1) rows.push_back(panelRow(u"IMEI 2"_s, phone.imeis[1]));
  }
  if (fields.condition) rows.push_back(panelRow(u"Condition"_s, conditionLabel(phone.condition)));
  if (!orEmpty(phone.ram).isEmpty()) rows.push_back(panelRow(u"RAM"_s, *phone.ram));
  if (!orEmpty(phone.storage).isEmpty()) rows.push_back(panelRow(u"Storage"_s, *phone.storage));
  const QString accessories = phoneAccessoriesLabel(phone);
  if (fields.accessories && !accessories.isEmpty()) rows.push_back(panelRow(u"Accessories"_s, accessories));
  if (!orEmpty(phone.accessoriesNote).isEmpty()) rows.push_back(panelRow(u"Notes"_s, *phone.accessoriesNote));
  rows.push_back(rule(0.6, colours::ruleGrey, 2, 2));
  if (fields.buyPrice) rows.push_back(panelRow(u"Price"_s, u"PKR "_s + PkrFormatter::formatNoPrefix(phone.buyPrice)));
  return box(column(std::move(rows)), {.padding = QMarginsF(14, 14, 14, 14), .fill = colours::lightBlue, .radius = 8});
}

}  // namespace

PhoneDocumentFields PhoneDocumentFields::of(const ReceiptSettings& settings, bool canSeeBuyPrices) {
  return {.brand = settings.showBrand(),
          .model = settings.showModel(),
          .imei = settings.showImei(),
          .condition = settings.showCondition(),
          .accessories = settings.showAccessories(),
          .buyPrice = canSeeBuyPrices && settings.showBuyPrice(),
          .sellerInfo = settings.showSellerInfo()};
}

PhoneDocumentFields PhoneDocumentFields::current(DovraService& dovra) {
  return of(ReceiptSettings(Settings(dovra.box(boxes::settings))), Access::canSeeCost());
}

QString phoneItemName(const PhoneRecord& phone, const PhoneDocumentFields& fields) {
  QStringList parts;
  if (fields.brand && !phone.brand.isEmpty()) parts << phone.brand;
  if (fields.model && !phone.model.isEmpty()) parts << phone.model;
  return parts.isEmpty() ? u"Phone"_s : parts.join(u' ');
}

QString phoneAccessoriesLabel(const PhoneRecord& phone) {
  QStringList parts;
  if (phone.hasCharger) parts << u"Charger"_s;
  if (phone.hasBox) parts << u"Box"_s;
  if (phone.hasEarphones) parts << u"Earphones"_s;
  return parts.join(u", "_s);
}

QString phoneDocumentFileName(const QString& kind, const PhoneRecord& phone) {
  return cleanFileName(u"Kelvaro_%1_%2_%3_%4.pdf"_s.arg(kind, phone.brand, phone.model, phone.imei));
}

QByteArray buildPurchaseReceiptPdf(const PhoneRecord& phone, const ShopBlock& shop, const PhoneDocumentFields& fields) {
  Document document(PageFormat::fixed(PageFormat::a4().size, 28));
  document.setTitle(u"Purchase Receipt"_s);
  document.add(shopBand({.name = shop.name,
                         .details = {joinedDetails({shop.owner, shop.address}), joinedDetails({shop.phone, shop.city})},
                         .title = u"PURCHASE RECEIPT"_s,
                         .titleLines = {DateFormatter::toDisplay(phone.buyDate)}}));
  document.add(spacer(18));
  if (fields.sellerInfo) {
    document.add(sellerBlock(phone));
    document.add(spacer(18));
  }
  document.add(itemPanel(phone, fields));
  // The footer is held at the foot of the page, however short the panel.
  document.setFooter(
      [](int, int) {
        return column(
            {rule(0.6, footerRule, 0, 6),
             text(u"Purchased in good faith - Kelvaro"_s,
                  {.size = 10, .color = colours::grey, .align = Qt::AlignHCenter}),
             spacer(4),
             text(u"Generated by Kelvaro"_s, {.size = 8, .color = colours::ruleGrey, .align = Qt::AlignHCenter})});
      },
      0);
  return document.toPdf();
}

}  // namespace kelvaro::documents
