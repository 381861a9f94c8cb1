/*
 * Builds the common look of the sign-in pages: a painted gradient with a scrolling, centred column
 * over it, and the pieces that go into the column. A page calls attachAuthColumn() once with its
 * items, typically the brand header and a form card. The gradient and the logo tile are free
 * painting functions as well, so they can be drawn on any painter without these widgets.
 */
#include "desktop/auth/auth_layout.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "l10n/app_trans.h"
#include "ui/kit/card.h"
#include "ui/theme/brand_mark.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro {

namespace {

constexpr int columnWidth = 440;

QLabel* label(const QString& text, qreal size, ui::Weight weight, const QColor& colour) {
  auto* line = new QLabel(text);
  line->setTextFormat(Qt::PlainText);
  line->setWordWrap(true);
  line->setFont(ui::textFont(size, weight));
  QPalette palette = line->palette();
  palette.setColor(QPalette::WindowText, colour);
  line->setPalette(palette);
  return line;
}

}  // namespace

AuthBackdrop::AuthBackdrop(QWidget* parent) : QWidget(parent) {}

// The circles hang on the top right and bottom left corners and are cut by the edges. In a window
// of 1000 by 700 the first has its centre at (940, 80) and radius 100, so it passes the right edge
// by 40 and the top by 20.
void AuthBackdrop::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintBrandGradient(painter, QRectF(rect()));
  painter.setPen(Qt::NoPen);
  painter.setBrush(ui::colour::withOpacity(ui::colour::onPrimary, 0.12));
  painter.drawEllipse(QPointF(width() - 60, 80), 100, 100);
  painter.setBrush(ui::colour::withOpacity(ui::colour::onPrimary, 0.08));
  painter.drawEllipse(QPointF(40, height() - 60), 120, 120);
}

AppLogoTile::AppLogoTile(int size, QWidget* parent) : QWidget(parent) {
  setFixedSize(size, size);
  // The tile is only painted and has no text, so a screen reader needs the name from here.
  setAccessibleName("appName"_tr);
}

void paintBrandGradient(QPainter& painter, const QRectF& box) {
  QLinearGradient gradient(box.topLeft(), box.bottomRight());
  gradient.setColorAt(0, QColor(ui::colour::primary));
  gradient.setColorAt(1, ui::colour::darker(ui::colour::primary, 0.45));
  painter.fillRect(box, gradient);
}

// Expects a square box, since all measures come from its width: a side of 72 gives corners of
// about 17 and a mark inset by about 10. Smooth edges are up to the caller's render hint.
void paintLogoTile(QPainter& painter, const QRectF& box) {
  const qreal side = box.width();
  QPainterPath tile;
  tile.addRoundedRect(box, side * 0.24, side * 0.24);
  painter.fillPath(tile, QColor(ui::colour::surface));
  ui::paintBrandMark(painter, box.adjusted(side * 0.14, side * 0.14, -side * 0.14, -side * 0.14));
}

void AppLogoTile::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintLogoTile(painter, QRectF(rect()));
}

// The page must not have a layout yet, as this gives it one. The nesting is page, backdrop, scroll
// area, holder, column, and each layer between backdrop and column must leave its background
// unfilled.
void attachAuthColumn(QWidget* page, std::initializer_list<ui::Item> items) {
  auto* backdrop = new AuthBackdrop;
  auto* outer = new QVBoxLayout(page);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(backdrop);

  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the holder grow to the height of the viewport; without it the stretches below would have
  // no room to share.
  scroll->setWidgetResizable(true);
  scroll->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  auto* inner = new QVBoxLayout(backdrop);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->addWidget(scroll);

  auto* holder = new QWidget;
  holder->setAutoFillBackground(false);
  auto* content = ui::Column(items).gap(ui::metric::sectionGap).build();
  content->setMaximumWidth(columnWidth);
  auto* centre = new QVBoxLayout(holder);
  centre->setContentsMargins(16, 24, 16, 32);
  // Equal stretches above and below keep a short column in the middle; a column taller than the
  // window takes their space and scrolls.
  centre->addStretch();
  centre->addWidget(content, 0, Qt::AlignHCenter);
  centre->addStretch();
  // The smaller value is 360, so the column is between 360 and 440 wide.
  content->setMinimumWidth(qMin(columnWidth, 360));
  scroll->setWidget(holder);
  // The scroll area fills what it holds with the window colour; the gradient must show through.
  holder->setAutoFillBackground(false);
}

QWidget* authBrandHeader() {
  auto* logo = new AppLogoTile(72);
  auto* name = label("appName"_tr, 28, ui::Weight::bold, QColor(ui::colour::onPrimary));
  auto* tagline = label("tagline"_tr, 14, ui::Weight::regular, ui::colour::withOpacity(ui::colour::onPrimary, 0.85));
  name->setAlignment(Qt::AlignCenter);
  tagline->setAlignment(Qt::AlignCenter);
  return ui::Column{logo, name, tagline}.gap(8).align(Qt::AlignHCenter).build();
}

QWidget* authFormCard(const QString& title, const QString& subtitle, ui::Item form) {
  auto* heading = label(title, 22, ui::Weight::extraBold, QColor(ui::colour::ink));
  QWidget* sub = subtitle.isEmpty() ? nullptr : label(subtitle, 13.5, ui::Weight::regular, QColor(ui::colour::slate));
  // Without a subtitle a space of no height takes its place in the column.
  return ui::Card{ui::Column{heading, sub ? ui::Item(sub) : ui::Item(ui::Space{0}), form}.gap(10), 24}.build();
}

QWidget* whiteLine(const QString& text, qreal size, bool bold) {
  auto* line = label(text, size, bold ? ui::Weight::bold : ui::Weight::regular, QColor(ui::colour::onPrimary));
  line->setAlignment(Qt::AlignCenter);
  return line;
}

}  // namespace kelvaro
