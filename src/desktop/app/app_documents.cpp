/*
 * Keeps the system's programs and the document views in two pointers, which a guard sets and the
 * accessors read. Each guard puts back what it found, so nested guards must end in the reverse
 * order of their making.
 */
#include "desktop/app/app_documents.h"

#include <stdexcept>

namespace kelvaro {

namespace {

// Neither is owned: both objects must outlive the guard that installed them.
SystemActions* installedSystem = nullptr;
documents::DocumentViews* installedViews = nullptr;

}  // namespace

SystemActions& appSystemActions() {
  if (!installedSystem) throw std::logic_error("The system's programs are used before the window has made them.");
  return *installedSystem;
}

documents::DocumentViews& appDocumentViews() {
  if (!installedViews) throw std::logic_error("The document views are used before the window has made them.");
  return *installedViews;
}

ui::DocumentPlace documentPlace(QWidget* page, UserPrompts& prompts) {
  return {.page = page, .prompts = prompts, .system = appSystemActions(), .views = appDocumentViews()};
}

AppDocumentsInstalled::AppDocumentsInstalled(SystemActions& system, documents::DocumentViews& views)
    : previousSystem_(installedSystem), previousViews_(installedViews) {
  installedSystem = &system;
  installedViews = &views;
}

AppDocumentsInstalled::~AppDocumentsInstalled() {
  installedSystem = previousSystem_;
  installedViews = previousViews_;
}

}  // namespace kelvaro
