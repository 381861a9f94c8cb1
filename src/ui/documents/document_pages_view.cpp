/*
 * Stacks the pages of a finished layout on one tall canvas inside a scroll area, or centres a
 * message when there are none. New pages, a new message and a resize all end in arrange(), which
 * works out one scale, a rectangle per page and the canvas height; painting then reads those
 * results. The layout is shared and read-only, so it lives as long as the canvas shows it.
 */
#include "ui/documents/document_pages_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "l10n/app_trans.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

constexpr int widestPage = 820;
constexpr int pageGap = 16;
constexpr int padding = 24;
// A label or a till roll is small on paper; it is shown larger, but not so large that it loses its proportion.
constexpr qreal largestZoom = 3;

}  // namespace

class DocumentPagesView::Canvas final : public QWidget {
public:
  explicit Canvas(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

  void setPages(std::shared_ptr<const documents::Layout> pages) {
    pages_ = std::move(pages);
    message_.clear();
    if (!pages_ || pages_->pages.empty()) message_ = "Nothing to show"_tr;
    arrange(room_);
  }
  void setMessage(QString message) {
    // Without a layout arrange() leaves no page rectangles, so the paint loop has nothing to run
    // over and never reaches the null pointer.
    pages_.reset();
    message_ = std::move(message);
    arrange(room_);
  }
  const QString& message() const { return message_; }
  std::size_t pageCount() const { return pages_ ? pages_->pages.size() : 0; }
  QRect pageArea(std::size_t index) const { return index < areas_.size() ? areas_[index] : QRect(); }

  /// Lays the pages out for a view of `room` and takes the height they need, at least the view's.
  void arrange(QSize room) {
    room_ = room;
    const int width = room.width();
    areas_.clear();
    int height = 0;
    if (pages_) {
      qreal widest = 0;
      for (const auto& page : pages_->pages) widest = std::max(widest, page.size.width());
      // Before the first resize the room is an invalid size of width -1; the floor of 1 keeps the
      // scale positive then, and in a view narrower than its padding.
      const int across = std::max(1, std::min(widestPage, width - 2 * padding));
      // The widest page sets the scale for all, which keeps their proportions. A view 800 wide
      // leaves 752 across: a page 600 wide is scaled by about 1.25, one 100 wide would need 7.52
      // and stops at 3.
      scale_ = widest > 0 ? std::min(across / widest, largestZoom) : 1;
      int y = padding;
      for (const auto& page : pages_->pages) {
        const QSize size(qRound(page.size.width() * scale_), qRound(page.size.height() * scale_));
        areas_.emplace_back(QPoint((width - size.width()) / 2, y), size);
        y += size.height() + pageGap;
      }
      // Takes back the gap added after the last page: two pages 100 high leave y at 256, and the
      // height becomes 264.
      height = y - pageGap + padding;
    }
    resize(width, std::max(height, room.height()));
    update();
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(colour::background));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t index = 0; index < areas_.size(); ++index) {
      const QRect& area = areas_[index];
      if (!area.intersects(event->rect())) continue;
      painter.setPen(QColor(colour::inputBorder));
      painter.setBrush(Qt::white);
      painter.drawRect(area.adjusted(-1, -1, 0, 0));
      // The page is drawn in layout units from its own corner; without the restore, offsets and
      // scales would pile up.
      painter.save();
      painter.translate(area.topLeft());
      painter.scale(scale_, scale_);
      documents::Document::paintPage(painter, *pages_, index);
      painter.restore();
    }
    if (!message_.isEmpty()) {
      painter.setFont(textFont(14, Weight::medium));
      painter.setPen(QColor(colour::slate));
      painter.drawText(rect().adjusted(padding, padding, -padding, -padding), Qt::AlignCenter | Qt::TextWordWrap,
                       message_);
    }
  }

private:
  std::shared_ptr<const documents::Layout> pages_;
  std::vector<QRect> areas_;
  qreal scale_ = 1;
  QSize room_;
  QString message_;
};

DocumentPagesView::DocumentPagesView(QWidget* parent) : QScrollArea(parent), canvas_(new Canvas(this)) {
  setFrameShape(QFrame::NoFrame);
  setWidget(canvas_);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QPalette palette = viewport()->palette();
  palette.setColor(QPalette::Window, QColor(colour::background));
  viewport()->setPalette(palette);
  viewport()->setAutoFillBackground(true);
  verticalScrollBar()->setSingleStep(40);
}

void DocumentPagesView::showPages(std::shared_ptr<const documents::Layout> pages) {
  canvas_->setPages(std::move(pages));
  verticalScrollBar()->setValue(0);
  viewport()->update();
}

void DocumentPagesView::showMessage(const QString& message) {
  canvas_->setMessage(message);
  viewport()->update();
}

std::size_t DocumentPagesView::pageCount() const {
  return canvas_->pageCount();
}

QRect DocumentPagesView::pageArea(std::size_t index) const {
  return canvas_->pageArea(index);
}

QString DocumentPagesView::message() const {
  return canvas_->message();
}

void DocumentPagesView::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // Measures the viewport, which excludes the scroll bar: when the bar appears the viewport
  // narrows, another resize follows and the pages are centred in what is left.
  canvas_->arrange(viewport()->size());
}

}  // namespace kelvaro::ui
