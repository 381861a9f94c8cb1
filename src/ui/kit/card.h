#pragma once

#include <QWidget>

#include "ui/kit/layout.h"

namespace kelvaro::ui {

/// A white card with rounded corners, a hairline border and a soft shadow below it. Its content sits inside
/// `padding`; the shadow is drawn in room kept outside the card's face.
class CardFrame : public QWidget {
public:
  explicit CardFrame(int padding = 20, int radius = 16, QWidget* parent = nullptr);

  /// The card's face, without the room kept for the shadow.
  QRectF face() const;
  int radius() const { return radius_; }

  /// The room kept below the face for the shadow.
  static constexpr int shadowRoom = 4;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  int radius_;
};

/// A card holding one item (often a column) with `padding` on every side.
struct Card {
  Item content;
  int padding = 20;

  CardFrame* build() const;
};

}  // namespace kelvaro::ui
