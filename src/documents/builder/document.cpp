#include "documents/builder/document.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QThread>
#include <span>

#include "documents/builder/line_setter.h"
#include "documents/builder/pdf_joiner.h"
#include "platform/parallel.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

constexpr qreal pointsPerMillimetre = 72 / 25.4;

thread_local PaintedPages* capturing = nullptr;
thread_local DeferredPdf* deferring = nullptr;
thread_local PdfProgress* counting = nullptr;

void goOnUnlessDropped(const PdfProgress* progress) {
  if (progress && progress->dropped.load(std::memory_order_relaxed)) throw DocumentDropped();
}

QSizeF turned(QSizeF size, bool landscape) {
  return landscape ? size.transposed() : size;
}

/// The writer gives each page a media box of whole points, so a 50 × 30 mm label would be 142 × 85. Each box is
/// written over with the exact size, padded with blanks to the length it had, so that no offset of the file moves.
void writeExactPageSizes(QByteArray& pdf, std::span<const Layout::Page> pages) {
  static const QByteArray mediaBox = "/MediaBox [0 0 ";
  qsizetype at = 0;
  for (const Layout::Page& page : pages) {
    at = pdf.indexOf(mediaBox, at);
    if (at < 0) return;
    at += mediaBox.size();
    const qsizetype end = pdf.indexOf(']', at);
    if (end < 0) return;
    QByteArray exact =
        QByteArray::number(page.size.width(), 'f', 4) + ' ' + QByteArray::number(page.size.height(), 'f', 4);
    if (exact.size() > end - at) continue;
    exact.append(end - at - exact.size(), ' ');
    pdf.replace(at, end - at, exact);
    at = end;
  }
}

/// A document of this many pages or more is written in parts at once, each of at least half as many pages: below
/// that, what a part costs over its pages (its own fonts, a thread, the joining) outweighs what it saves.
constexpr std::size_t pagesWrittenInParts = 24;

/// How many parts `pages` pages are written in: as many threads as share other jobs, and at most half the cores,
/// which the window and whatever else runs on the machine keep. More gain little and cost the window: on a loaded
/// machine of 15 cores, a 20,000-phone stock list took 231 ms in 4 parts and 201 ms in 8, while with 7 the window's
/// longest stretch during a long statement grew from 5 ms to as much as 25.
std::size_t partsFor(std::size_t pages) {
  if (pages < pagesWrittenInParts) return 1;
  const auto cores = static_cast<std::size_t>(std::max(QThread::idealThreadCount(), 1));
  const std::size_t most = std::min(sharedThreads(), std::max<std::size_t>(cores / 2, 1));
  return std::clamp<std::size_t>(pages / (pagesWrittenInParts / 2), 1, most);
}

/// Counts a page written into `progress`, whichever part wrote it.
void countWritten(PdfProgress* progress, std::atomic<int>& written) {
  if (!progress) return;
  const int now = ++written;
  int shown = progress->written.load(std::memory_order_relaxed);
  while (shown < now && !progress->written.compare_exchange_weak(shown, now, std::memory_order_relaxed)) {
  }
}

}  // namespace

PageFormat PageFormat::a4(bool landscape, qreal margin) {
  return {turned(QSizeF(595.28, 841.89), landscape), QMarginsF(margin, margin, margin, margin)};
}
PageFormat PageFormat::a5(bool landscape, qreal margin) {
  return {turned(QSizeF(419.53, 595.28), landscape), QMarginsF(margin, margin, margin, margin)};
}
PageFormat PageFormat::fixed(QSizeF size, qreal margin) {
  return {size, QMarginsF(margin, margin, margin, margin), false};
}
PageFormat PageFormat::roll80(qreal margin) {
  return {QSizeF(80 * pointsPerMillimetre, 0), QMarginsF(margin, margin, margin, margin), false, true};
}
PageFormat PageFormat::label(QSizeF size, qreal margin) {
  return {size, QMarginsF(margin, margin, margin, margin), false};
}

Document::Document(PageFormat format) : format_(format) {}

Document& Document::add(BlockPtr block) {
  if (block) items_.push_back({std::move(block)});
  return *this;
}
Document& Document::newPage() {
  items_.push_back({nullptr});
  return *this;
}
Document& Document::setFooter(std::function<BlockPtr(int, int)> footer, qreal gap) {
  footer_ = std::move(footer);
  footerGap_ = gap;
  return *this;
}
Document& Document::setTitle(QString title) {
  title_ = std::move(title);
  return *this;
}

