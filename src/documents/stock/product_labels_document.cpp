/*
 * Prints shelf labels for products and runs the dialog flow around them. openProductLabels loads
 * the last options, asks the user, stores the answer and hands the document opener a builder that
 * makes the PDF when called. The same table of flags serves reading and writing the stored
 * options, while labelOptionChecks offers the flags to the dialog as member pointers. The bars
 * take their text from the product and their symbology from that text.
 */
#include "documents/stock/product_labels_document.h"

#include <array>

#include "core/interaction/failed_writes.h"
#include "core/settings/settings_keys.h"
#include "documents/builder/blocks.h"
#include "documents/shared/current_shop.h"
#include "documents/shared/money_text.h"
#include "l10n/app_trans.h"
#include "modules/products/product_catalog.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

const QString& optionsKey = setting::labelOptions.name;
const QColor grey(0x61, 0x61, 0x61);

// The flags in stored order, each with its member, so that reading and writing cannot drift apart.
using Flag = LabelFlag<LabelOptions>;
constexpr std::array flags{
    Flag{u"shopName", &LabelOptions::shopName},
    Flag{u"name", &LabelOptions::name},
    Flag{u"brand", &LabelOptions::brand},
    Flag{u"price", &LabelOptions::price},
    Flag{u"sku", &LabelOptions::sku},
    Flag{u"barcode", &LabelOptions::barcode},
    Flag{u"barcodeNumber", &LabelOptions::barcodeNumber},
    Flag{u"location", &LabelOptions::location},
    Flag{u"warranty", &LabelOptions::warranty},
};

// Puts the brand before the name. Both can be switched off or missing, and the empty result then
// makes labelOf skip the line.
QString titleLine(const Product& product, const LabelOptions& options) {
  QStringList parts;
  if (options.brand && !orEmpty(product.brand).isEmpty()) parts << *product.brand;
  if (options.name) parts << product.name;
  return parts.join(u' ');
}

// An item code C-12 on shelf B3 with 30 warranty days gives "C-12  ·  B3  ·  30d warranty";
// whatever is off, empty or zero leaves no gap or separator.
QString detailLine(const Product& product, const LabelOptions& options) {
  QStringList parts;
  if (options.sku && !orEmpty(product.sku).isEmpty()) parts << *product.sku;
  if (options.location && !orEmpty(product.location).isEmpty()) parts << *product.location;
  if (options.warranty && product.warrantyDays.value_or(0) > 0) {
    parts << QString::number(*product.warrantyDays) + u"d warranty"_s;
  }
  return parts.join(u"  \u00B7  "_s);
}

BlockPtr labelOf(const Product& product, const LabelOptions& options, const QString& shopName, QSizeF inner) {
  const bool small = options.size == LabelSize::small;
  const auto centred = [](qreal size, bool bold = false, QColor color = Qt::black) {
    return TextStyle{.size = size, .bold = bold, .color = color, .align = Qt::AlignHCenter};
  };
  std::vector<BlockPtr> blocks;
  if (options.shopName && !shopName.isEmpty()) {
    blocks.push_back(labelLine(shopName, centred(small ? 5.5 : 6.5, false, grey), inner.width()));
  }
  if (const QString title = titleLine(product, options); !title.isEmpty()) {
    blocks.push_back(labelLine(title, centred(small ? 6.5 : 7.5, true), inner.width()));
  }
  if (const QString detail = detailLine(product, options); !detail.isEmpty()) {
    blocks.push_back(labelLine(detail, centred(small ? 5 : 6, false, grey), inner.width()));
  }
  if (options.price && product.retailPrice > 0) {
    blocks.push_back(text(u"PKR "_s + fullAmount(product.retailPrice), centred(small ? 8 : 9.5, true)));
  }
  blocks.push_back(spacer(1.5));
  // The number is printed through labelCode alone, so barcodeNumber has no effect while barcode is
  // off.
  if (options.barcode) {
    const QString data = labelCodeData(product);
    // The code sees the blocks above it and the inner size, so it must stay the last block added.
    blocks.push_back(labelCode(labelCodeKind(data), data, options.barcodeNumber, blocks, inner));
  }
  return column(std::move(blocks));
}

}  // namespace

ValueMap LabelOptions::toMap() const {
  return labelOptionsToMap(*this, flags);
}

LabelOptions LabelOptions::fromMap(const ValueMap& map) {
  return labelOptionsFromMap(map, flags);
}

LabelOptions LabelOptions::load(const Settings& settings) {
  const auto stored = loadLabelOptions(settings, optionsKey);
  // Defaults stand in only when nothing could be loaded; a partly readable map goes through
  // fromMap and keeps its good fields.
  return stored ? fromMap(*stored) : LabelOptions{};
}

void LabelOptions::save(Settings& settings) const {
  saveLabelOptions(settings, optionsKey, toMap());
}

