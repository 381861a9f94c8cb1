#include "platform/folders.h"

#include <QStandardPaths>

#include "platform/file_system.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

QString made(const QString& path) {
  FileSystem::system().createFolder(path);
  return path;
}

// The names are fixed here rather than taken from the application object, so that every way of starting the
// program, and every tool, finds the same data.
class SystemFolders final : public Folders {
public:
  QString applicationSupport() override {
    return made(joinPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), u"Kelvaro"_s));
  }
  QString documents() override { return made(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)); }
  QString temporary() override { return made(QStandardPaths::writableLocation(QStandardPaths::TempLocation)); }
};

}  // namespace

Folders& Folders::system() {
  static SystemFolders folders;
  return folders;
}

}  // namespace kelvaro
