#pragma once

#include <QColor>
#include <QFont>
#include <QTextOption>

class QPaintDevice;

namespace kelvaro::documents {

/// How a text is set. Sizes are in points.
struct TextStyle {
  qreal size = 9;
  bool bold = false;
  QColor color = Qt::black;
  Qt::Alignment align = Qt::AlignLeft;
  qreal letterSpacing = 0;
  bool italic = false;
};

/// The document font at `style`: the Latin face first, then a face with Arabic script so that Urdu names are
/// shaped. This is the one place that chooses the documents' fonts.
QFont documentFont(const TextStyle& style);

/// How every text of a document is laid out: wrapped at words, or inside a word too long for its line, and left to
/// right.
QTextOption paragraphOption();

/// A device of 72 dots per inch, on which every text is measured so that one unit is one point.
QPaintDevice* pointDevice();

}  // namespace kelvaro::documents
