#include "documents/stock/phone_labels_document.h"

#include <QFontMetricsF>
#include <algorithm>
#include <array>

#include "core/format/labels.h"
#include "documents/builder/blocks.h"
#include "documents/builder/codes.h"
#include "documents/builder/document.h"
#include "documents/shared/money_text.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

constexpr qreal pointsPerMm = 72.0 / 25.4;
constexpr qreal labelMargin = 2 * pointsPerMm;
const QColor grey(0x61, 0x61, 0x61);

const QString optionsKey = u"phone_label_options"_s;

constexpr std::array sizes{LabelSize::small, LabelSize::standard, LabelSize::large};

// The flags in stored order, each with its member, so that reading and writing cannot drift apart.
struct Flag {
  const char16_t* key;
  bool PhoneLabelOptions::* member;
};
constexpr std::array flags{
    Flag{u"shopName", &PhoneLabelOptions::shopName},     Flag{u"brandModel", &PhoneLabelOptions::brandModel},
    Flag{u"condition", &PhoneLabelOptions::condition},   Flag{u"specs", &PhoneLabelOptions::specs},
    Flag{u"color", &PhoneLabelOptions::color},           Flag{u"battery", &PhoneLabelOptions::battery},
    Flag{u"grade", &PhoneLabelOptions::grade},           Flag{u"price", &PhoneLabelOptions::price},
    Flag{u"imeiNumber", &PhoneLabelOptions::imeiNumber}, Flag{u"barcode", &PhoneLabelOptions::barcode},
};

const Value* valueAt(const ValueMap& map, const QString& key) {
  const auto found = std::ranges::find_if(map, [&](const auto& entry) {
    const auto* text = entry.first.template getIf<QString>();
    return text && *text == key;
  });
  return found == map.end() ? nullptr : &found->second;
}

qint64 clampCopies(qint64 copies) {
  return std::clamp<qint64>(copies, 1, PhoneLabelOptions::maxCopies);
}

Rupees labelPrice(const PhoneRecord& phone) {
  if (phone.sellDate && phone.sellPrice) return *phone.sellPrice;
  return phone.retailPrice.value_or(0);
}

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

// One line only: what does not fit the label's width is cut off.
BlockPtr oneLine(const QString& content, const TextStyle& style, qreal width) {
  const QFontMetricsF metrics(documentFont(style), pointDevice());
  return text(metrics.elidedText(content, Qt::ElideRight, width), style);
}

// The blocks of one label, top to bottom, within `inner` (the page less its margins).
std::vector<BlockPtr> labelBlocks(const PhoneRecord& phone, const PhoneLabelOptions& options, const QString& shopName,
                                  QSizeF inner) {
  const bool small = options.size == LabelSize::small;
  const auto centred = [](qreal size, bool bold = false, QColor color = Qt::black) {
    return TextStyle{.size = size, .bold = bold, .color = color, .align = Qt::AlignHCenter};
  };
  std::vector<BlockPtr> blocks;
  if (options.shopName && !shopName.isEmpty()) {
    blocks.push_back(oneLine(shopName, centred(small ? 5.5 : 6.5, false, grey), inner.width()));
  }
  const QString brandModel = options.brandModel ? (phone.brand + u' ' + phone.model).trimmed() : QString();
  if (!brandModel.isEmpty()) blocks.push_back(oneLine(brandModel, centred(small ? 7 : 8.5, true), inner.width()));
  const QString specifications = specificationsOf(phone, options);
  if (!specifications.isEmpty()) {
    blocks.push_back(oneLine(specifications, centred(small ? 5 : 6, false, grey), inner.width()));
  }
  const Rupees price = labelPrice(phone);
  if (options.price && price > 0) {
    blocks.push_back(text(u"PKR "_s + fullAmount(price), centred(small ? 8.5 : 10, true)));
  }
  blocks.push_back(spacer(1.5));

  if (phone.imei.isEmpty()) return blocks;
  if (options.barcode) {
    qreal used = 0;
    for (const auto& block : blocks) used += block->heightFor(inner.width());
    CodeStyle style{.width = inner.width(), .height = 1, .showDigits = options.imeiNumber, .digitSize = 6};
    const qreal digits = code(CodeKind::code128, phone.imei, style)->heightFor(inner.width()) - 1;
    style.height = std::max<qreal>(1, inner.height() - used - std::max<qreal>(0, digits));
    blocks.push_back(code(CodeKind::code128, phone.imei, style));
  } else if (options.imeiNumber) {
    blocks.push_back(text(u"IMEI "_s + phone.imei, centred(6.5)));
  }
  return blocks;
}

}  // namespace

