#pragma once

#include "core/interaction/system_actions.h"

namespace kelvaro::ui {

/// The desktop's programs: links and files open in what the desktop associates with them, a folder in its file
/// manager, and programs start through the system's processes.
class DesktopSystemActions final : public SystemActions {
public:
  /// False for a link that is not valid or has no scheme, and when nothing opened it.
  bool openLink(const QUrl& link) override;
  /// Opens a file, or a folder, that exists; false otherwise or when nothing opened it.
  bool openFile(const QString& path) override;
  bool startDetached(const QString& program, const QStringList& arguments) override;
};

}  // namespace kelvaro::ui
