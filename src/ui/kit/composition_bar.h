#pragma once

#include <QRgb>
#include <QString>
#include <QWidget>
#include <vector>

#include "data/money.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

/// One part of a whole. The label is the program's own text, translated by the caller.
struct CompositionPart {
  QString label;
  Rupees amount = 0;
  QRgb colour = colour::primary;

  friend bool operator==(const CompositionPart&, const CompositionPart&) = default;
};

/// What a whole is made of: a bar split into its parts, each as wide as its share of their sum, in the order
/// given, and under it a legend of a dot and the label of each part, in lines that wrap. Only parts above 0 take
/// part; with none the view is empty and takes no room.
class CompositionBarView : public QWidget {
public:
  explicit CompositionBarView(std::vector<CompositionPart> parts, QRgb labelColour = colour::slate,
                              QWidget* parent = nullptr);

  /// The parts shown, those above 0.
  const std::vector<CompositionPart>& parts() const { return parts_; }
  /// Each shown part's share of their sum, in their order.
  std::vector<double> shares() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, sizeHint().height() == 0 ? 0 : barHeight}; }

  static constexpr int barHeight = 14;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  /// The legend's entries laid out in `width`, from the top of the legend, mirrored in Urdu.
  std::vector<QRectF> legendBoxes(int width) const;

  std::vector<CompositionPart> parts_;
  QRgb labelColour_;
};

struct CompositionBar {
  std::vector<CompositionPart> parts;
  QRgb labelColour = colour::slate;

  CompositionBarView* build() const { return new CompositionBarView(parts, labelColour); }
};

}  // namespace kelvaro::ui
