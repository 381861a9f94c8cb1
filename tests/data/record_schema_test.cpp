#include "data/models/record_schema.h"

#include <gtest/gtest.h>

#include "data/record_test_support.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;
using test::StoredPairs;

struct Sample : DovraObject {
  QString name;
  OptionalText note;
  qint64 count = 0;
  bool flag = false;
  QStringList tags;
};

const auto sampleTable =
    schema::table<Sample>(field(0, &Sample::name), field(1, &Sample::note), field(2, &Sample::count).orStored(7),
                          field(3, &Sample::flag), field(4, &Sample::tags));

/// Reads a record body of `count` pairs, of which `pairs` are written.
Sample read(const StoredPairs& pairs, std::optional<int> count = std::nullopt) {
  BinaryWriter writer(test::recordRegistry());
  writer.writeByte(count.value_or(int(pairs.size())));
  for (const auto& [number, value] : pairs) {
    writer.writeByte(number);
    writer.write(value);
  }
  const QByteArray bytes = writer.bytes().toByteArray();
  BinaryReader reader(bytes, test::recordRegistry());
  return sampleTable.read(reader);
}

const StoredPairs complete = {{0, u"a"_s}, {1, u"n"_s}, {2, 3}, {3, true}, {4, QStringList{u"t"_s}}};

StoredPairs completeAnd(StoredPairs extra) {
  StoredPairs pairs = complete;
  pairs.insert(pairs.end(), extra.begin(), extra.end());
  return pairs;
}

StoredPairs completeWithout(int number) {
  StoredPairs pairs = complete;
  std::erase_if(pairs, [&](const auto& pair) { return pair.first == number; });
  return pairs;
}

TEST(RecordSchema, StoredRecordsOfOtherVersionsReadBack) {
  const struct {
    const char* what;
    StoredPairs pairs;
    QString name;
    OptionalText note;
    qint64 count;
    QStringList tags;
  } cases[] = {
      {"all fields", complete, u"a"_s, u"n"_s, 3, {u"t"_s}},
      {"a field it does not know",
       completeAnd({{9, u"later"_s}, {200, ValueList{1, u"x"_s}}}),
       u"a"_s,
       u"n"_s,
       3,
       {u"t"_s}},
      {"no field with a stored default", completeWithout(2), u"a"_s, u"n"_s, 7, {u"t"_s}},
      {"null for a field with a stored default", completeAnd({{2, Value()}}), u"a"_s, u"n"_s, 7, {u"t"_s}},
      {"no field that may be absent", completeWithout(1), u"a"_s, std::nullopt, 3, {u"t"_s}},
      {"null for a field that may be absent", completeAnd({{1, Value()}}), u"a"_s, std::nullopt, 3, {u"t"_s}},
      {"a number twice", completeAnd({{0, u"b"_s}}), u"b"_s, u"n"_s, 3, {u"t"_s}},
      {"texts in a list of any values",
       completeAnd({{4, ValueList{u"x"_s, u"y"_s}}}),
       u"a"_s,
       u"n"_s,
       3,
       {u"x"_s, u"y"_s}},
  };
  for (const auto& c : cases) {
    const Sample sample = read(c.pairs);
    EXPECT_EQ(sample.name, c.name) << c.what;
    EXPECT_EQ(sample.note, c.note) << c.what;
    EXPECT_EQ(sample.count, c.count) << c.what;
    EXPECT_EQ(sample.tags, c.tags) << c.what;
  }
}

TEST(RecordSchema, StoredRecordsThatCannotBeRead) {
  EXPECT_THROW(read(completeWithout(0)), TypeError);
  EXPECT_THROW(read(completeWithout(3)), TypeError);
  EXPECT_THROW(read(completeAnd({{0, Value()}})), TypeError);
  EXPECT_THROW(read(completeAnd({{3, u"yes"_s}})), TypeError);
  EXPECT_THROW(read(completeAnd({{1, 5}})), TypeError);
  EXPECT_THROW(read(completeAnd({{4, ValueList{u"x"_s, 1}}})), TypeError);
  EXPECT_THROW(read(complete, int(complete.size()) + 1), RangeError);
}

// What this version writes, every field in table order, is read straight into the members; the result must be
// that of any other order.
TEST(RecordSchema, FieldsInTableOrderReadAsInAnyOther) {
  const auto inOrder = [](int number, Value value) {
    StoredPairs pairs = complete;
    std::ranges::find(pairs, number, &StoredPairs::value_type::first)->second = std::move(value);
    return pairs;
  };
  const struct {
    const char* what;
    StoredPairs pairs;
  } cases[] = {
      {"all fields", complete},
      {"null for a field with a stored default", inOrder(2, Value())},
      {"null for a field that may be absent", inOrder(1, Value())},
      {"texts in a list of any values", inOrder(4, ValueList{u"x"_s, u"y"_s})},
      {"a text that is not ASCII", inOrder(0, u"Zainab زینب"_s)},
  };
  for (const auto& c : cases) {
    StoredPairs reordered = c.pairs;
    std::ranges::reverse(reordered);
    const Sample straight = read(c.pairs);
    const Sample other = read(reordered);
    EXPECT_EQ(straight.name, other.name) << c.what;
    EXPECT_EQ(straight.note, other.note) << c.what;
    EXPECT_EQ(straight.count, other.count) << c.what;
    EXPECT_EQ(straight.flag, other.flag) << c.what;
    EXPECT_EQ(straight.tags, other.tags) << c.what;
  }
  EXPECT_EQ(read(inOrder(4, ValueList{u"x"_s, u"y"_s})).tags, (QStringList{u"x"_s, u"y"_s}));
  EXPECT_THROW(read(inOrder(3, u"yes"_s)), TypeError);
  EXPECT_THROW(read(inOrder(0, Value())), TypeError);
}

