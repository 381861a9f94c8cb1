#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <vector>

#include "data/models/phone_record.h"
#include "store/dovra.h"

namespace kelvaro::bench {

/// The generated phones as the records that the shop stores, in the order in which they are put. Made once per run.
const std::vector<PhoneRecord>& phoneRecords();

/// The 32-byte key of the measured box, and the store's cipher under it.
const QByteArray& phoneKey();
const DovraCipher& phoneCipher();

/// A store root as the program has one, with every record type registered, on `folder`.
std::unique_ptr<Dovra> storeOn(const QString& folder);

/// Puts the records into the box one at a time, each in a write of its own, as a cashier's work does.
void putOneByOne(Box<PhoneRecord>& box, std::vector<PhoneRecord> records);

/// One phone put into an encrypted box: the frame that the store appended for it.
struct PhoneFrame {
  QString key;
  /// The frame's bytes, within `PhoneFrames::file`.
  QByteArrayView bytes;
  /// Where the encrypted value starts: after the length field and the key.
  qsizetype valueOffset = 0;

  /// The encrypted value: initialisation vector, then ciphertext.
  QByteArrayView value() const { return bytes.sliced(valueOffset, bytes.size() - valueOffset - 4); }
};

/// The box file that the store writes when the generated phones are put into an encrypted box one by one, and its
/// frames, so that every benchmark of a box file measures the very bytes of the store. Made once per run.
struct PhoneFrames {
  QByteArray file;
  std::vector<PhoneFrame> frames;
  /// The checksum seed of the box, worked out with OpenSSL and zlib rather than by the store.
  quint32 keyCrc = 0;

  qint64 totalBytes() const { return file.size(); }
};

const PhoneFrames& phoneFrames();

}  // namespace kelvaro::bench
