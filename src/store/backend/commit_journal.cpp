#include "store/backend/commit_journal.h"

#include <QtEndian>

#include "platform/file_system.h"
#include "platform/text.h"
#include "store/crypto/crc32.h"

namespace kelvaro {
namespace {

// Neither name ends as the files of a box do, so nothing takes them for one.
const QString journalName = u"commit.journal"_s;
const QString ownerName = u"commit.owner"_s;
const QString boxExtension = u".dovra"_s;

template <class Integer>
void appendInteger(QByteArray& bytes, Integer value) {
  char little[sizeof(Integer)];
  qToLittleEndian(value, little);
  bytes.append(little, sizeof(Integer));
}

/// The count of entries, each a name (its UTF-8 length in one byte) and a length in 8 bytes, then a CRC-32 of it all.
QByteArray encode(std::span<const CommitJournal::Length> lengths) {
  QByteArray bytes;
  appendInteger(bytes, quint32(lengths.size()));
  for (const auto& [box, length] : lengths) {
    const QByteArray name = box.toUtf8().left(255);
    bytes.append(char(name.size()));
    bytes.append(name);
    appendInteger(bytes, quint64(length));
  }
  appendInteger(bytes, Crc32::compute(bytes));
  return bytes;
}

/// The entries of the whole records, in order. A record torn in writing was never followed by an append.
std::vector<CommitJournal::Length> decode(QByteArrayView bytes) {
  std::vector<CommitJournal::Length> lengths;
  qsizetype start = 0;
  while (bytes.size() - start >= 8) {
    std::vector<CommitJournal::Length> record;
    qsizetype at = start + 4;
    bool whole = true;
    for (quint32 count = qFromLittleEndian<quint32>(bytes.constData() + start); count > 0 && whole; --count) {
      const qsizetype nameLength = at < bytes.size() ? quint8(bytes[at]) : 0;
      whole = at + 1 + nameLength + 8 <= bytes.size();
      if (!whole) break;
      record.push_back({QString::fromUtf8(bytes.sliced(at + 1, nameLength)),
                        qint64(qFromLittleEndian<quint64>(bytes.constData() + at + 1 + nameLength))});
      at += 1 + nameLength + 8;
    }
    if (!whole || at + 4 > bytes.size()) break;
    if (Crc32::compute(bytes.sliced(start, at - start)) != qFromLittleEndian<quint32>(bytes.constData() + at)) break;
    lengths.insert(lengths.end(), record.begin(), record.end());
    start = at + 4;
  }
  return lengths;
}

}  // namespace

CommitJournal::CommitJournal(FileSystem& fileSystem, QString folder)
    : fileSystem_(fileSystem),
      folder_(std::move(folder)),
      path_(joinPath(folder_, journalName)),
      ownerPath_(joinPath(folder_, ownerName)) {
  if (!fileSystem_.exists(folder_)) fileSystem_.createFolder(folder_);
  owner_ = fileSystem_.tryLock(ownerPath_);
  if (!owner_) throw FileError(u"Cannot open the data folder %1: another process is using it"_s.arg(folder_));
  try {
    undoLeftBehind();
  } catch (...) {
    owner_.reset();
    throw;
  }
}

CommitJournal::~CommitJournal() {
  file_.reset();
  try {
    fileSystem_.remove(ownerPath_);
  } catch (const FileError&) {
    // Left behind, it does no harm: the next owner locks it again.
  }
}

void CommitJournal::undoLeftBehind() {
  const bool existed = fileSystem_.exists(path_);
  const QByteArray left = existed ? fileSystem_.read(path_) : QByteArray();
  file_ = fileSystem_.openForAppend(path_);
  if (!existed) fileSystem_.flushFolder(folder_);
  if (left.isEmpty()) return;
  std::vector<QString> done;
  for (const auto& [box, length] : decode(left)) {
    if (std::ranges::find(done, box) != done.end()) continue;  // the first length is the one from before the commit
    done.push_back(box);
    const QString boxPath = joinPath(folder_, box + boxExtension);
    if (!fileSystem_.exists(boxPath) || fileSystem_.size(boxPath) <= length) continue;
    const auto boxFile = fileSystem_.openForAppend(boxPath);
    boxFile->truncate(length);
    boxFile->flush();
  }
  dirty_ = true;
  clear();
}

void CommitJournal::record(std::span<const Length> lengths) {
  dirty_ = true;
  file_->append(encode(lengths));
  file_->flush();
  for (const Length& length : lengths) covered_.push_back(length.box);
}

void CommitJournal::clear() {
  file_->truncate(0);
  file_->flush();
  covered_.clear();
  dirty_ = false;
}

}  // namespace kelvaro
