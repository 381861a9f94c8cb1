#pragma once

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace kelvaro::ui {

/// A column of cards that scrolls on its own, with room kept for the cards' shadows and the scroll bar, and a place
/// under the cards for what a narrow page moves below them.
struct ScrollingCards {
  QScrollArea* scroll;
  QVBoxLayout* below;
};

/// Puts `cards` in a scrolling column; the column owns them.
ScrollingCards scrollingCards(QWidget* cards);

}  // namespace kelvaro::ui
