/*
 * Builds the card with a phone's IMEI history as a column of rows, one per event, from data that
 * is already prepared; it reads no store and keeps no state.
 */
#include "ui/khata/imei_history_card.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/format/date_formatter.h"
#include "l10n/app_trans.h"
#include "ui/kit/card.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"

namespace kelvaro::ui {

QWidget* buildImeiHistoryCard(const ImeiHistory& history) {
  auto* lines = new QWidget;
  auto* layout = new QVBoxLayout(lines);
  layout->setContentsMargins({});
  layout->setSpacing(6);
  // Rows keep the order of `history.lines`; nothing is sorted here.
  for (const ImeiHistoryLine& line : history.lines) {
    // A current line differs in two ways, bold text and a filled, coloured dot instead of a hollow
    // one.
    const Weight weight = line.isCurrent ? Weight::bold : Weight::regular;
    QWidget* shown = Row{Text{.text = line.isCurrent ? QStringLiteral("●") : QStringLiteral("○"),
                              .colour = line.isCurrent ? colour::primary : colour::hint},
                         Text{.text = DateFormatter::toDisplay(line.date), .size = 12.5, .colour = colour::slate},
                         Text{.text = line.text, .weight = weight}, Stretch{}}
                         .gap(10)
                         .build();
    // Only the event's text is announced, without the dot or the date.
    shown->setAccessibleName(line.text);
    layout->addWidget(shown);
  }
  return SectionCard{
      .title = history.title,
      .content =
          Column{Text{.text = "IMEI @v1"_tr.trParams({{"v1", history.imei}}), .size = 12.5, .colour = colour::slate},
                 lines}
              .gap(8)}
      .build();
}

}  // namespace kelvaro::ui
