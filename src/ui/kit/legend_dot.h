#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

namespace kelvaro::ui {

/// A chart's legend entry: a dot in the series' colour and its name in slate. The name is the program's text,
/// translated by the caller.
struct LegendDot {
  QRgb colour = 0;
  QString label;

  QWidget* build() const;
};

/// A chart's legend: its entries side by side, wrapping onto further lines where the width runs out.
struct Legend {
  std::vector<LegendDot> dots;

  QWidget* build() const;
};

}  // namespace kelvaro::ui
