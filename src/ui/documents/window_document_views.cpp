#include "ui/documents/window_document_views.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <stdexcept>

#include <QCoro/QCoroSignal>

#include "l10n/app_trans.h"
#include "ui/documents/document_preview.h"

namespace kelvaro::ui {

namespace {

QPageLayout pageLayoutOf(QSizeF size) {
  return {QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
          QMarginsF(0, 0, 0, 0), QPageLayout::Point};
}

}  // namespace

bool printPages(QPrinter& printer, const documents::Layout& pages) {
  if (pages.pages.empty()) return false;
  printer.setFullPage(true);
  printer.setPageLayout(pageLayoutOf(pages.pages.front().size));
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  painter.setRenderHint(QPainter::Antialiasing);
  for (std::size_t index = 0; index < pages.pages.size(); ++index) {
    if (index > 0) {
      // Each page takes its own size: a till roll is as long as its content, labels are the label's size.
      printer.setPageLayout(pageLayoutOf(pages.pages[index].size));
      if (!printer.newPage()) return false;
    }
    painter.save();
    // The layout is in points; the printer counts in its own dots.
    const qreal dots = printer.resolution() / 72.0;
    painter.scale(dots, dots);
    documents::Document::paintPage(painter, pages, index);
    painter.restore();
  }
  return painter.end();
}

QCoro::Task<> WindowDocumentViews::print(documents::MadeDocument document, documents::PageFormat /*format*/,
                                         QString name) {
  if (!document.pages || document.pages->pages.empty())
    throw std::runtime_error(QString("There is nothing to print."_tr).toStdString());
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(name);
  printer.setFullPage(true);
  // The dialog starts on the document's own paper, whatever the feature asked for: the pages were made on it.
  printer.setPageLayout(pageLayoutOf(document.pages->pages.front().size));
  QPointer dialog = new QPrintDialog(&printer, window_);
  dialog->setWindowTitle("printAction"_tr);
  dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog->open();
  // Deleted here, not on close: a dialog that deletes itself on close never lets the await see it finish.
  const int result = co_await qCoro(dialog.data(), &QDialog::finished);
  const auto done = qScopeGuard([dialog] {
    if (dialog) dialog->deleteLater();
  });
  if (result != QDialog::Accepted) co_return;
  if (!printPages(printer, *document.pages))
    throw std::runtime_error(QString("The printer could not be started."_tr).toStdString());
}

void WindowDocumentViews::preview(std::shared_ptr<documents::DocumentActions> actions) {
  auto* preview = new DocumentPreview(std::move(actions), prompts_, window_);
  preview->setAttribute(Qt::WA_DeleteOnClose);
  preview->show();
}

}  // namespace kelvaro::ui
