#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "platform/text.h"
#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/crypto/dovra_aes_cipher.h"
#include "store/dovra.h"
#include "store/registry/record_adapter.h"
#include "support/faulty_file_system.h"

namespace kelvaro {

inline void PrintTo(const BoxKey& key, std::ostream* out) {
  *out << (key.isText() ? '"' + key.text().toStdString() + '"' : std::to_string(key.integer()));
}

inline void PrintTo(const Value& value, std::ostream* out) {
  *out << describe(value).toStdString();
}

}  // namespace kelvaro

namespace kelvaro::test {

using namespace Qt::StringLiterals;

/// A phone in stock, as small as a record can be and still show what the store does with records.
struct Phone : DovraObject {
  QString imei;
  qint64 price = 0;
  OptionalText customer;
};

class PhoneAdapter final : public RecordAdapterBase<Phone> {
public:
  int typeId() const override { return 1; }
  Value read(BinaryReader& reader) const override {
    auto phone = std::make_shared<Phone>();
    phone->imei = reader.readString();
    phone->price = reader.readInt();
    if (reader.readBool()) phone->customer = reader.readString();
    return Value::Record(phone);
  }
  void write(BinaryWriter& writer, const Value& value) const override {
    const Phone& phone = recordOf(value);
    writer.writeString(phone.imei);
    writer.writeInt(phone.price);
    writer.writeBool(phone.customer.has_value());
    if (phone.customer) writer.writeString(*phone.customer);
  }
};

inline Phone phone(QString imei, qint64 price = 10'000, OptionalText customer = std::nullopt) {
  Phone made;
  made.imei = std::move(imei);
  made.price = price;
  made.customer = std::move(customer);
  return made;
}

/// A store in a temporary folder, which a test can close and open again as the next start of the program would.
class StoreTest : public testing::Test {
protected:
  StoreTest() { reopen(); }

  /// The store as the next start finds it; `fileSystem` for the new one, the real disk by default.
  void reopen(FileSystem& fileSystem = FileSystem::system()) {
    store.reset();
    store = std::make_unique<Dovra>();
    store->registerAdapter(std::make_shared<PhoneAdapter>());
    store->init(folder.path(), fileSystem);
  }

  Box<Phone>& phones() { return store->openBox<Phone>(u"phones"_s, &cipher); }
  Box<Value>& settings() { return store->openBox<Value>(u"settings"_s); }

  QString pathOf(const QString& file) const { return joinPath(folder.path(), file); }
  QByteArray fileBytes(const QString& file) const { return FileSystem::system().read(pathOf(file)); }
  void writeFile(const QString& file, const QByteArray& bytes) const {
    FileSystem::system().write(pathOf(file), bytes);
  }

  /// Lets gathered change events arrive.
  static void deliverEvents() { QCoreApplication::processEvents(); }

  QTemporaryDir folder;
  const DovraAesCipher cipher{QByteArray(32, '\x07')};
  std::unique_ptr<Dovra> store;
};

}  // namespace kelvaro::test
