#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <stdexcept>

namespace kelvaro::bench {

/// A folder that is removed with everything in it when the benchmark ends. It lies below TMPDIR, which should be on
/// the disk being measured: /tmp may be held in memory.
class TemporaryFolder {
public:
  TemporaryFolder() : folder_(QDir::tempPath() + QStringLiteral("/kelvaro-bench-XXXXXX")) {
    if (!folder_.isValid()) throw std::runtime_error("cannot create a temporary folder");
  }

  QString path(const QString& name) const { return folder_.filePath(name); }
  /// The same as a native 8-bit path, for the C libraries.
  QByteArray nativePath(const QString& name) const { return QFile::encodeName(path(name)); }

private:
  QTemporaryDir folder_;
};

}  // namespace kelvaro::bench
