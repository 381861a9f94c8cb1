/*
 * Builds a figure as a card with the caption above the value, and sets several such cards in a
 * wrapping row in the order given.
 */
#include "ui/kit/figure_box.h"

#include "ui/kit/card.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

QWidget* FigureBox::build() const {
  CardFrame* box = Card{Column{Text{.text = caption, .size = 11.5, .colour = colour::slate},
                               Text{.text = value, .size = 15, .weight = Weight::bold, .colour = colour}}
                            .gap(2),
                        12}
                       .build();
  // The value's own colour at 8 % opacity, so one `colour` sets both text and background.
  box->setTint(colour::withOpacity(colour, 0.08));
  // Caption "Due" and value "500" are named as one, "Due: 500".
  box->setAccessibleName(caption + u": "_s + value);
  return box;
}

QWidget* FigureBoxes::build() const {
  auto* figures = new QWidget;
  auto* flow = new FlowLayout(figures);
  flow->setContentsMargins({});
  flow->setGap(10);
  for (const FigureBox& box : boxes) flow->addWidget(box.build());
  return figures;
}

}  // namespace kelvaro::ui
