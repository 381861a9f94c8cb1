#pragma once

#include "documents/actions/document_actions.h"
#include "ui/documents/document_sheet.h"

namespace kelvaro {

class SystemActions;
class UserPrompts;

/// The programs of the system and the document views of the program's window, for the pages. Throw
/// `std::logic_error` before the window has made them.
SystemActions& appSystemActions();
documents::DocumentViews& appDocumentViews();

/// Where a document that `page` offers opens: over its window, with the page's prompts and the window's programs
/// and views.
ui::DocumentPlace documentPlace(QWidget* page, UserPrompts& prompts);

/// Makes `system` and `views` the ones the pages get until the guard ends.
class AppDocumentsInstalled {
public:
  AppDocumentsInstalled(SystemActions& system, documents::DocumentViews& views);
  ~AppDocumentsInstalled();
  AppDocumentsInstalled(const AppDocumentsInstalled&) = delete;
  AppDocumentsInstalled& operator=(const AppDocumentsInstalled&) = delete;

private:
  SystemActions* previousSystem_;
  documents::DocumentViews* previousViews_;
};

}  // namespace kelvaro
