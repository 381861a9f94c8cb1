#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <vector>

#include "ui/kit/card.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

/// A figure of an overview page: the small caption at the top, the icon on a tinted tile beside it, the figure
/// large, a grey line under it, and a strip 24 px high for the figure's trend. The strip stays empty without a
/// trend above 0, so that cards side by side keep one height; a card given no trend at all lets a grey line too long
/// for one line go on there. Texts are given as shown.
struct FigureCard {
  QString label;
  QString value;
  QString subLine;
  Icon icon = Icon::info;
  QRgb colour = colour::primary;
  /// The tile's tint; the colour at 12 % when left empty.
  QColor tint;
  std::vector<double> trend;

  CardFrame* build() const;
};

/// Figure cards in lines of four from `fourFrom` px of width, else two, each (width − (n − 1) × 20) ÷ n wide.
struct FigureCardRow {
  std::vector<FigureCard> cards;
  int fourFrom = 1000;

  /// Cards per line in `width`.
  int perLine(int width) const { return width >= fourFrom ? 4 : 2; }
  QWidget* build() const;
};

/// A card painted with the program's blue running to deep blue from the top left, for the one figure of a page
/// that leads; its content is the caller's, in white and pale white text.
struct HeroCard {
  Item content;
  int padding = 24;

  QWidget* build() const;
};

/// A line of a hero card: the label at the start, pale and cut short when long, and the figure at the end in bold
/// white.
struct HeroLine {
  QString label;
  QString figure;

  QWidget* build() const;
};

}  // namespace kelvaro::ui
