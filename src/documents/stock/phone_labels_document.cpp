/*
 * Lays out price and barcode labels for phones as a PDF with one label to a page, and keeps the
 * user's choice of what they show. The options travel through one table of flags, which both toMap
 * and fromMap use, and load and save carry the resulting map to and from the settings. For
 * printing, each phone becomes a column of blocks built once and added again for each copy.
 */
#include "documents/stock/phone_labels_document.h"

#include <algorithm>
#include <array>

#include "core/format/labels.h"
#include "core/settings/settings_keys.h"
#include "documents/builder/blocks.h"
#include "documents/builder/codes.h"
#include "documents/builder/document.h"
#include "documents/shared/money_text.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

const QColor grey(0x61, 0x61, 0x61);

const QString& optionsKey = setting::phoneLabelOptions.name;

// The flags in stored order, each with its member, so that reading and writing cannot drift apart.
using Flag = LabelFlag<PhoneLabelOptions>;
constexpr std::array flags{
    Flag{u"shopName", &PhoneLabelOptions::shopName},     Flag{u"brandModel", &PhoneLabelOptions::brandModel},
    Flag{u"condition", &PhoneLabelOptions::condition},   Flag{u"specs", &PhoneLabelOptions::specs},
    Flag{u"color", &PhoneLabelOptions::color},           Flag{u"battery", &PhoneLabelOptions::battery},
    Flag{u"grade", &PhoneLabelOptions::grade},           Flag{u"price", &PhoneLabelOptions::price},
    Flag{u"imeiNumber", &PhoneLabelOptions::imeiNumber}, Flag{u"barcode", &PhoneLabelOptions::barcode},
};

// A sold phone with no recorded sell price falls back to the retail price, but a recorded sell
// price of 0 is returned as it is. A result of 0 makes labelBlocks leave the price line out.
Rupees labelPrice(const PhoneRecord& phone) {
  if (phone.sellDate && phone.sellPrice) return *phone.sellPrice;
  return phone.retailPrice.value_or(0);
}

// Joins the parts that are both switched on and filled in, so no separator is left dangling. With
// the condition off, 8GB, 128GB and a battery health of 87 give "8GB  ·  128GB  ·  Battery 87%".
// An empty result drops the whole line.
QString specificationsOf(const PhoneRecord& phone, const PhoneLabelOptions& options) {
  QStringList parts;
  if (options.condition) parts << conditionLabel(phone.condition);
  if (options.specs) {
    for (const auto& part : {phone.ram, phone.storage}) {
      if (!orEmpty(part).isEmpty()) parts << *part;
    }
  }
  if (options.color && !orEmpty(phone.color).isEmpty()) parts << *phone.color;
  if (options.battery && phone.batteryHealth.value_or(0) > 0) {
    parts << u"Battery %1%"_s.arg(*phone.batteryHealth);
  }
  if (options.grade && !orEmpty(phone.grade).isEmpty()) parts << u"Grade "_s + *phone.grade;
  return parts.join(u"  \u00B7  "_s);
}

// The blocks of one label, top to bottom, within `inner` (the page less its margins).
std::vector<BlockPtr> labelBlocks(const PhoneRecord& phone, const PhoneLabelOptions& options, const QString& shopName,
                                  QSizeF inner) {
  // Only the small size has its own text sizes; the other sizes share the larger set.
  const bool small = options.size == LabelSize::small;
  const auto centred = [](qreal size, bool bold = false, QColor color = Qt::black) {
    return TextStyle{.size = size, .bold = bold, .color = color, .align = Qt::AlignHCenter};
  };
  std::vector<BlockPtr> blocks;
  if (options.shopName && !shopName.isEmpty()) {
    blocks.push_back(labelLine(shopName, centred(small ? 5.5 : 6.5, false, grey), inner.width()));
  }
  // Trimming covers a missing half: an empty brand with the model "A15" gives "A15", and two empty
  // halves give no line at all.
  const QString brandModel = options.brandModel ? (phone.brand + u' ' + phone.model).trimmed() : QString();
  if (!brandModel.isEmpty()) blocks.push_back(labelLine(brandModel, centred(small ? 7 : 8.5, true), inner.width()));
  const QString specifications = specificationsOf(phone, options);
  if (!specifications.isEmpty()) {
    blocks.push_back(labelLine(specifications, centred(small ? 5 : 6, false, grey), inner.width()));
  }
  const Rupees price = labelPrice(phone);
  if (options.price && price > 0) {
    blocks.push_back(text(u"PKR "_s + fullAmount(price), centred(small ? 8.5 : 10, true)));
  }
  blocks.push_back(spacer(1.5));

  if (phone.imei.isEmpty()) return blocks;
  if (options.barcode) {
    // The code is given the blocks gathered so far and the inner size, so it has to come last: a
    // line added after it would not be among the blocks it was given.
    blocks.push_back(labelCode(CodeKind::code128, phone.imei, options.imeiNumber, blocks, inner));
  } else if (options.imeiNumber) {
    blocks.push_back(text(u"IMEI "_s + phone.imei, centred(6.5)));
  }
  return blocks;
}

}  // namespace

ValueMap PhoneLabelOptions::toMap() const {
  return labelOptionsToMap(*this, flags);
}

PhoneLabelOptions PhoneLabelOptions::fromMap(const ValueMap& map) {
  return labelOptionsFromMap(map, flags);
}

PhoneLabelOptions PhoneLabelOptions::load(const Settings& settings) {
  const auto stored = loadLabelOptions(settings, optionsKey);
  return stored ? fromMap(*stored) : PhoneLabelOptions{};
}

void PhoneLabelOptions::save(Settings& settings) const {
  saveLabelOptions(settings, optionsKey, toMap());
}

QByteArray buildPhoneLabelsPdf(const std::vector<PhoneRecord>& phones, const PhoneLabelOptions& options,
                               const QString& shopName) {
  if (phones.empty()) return {};
  const PageFormat format = labelPageFormat(options.size);
  // The margins come off both sides, and this reduced width is what the text lines and the code
  // are laid out against.
  const QSizeF inner = format.size.shrunkBy(format.margins);
  Document document(format);
  document.setTitle(u"Barcode Label"_s);
  // Clamped here as well as on reading, because options filled in by hand can carry any number of
  // copies.
  const qint64 copies = clampLabelCopies(options.copies);
  bool first = true;
  for (const auto& phone : phones) {
    // Built outside the copy loop, so that all copies of a phone share one block.
    const BlockPtr label = column(labelBlocks(phone, options, shopName, inner));
    for (qint64 copy = 0; copy < copies; ++copy) {
      // A page break goes before every label except the very first, across all phones. Two phones
      // at two copies make three breaks and four pages, with no blank page at either end.
      if (!first) document.newPage();
      first = false;
      document.add(label);
    }
  }
  return document.toPdf();
}

QString phoneLabelsFileName(const std::vector<PhoneRecord>& phones) {
  if (phones.size() == 1) {
    QString name = u"Label_"_s + phones.front().brand + u'_' + phones.front().model + u".pdf"_s;
    return name.replace(u' ', u'_');
  }
  // An empty list also ends up here and gives "Labels_0.pdf", so front() is only called when there
  // is a phone.
  return u"Labels_%1.pdf"_s.arg(phones.size());
}

}  // namespace kelvaro::documents