TEST(RecordSchema, WritesEveryFieldInTableOrder) {
  Sample sample;
  sample.name = u"a"_s;
  BinaryWriter writer(test::recordRegistry());
  sampleTable.write(writer, sample);
  // Five fields, each its number and typed value: the text "a", null for the absent note, the integer 0 as a
  // double, false, and an empty list of texts.
  EXPECT_EQ(writer.bytes().toByteArray().toHex(' ').toStdString(),
            "05 00 04 01 00 00 00 61 01 00 02 01 00 00 00 00 00 00 00 00 03 03 00 04 09 00 00 00 00");
}

Json object(const char* text) {
  return Json::parse(text);
}

TEST(RecordSchema, LenientInteger) {
  const struct {
    const char* json;
    qint64 expected;
  } cases[] = {{R"({"n":2.9})", 2},         {R"({"n":-2.9})", -2}, {R"({"n":" 42 "})", 42}, {R"({"n":"0x1F"})", 31},
               {R"({"n":"42abc"})", 5},     {R"({"n":""})", 5},    {R"({"n":null})", 5},    {R"({})", 5},
               {R"({"n":1e30})", INT64_MAX}};
  for (const auto& c : cases) EXPECT_EQ(json::lenientInteger(object(c.json), "n", 5), c.expected) << c.json;
}

TEST(RecordSchema, TextAndTruthRules) {
  EXPECT_EQ(json::textForm(object("{}"), "t"), u"null"_s);
  EXPECT_EQ(json::textOrEmpty(object("{}"), "t"), u""_s);
  EXPECT_EQ(json::textOrEmpty(object(R"({"t":12})"), "t"), u"12"_s);
  EXPECT_EQ(json::textOrAbsent(object(R"({"t":null})"), "t"), std::nullopt);
  EXPECT_THROW(json::strictText(object(R"({"t":12})"), "t"), JsonTypeError);
  EXPECT_THROW(json::strictInteger(object(R"({"t":12.5})"), "t"), JsonTypeError);
  EXPECT_EQ(json::number(object(R"({"t":-12.5})"), "t"), -12);

  for (const char* notTrue : {R"({"b":1})", R"({"b":"true"})", R"({"b":false})", "{}"}) {
    EXPECT_FALSE(json::trueOnly(object(notTrue), "b")) << notTrue;
  }
  EXPECT_TRUE(json::trueOnly(object(R"({"b":true})"), "b"));
  EXPECT_TRUE(json::trueOrOne(object(R"({"b":1})"), "b"));
  EXPECT_FALSE(json::trueOrOne(object(R"({"b":2})"), "b"));
  EXPECT_FALSE(json::trueOrOne(object(R"({"b":"1"})"), "b"));
}

TEST(RecordSchema, DateRules) {
  const DateTime local = DateTime::local(2024, 5, 1, 22, 15, 30) + std::chrono::microseconds(123'456);
  const Json written = {{"full", json::fullDate(local)}, {"date", json::dateOnly(local)}};
  EXPECT_EQ(json::lenientDate(written, "full"), local);
  EXPECT_FALSE(json::lenientDate(written, "full")->isUtc());
  EXPECT_EQ(json::lenientDate(written, "date"), DateTime::local(2024, 5, 1));

  const auto utc = json::lenientDate(object(R"({"d":"2024-05-01T22:00:00Z"})"), "d");
  ASSERT_TRUE(utc);
  EXPECT_TRUE(utc->isUtc());
  EXPECT_EQ(json::dateOnly(*utc), "2024-05-01") << "the local date is already the 2nd";
  EXPECT_EQ(json::lenientDate(object(R"({"d":"2024-05-02T03:00:00+05:00"})"), "d"), utc);

  EXPECT_EQ(json::lenientDate(object(R"({"d":20240501})"), "d"), std::nullopt);
  EXPECT_EQ(json::textFormDate(object(R"({"d":20240501})"), "d"), DateTime::local(2024, 5, 1));
  EXPECT_EQ(json::dateOrAbsent(object(R"({"d":"later"})"), "d"), std::nullopt);
  EXPECT_THROW(json::dateOrAbsent(object(R"({"d":20240501})"), "d"), JsonTypeError);
}

}  // namespace
}  // namespace kelvaro
