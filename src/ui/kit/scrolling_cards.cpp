#include "ui/kit/scrolling_cards.h"

#include <QBoxLayout>
#include <QScrollArea>

#include "ui/kit/layout.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

ScrollingCards scrollingCards(QWidget* cards) {
  auto* scrolled = new QWidget;
  auto* inner = new QVBoxLayout(scrolled);
  // Room for the cards' shadows and the scroll bar, which stands at the end of the line.
  inner->setContentsMargins(startEndMargins(scrolled, 0, 0, metric::rowGap, metric::pagePadding));
  inner->setSpacing(metric::sectionGap);
  inner->addWidget(cards);
  auto* below = new QVBoxLayout;
  below->setContentsMargins({});
  inner->addLayout(below);
  inner->addStretch(1);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(scrolled);
  return {.scroll = scroll, .below = below};
}

}  // namespace kelvaro::ui