// Column 0 is the first column and any other number gives the second. The list depends on the
// current options, so it has to be asked for again after the barcode box changes.
std::vector<LabelOptionCheck> labelOptionChecks(const LabelOptions& options, int column) {
  if (column == 0) {
    return {{"Shop name"_tr, &LabelOptions::shopName},
            {"Item name"_tr, &LabelOptions::name},
            {"Brand"_tr, &LabelOptions::brand},
            {"Price"_tr, &LabelOptions::price}};
  }
  std::vector<LabelOptionCheck> checks{{"Item code (SKU)"_tr, &LabelOptions::sku},
                                       {"Shelf location"_tr, &LabelOptions::location},
                                       {"Warranty"_tr, &LabelOptions::warranty},
                                       {"Barcode"_tr, &LabelOptions::barcode}};
  // Hiding the box leaves the barcodeNumber value as it was, so it comes back unchanged when the
  // barcode is switched on again.
  if (options.barcode) checks.push_back({"Number under the barcode"_tr, &LabelOptions::barcodeNumber});
  return checks;
}

QString labelCopiesCaption(qsizetype products) {
  return products == 1 ? "Copies"_tr : "Copies of each"_tr;
}

QString labelCodeData(const Product& product) {
  if (!orEmpty(product.barcode).isEmpty()) return *product.barcode;
  if (!orEmpty(product.sku).isEmpty()) return *product.sku;
  return product.name;
}

// For 5901234123457, the first twelve digits weighted 1 and 3 in turn give 17 + 66 = 83, so the
// check digit is 7; it matches the last digit and the text prints as EAN-13. The same digits
// ending in 8 print as Code 128.
CodeKind labelCodeKind(const QString& data) {
  // Compares against the plain digits 0 to 9, since Unicode has digits of other scripts that
  // EAN-13 cannot encode. The length test also keeps back() from being called on empty text.
  const bool digits = data.size() == 13 && std::ranges::all_of(data, [](QChar c) { return c >= u'0' && c <= u'9'; });
  if (digits && data.back().digitValue() == ProductCatalog::ean13CheckDigit(data)) return CodeKind::ean13;
  return CodeKind::code128;
}

// The number of labels comes from the copies argument; options.copies is not read here, so a
// caller that wants it must pass it in.
QByteArray buildProductLabelsPdf(const std::vector<Product>& products, qint64 copies, const LabelOptions& options,
                                 const QString& shopName) {
  if (products.empty()) return {};
  const PageFormat format = labelPageFormat(options.size);
  const QSizeF inner = format.size.shrunkBy(format.margins);
  Document document(format);
  document.setTitle(u"Product labels"_s);
  const qint64 count = clampLabelCopies(copies);
  bool first = true;
  for (const auto& product : products) {
    const BlockPtr label = labelOf(product, options, shopName, inner);
    for (qint64 copy = 0; copy < count; ++copy) {
      // Breaks come between labels only: three products at two copies make five breaks and six
      // pages.
      if (!first) document.newPage();
      first = false;
      document.add(label);
    }
  }
  return document.toPdf();
}

QString productLabelsTitle(const std::vector<Product>& products) {
  if (products.size() == 1) return u"Label \u2014 "_s + products.front().name;
  return "Product labels"_tr;
}

// The settings, callbacks and products are taken by value because the coroutine goes on after its
// caller has moved on; prompts is the one thing it merely points to.
QCoro::Task<> openProductLabels(Settings settings, UserPrompts* prompts, LabelOptionsPrompt ask, DocumentOpener open,
                                std::vector<Product> products) {
  if (products.empty()) co_return;
  LabelOptions start = LabelOptions::load(settings);
  // The stored options include the last number of copies, so it is reset here: 20 labels printed
  // last time do not become 20 again unasked.
  start.copies = 1;
  const auto chosen = co_await ask(static_cast<qsizetype>(products.size()), start);
  if (!chosen) co_return;
  // Saved before the document opens, so the choice is kept whatever the user then does with the
  // labels. A throw from save is turned into a message and the flow carries on.
  tellingFailure(*prompts, [&] { chosen->save(settings); });
  // Read after the wait, so the label names the shop that is current when the user answers.
  // Without a shop the name is empty and its line is left off.
  const auto shop = currentShopRecord();
  QString shopName = shop ? shop->name : QString();
  // Must be worked out before the products are moved into the builder below, which leaves this
  // vector without them.
  QString title = productLabelsTitle(products);
  co_await open({.title = std::move(title),
                 .fileName = u"Kelvaro_product_labels.pdf"_s,
                 .format = labelPageFormat(chosen->size),
                 .builder = [products = std::move(products), options = *chosen, shopName = std::move(shopName)] {
                   return buildProductLabelsPdf(products, options.copies, options, shopName);
                 }});
}

}  // namespace kelvaro::documents
