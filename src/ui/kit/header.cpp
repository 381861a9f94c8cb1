/*
 * Lays out a page's head in a grid: the icon tile, the title block and, where given, a flow of
 * action widgets. The actions stand at the end of the first row while the header is at least
 * besideFrom wide and drop to a row of their own below that. resizeEvent decides and place() moves
 * them, with beside_ recording where they are. Since wrapped text and actions make the height
 * depend on the width, sizeHint and resizeEvent work together to keep the hint current.
 */
#include "ui/kit/header.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include "ui/kit/text.h"

namespace kelvaro::ui {

namespace {

/// The 44 px tile: a diagonal gradient of the colour, the icon in white.
class IconTile : public QWidget {
public:
  // Larger than the 44 px tile to leave room for the shadow, whose last layer reaches from 0 to 48
  // across and down to 49.
  IconTile(Icon icon, QColor colour) : icon_(icon), colour_(colour) { setFixedSize(48, 50); }

  void setColour(QColor colour) {
    colour_ = colour;
    update();
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(2, 1, 44, 44);
    // A soft shadow from four faint layers, each 1 px lower and half a pixel wider on either side
    // than the one before. Where all four overlap the opacity adds up to about 22 %, and it fades
    // outwards. The tile is painted after them, on top.
    for (int step = 1; step <= 4; ++step) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(colour::withOpacity(colour_.rgb(), 0.06));
      painter.drawRoundedRect(tile.translated(0, step).adjusted(-step / 2.0, 0, step / 2.0, 0), 12, 12);
    }
    QLinearGradient gradient(tile.topLeft(), tile.bottomRight());
    gradient.setColorAt(0, colour_);
    gradient.setColorAt(1, colour::darker(colour_.rgb(), 0.25));
    painter.setBrush(gradient);
    painter.drawRoundedRect(tile, 12, 12);
    paintIcon(painter, tile, icon_, Qt::white, 21);
  }

private:
  Icon icon_;
  QColor colour_;
};

QLabel* plainLabel(const QString& text, const QFont& font, QRgb colour) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(colour));
  label->setPalette(palette);
  // At the start of the line in the page's direction, whatever the script of the text: a name in Latin letters
  // stands where an Urdu title would.
  return atLineStart(label);
}

}  // namespace

PageHeader::PageHeader(const QString& title, const QString& subtitle, Icon icon, QColor colour,
                       std::vector<QWidget*> actions, QWidget* parent)
    : QWidget(parent) {
  titleBlock_ = new QWidget;
  auto* titles = new QVBoxLayout(titleBlock_);
  titles->setContentsMargins({});
  titles->setSpacing(2);
  title_ = plainLabel(title, textFont(21, Weight::extraBold), colour::ink);
  title_->setAccessibleName(title);
  titles->addWidget(title_);
  // An empty subtitle makes no label, so setTitles can change a subtitle later but not add one.
  if (!subtitle.isEmpty()) {
    subtitle_ = plainLabel(subtitle, textFont(13), colour::slate);
    subtitle_->setObjectName(subtitleName);
    subtitle_->setWordWrap(true);
    titles->addWidget(subtitle_);
  }
  // Keeps the titles at the top when the actions make the row taller than the text.
  titles->addStretch();

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins({});
  grid->setHorizontalSpacing(14);
  grid->setVerticalSpacing(14);
  tile_ = new IconTile(icon, colour);
  grid->addWidget(tile_, 0, 0, Qt::AlignTop);
  grid->addWidget(titleBlock_, 0, 1);
  grid->setColumnStretch(1, 1);

  if (!actions.empty()) {
    actions_ = new QWidget;
    auto* flow = new FlowLayout(actions_);
    flow->setContentsMargins({});
    flow->setGap(10);
    flow->setAlignment(Qt::AlignVCenter | Qt::AlignTrailing);
    for (auto* action : actions) flow->addWidget(action);
    // actions_ is in no cell of the grid until this call, and resizeEvent calls place() only on a
    // change, so the first placing has to happen here.
    place(true);
  }
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

// The accessible name was set apart from the text, so it has to be renewed with it. The icon and
// the actions stay as they were built.
void PageHeader::setTitles(const QString& title, const QString& subtitle, QColor colour) {
  title_->setText(title);
  title_->setAccessibleName(title);
  if (subtitle_) subtitle_->setText(subtitle);
  static_cast<IconTile*>(tile_)->setColour(colour);
}

void PageHeader::place(bool beside) {
  if (!actions_) return;
  auto* grid = static_cast<QGridLayout*>(layout());
  // The widget has to leave its old cell before it goes into the new one.
  grid->removeWidget(actions_);
  auto* flow = static_cast<FlowLayout*>(actions_->layout());
  if (beside) {
    flow->setAlignment(Qt::AlignVCenter | Qt::AlignTrailing);
    grid->addWidget(actions_, 0, 2, Qt::AlignVCenter);
    actions_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  } else {
    flow->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
    // Spans all three columns, so the actions start under the tile and have the full width to flow
    // in.
    grid->addWidget(actions_, 1, 0, 1, 3);
  }
  beside_ = beside;
}

QSize PageHeader::sizeHint() const {
  QSize hint = QWidget::sizeHint();
  // The header's height may not pass its hint, so the hint follows the width it has.
  if (width() > 0 && hasHeightForWidth()) hint.setHeight(qMax(hint.height(), heightForWidth(width())));
  return hint;
}

void PageHeader::resizeEvent(QResizeEvent* event) {
  const bool beside = event->size().width() >= besideFrom;
  if (beside != beside_) place(beside);
  QWidget::resizeEvent(event);
  // Asks the parent layout to read sizeHint again, as its height follows the width. A change of
  // height alone leaves the hint as it was and is passed over.
  if (event->size().width() != event->oldSize().width()) updateGeometry();
}

// Returns a header without a parent, for the caller to place or own. The actions keep their order.
PageHeader* Header::build() const {
  std::vector<QWidget*> widgets;
  widgets.reserve(actions.size());
  for (const auto& action : actions) widgets.push_back(action.widget());
  return new PageHeader(title, subtitle, icon, colour, std::move(widgets));
}

}  // namespace kelvaro::ui
