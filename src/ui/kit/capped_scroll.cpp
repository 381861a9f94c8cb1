#include "ui/kit/capped_scroll.h"

#include <QEvent>
#include <algorithm>

#include "ui/theme/theme.h"

namespace kelvaro::ui {

CappedScroll::CappedScroll(QWidget* content, QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette face = viewport()->palette();
  face.setColor(QPalette::Window, QColor(colour::surface));
  viewport()->setPalette(face);
  viewport()->setBackgroundRole(QPalette::Window);
  viewport()->setAutoFillBackground(true);
  // A see-through content would fill nothing and leave pieces of what stood there before on screen.
  content->setAttribute(Qt::WA_TranslucentBackground, false);
  content->setAttribute(Qt::WA_NoSystemBackground, false);
  content->setPalette(face);
  content->setAutoFillBackground(true);
  // As wide as the area, never wider: what does not fit wraps or is cut, rather than run under the edge. As tall as
  // its height at that width, which `fit` keeps: its size hint, taken at a width of its own choosing, may wrap a
  // line more than the area shows and leave a head that fits its cap scrolling. Past the cap it scrolls.
  content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setWidget(content);
  content->installEventFilter(this);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  fit();
}

void CappedScroll::setCap(int pixels) {
  pixels = std::max(0, pixels);
  if (pixels == cap_) return;
  cap_ = pixels;
  fit();
}

void CappedScroll::followHeightOf(QWidget* other, int less, int least, int most) {
  if (other_) other_->removeEventFilter(this);
  other_ = other;
  less_ = less;
  least_ = least;
  most_ = most;
  if (!other) return;
  other->installEventFilter(this);
  followOther();
}

bool CappedScroll::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)) fit();
  if (watched == other_ && event->type() == QEvent::Resize) followOther();
  return QScrollArea::eventFilter(watched, event);
}

void CappedScroll::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // A new width can wrap the content onto more lines, or fewer.
  fit();
}

int CappedScroll::contentHeight() const {
  const QWidget* content = widget();
  if (!content) return 0;
  const int across = viewport()->width();
  const int wanted =
      content->hasHeightForWidth() && across > 0 ? content->heightForWidth(across) : content->sizeHint().height();
  return std::max(wanted, content->minimumSizeHint().height());
}

void CappedScroll::endOnWholeParts() {
  wholeParts_ = true;
  fit();
}

int CappedScroll::fittedHeight() const {
  const int whole = contentHeight();
  if (whole <= cap_ || !wholeParts_ || !widget()) return std::min(whole, cap_);
  // The parts stand where the content's layout put them: it has taken each resize before this area hears of it. A
  // part that the cap cuts, such as a grid of cards, is looked into once, so that its first row can still show.
  const auto lowestWhole = [this](const QWidget& within, int top, int depth, const auto& self) -> int {
    int shown = 0;
    for (const QObject* child : within.children()) {
      const auto* part = qobject_cast<const QWidget*>(child);
      if (!part || part->isHidden()) continue;
      const int y = top + part->y();
      if (const int bottom = y + part->height(); bottom <= cap_) {
        shown = std::max(shown, bottom);
      } else if (depth > 0 && y < cap_) {
        shown = std::max(shown, self(*part, y, depth - 1, self));
      }
    }
    return shown;
  };
  const int shown = lowestWhole(*widget(), 0, 2, lowestWhole);
  return shown > 0 ? shown : cap_;
}

QSize CappedScroll::sizeHint() const {
  return {QScrollArea::sizeHint().width(), fittedHeight()};
}

QSize CappedScroll::minimumSizeHint() const {
  return {QScrollArea::minimumSizeHint().width(), std::min(fittedHeight(), least_)};
}

void CappedScroll::fit() {
  // The content takes its new height at once, scrolling until the area itself has grown: squeezed into the old
  // height, its parts would shrink to nothing meanwhile.
  if (QWidget* content = widget(); content && content->height() < contentHeight())
    content->resize(content->width(), contentHeight());
  const int height = fittedHeight();
  if (height == fitted_) return;
  fitted_ = height;
  updateGeometry();
}

void CappedScroll::followOther() {
  if (other_) setCap(std::clamp(other_->height() - less_, least_, std::max(least_, most_)));
}

}  // namespace kelvaro::ui
