#pragma once

#include "documents/actions/document_actions.h"

class QPrinter;
class QWidget;

namespace kelvaro::ui {

/// Paints every page of `pages` on `printer` at the page's own size, to its edges, with the printer's own margins
/// left out. False when the printer could not start.
bool printPages(QPrinter& printer, const documents::Layout& pages);

/// The document views of a window: the system's print dialog, and the preview above the whole window.
class WindowDocumentViews final : public documents::DocumentViews {
public:
  /// Both must outlive the views.
  WindowDocumentViews(QWidget* window, UserPrompts& prompts) : window_(window), prompts_(prompts) {}

  /// Asks which printer and copies in the system's dialog, then prints there; nothing when the user cancels. Throws
  /// when the document has no pages or the printer does not start.
  QCoro::Task<> print(documents::MadeDocument document, documents::PageFormat format, QString name) override;
  void preview(std::shared_ptr<documents::DocumentActions> actions) override;

private:
  QWidget* window_;
  UserPrompts& prompts_;
};

}  // namespace kelvaro::ui
