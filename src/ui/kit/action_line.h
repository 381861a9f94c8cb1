#pragma once

#include <QWidget>
#include <initializer_list>
#include <vector>

#include "ui/kit/layout.h"

class QGridLayout;

namespace kelvaro::ui {

/// A line that leads with one part (a page's filter chips) and ends with its actions. While both fit in the width
/// the actions stand at the far end of the line; on a narrower page they move under the lead and wrap from the
/// start, so that nothing is cut off.
class ActionLineView : public QWidget {
public:
  ActionLineView(QWidget* lead, std::vector<QWidget*> actions, QWidget* parent = nullptr);

  /// Whether the actions stand beside the lead (true) or below it.
  bool actionsBeside() const { return beside_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSizeHint() const override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  bool fitsBeside(int width) const;
  void place(bool beside);

  QGridLayout* grid_;
  QWidget* lead_;
  QWidget* actions_;
  bool beside_ = false;
};

struct ActionLine {
  ActionLine(Item lead, std::initializer_list<Item> actions) : lead(lead), actions(actions) {}

  Item lead;
  std::vector<Item> actions;

  ActionLineView* build() const;
};

}  // namespace kelvaro::ui
