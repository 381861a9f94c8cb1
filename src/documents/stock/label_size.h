#pragma once

#include <QSizeF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "core/settings/settings.h"
#include "documents/builder/codes.h"
#include "documents/builder/document.h"
#include "documents/builder/fonts.h"
#include "store/value.h"

namespace kelvaro::documents {

/// The sticker sizes a label printer takes, in this order.
enum class LabelSize { small, standard, large };

inline constexpr LabelSize labelSizes[] = {LabelSize::small, LabelSize::standard, LabelSize::large};

/// "small", "standard" or "large", as stored.
QString labelSizeName(LabelSize size);
/// The size whose stored name this is; none for any other text.
std::optional<LabelSize> labelSizeNamed(const QString& name);
/// "40 × 25 mm", as the size is offered.
QString labelSizeText(LabelSize size);
/// The label in points: 40 × 25, 50 × 30 or 60 × 40 mm.
QSizeF labelSizePoints(LabelSize size);
/// One label to a page, with 2 mm of margin on every side.
PageFormat labelPageFormat(LabelSize size);

/// The most copies of one label printed at once.
inline constexpr qint64 maxLabelCopies = 200;
/// `copies` kept within 1..200.
qint64 clampLabelCopies(qint64 copies);
/// The copies a typed entry asks for: an integer kept within 1..200, and 1 for anything else.
qint64 labelCopiesFromText(const QString& text);

/// The stored label options share one form: flags, "size" and "copies" in one map. The entry under `key`, or null.
const Value* labelOptionAt(const ValueMap& map, const QString& key);
/// The stored "size" entry, or `fallback` when it names no size.
LabelSize storedLabelSize(const ValueMap& map, LabelSize fallback = LabelSize::standard);
/// The stored "copies" entry within 1..200, or 1 when it is not an integer.
qint64 storedLabelCopies(const ValueMap& map);
/// The map stored under `key`; none when there is none or it cannot be read. Never fails.
std::optional<ValueMap> loadLabelOptions(const Settings& settings, const QString& key);
/// Stores the map under `key`; a failed write throws.
void saveLabelOptions(Settings& settings, const QString& key, ValueMap map);

/// One tick box of a kind of label options as it is stored: its key and its member.
template <class Options>
struct LabelFlag {
  const char16_t* key;
  bool Options::* member;
};

/// The stored form of label options: each flag as a boolean, "size" as the size's name and "copies" as an integer.
template <class Options, std::size_t count>
ValueMap labelOptionsToMap(const Options& options, const std::array<LabelFlag<Options>, count>& flags) {
  ValueMap map;
  for (const auto& flag : flags) map.emplace_back(QString::fromUtf16(flag.key), options.*flag.member);
  map.emplace_back(QStringLiteral("size"), labelSizeName(options.size));
  map.emplace_back(QStringLiteral("copies"), options.copies);
  return map;
}

/// Reads the stored form field by field: a flag that is not a boolean, a size that is none of the three names or
/// copies that are not an integer take the default; copies are then kept within 1..200.
template <class Options, std::size_t count>
Options labelOptionsFromMap(const ValueMap& map, const std::array<LabelFlag<Options>, count>& flags) {
  Options options;
  for (const auto& flag : flags) {
    const auto* stored = labelOptionAt(map, QString::fromUtf16(flag.key));
    if (const auto* on = stored ? stored->template getIf<bool>() : nullptr) options.*flag.member = *on;
  }
  options.size = storedLabelSize(map);
  options.copies = storedLabelCopies(map);
  return options;
}

/// One line of a label: what does not fit `width` is cut off at its end.
BlockPtr labelLine(const QString& content, const TextStyle& style, qreal width);
/// A code across the label's width whose bars, with their digits when shown, fill the height of `inner` that the
/// blocks `above` leave.
BlockPtr labelCode(CodeKind kind, const QString& data, bool showDigits, const std::vector<BlockPtr>& above,
                   QSizeF inner);

}  // namespace kelvaro::documents
