/*
 * Builds whole-file writes from the virtual operations; replace flushes its temporary file before
 * the rename, so that a failed write leaves `path` untouched.
 */
#include "platform/file_system.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

void FileSystem::write(const QString& path, QByteArrayView bytes) {
  const auto file = openForAppend(path);
  file->truncate(0);
  file->append(bytes);
  file->flush();
}

void FileSystem::replace(const QString& path, QByteArrayView bytes) {
  const QString temporary = path + u".new"_s;
  write(temporary, bytes);
  rename(temporary, path);
  const qsizetype separator = path.lastIndexOf(u'/');
  // The rename changed the folder's names, not the file's content, so the folder needs its own
  // flush.
  flushFolder(separator < 0 ? u"."_s : path.left(separator));
}

QString joinPath(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return name;
  if (folder.endsWith(u'/')) return folder + name;
  return folder + u'/' + name;
}

}  // namespace kelvaro
