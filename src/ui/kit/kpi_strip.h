#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

/// One key figure. The label is the program's own text, translated by the caller; value and hint are shown as given.
struct KpiItem {
  QString label;
  QString value;
  Icon icon = Icon::trendingUp;
  QColor colour = QColor(colour::primary);
  QString hint;
  /// What stands in place of the hint on a tile too narrow for it whole; without one, the hint is cut there.
  QString shortHint;

  friend bool operator==(const KpiItem&, const KpiItem&) = default;
};

/// Key figures as tiles: all in one row from 1000 px of width, two per row from 640 (all of up to four, and three
/// of six), else one.
struct KpiStrip {
  std::vector<KpiItem> items;
  /// Above 0: every tile this tall, to stand level with cards beside it.
  int tileHeight = 0;

  /// Tiles per row for `count` items in `width`.
  static int tilesPerRow(int count, int width);

  QWidget* build() const;
  /// Shows the figures on `strip`, built before for as many figures with a hint where these have one, without
  /// making its tiles again; false, with nothing changed, for any other strip.
  bool showOn(QWidget* strip) const;
};

}  // namespace kelvaro::ui
