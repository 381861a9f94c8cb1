/*
 * Turns each label and value pair into a cell and hands the cells, in the order given, to a
 * wrapping flow layout; no facts give an empty widget.
 */
#include "ui/kit/fact_grid.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"

namespace kelvaro::ui {

QWidget* FactGrid::build() const {
  auto* grid = new QWidget;
  auto* flow = new FlowLayout(grid);
  flow->setContentsMargins({});
  flow->setGap(metric::rowGap);
  flow->setAlignment(Qt::AlignTop | Qt::AlignLeading);
  for (const auto& [label, value] : facts) {
    auto* cell = new QWidget;
    // Fixed, so that a long value cannot widen its own cell and upset the equal widths.
    cell->setFixedWidth(cellWidth);
    auto* lines = new QVBoxLayout(cell);
    lines->setContentsMargins({});
    lines->setSpacing(2);
    lines->addWidget(fieldLabel(label));
    QLabel* shown = Text{.text = value, .weight = Weight::semiBold}.build();
    lines->addWidget(shown);
    // Read as one fact, for a screen reader and for a test.
    cell->setAccessibleName(label.toUpper() + QStringLiteral(": ") + value);
    flow->addWidget(cell);
  }
  return grid;
}

}  // namespace kelvaro::ui
