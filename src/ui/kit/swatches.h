#pragma once

#include <QRgb>
#include <QWidget>
#include <functional>
#include <vector>

namespace kelvaro::ui {

/// A row of round colour swatches, 30 px across, to choose one colour: the chosen one has a dark ring and a white
/// tick, the others a white ring. A click, or Left and Right then Space, chooses; `onPick` gets the colour. A
/// chosen colour that is none of the row's marks no swatch.
class ColourSwatches : public QWidget {
public:
  ColourSwatches(std::vector<QRgb> colours, QRgb chosen, std::function<void(QRgb)> onPick, QWidget* parent = nullptr);

  QRgb chosen() const { return chosen_; }
  void setChosen(QRgb colour);
  /// The swatch under a point, or −1.
  int swatchAt(QPoint point) const;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  QRectF swatch(int index) const;
  void pick(int index);

  std::vector<QRgb> colours_;
  QRgb chosen_;
  std::function<void(QRgb)> onPick_;
  int focused_ = 0;
};

}  // namespace kelvaro::ui
