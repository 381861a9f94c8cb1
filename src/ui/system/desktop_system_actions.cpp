#include "ui/system/desktop_system_actions.h"

#include <QDesktopServices>
#include <QFileInfo>

#include "platform/processes.h"

namespace kelvaro::ui {

bool DesktopSystemActions::openLink(const QUrl& link) {
  if (!link.isValid() || link.scheme().isEmpty()) return false;
  return QDesktopServices::openUrl(link);
}

bool DesktopSystemActions::openFile(const QString& path) {
  const QFileInfo file(path);
  if (path.isEmpty() || !file.exists()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool DesktopSystemActions::startDetached(const QString& program, const QStringList& arguments) {
  return Processes::system().startDetached(program, arguments);
}

}  // namespace kelvaro::ui
