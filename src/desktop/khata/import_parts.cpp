/*
 * Builds the pieces of the import preview, a tinted count, a red message card and the emptying of
 * the layout between two previews.
 */
#include "desktop/khata/import_parts.h"

#include <QBoxLayout>

#include "ui/kit/card.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::import_parts {

QWidget* countBox(const QString& label, qsizetype count, QRgb tone) {
  using namespace ui;
  auto* box =
      Card{.content = Column{Text{.text = QString::number(count), .size = 26, .weight = Weight::bold, .colour = tone},
                             Text{.text = label, .size = 12.5, .weight = Weight::semiBold, .colour = tone}}
                          .gap(2),
           .padding = 16}
          .build();
  // The tint is made from the tone passed in, at 8 percent, so text and background keep matching.
  box->setTint(colour::withOpacity(tone, 0.08));
  return box;
}

QWidget* errorCard(const QString& text) {
  using namespace ui;
  auto* box =
      Card{.content = IconText{.icon = Icon::error, .text = text, .weight = Weight::medium, .colour = colour::error},
           .padding = 12}
          .build();
  box->setTint(colour::withOpacity(colour::error, 0.08));
  return box;
}

void clear(QVBoxLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      // deleteLater() waits for the event loop; hidden at once, the old part is not seen among the
      // new ones until then.
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
}

}  // namespace kelvaro::import_parts
