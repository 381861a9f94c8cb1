#pragma once

#include <QDir>
#include <QTemporaryDir>

#include "platform/folders.h"

namespace kelvaro::test {

/// The program's folders, each a fresh one inside one temporary folder that goes with this object.
class TemporaryFolders final : public Folders {
public:
  QString root() const { return root_.path(); }

  QString applicationSupport() override { return made(QStringLiteral("support")); }
  QString documents() override { return made(QStringLiteral("documents")); }
  QString temporary() override { return made(QStringLiteral("temporary")); }

private:
  QString made(const QString& name) const {
    QDir(root_.path()).mkpath(name);
    return root_.filePath(name);
  }

  QTemporaryDir root_;
};

}  // namespace kelvaro::test
