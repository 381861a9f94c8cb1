#include "ui/kit/text.h"

#include <QLabel>

namespace kelvaro::ui {

QLabel* Text::build() const {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(textFont(size, weight));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(colour));
  label->setPalette(palette);
  return label;
}

}  // namespace kelvaro::ui
