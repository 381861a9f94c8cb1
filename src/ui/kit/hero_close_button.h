#pragma once

#include <QAbstractButton>

namespace kelvaro::ui {

/// The small close button of a coloured header card: a light square on the colour with a white cross. A press
/// closes the current page when a page lies under it, and does nothing otherwise. Cards show it only outside the
/// desktop shell, where nothing else leads back.
class HeroCloseButton final : public QAbstractButton {
public:
  static constexpr int side = 36;

  explicit HeroCloseButton(QWidget* parent = nullptr);

  QSize sizeHint() const override { return {side, side}; }

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace kelvaro::ui
