/*
 * Pins the stored bytes of date-times and big integers, and the rules by which the registry picks
 * an adapter for a record. The first half goes through the built-in adapters alone. The second
 * registers `NoteAdapter` under chosen ids, writes a note and reads the first byte, which tells
 * the adapter that was used. Registration order matters there, so the order of the
 * `registerAdapter` calls is part of what is tested.
 */
#include <gmock/gmock.h>

#include "codec_fixture.h"
#include "store/dovra_error.h"
#include "store/registry/record_adapter.h"

namespace kelvaro::test {
namespace {

using namespace Qt::StringLiterals;

struct Note : DovraObject {
  QString text;
};
// Adds no field, so that only its type can tell it from a `Note`.
struct PinnedNote : Note {};

// Writes the same body for either record type; the type byte and the class made by `read` are what
// differ.
template <class R>
class NoteAdapter : public RecordAdapterBase<R> {
public:
  explicit NoteAdapter(int typeId) : typeId_(typeId) {}
  int typeId() const override { return typeId_; }
  Value read(BinaryReader& reader) const override {
    auto note = std::make_shared<R>();
    note->text = reader.readString();
    return Value::Record(note);
  }
  void write(BinaryWriter& writer, const Value& value) const override {
    writer.writeString(RecordAdapterBase<R>::recordOf(value).text);
  }

private:
  int typeId_;
};

Value note(QString text, bool pinned = false) {
  std::shared_ptr<Note> record = pinned ? std::make_shared<PinnedNote>() : std::make_shared<Note>();
  record->text = std::move(text);
  return Value::Record(record);
}

using BuiltInAdapters = CodecTest;

TEST_F(BuiltInAdapters, WriteDateTimesAndBigIntegersAsTheirBytes) {
  // Type 0x12 holds the milliseconds as a little-endian double and then a UTC flag, the older 0x10
  // has no flag, and 0x11 has one length byte before the digits as ASCII text.
  const std::pair<Value, const char*> cases[] = {
      {DateTime::fromMilliseconds(0, true), "12 0000000000000000 01"},
      {DateTime::fromMilliseconds(0), "12 0000000000000000 00"},
      {DateTime::fromMicroseconds(1'999), "12 000000000000F03F 00"},  // the microseconds are dropped
      {DateTime::fromMicroseconds(-1), "12 000000000000F0BF 00"},     // rounded down
      {LegacyDateTime{DateTime::fromMilliseconds(1)}, "10 000000000000F03F"},
      {BigInt{"-12345"}, "11 06 2D3132333435"},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(bytesOf(value), hex(expected)) << describe(value).toStdString();
}

TEST_F(BuiltInAdapters, ReadBackInTheirZoneAndForm) {
  const auto utc = valueOf(hex("12 000000000000F03F 01")).as<DateTime>();
  // The expected value is not UTC, so equality goes by the instant and the zone needs its own
  // check.
  EXPECT_EQ(utc, DateTime::fromMilliseconds(1));
  EXPECT_TRUE(utc.isUtc());
  EXPECT_FALSE(valueOf(hex("12 000000000000F03F 00")).as<DateTime>().isUtc());

  // A legacy date-time stays one when written again; an ordinary one never becomes one.
  const Value legacy = valueOf(hex("10 000000000000F03F"));
  EXPECT_EQ(legacy, Value(LegacyDateTime{DateTime::fromMilliseconds(1)}));
  EXPECT_EQ(bytesOf(legacy), hex("10 000000000000F03F"));
  EXPECT_FALSE(legacy.as<LegacyDateTime>().time.isUtc());

  EXPECT_EQ(roundTrip(BigInt{"98765432109876543210987654321"}), Value(BigInt{"98765432109876543210987654321"}));
}

TEST_F(BuiltInAdapters, RefuseWhatCouldNotBeReadBack) {
  const qint64 beyond = DateTime::maxMilliseconds + 1;
  EXPECT_THROW(bytesOf(DateTime::fromMilliseconds(beyond)), DovraError);
  EXPECT_THROW(bytesOf(LegacyDateTime{DateTime::fromMilliseconds(-beyond)}), DovraError);
  // One digit more than the single length byte can count, 255.
  EXPECT_THROW(bytesOf(BigInt{QByteArray(256, '9')}), DovraError);
  EXPECT_THROW(bytesOf(BigInt{"12a"}), DovraError);
  EXPECT_NO_THROW(bytesOf(DateTime::fromMilliseconds(DateTime::maxMilliseconds)));

  // Built by hand, because the date-time adapter refuses to write such a value.
  BinaryWriter writer(registry);
  writer.writeByte(18);
  writer.writeInt(beyond);
  writer.writeBool(true);
  EXPECT_THROW(valueOf(writer.bytes().toByteArray()), RangeError);
  EXPECT_THROW(valueOf(hex("11 02 2D2D")), FormatError);
}

using Registry = CodecTest;

TEST_F(Registry, TakesRecordTypeIdsFrom0To223StoredAbove31) {
  registry.registerAdapter(std::make_shared<NoteAdapter<Note>>(0));
  registry.registerAdapter(std::make_shared<NoteAdapter<PinnedNote>>(223));
  // The stored byte is the id plus 32: 0 becomes 0x20 and 223 becomes 0xFF, the last that fits.
  // 224 would need 256.
  EXPECT_EQ(bytesOf(note("a")), hex("20 01000000 61"));
  EXPECT_EQ(bytesOf(note("a", true)), hex("FF 01000000 61"));
  EXPECT_TRUE(registry.isAdapterRegistered(223));
  EXPECT_FALSE(registry.isAdapterRegistered(5));

  for (const int id : {224, -1}) {
    const QString message = u"TypeId %1 not allowed."_s.arg(id);
    try {
      registry.registerAdapter(std::make_shared<NoteAdapter<Note>>(id));
      ADD_FAILURE() << id;
    } catch (const DovraError& error) {
      EXPECT_EQ(error.message(), message);
    }
    try {
      registry.isAdapterRegistered(id);
      ADD_FAILURE() << id;
    } catch (const DovraError& error) {
      EXPECT_EQ(error.message(), message);
    }
  }
}

TEST_F(Registry, KeepsTheFirstAdapterOfAnId) {
  const auto first = std::make_shared<NoteAdapter<Note>>(5);
  registry.registerAdapter(first);
  try {
    registry.registerAdapter(std::make_shared<NoteAdapter<PinnedNote>>(5));
    ADD_FAILURE();
  } catch (const DovraError& error) {
    EXPECT_EQ(error.message(), u"There is already a TypeAdapter for typeId 5."_s);
  }
  // Looked up by the stored id, 5 + 32 = 37; the refused registration has not replaced the first
  // adapter.
  EXPECT_EQ(registry.findAdapterForTypeId(37)->adapter, first);
}

TEST_F(Registry, WritesADerivedRecordWithItsBaseAdapterUnlessItHasItsOwn) {
  registry.registerAdapter(std::make_shared<NoteAdapter<Note>>(1));
  const Value read = roundTrip(note("pinned", true));
  // 33 is 32 + 1, the adapter of `Note`. The text survives the round trip, but the record comes
  // back as a plain `Note`.
  EXPECT_EQ(bytesOf(note("pinned", true)).at(0), char(33));
  const DovraObject& record = *read.record();
  EXPECT_EQ(typeid(record), typeid(Note));
  EXPECT_EQ(static_cast<const Note*>(read.record())->text, u"pinned"_s);

  // An exact match wins over an earlier adapter of a base type.
  registry.registerAdapter(std::make_shared<NoteAdapter<PinnedNote>>(2));
  EXPECT_EQ(bytesOf(note("pinned", true)).at(0), char(34));
  EXPECT_EQ(bytesOf(note("plain")).at(0), char(33));
}

TEST_F(Registry, UsesTheFirstRegisteredOfTwoThatMatch) {
  registry.registerAdapter(std::make_shared<NoteAdapter<Note>>(3));
  registry.registerAdapter(std::make_shared<NoteAdapter<Note>>(1));
  // 35 is 32 + 3: the order of registration decides, not the lower id.
  EXPECT_EQ(bytesOf(note("plain")).at(0), char(35));
  EXPECT_EQ(bytesOf(note("pinned", true)).at(0), char(35));
}

}  // namespace
}  // namespace kelvaro::test
