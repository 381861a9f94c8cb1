#pragma once

#include <QString>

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

}  // namespace kelvaro::ui
