/*
 * Defines the label sizes with their stored names, printed texts and page formats, reads label
 * options back from settings, and fits text and codes onto a label. Sizes are given in millimetres
 * and converted to points in one place, from which the page format and the size's text derive.
 * Stored values are checked on reading, so a missing or mistyped entry falls back to a default.
 */
#include "documents/stock/label_size.h"

#include <QFontMetricsF>
#include <algorithm>

#include "documents/builder/blocks.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

constexpr qreal pointsPerMm = 72.0 / 25.4;

}  // namespace

QString labelSizeName(LabelSize size) {
  switch (size) {
    case LabelSize::small:
      return u"small"_s;
    case LabelSize::large:
      return u"large"_s;
    case LabelSize::standard:
      // The standard size shares the return after the switch, which also gives any value outside
      // the enum a result.
      break;
  }
  return u"standard"_s;
}

std::optional<LabelSize> labelSizeNamed(const QString& name) {
  // The search runs each size through labelSizeName, so reading and writing cannot disagree on a
  // name. The match is exact, including case.
  const auto* found = std::ranges::find(labelSizes, name, labelSizeName);
  if (found == std::end(labelSizes)) return std::nullopt;
  return *found;
}

QString labelSizeText(LabelSize size) {
  // Dividing brings points back to millimetres, and rounding removes any floating-point remainder:
  // 50 × 30 mm is about 141.73 × 85.04 points and prints as 50 × 30 again.
  const QSizeF millimetres = labelSizePoints(size) / pointsPerMm;
  return u"%1 \u00D7 %2 mm"_s.arg(qRound(millimetres.width())).arg(qRound(millimetres.height()));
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

PageFormat labelPageFormat(LabelSize size) {
  return PageFormat::label(labelSizePoints(size), 2 * pointsPerMm);
}

qint64 clampLabelCopies(qint64 copies) {
  return std::clamp<qint64>(copies, 1, maxLabelCopies);
}

qint64 labelCopiesFromText(const QString& text) {
  // " 12 " gives 12, "500" gives 200, and both "0" and "abc" give 1.
  return clampLabelCopies(parseInteger(text.trimmed()).value_or(1));
}

const Value* labelOptionAt(const ValueMap& map, const QString& key) {
  // Keys may be of other types than text, and those are passed over. The first match wins, and the
  // returned pointer is valid only while the caller's map lives unchanged.
  const auto found = std::ranges::find_if(map, [&](const auto& entry) {
    const auto* text = entry.first.template getIf<QString>();
    return text && *text == key;
  });
  return found == map.end() ? nullptr : &found->second;
}

LabelSize storedLabelSize(const ValueMap& map, LabelSize fallback) {
  const auto* stored = labelOptionAt(map, u"size"_s);
  const auto* name = stored ? stored->getIf<QString>() : nullptr;
  return name ? labelSizeNamed(*name).value_or(fallback) : fallback;
}

qint64 storedLabelCopies(const ValueMap& map) {
  const auto* stored = labelOptionAt(map, u"copies"_s);
  const auto* copies = stored ? stored->getIf<qint64>() : nullptr;
  return clampLabelCopies(copies ? *copies : 1);
}

BlockPtr labelLine(const QString& content, const TextStyle& style, qreal width) {
  // The text is measured in the same style it is drawn with; another font would cut it at the
  // wrong place.
  const QFontMetricsF metrics(documentFont(style), pointDevice());
  return text(metrics.elidedText(content, Qt::ElideRight, width), style);
}

BlockPtr labelCode(CodeKind kind, const QString& data, bool showDigits, const std::vector<BlockPtr>& above,
                   QSizeF inner) {
  qreal used = 0;
  for (const auto& block : above) used += block->heightFor(inner.width());
  CodeStyle style{.width = inner.width(), .height = 1, .showDigits = showDigits, .digitSize = 6};
  // A trial code with bars 1 point high shows how much height the digits add. If it measures 9,
  // the digits take 8; with 80 points inside and 30 used above, the bars get 42. They never go
  // below 1, even when the blocks above fill the label.
  const qreal digits = code(kind, data, style)->heightFor(inner.width()) - 1;
  style.height = std::max<qreal>(1, inner.height() - used - std::max<qreal>(0, digits));
  return code(kind, data, style);
}

std::optional<ValueMap> loadLabelOptions(const Settings& settings, const QString& key) {
  try {
    const Value* stored = settings.box().valueOf(key);
    // The map is returned as a copy, so the caller does not depend on the stored entry. A value of
    // another type counts as none.
    if (const auto* map = stored ? stored->getIf<ValueMap>() : nullptr) return *map;
  } catch (const std::exception&) {
    // An unreadable entry is as good as none.
  }
  return std::nullopt;
}

void saveLabelOptions(Settings& settings, const QString& key, ValueMap map) {
  settings.box().putValue(key, std::move(map));
}

}  // namespace kelvaro::documents
