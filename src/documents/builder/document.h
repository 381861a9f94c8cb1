#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "documents/builder/block.h"

class QPainter;

namespace kelvaro::documents {

/// The paper a document is laid out on, in points. The PDF writer rounds the page size it records to whole points.
struct PageFormat {
  QSizeF size;
  QMarginsF margins;
  bool flows = true;              ///< Content runs on to new pages; otherwise everything is on one page.
  bool growsWithContent = false;  ///< The page is as tall as its content (a receipt roll).

  static PageFormat a4(bool landscape = false, qreal margin = 28);
  static PageFormat a5(bool landscape = false, qreal margin = 28);
  /// One page of the given size; content that does not fit is cut off at its bottom.
  static PageFormat fixed(QSizeF size, qreal margin);
  /// The 80 mm roll: 226.77 points wide and as tall as what is printed on it.
  static PageFormat roll80(qreal margin = 10);
  /// Small pages of one label each; `Document::newPage` starts the next label.
  static PageFormat label(QSizeF size, qreal margin);
};

/// A block placed on a page.
struct Placed {
  BlockPtr block;
  QRectF area;
};

/// The blocks of a document laid out into pages. It is computed once and painted to any device.
struct Layout {
  struct Page {
    QSizeF size;
    std::vector<Placed> blocks;
  };
  std::vector<Page> pages;
};

/// How far the making of a document has come, read by the window while a worker lays it out and writes it, and the
/// window's way to tell that worker that nobody waits for the document any more.
struct PdfProgress {
  std::atomic<int> pages{0};    ///< The pages of the layout, once it is done; 0 while it runs.
  std::atomic<int> written{0};  ///< The pages written so far.
  std::atomic<bool> dropped{false};
};

/// Thrown by a layout or a writing whose progress was dropped on the way.
class DocumentDropped final : public std::runtime_error {
public:
  DocumentDropped() : std::runtime_error("The document was no longer wanted") {}
};

/// A document declared as blocks from top to bottom. Layout happens once, in `layout`; the PDF, the preview and the
/// printer all paint that one layout at the page's own size.
class Document {
public:
  explicit Document(PageFormat format);

  Document& add(BlockPtr block);
  /// Ends the current page (a label page, or a section that must start on a new page).
  Document& newPage();
  /// A footer for every page, given the page number from 1 and the number of pages. It is reserved at the bottom
  /// of each page, `gap` below the content.
  Document& setFooter(std::function<BlockPtr(int page, int pages)> footer, qreal gap = 8);
  Document& setTitle(QString title);

  /// The pages; with `progress`, it stops with `DocumentDropped` once that is dropped.
  Layout layout(const PdfProgress* progress = nullptr) const;
  /// The PDF of the layout: text stays text in embedded fonts, codes and rules stay vectors. A long layout is
  /// written in runs of pages on several threads at once, and the runs joined into one file. Under a `DeferredPdf`
  /// of this thread, the document is handed to it instead and the bytes are empty; under a `CountedPdf`, its pages
  /// are counted there.
  QByteArray toPdf() const;
  QByteArray toPdf(const Layout& layout, PdfProgress* progress = nullptr) const;
  /// Paints page `index` of `layout` with its top left at the painter's origin, one unit to a point.
  static void paintPage(QPainter& painter, const Layout& layout, std::size_t index);

private:
  struct Item {
    BlockPtr block;  ///< Null for a page break.
  };
  /// The PDF of pages [first, end) of `layout`, counting each page written in `written` and `progress`.
  QByteArray writePages(const Layout& layout, std::size_t first, std::size_t end, PdfProgress* progress,
                        std::atomic<int>& written) const;
  PageFormat format_;
  std::vector<Item> items_;
  std::function<BlockPtr(int, int)> footer_;
  qreal footerGap_ = 8;
  QString title_;
};

/// While it lives, keeps the pages of the last PDF that a document made on this thread, so that the preview and
/// the printer paint the very layout of the bytes without laying the document out again. Captures nest: the inner
/// one takes what is made while it lives.
class PaintedPages {
public:
  PaintedPages();
  ~PaintedPages();
  PaintedPages(const PaintedPages&) = delete;
  PaintedPages& operator=(const PaintedPages&) = delete;

  /// The pages of the last PDF made, or null when none was made (an empty list of labels).
  std::shared_ptr<const Layout> last() const { return last_; }
  /// Hands the pages of a PDF made earlier, perhaps on another thread, to the capture of this thread as the last
  /// made, so that a builder can give back a document made ahead.
  static void offer(std::shared_ptr<const Layout> pages);

private:
  friend class Document;
  void keep(const Layout& layout) { last_ = std::make_shared<const Layout>(layout); }

  PaintedPages* outer_;
  std::shared_ptr<const Layout> last_;
};

}  // namespace kelvaro::documents

namespace kelvaro::documents {

/// While it lives, every document laid out and written by `toPdf()` on this thread counts its pages in `progress`,
/// and stops once that is dropped.
class CountedPdf {
public:
  explicit CountedPdf(PdfProgress& progress);
  ~CountedPdf();
  CountedPdf(const CountedPdf&) = delete;
  CountedPdf& operator=(const CountedPdf&) = delete;

private:
  PdfProgress* outer_;
};

/// While it lives, a document asked for its PDF on this thread is kept here rather than laid out, and gives empty
/// bytes: a builder reads what it needs on the window's thread, and the long part, the layout and the writing, can
/// then be done on a worker from the blocks alone. Blocks hold what they show, so the kept document needs nothing
/// else. Captures nest like `PaintedPages`.
class DeferredPdf {
public:
  DeferredPdf();
  ~DeferredPdf();
  DeferredPdf(const DeferredPdf&) = delete;
  DeferredPdf& operator=(const DeferredPdf&) = delete;

  /// The document that asked last, or none when the builder made its bytes itself.
  std::optional<Document> take() { return std::exchange(kept_, std::nullopt); }

private:
  friend class Document;
  DeferredPdf* outer_;
  std::optional<Document> kept_;
};

}  // namespace kelvaro::documents
