/*
 * Pins how each kind of value is laid out in bytes and what the reader refuses. Most checks either
 * compare `bytesOf` with bytes written out as hexadecimal, or send a value through `roundTrip`;
 * damaged input is handed to `valueOf` directly, since the writer would not produce it. The typed
 * paths of `BinaryWriter` and `BinaryReader` are held to the same bytes as the general ones, so
 * that either side can read what the other wrote.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "codec_fixture.h"
#include "store/dovra_error.h"
#include "store/object/dovra_list.h"
#include "store/object/dovra_object.h"

namespace kelvaro::test {
namespace {

using namespace Qt::StringLiterals;
using Values = CodecTest;

TEST_F(Values, AreStoredAsTheirTypeByteAndBody) {
  // Integers are stored as little-endian doubles, so 1 is 000000000000F03F. Lengths and counts
  // take four bytes, low byte first, and a text's length counts UTF-8 bytes: "é" has 2.
  const std::pair<Value, const char*> cases[] = {
      {Value(), "00"},
      {1, "01 000000000000F03F"},
      {1.5, "02 000000000000F83F"},
      {true, "03 01"},
      {"", "04 00000000"},
      {QStringList(), "09 00000000"},
      {u"é"_s, "04 02000000 C3A9"},
      {QByteArray("\x01\xFF", 2), "05 02000000 01FF"},
      {std::vector<qint64>{-1}, "06 01000000 000000000000F0BF"},
      {std::vector<double>{0.5}, "07 01000000 000000000000E03F"},
      {std::vector<bool>{true, false}, "08 02000000 01 00"},
      {QStringList{"a", "bc"}, "09 02000000 01000000 61 02000000 6263"},
      // The declared list decides: texts and a null in a list of any values are type 10, element by element.
      {ValueList{"a", Value()}, "0A 02000000 04 01000000 61 00"},
      {ValueMap{{"k", 2}}, "0B 01000000 04 01000000 6B 01 0000000000000040"},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(bytesOf(value), hex(expected)) << describe(value).toStdString();
    EXPECT_EQ(roundTrip(value), value) << describe(value).toStdString();
  }
}

TEST_F(Values, LinkedListIsItsBoxNameAndKeys) {
  const auto list = DovraList::fromStored(u"phones"_s, {"a", 7});
  const QByteArray bytes = bytesOf(list);
  // After the count come the box name with a one-byte length and the keys, each led by its kind:
  // 01 for a text with a one-byte length, 00 for a four-byte integer.
  EXPECT_EQ(bytes, hex("0C 02000000 06 70686F6E6573 01 01 61 00 07000000"));

  const auto read = valueOf(bytes).as<std::shared_ptr<DovraList>>();
  EXPECT_EQ(read->boxName(), u"phones"_s);
  EXPECT_EQ(read->keys(), (std::vector<BoxKey>{"a", 7}));
}

TEST_F(Values, NestedListsAndMapsKeepTheirOrder) {
  const Value value = ValueMap{{"z", ValueList{1, 2.5, ValueMap{{3, QStringList{"x"}}}}}, {"a", QByteArray()}};
  EXPECT_EQ(roundTrip(value), value);
}

TEST_F(Values, IntegersAreExactUpTo2To53) {
  constexpr qint64 p53 = qint64(1) << 53;
  // A double cannot hold 2^53 + 1, which rounds to 2^53. The largest qint64 rounds up to 2^63,
  // beyond the type, and must come back as the maximum instead of overflowing.
  const std::pair<qint64, qint64> cases[] = {
      {p53 - 1, p53 - 1},
      {-(p53 - 1), -(p53 - 1)},
      {p53 + 1, p53},
      {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()},
      {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min()},
  };
  for (const auto& [written, read] : cases) {
    EXPECT_EQ(roundTrip(written).as<qint64>(), read) << written;
    EXPECT_EQ(roundTrip(std::vector<qint64>{written}).as<std::vector<qint64>>(), std::vector<qint64>{read});
  }
  EXPECT_EQ(valueOf(hex("01 CDCCCCCCCCCC04C0")).as<qint64>(), -2);  // -2.6 truncates toward zero
  EXPECT_THROW(valueOf(hex("01 000000000000F87F")), FormatError);   // NaN
}

TEST_F(Values, TextsAreStrictUtf8) {
  // A decoder that strips a leading byte order mark would lose the first character here.
  EXPECT_EQ(roundTrip(u"\uFEFFkey \uFFFF"_s).as<QString>(), u"\uFEFFkey \uFFFF"_s);
  EXPECT_EQ(roundTrip(u"😀 اردو"_s).as<QString>(), u"😀 اردو"_s);

  // In order: an overlong NUL, a surrogate, a code point above U+10FFFF, a lone continuation byte,
  // a sequence cut short, and a bad byte inside a list element.
  const char* malformed[] = {"04 02000000 C080", "04 03000000 EDA080", "04 04000000 F4908080",
                             "04 01000000 80",   "04 02000000 E282",   "09 01000000 01000000 FF"};
  for (const char* bytes : malformed) EXPECT_THROW(valueOf(hex(bytes)), FormatError) << bytes;
}

// Records write and read their fields of these kinds without making a value; the bytes must not tell.
TEST_F(Values, OfPlainKindsAreTheSameWrittenOrReadWithoutAValue) {
  const Value cases[] = {u"PTA approved"_s,
                         u"é"_s,
                         u"اردو نام"_s,
                         u"Asif 😀"_s,
                         u"12345678 abcdefgh ü"_s,
                         u""_s,
                         qint64(-40'000),
                         true,
                         QStringList{u"face_id"_s, u"سم"_s},
                         std::vector<qint64>{1, -2}};
  for (const Value& value : cases) {
    BinaryWriter writer(registry);
    std::visit(
        [&]<class T>(const T& held) {
          // A kind without a `writeTyped` overload writes nothing, so the comparison below fails
          // instead of passing over it.
          if constexpr (requires { writer.writeTyped(held); }) writer.writeTyped(held);
        },
        value.variant());
    const QByteArray bytes = writer.bytes().toByteArray();
    EXPECT_EQ(bytes, bytesOf(value)) << describe(value).toStdString();

    BinaryReader reader(bytes, registry);
    bool read = false;
    std::visit(
        [&]<class T>(const T& held) {
          T out{};
          if constexpr (requires { reader.readTyped(out); }) read = reader.readTyped(out) && out == held;
        },
        value.variant());
    EXPECT_TRUE(read) << describe(value).toStdString();
    EXPECT_EQ(reader.remaining(), 0);
  }

  const QByteArray integer = hex("01 000000000000F03F");
  BinaryReader other(integer, registry);
  QString text;
  EXPECT_FALSE(other.readTyped(text));
  EXPECT_FALSE(other.readNull());
  // A refused typed read must consume nothing, so that the caller can still read the value another
  // way.
  EXPECT_EQ(other.position(), 0);
}

TEST_F(Values, CountsBeyondTheBytesLeftFailAtOnce) {
  // "08 02000000 01" declares two booleans with one byte left; FFFFFFFF declares over four billion
  // bytes or elements.
  const char* cases[] = {"04 FFFFFFFF", "05 FFFFFFFF", "06 FFFFFFFF", "07 10000000",    "08 02000000 01",
                         "09 FFFFFFFF", "0A FFFFFFFF", "0B FFFFFFFF", "0C FFFFFFFF 00", "0A 02000000 00"};
  for (const char* bytes : cases) {
    try {
      valueOf(hex(bytes));
      ADD_FAILURE() << bytes;
    } catch (const RangeError& error) {
      EXPECT_STREQ(error.what(), "Not enough bytes available.");
    }
  }
}

TEST_F(Values, NestingIsBoundedAlikeOnWritingAndReading) {
  Value deepest = ValueList{};
  // Starts at 1 because `deepest` is already one list, which makes exactly `maxValueNesting`
  // levels.
  for (int depth = 1; depth < maxValueNesting; ++depth) deepest = ValueList{deepest};
  EXPECT_EQ(roundTrip(deepest), deepest);

  const Value tooDeep = ValueList{deepest};
  EXPECT_THROW(bytesOf(tooDeep), DovraError);

  QByteArray bytes;
  // The `<=` gives one level too many, put together by hand because the writer refuses that depth.
  for (int depth = 0; depth <= maxValueNesting; ++depth) bytes += hex("0A 01000000");
  EXPECT_THROW(valueOf(bytes + hex("00")), DovraError);
}

struct Unregistered : DovraObject {};

TEST_F(Values, WithoutAdapterAreRefusedByName) {
  try {
    bytesOf(Value::Record(std::make_shared<Unregistered>()));
    ADD_FAILURE();
  } catch (const DovraError& error) {
    EXPECT_EQ(error.message(), u"Cannot write, unknown type: Unregistered. Did you forget to register an adapter?"_s);
  }
  try {
    valueOf(hex("0D"));
    ADD_FAILURE();
  } catch (const DovraError& error) {
    EXPECT_EQ(error.message(), u"Cannot read, unknown typeId: 13. Did you forget to register an adapter?"_s);
  }
}

TEST_F(Values, DescribeThemselvesForMessages) {
  EXPECT_EQ(describe(ValueMap{{"k", ValueList{1, 2.0, Value(), true}}}), u"{k: [1, 2.0, null, true]}"_s);
  EXPECT_EQ(describe(DovraList::fromStored(u"phones"_s, {"a", 7})), u"phones[a, 7]"_s);
}

}  // namespace
}  // namespace kelvaro::test
