#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>

class QApplication;
class QPainter;
class QRectF;

namespace kelvaro::ui {

/// The program's colours. Every widget of the kit takes its colours from here; pages name none of their own.
namespace colour {
inline constexpr QRgb primary = 0xFF1565C0;
inline constexpr QRgb onPrimary = 0xFFFFFFFF;
inline constexpr QRgb secondary = 0xFF00838F;  // also the kit's teal
inline constexpr QRgb surface = 0xFFFFFFFF;
inline constexpr QRgb error = 0xFFC62828;
inline constexpr QRgb background = 0xFFF5F7FA;
inline constexpr QRgb ink = 0xFF0D1B2A;
inline constexpr QRgb slate = 0xFF546E7A;
inline constexpr QRgb hint = 0xFF90A4AE;
inline constexpr QRgb inputBorder = 0xFFCFD8DC;
inline constexpr QRgb hairline = 0xFFECEFF1;
inline constexpr QRgb chip = 0xFFF3F7FF;
inline constexpr QRgb tableBand = 0xFFF3F7FF;
inline constexpr QRgb chipSelected = 0x331E88E5;
inline constexpr QRgb lightBlue = 0xFFE1F5FE;
inline constexpr QRgb success = 0xFF2E7D32;
inline constexpr QRgb warning = 0xFFE65100;
/// The middle of the warning band, as a battery that will need service soon.
inline constexpr QRgb caution = 0xFFF57C00;
/// Where the program's blue runs to in a gradient.
inline constexpr QRgb deepBlue = 0xFF0D47A1;
/// Text on the program's blue that stands back from the white.
inline constexpr QRgb onPrimaryMuted = 0xD9FFFFFF;
/// The green of WhatsApp's mark, and the pale green of a sent message's bubble.
inline constexpr QRgb whatsApp = 0xFF25D366;
inline constexpr QRgb chatBubble = 0xFFDCF8C6;
/// Three more tones that tell figures apart by their place, beside the primary, secondary and warning ones.
inline constexpr QRgb purple = 0xFF6A1B9A;
inline constexpr QRgb ocean = 0xFF01579B;
inline constexpr QRgb pine = 0xFF00695C;
/// The light track under a bar that fills to a share.
inline constexpr QRgb track = 0xFFEEF2F6;
/// Further colours that tell the parts of a whole apart, beside the program's blue, teal, green and the rest.
inline constexpr QRgb amber = 0xFFF9A825;
inline constexpr QRgb violet = 0xFF7E57C2;
inline constexpr QRgb orange = 0xFFEF6C00;
inline constexpr QRgb magenta = 0xFFC2185B;

/// `rgb` with its alpha replaced by `opacity` (0 to 1).
QColor withOpacity(QRgb rgb, double opacity);
/// `rgb` moved toward black by `amount` (0 to 1).
QColor darker(QRgb rgb, double amount);
}  // namespace colour

/// The weights the program's face comes in.
enum class Weight { regular = 400, medium = 500, semiBold = 600, bold = 700, extraBold = 800 };

/// The program's sizes, in device-independent pixels.
namespace metric {
inline constexpr int controlHeight = 44;
inline constexpr int controlRadius = 10;
inline constexpr int buttonHeight = 40;
inline constexpr int cardRadius = 16;
inline constexpr int tileRadius = 12;
inline constexpr int iconSize = 18;
inline constexpr int labelGap = 8;
inline constexpr int pagePadding = 24;
inline constexpr int sectionGap = 20;
inline constexpr int rowGap = 12;
/// The narrowest a field may get in a row of fields that share the width.
inline constexpr int narrowField = 170;
}  // namespace metric

/// "Poppins" at `pixelSize` and `weight`, falling back to the Urdu face for what Poppins lacks.
QFont textFont(qreal pixelSize, Weight weight = Weight::regular);
/// The small upper-case label above a control: 11 px bold, spaced out.
QFont labelFont();
/// The icon face at `pixelSize`.
QFont iconFont(qreal pixelSize);

/// Loads the fonts compiled into the program, and gives `application` the program's style, palette and default
/// font. Call once, before the first window; calling again changes nothing.
void applyTheme(QApplication& application);

/// The kit's focus ring, drawn just inside `box` with corners of `radius`: plain to see on white and on the
/// program's blue alike.
void paintFocusRing(QPainter& painter, const QRectF& box, qreal radius);

/// Whether the program's own text face was found; false only in a build made without tools/setup's fonts.
bool hasTextFace();

}  // namespace kelvaro::ui
