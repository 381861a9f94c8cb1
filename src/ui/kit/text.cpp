#include "ui/kit/text.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

namespace {

/// A label of one line that shows as much of its text as fits, ending in "…".
class OneLineLabel final : public QLabel {
public:
  explicit OneLineLabel(const QString& text) : QLabel(text) {
    // It asks for its whole text and takes what room is left, down to nothing: beside a stretch it still gets its
    // text's width, where an ignored size would leave it a pixel.
    setMinimumWidth(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect room = contentsRect();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    painter.drawText(room, int(align | Qt::TextSingleLine), elidedAtEnd(fontMetrics(), text(), room.width()));
  }
};

}  // namespace

QLabel* Text::build() const {
  QLabel* label = oneLine ? new OneLineLabel(text) : new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(!oneLine);
  label->setFont(textFont(size, weight));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(colour));
  label->setPalette(palette);
  return label;
}

QString elidedAtEnd(const QFontMetrics& metrics, const QString& text, int width) {
  const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
  constexpr QChar ellipsis(0x2026);
  if (shown == text || !shown.endsWith(ellipsis) || !text.isRightToLeft()) return shown;
  // The "…" takes the direction of the letters before it only with a left-to-right mark after it.
  for (qsizetype i = shown.size() - 2; i >= 0; --i) {
    const QChar::Direction direction = shown[i].direction();
    if (direction == QChar::DirL) return shown + QChar(0x200E);
    if (direction == QChar::DirR || direction == QChar::DirAL) break;
  }
  return shown;
}

bool cutsWithEllipsis(const QLabel* label) {
  return dynamic_cast<const OneLineLabel*>(label) != nullptr;
}

QLabel* atLineStart(QLabel* label) {
  label->setAlignment((label->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
  return label;
}

void setTextColour(QLabel* label, QRgb colour) {
  QPalette palette = label->palette();
  if (palette.color(QPalette::WindowText) == QColor(colour)) return;
  palette.setColor(QPalette::WindowText, QColor(colour));
  label->setPalette(palette);
}

QLabel* iconLabel(Icon icon, qreal size, QRgb colour) {
  auto* glyph = new QLabel(QString(QChar(static_cast<char16_t>(icon))));
  glyph->setFont(iconFont(size));
  setTextColour(glyph, colour);
  glyph->setAlignment(Qt::AlignTop);
  return glyph;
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

QWidget* TotalsRow::build() const {
  const bool grand = weight == Weight::grand;
  auto* name = Text{.text = label, .size = grand ? 14 : 12.5, .colour = colour::slate}.build();
  name->setWordWrap(false);
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  const QRgb ink = valueColour != 0 ? valueColour : grand ? colour::success : colour::ink;
  auto* amount = Text{.text = value,
                      .size = grand ? 16.0 : 13.0,
                      .weight = weight == Weight::plain ? ui::Weight::medium : ui::Weight::extraBold,
                      .colour = ink}
                     .build();
  amount->setWordWrap(false);
  auto* line = new QWidget;
  auto* layout = new QHBoxLayout(line);
  layout->setContentsMargins(0, 2, 0, 2);
  layout->setSpacing(8);
  layout->addWidget(name, 1);
  layout->addWidget(amount, 0, Qt::AlignVCenter);
  line->setAccessibleName(label.toUpper() + u": "_s + value);
  return line;
}

void TotalsRow::showIn(QWidget& row) const {
  // The amount is the second of the two labels that `build` lays out.
  auto* amount = qobject_cast<QLabel*>(row.layout()->itemAt(1)->widget());
  amount->setText(value);
  row.setAccessibleName(label.toUpper() + u": "_s + value);
}

}  // namespace kelvaro::ui
