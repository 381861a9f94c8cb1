/*
 * Gives the application its look and builds the fonts and shaded colours that widgets ask for.
 * `applyTheme` loads the compiled-in fonts, then sets the style, event filters, palette and
 * default font. `textFont` and `iconFont` only name a family, so they rely on `loadFonts` having
 * run; `hasTextFace` runs it too, so its answer does not depend on `applyTheme`.
 */
#include "ui/theme/theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>
#include <utility>

#include "ui/theme/kit_style.h"

namespace kelvaro::ui {

namespace {

const QString textFamily = QStringLiteral("Poppins");
const QString urduFamily = QStringLiteral("Noto Naskh Arabic");
const QString iconFamily = QStringLiteral("Material Icons");

bool& textFaceLoaded() {
  static bool loaded = false;
  return loaded;
}

// The static's initialiser runs the loop on the first call alone; later calls return at once.
void loadFonts() {
  static const bool once = [] {
    const QStringList files{
        "Poppins_400Regular.ttf",   "Poppins_500Medium.ttf",     "Poppins_600SemiBold.ttf",
        "Poppins_700Bold.ttf",      "Poppins_800ExtraBold.ttf",  "NotoNaskhArabic-Regular.ttf",
        "NotoNaskhArabic-Bold.ttf", "MaterialIcons-Regular.ttf",
    };
    for (const auto& file : files) {
      const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + file);
      // `addApplicationFont` gives -1 for a file it cannot load; that file is passed over, and one
      // Poppins weight is enough to count the face as found.
      if (id >= 0 && file.startsWith(u"Poppins")) textFaceLoaded() = true;
    }
    return true;
  }();
  (void)once;
}

}  // namespace

namespace colour {

// `QColor(QRgb)` ignores the alpha bits, so `opacity` is the whole answer: 0x331E88E5 at 0.5 comes
// out half opaque, not at half of 0x33.
QColor withOpacity(QRgb rgb, double opacity) {
  QColor result(rgb);
  result.setAlphaF(static_cast<float>(opacity));
  return result;
}

QColor darker(QRgb rgb, double amount) {
  const QColor from(rgb);
  // An amount of 0.25 keeps three quarters of each channel: a red of 200 becomes 150.
  const double keep = 1.0 - amount;
  return QColor::fromRgbF(static_cast<float>(from.redF() * keep), static_cast<float>(from.greenF() * keep),
                          static_cast<float>(from.blueF() * keep), from.alphaF());
}

}  // namespace colour

QFont textFont(qreal pixelSize, Weight weight) {
  QFont result;
  result.setFamilies({textFamily, urduFamily});
  // `setPixelSize` takes no size of zero or less, so 0.3, which rounds to 0, becomes 1.
  result.setPixelSize(qMax(1, qRound(pixelSize)));
  result.setWeight(static_cast<QFont::Weight>(static_cast<int>(weight)));
  result.setHintingPreference(QFont::PreferNoHinting);
  return result;
}

QFont labelFont() {
  QFont result = textFont(11, Weight::bold);
  result.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
  return result;
}

QFont iconFont(qreal pixelSize) {
  QFont result(iconFamily);
  result.setPixelSize(qMax(1, qRound(pixelSize)));
  result.setStyleStrategy(QFont::NoFontMerging);
  return result;
}

void applyTheme(QApplication& application) {
  loadFonts();
  if (auto* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) application.setStyle(new KitStyle(fusion));
  static bool scrims = false;
  // `exchange` hands back the old value, so a second call adds no second pair of filters, which
  // would handle every event twice.
  if (!std::exchange(scrims, true)) {
    application.installEventFilter(new DialogScrims(&application));
    application.installEventFilter(new KitInput(&application));
  }

  QPalette palette;
  palette.setColor(QPalette::Window, QColor(colour::background));
  palette.setColor(QPalette::WindowText, QColor(colour::ink));
  palette.setColor(QPalette::Base, QColor(colour::surface));
  palette.setColor(QPalette::AlternateBase, QColor(colour::tableBand));
  palette.setColor(QPalette::Text, QColor(colour::ink));
  palette.setColor(QPalette::PlaceholderText, QColor(colour::hint));
  palette.setColor(QPalette::Button, QColor(colour::surface));
  palette.setColor(QPalette::ButtonText, QColor(colour::ink));
  palette.setColor(QPalette::Highlight, QColor(colour::primary));
  palette.setColor(QPalette::HighlightedText, QColor(colour::onPrimary));
  palette.setColor(QPalette::ToolTipBase, QColor(colour::ink));
  palette.setColor(QPalette::ToolTipText, QColor(colour::onPrimary));
  palette.setColor(QPalette::Link, QColor(colour::primary));
  palette.setColor(QPalette::Mid, QColor(colour::inputBorder));
  // These must follow the plain `setColor` calls, which write a role for every group, the disabled
  // one included.
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(colour::hint));
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(colour::hint));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(colour::hint));
  application.setPalette(palette);
  application.setFont(textFont(14));
}

bool hasTextFace() {
  loadFonts();
  return textFaceLoaded();
}

}  // namespace kelvaro::ui
