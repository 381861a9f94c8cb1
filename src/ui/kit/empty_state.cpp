#include "ui/kit/empty_state.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

class EmptyTile : public QWidget {
public:
  explicit EmptyTile(Icon icon) : icon_(icon) { setFixedSize(64, 64); }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(colour::tableBand));
    painter.drawRoundedRect(QRectF(rect()), 18, 18);
    paintIcon(painter, QRectF(rect()), icon_, QColor(colour::hint), 30);
  }

private:
  Icon icon_;
};

QLabel* centred(const QString& text, const QFont& font, QRgb colour) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignHCenter);
  label->setWordWrap(true);
  label->setFont(font);
  label->setMaximumWidth(420);
  // A wrapping label asks for little width; give it the width of its text, up to the 420 it may take.
  const int least = qMin(420, QFontMetrics(font).horizontalAdvance(text) + 4);
  label->setMinimumWidth(least);
  // And the height of every line it makes at that width: a layout that reads the label's own size hint would give
  // it one line and cut the rest.
  label->setMinimumHeight(
      QFontMetrics(font).boundingRect(QRect(0, 0, least, 100'000), Qt::TextWordWrap | Qt::AlignHCenter, text).height());
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(colour));
  label->setPalette(palette);
  return label;
}

}  // namespace

QWidget* EmptyState::build() const {
  auto* widget = new QWidget;
  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(24, 40, 24, 40);
  layout->setSpacing(0);
  layout->addWidget(new EmptyTile(icon), 0, Qt::AlignHCenter);
  layout->addSpacing(14);
  layout->addWidget(centred(title, textFont(15, Weight::bold), colour::ink), 0, Qt::AlignHCenter);
  if (!message.isEmpty()) {
    layout->addSpacing(6);
    layout->addWidget(centred(message, textFont(13), colour::slate), 0, Qt::AlignHCenter);
  }
  if (action) {
    layout->addSpacing(16);
    Button button = *action;
    button.fullWidth = false;
    layout->addWidget(button.build(), 0, Qt::AlignHCenter);
  }
  return widget;
}

}  // namespace kelvaro::ui