QString labelSizeName(LabelSize size) {
  switch (size) {
    case LabelSize::small:
      return u"small"_s;
    case LabelSize::large:
      return u"large"_s;
    case LabelSize::standard:
      break;
  }
  return u"standard"_s;
}

QSizeF labelSizePoints(LabelSize size) {
  switch (size) {
    case LabelSize::small:
      return QSizeF(40, 25) * pointsPerMm;
    case LabelSize::large:
      return QSizeF(60, 40) * pointsPerMm;
    case LabelSize::standard:
      break;
  }
  return QSizeF(50, 30) * pointsPerMm;
}

ValueMap PhoneLabelOptions::toMap() const {
  ValueMap map;
  for (const auto& flag : flags) map.emplace_back(QString::fromUtf16(flag.key), this->*flag.member);
  map.emplace_back(u"size"_s, labelSizeName(size));
  map.emplace_back(u"copies"_s, copies);
  return map;
}

PhoneLabelOptions PhoneLabelOptions::fromMap(const ValueMap& map) {
  PhoneLabelOptions options;
  for (const auto& flag : flags) {
    const auto* stored = valueAt(map, QString::fromUtf16(flag.key));
    if (const auto* on = stored ? stored->getIf<bool>() : nullptr) options.*flag.member = *on;
  }
  if (const auto* stored = valueAt(map, u"size"_s)) {
    if (const auto* name = stored->getIf<QString>()) {
      const auto found = std::ranges::find(sizes, *name, labelSizeName);
      if (found != sizes.end()) options.size = *found;
    }
  }
  const auto* stored = valueAt(map, u"copies"_s);
  const auto* copies = stored ? stored->getIf<qint64>() : nullptr;
  options.copies = clampCopies(copies ? *copies : 1);
  return options;
}

PhoneLabelOptions PhoneLabelOptions::load(const Settings& settings) {
  try {
    const Value* stored = settings.box().valueOf(optionsKey);
    if (const auto* map = stored ? stored->getIf<ValueMap>() : nullptr) return fromMap(*map);
  } catch (const std::exception&) {
    // An unreadable entry is as good as none.
  }
  return {};
}

void PhoneLabelOptions::save(Settings& settings) const {
  try {
    settings.box().putValue(optionsKey, toMap());
  } catch (const std::exception&) {
    // Only the next dialog's starting point is lost.
  }
}

qint64 labelCopiesFromText(const QString& text) {
  return clampCopies(parseInteger(text.trimmed()).value_or(1));
}

QByteArray buildPhoneLabelsPdf(const std::vector<PhoneRecord>& phones, const PhoneLabelOptions& options,
                               const QString& shopName) {
  if (phones.empty()) return {};
  const QSizeF page = labelSizePoints(options.size);
  const QSizeF inner = page - QSizeF(2 * labelMargin, 2 * labelMargin);
  Document document(PageFormat::label(page, labelMargin));
  document.setTitle(u"Barcode Label"_s);
  const qint64 copies = clampCopies(options.copies);
  bool first = true;
  for (const auto& phone : phones) {
    const BlockPtr label = column(labelBlocks(phone, options, shopName, inner));
    for (qint64 copy = 0; copy < copies; ++copy) {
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
  return u"Labels_%1.pdf"_s.arg(phones.size());
}

}  // namespace kelvaro::documents
