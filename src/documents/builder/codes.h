#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

#include "documents/builder/block.h"

namespace kelvaro::documents {

enum class CodeKind { qr, code128, ean13 };

struct CodeStyle {
  qreal width = 56;   ///< The widest the code may be drawn.
  qreal height = 56;  ///< The bars' height; a QR code is square and takes the smaller of the two.
  QColor color = Qt::black;
  bool showDigits = false;  ///< The text under the bars of Code 128 and EAN-13.
  qreal digitSize = 7;
  Qt::Alignment align = Qt::AlignHCenter;
};

/// A QR code (error correction level L), a Code 128 (digit runs in subset C) or an EAN-13 code, drawn as vector
/// shapes. A text that the kind cannot hold, or whose bars would not fit `width`, draws no bars: only the text, when
/// digits are shown, and nothing otherwise.
BlockPtr code(CodeKind kind, const QString& data, CodeStyle style = {});

}  // namespace kelvaro::documents
