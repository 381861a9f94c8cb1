#pragma once

#include <QString>

#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

class QLabel;

namespace kelvaro::ui {

/// A line of plain text, wrapped when it is long: a figure of a bar, a note in a dialog. Shown as given, never as
/// markup, so a customer's name reads as typed.
struct Text {
  QString text;
  qreal size = 13.5;
  Weight weight = Weight::regular;
  QRgb colour = colour::ink;

  QLabel* build() const;
};

/// Sets `label` at the start of its line in the language shown (the right in Urdu), whatever the direction of
/// its text: an English word on an Urdu page stays where the page begins. Returns `label`.
QLabel* atLineStart(QLabel* label);

/// An icon before a line of text, both in one colour: a section's label, a footnote.
struct IconText {
  Icon icon = Icon::info;
  QString text;
  qreal size = 13.5;
  Weight weight = Weight::regular;
  QRgb colour = colour::ink;

  QWidget* build() const;
};

}  // namespace kelvaro::ui
