#pragma once

#include <QColor>
#include <QWidget>

#include "ui/kit/layout.h"
#include "ui/theme/icon.h"

class QPainter;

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

  /// Rounds the corners of what the children paint, for content that reaches the card's edge (a table).
  void roundChildren();
  /// Leaves out the card's face, border and shadow: the content stands on the page as it is.
  void setFaceShown(bool shown);
  /// Paints the face in `tint` instead of white, for a panel that stands out inside a card.
  void setTint(const QColor& tint);

  /// Draws a face with its border and shadow on `box`, the face of a card as `face` gives it, in `tint` over white
  /// when it is valid.
  static void paintFace(QPainter& painter, QRectF box, int radius, const QColor& tint);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  int radius_;
  QWidget* corners_ = nullptr;
  bool faceShown_ = true;
  QColor tint_;
};

/// The small tinted tile with an icon that heads a form card, for a title made by hand.
QWidget* iconTile(Icon icon);

/// A card with a bold title above its content, when it has one.
struct SectionCard {
  QString title;
  Item content;
  int padding = 16;

  CardFrame* build() const;
};

/// A form's card: a small blue tile with the icon and the title, then the content across the width.
struct FormCard {
  QString title;
  Icon icon = Icon::edit;
  Item content;
  int padding = 18;

  CardFrame* build() const;
};

/// A card holding one item (often a column) with `padding` on every side.
struct Card {
  Item content;
  int padding = 20;

  CardFrame* build() const;
};

}  // namespace kelvaro::ui
