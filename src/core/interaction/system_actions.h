#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

namespace kelvaro {

/// What the program asks of the operating system beyond files: links and other programs. Tests record the calls.
class SystemActions {
public:
  virtual ~SystemActions() = default;

  /// Opens a web or messenger link in the program the system chooses; false when nothing could open it.
  virtual bool openLink(const QUrl& link) = 0;
  /// Opens a saved file with the program the system associates with it.
  virtual bool openFile(const QString& path) = 0;
  /// Starts a program on its own, not waiting for it; false when it could not be started.
  virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

}  // namespace kelvaro
