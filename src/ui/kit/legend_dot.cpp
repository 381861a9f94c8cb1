/*
 * Builds plain widgets for a chart's legend: each entry becomes a row, and the legend hands those
 * rows to a flow layout that wraps them.
 */
#include "ui/kit/legend_dot.h"

#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

QWidget* LegendDot::build() const {
  QWidget* dot = Row{Text{.text = u"●"_s, .size = 12, .colour = colour},
                     Text{.text = label, .size = 12.5, .colour = colour::slate}}
                     .gap(6)
                     .build();
  // The row as a whole takes the name, since the bullet alone tells a screen reader nothing.
  dot->setAccessibleName(label);
  return dot;
}

QWidget* Legend::build() const {
  auto* legend = new QWidget;
  auto* flow = new FlowLayout(legend);
  flow->setContentsMargins({});
  flow->setGap(20);
  flow->setLineGap(6);
  for (const LegendDot& dot : dots) flow->addWidget(dot.build());
  return legend;
}

}  // namespace kelvaro::ui
