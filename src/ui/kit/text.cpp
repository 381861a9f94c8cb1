#include "ui/kit/text.h"

#include <QBoxLayout>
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

QLabel* atLineStart(QLabel* label) {
  label->setAlignment((label->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
  return label;
}

QWidget* IconText::build() const {
  auto* line = new QWidget;
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins({});
  layout->setSpacing(8);
  auto* glyph = new QLabel(QString(QChar(static_cast<char16_t>(icon))));
  glyph->setFont(iconFont(size + 4));
  QPalette palette = glyph->palette();
  palette.setColor(QPalette::WindowText, QColor(colour));
  glyph->setPalette(palette);
  glyph->setAlignment(Qt::AlignTop);
  layout->addWidget(glyph, 0, Qt::AlignTop);
  layout->addWidget(Text{.text = text, .size = size, .weight = weight, .colour = colour}.build(), 1);
  return line;
}

}  // namespace kelvaro::ui
