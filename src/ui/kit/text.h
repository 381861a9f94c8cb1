#pragma once

#include <QString>

#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

class QFontMetrics;
class QLabel;

namespace kelvaro::ui {

/// A line of plain text, wrapped when it is long: a figure of a bar, a note in a dialog. Shown as given, never as
/// markup, so a customer's name reads as typed.
struct Text {
  QString text;
  qreal size = 13.5;
  Weight weight = Weight::regular;
  QRgb colour = colour::ink;
  /// Kept to one line, cut with "…" where it is too long for the room it has, rather than wrapped; it never
  /// widens what holds it.
  bool oneLine = false;

  QLabel* build() const;
};

/// Sets `label` at the start of its line in the language shown (the right in Urdu), whatever the direction of
/// its text: an English word on an Urdu page stays where the page begins. Returns `label`.
QLabel* atLineStart(QLabel* label);

/// `text` cut at its end with "…" to fit `width`. Where an Urdu text is cut inside an English word, as a
/// salesman's name on an Urdu chip, the "…" stays after that word, where it was cut, not at the far end of the line.
QString elidedAtEnd(const QFontMetrics& metrics, const QString& text, int width);

/// Whether `label` is a one-line `Text`, which cuts its text with "…" where the room is short.
bool cutsWithEllipsis(const QLabel* label);

/// Gives a label made by `Text` another colour, as a figure that turns red.
void setTextColour(QLabel* label, QRgb colour);

/// An icon alone, as a label of its own, at the top of a row of text.
QLabel* iconLabel(Icon icon, qreal size, QRgb colour);

/// An icon before a line of text, both in one colour: a section's label, a footnote.
struct IconText {
  Icon icon = Icon::info;
  QString text;
  qreal size = 13.5;
  Weight weight = Weight::regular;
  QRgb colour = colour::ink;

  QWidget* build() const;
};

/// A line of a bill's figures: the label at the start, grey, and the amount at the end. A plain line is medium, an
/// emphasised one heavy, and the grand line larger and green. It names itself "LABEL: value", as figures do.
struct TotalsRow {
  enum class Weight { plain, emphasised, grand };

  QString label;
  QString value;
  Weight weight = Weight::plain;
  /// The amount's colour, for a figure that is good or bad news; none takes the weight's.
  QRgb valueColour = 0;

  QWidget* build() const;
  /// Shows this row's value in `row`, which `build` made for a row of the same label, weight and colour: an amount
  /// that changes with the bill changes in its place, and no widget is made again.
  void showIn(QWidget& row) const;
  /// Whether a row built for `other` looks as one built for this would, but for the value.
  bool sameLineAs(const TotalsRow& other) const {
    return label == other.label && weight == other.weight && valueColour == other.valueColour;
  }
};

}  // namespace kelvaro::ui