Layout Document::layout(const PdfProgress* progress) const {
  const auto& margins = format_.margins;
  const qreal width = format_.size.width() - margins.left() - margins.right();
  Layout result;

  if (format_.growsWithContent) {
    Layout::Page page;
    qreal y = margins.top();
    for (const auto& item : items_) {
      if (!item.block) continue;
      const qreal height = item.block->heightFor(width);
      page.blocks.push_back({item.block, QRectF(margins.left(), y, width, height)});
      y += height;
    }
    page.size = QSizeF(format_.size.width(), y + margins.bottom());
    result.pages.push_back(std::move(page));
    return result;
  }

  // The footer's height is the same on every page: it is measured once, with a stand-in page count.
  const qreal footerHeight = footer_ ? footer_(1, 1)->heightFor(width) + footerGap_ : 0;
  const qreal bottom = format_.size.height() - margins.bottom() - footerHeight;
  const qreal room = bottom - margins.top();
  auto startPage = [&] { result.pages.push_back({format_.size, {}}); };
  startPage();
  qreal y = margins.top();
  auto place = [&](const BlockPtr& block, qreal height) {
    result.pages.back().blocks.push_back({block, QRectF(margins.left(), y, width, height)});
    y += height;
  };
  for (const auto& item : items_) {
    goOnUnlessDropped(progress);
    if (!item.block) {
      startPage();
      y = margins.top();
      continue;
    }
    BlockPtr block = item.block;
    while (block) {
      const qreal height = block->heightFor(width);
      if (y + height <= bottom || !format_.flows) {
        place(block, height);
        break;
      }
      const auto cut = block->split(width, bottom - y, y == margins.top());
      if (cut.head) {
        place(cut.head, cut.head->heightFor(width));
        block = cut.rest;
        if (!block) break;
      } else if (y == margins.top() && height > room) {
        // Nothing of it fits even on an empty page: it is printed cut off rather than lost.
        place(block, room);
        break;
      }
      goOnUnlessDropped(progress);
      startPage();
      y = margins.top();
    }
  }
  if (footer_) {
    const int total = static_cast<int>(result.pages.size());
    for (int i = 0; i < total; ++i) {
      auto& page = result.pages[static_cast<std::size_t>(i)];
      const auto block = footer_(i + 1, total);
      const qreal height = block->heightFor(width);
      page.blocks.push_back(
          {block, QRectF(margins.left(), format_.size.height() - margins.bottom() - height, width, height)});
    }
  }
  return result;
}

void Document::paintPage(QPainter& painter, const Layout& layout, std::size_t index) {
  const auto& page = layout.pages.at(index);
  const LineSetter::Painting painting;
  painter.save();
  painter.setClipRect(QRectF(QPointF(0, 0), page.size));
  for (const auto& placed : page.blocks) {
    painter.save();
    painter.setClipRect(placed.area.adjusted(-2, -2, 2, 2), Qt::IntersectClip);
    placed.block->paint(painter, placed.area);
    painter.restore();
  }
  painter.restore();
}

QByteArray Document::toPdf() const {
  if (deferring) {
    deferring->kept_ = *this;
    return {};
  }
  return toPdf(layout(counting), counting);
}

QByteArray Document::toPdf(const Layout& layout, PdfProgress* progress) const {
  goOnUnlessDropped(progress);
  if (progress) progress->pages.store(static_cast<int>(layout.pages.size()));
  if (capturing) capturing->keep(layout);
  std::atomic<int> written = 0;
  if (progress) progress->written.store(0);
  const std::size_t parts = partsFor(layout.pages.size());
  if (parts == 1) return writePages(layout, 0, layout.pages.size(), progress, written);

  // Qt's writer takes most of the time of a long document, page by page on one thread; the pages are laid out
  // already and independent, so runs of them are written at once and the files joined.
  std::vector<QByteArray> pdfs(parts);
  const std::size_t count = layout.pages.size();
  forEachInParallel(
      parts,
      [&](std::size_t part) {
        pdfs[part] = writePages(layout, count * part / parts, count * (part + 1) / parts, progress, written);
      },
      parts);
  return joinPdfs(pdfs);
}

QByteArray Document::writePages(const Layout& layout, std::size_t first, std::size_t end, PdfProgress* progress,
                                std::atomic<int>& written) const {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(72);
  writer.setCreator(u"Kelvaro"_s);
  writer.setTitle(title_);
  auto pageSize = [](QSizeF size) { return QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch); };
  writer.setPageSize(pageSize(layout.pages[first].size));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
  QPainter painter(&writer);
  for (std::size_t i = first; i < end; ++i) {
    if (i > first) {
      writer.setPageSize(pageSize(layout.pages[i].size));
      writer.newPage();
    }
    goOnUnlessDropped(progress);
    paintPage(painter, layout, i);
    countWritten(progress, written);
  }
  painter.end();
  writeExactPageSizes(bytes, std::span(layout.pages).subspan(first, end - first));
  return bytes;
}

PaintedPages::PaintedPages() : outer_(capturing) {
  capturing = this;
}

PaintedPages::~PaintedPages() {
  capturing = outer_;
}

void PaintedPages::offer(std::shared_ptr<const Layout> pages) {
  if (capturing) capturing->last_ = std::move(pages);
}

}  // namespace kelvaro::documents

namespace kelvaro::documents {

CountedPdf::CountedPdf(PdfProgress& progress) : outer_(counting) {
  counting = &progress;
}

CountedPdf::~CountedPdf() {
  counting = outer_;
}

DeferredPdf::DeferredPdf() : outer_(deferring) {
  deferring = this;
}

DeferredPdf::~DeferredPdf() {
  deferring = outer_;
}

}  // namespace kelvaro::documents
