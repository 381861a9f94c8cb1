#include "documents/builder/fonts.h"

#include <QImage>

#include "platform/text.h"

namespace kelvaro::documents {

QFont documentFont(const TextStyle& style) {
  // Poppins once the program has registered its faces, Noto Sans where it has not (tests and tools); Noto Naskh
  // Arabic for Urdu. The PDF writer embeds what it uses.
  QFont font;
  font.setFamilies({u"Poppins"_s, u"Noto Sans"_s, u"Noto Naskh Arabic"_s});
  font.setPointSizeF(style.size);
  font.setBold(style.bold);
  font.setItalic(style.italic);
  // Hinting would make the measured widths depend on the device; the layout must be the same everywhere.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  if (style.letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
  return font;
}

QTextOption paragraphOption() {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // Documents never mirror: a paragraph runs left to right, and an Urdu name inside it still reads from the right.
  option.setTextDirection(Qt::LeftToRight);
  return option;
}

QPaintDevice* pointDevice() {
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_ARGB32);
    constexpr int dotsPerMetre = 2835;  // 72 dpi
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
  }();
  return &device;
}

}  // namespace kelvaro::documents
