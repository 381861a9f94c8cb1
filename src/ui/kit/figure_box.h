#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

namespace kelvaro::ui {

/// A small figure on a faint tint of its colour: the grey caption over the value in that colour. The caption is the
/// program's text, translated by the caller; the value is shown as given.
struct FigureBox {
  QString caption;
  QString value;
  QRgb colour = 0;

  QWidget* build() const;
};

/// Figure boxes side by side, wrapping onto further lines where the width runs out.
struct FigureBoxes {
  std::vector<FigureBox> boxes;

  QWidget* build() const;
};

}  // namespace kelvaro::ui
