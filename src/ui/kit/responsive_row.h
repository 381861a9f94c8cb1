#pragma once

#include <QWidget>
#include <initializer_list>
#include <vector>

#include "ui/kit/layout.h"

class QBoxLayout;

namespace kelvaro::ui {

/// Two columns side by side from `breakpoint` px of width, top-aligned, else the first above the second. The
/// second keeps `sideWidth` beside the first, or shares the width equally when `sideWidth` is 0.
class ResponsiveRowView : public QWidget {
public:
  ResponsiveRowView(QWidget* main, QWidget* side, int breakpoint, int sideWidth, QWidget* parent = nullptr);

  bool isSideBySide() const { return sideBySide_; }
  /// Splits the width side by side in these shares (1 and 1 unless told), when the side has no fixed width.
  void setShares(int main, int side);
  /// Shows the main column only while the two stand side by side; stacked, the side takes the whole width alone.
  void setMainOnlyBeside(bool only);
  /// Stacked, the side stands above the main column instead of below it.
  void setSideAbove(bool above);
  /// Hides or shows the side column, whose room the main one takes while it is hidden.
  void setSideShown(bool shown) { side_->setVisible(shown); }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void arrange(bool sideBySide);

  QBoxLayout* layout_;
  QWidget* main_;
  QWidget* side_;
  int breakpoint_;
  int sideWidth_;
  bool sideBySide_ = true;
  bool mainOnlyBeside_ = false;
  bool sideAbove_ = false;
};

/// A main column and a side column of 420 px, side by side from 1000 px.
struct TwoCol {
  std::vector<Item> main;
  std::vector<Item> side;
  int sideWidth = 420;
  int breakpoint = 1000;
  bool sideAbove = false;

  ResponsiveRowView* build() const;
};

/// Two columns of equal width from 900 px, else one above the other.
struct HalfHalf {
  std::vector<Item> left;
  std::vector<Item> right;

  ResponsiveRowView* build() const;
};

}  // namespace kelvaro::ui
