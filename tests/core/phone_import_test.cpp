/*
 * Runs phone stock files through PhoneImport and checks its steps one by one: splitting text into
 * rows, mapping headers to fields, reading prices and dates, and sorting lines into ready and
 * rejected ones. Tests of whole lines go through the local parse(), which puts the shared header
 * in front, so the first data line is row 2. Phones handed in as already stored matter for the
 * IMEI checks. Errors are compared as message keys, not as shown text.
 */
#include "core/util/phone_import.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

const QString header =
    u"Supplier,Brand,Model,IMEI,Condition,Purchase Price,Purchase Date,Color,Warranty,RAM,Storage,Qty\n"_s;

// Cells missing at the end of a line are allowed, so a test can stop at the price, the sixth
// column, as in ",Samsung,A15,,,100".
ImportResult parse(const QString& lines, const Records<PhoneRecord>& phones = {}) {
  return PhoneImport::parse(header + lines, phones);
}

TEST(PhoneImport, ReadsAReadyLineWithEveryColumn) {
  const ImportResult result = parse(
      u"City Mobiles,Samsung , A15,4901-5420-3237-518,GOOD,\"12,500\",05/03/2024,Blue,6 months,8GB,128GB,1\r\n"_s);
  ASSERT_EQ(result.ready.size(), 1u);
  const ImportRow& row = result.ready[0];
  EXPECT_EQ(row.row, 2);
  EXPECT_EQ(row.sellerName, u"City Mobiles"_s);
  EXPECT_EQ(row.brand, u"Samsung"_s);
  EXPECT_EQ(row.imei, u"490154203237518"_s);
  EXPECT_EQ(row.condition, u"good"_s);
  EXPECT_EQ(row.buyPrice, 12'500);
  EXPECT_EQ(row.buyDate, DateTime::local(2024, 3, 5));
  EXPECT_EQ(row.warranty, u"6 months"_s);
  EXPECT_EQ(row.storage, u"128GB"_s);
  EXPECT_TRUE(result.rejected.empty());
}

TEST(PhoneImport, ReadsPricesOfOneShapeOnly) {
  // Separators, "Rs." and "/-" drop out, and paisas round to the nearest rupee with the half going
  // up: 12.50 gives 13 and 12.49 gives 12. Three decimals, a minus sign, an exponent or a number
  // too large for Rupees give no price at all, rather than a wrong one.
  const struct {
    const char* cell;
    std::optional<Rupees> price;
  } cases[] = {
      {"12,500", 12'500}, {"12500.00", 12'500}, {"Rs. 9000", 9'000},
      {"9000/-", 9'000},  {"12.50", 13},        {"12.49", 12},
      {"12.5", 13},       {"-5000", {}},        {"Rs -5000", {}},
      {"1.2E+5", {}},     {"12.500", {}},       {"abc", {}},
      {"", {}},           {"1 2", 12},          {"99999999999999999999", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PhoneImport::parsePrice(QString::fromUtf8(c.cell)), c.price) << c.cell;
  }
  // The empty IMEI and condition raise no error of their own; the price is the one fault of this
  // line.
  const ImportResult result = parse(u"x,Samsung,A15,,,abc\n"_s);
  ASSERT_EQ(result.rejected.size(), 1u);
  EXPECT_EQ(result.rejected[0].errors, QStringList{u"importErrPrice"_s});
}

TEST(PhoneImport, RejectsEachFaultOfALine) {
  Records<PhoneRecord> phones;
  // One phone in stock, one sold and one deleted, all with different IMEIs. The first alone blocks
  // a new line with its IMEI.
  for (const auto& [imei, sold, deleted] :
       {std::tuple{u"111111111111111"_s, false, false}, std::tuple{u"222222222222222"_s, true, false},
        std::tuple{u"333333333333333"_s, false, true}}) {
    auto phone = std::make_shared<PhoneRecord>();
    phone->imeis = {imei};
    if (sold) phone->sellDate = DateTime::local(2026, 1, 1);
    phone->isDeleted = deleted;
    phones.push_back(phone);
  }
  const ImportResult result = parse(
      u",,,,new,\n"                                   // 2
      u",Samsung,A15,111 111 111 111 111,,100\n"      // 3
      u",Samsung,A15,222222222222222,,100\n"          // 4: a sold phone's IMEI is free
      u",Samsung,A15,222222222222222,,100\n"          // 5
      u",Samsung,A15,333333333333333,,100,,,,,,2\n"   // 6
      u",Samsung,A15,333333333333333,,100,,,,,,0\n"   // 7: 6 was rejected, so this is no repeat
      u",Samsung,A15,,,100\n,Samsung,A15,,,100\n"_s,  // 8, 9: no IMEI, never a repeat
      phones);

  std::vector<std::pair<int, QStringList>> rejected;
  for (const ImportRow& row : result.rejected) rejected.emplace_back(row.row, row.errors);
  // Row 2 collects its four faults instead of stopping at the first. The number after the bar in
  // row 5's key is the earlier row with the same IMEI.
  const std::vector<std::pair<int, QStringList>> expected = {
      {2, {u"importErrBrand"_s, u"importErrModel"_s, u"importErrPrice"_s, u"importErrCondition"_s}},
      {3, {u"importErrImeiExists"_s}},
      {5, {u"importErrImeiRepeated|4"_s}},
      {6, {u"importErrQuantity"_s}},
  };
  EXPECT_EQ(rejected, expected);
  std::vector<int> ready;
  for (const ImportRow& row : result.ready) ready.push_back(row.row);
  EXPECT_EQ(ready, (std::vector<int>{4, 7, 8, 9}));
}

TEST(PhoneImport, ReadsAtMostTheFirstRowsAndCountsTheRest) {
  QString lines;
  for (int i = 0; i < 2'500; ++i) lines += u",Samsung,A15,,,100\n"_s;
  // These two lines hold no data and must not count as unread: 2,500 less the 2,000 that were read
  // leaves 500.
  lines += u",,,\n\n"_s;
  const ImportResult result = parse(lines);
  EXPECT_EQ(result.ready.size(), 2'000u);
  EXPECT_EQ(result.leftUnread, 500);

  EXPECT_TRUE(PhoneImport::parse(header, {}).isEmpty());
  EXPECT_TRUE(PhoneImport::parse({}, {}).isEmpty());
  EXPECT_EQ(parse(u"\n , \n"_s).leftUnread, 0);
  EXPECT_TRUE(parse(u"\n , \n"_s).isEmpty());
}

TEST(PhoneImport, ReadsDatesAsTheShopWritesThem) {
  // Holds the time still, so that the fallback for an unreadable date can be compared exactly with
  // now.
  const ManualClock clock(DateTime::local(2026, 3, 9, 10));
  const DateTime now = Clock::now();
  // The day comes first, except in the year-first forms. A plain number can be a day count, 45000
  // being 15 March 2023, but 1000 is refused and gives now. Month 13 gives now as well, while 31
  // April runs over into 1 May.
  const struct {
    const char* text;
    DateTime date;
  } cases[] = {
      {"05/03/2024", DateTime::local(2024, 3, 5)},
      {"5-3-24", DateTime::local(2024, 3, 5)},
      {"5.3.2024", DateTime::local(2024, 3, 5)},
      {"45000", DateTime::local(2023, 3, 15)},
      {"2024-03-05", DateTime::local(2024, 3, 5)},
      {"13/13/2024", now},
      {"31/04/2024", DateTime::local(2024, 5, 1)},
      {"", now},
      {"20260228", DateTime::local(2026, 2, 28)},
      {"99999999999999999999999", now},
      {"1000", now},
      {"2958465", DateTime::local(9999, 12, 31)},
  };
  for (const auto& c : cases) EXPECT_EQ(PhoneImport::parseDate(QString::fromUtf8(c.text)), c.date) << c.text;
}

TEST(PhoneImport, SplitsQuotedCellsAndMapsHeadersByTheirLetters) {
  // The byte-order mark goes, the line break inside quotes does not end the row, and the comma
  // after e leaves an empty last cell.
  const auto rows = PhoneImport::splitRows(u"\uFEFFa,\"b,\"\"c\"\"\nd\"\r\ne,\n"_s);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (QStringList{u"a"_s, u"b,\"c\"\nd"_s}));
  EXPECT_EQ(rows[1], (QStringList{u"e"_s, u""_s}));

  // Both "buy_price" and "Purchase Price" lead to buyPrice; the first of them, at index 1, keeps
  // it. "IMEI 1" is not taken for the imei column.
  const auto columns = PhoneImport::mapHeaders({u"IMEI 1"_s, u"buy_price"_s, u"PRICE"_s, u"Purchase Price"_s});
  EXPECT_EQ(columns.value(u"buyPrice"_s), 1);
  EXPECT_EQ(columns.value(u"imei"_s, -1), -1);
}

}  // namespace
}  // namespace kelvaro
