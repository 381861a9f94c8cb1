/*
 * Gives small party files as text to PartyImport::parse and compares the rows it finds ready or
 * skips with expected lines, then saves parsed rows on a disk that fails at one operation after
 * another. contact() makes the saved contacts that parse checks for repeats, and linesOf()
 * flattens a result so that one comparison covers rows, reasons and numbers. The saving test wants
 * both contacts stored or none.
 */
#include "core/util/party_import.h"

#include <gmock/gmock.h>

#include "core/services/store_boxes.h"
#include "support/faulty_file_system.h"
#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

Shared<ContactEntry> contact(const QString& type, const QString& name, OptionalText phone, bool deleted = false) {
  auto saved = std::make_shared<ContactEntry>();
  saved->type = type;
  saved->name = name;
  saved->phone = std::move(phone);
  saved->isDeleted = deleted;
  return saved;
}

/// "row name phone type" of each ready row, and "row name: reason" of each skipped one.
std::vector<std::string> linesOf(const PartyImportResult& result) {
  // Ready rows come before skipped ones, so expected lines are not in file order: row 6 can stand
  // ahead of row 3. An empty phone leaves two spaces, as in "3 Sana  customer".
  std::vector<std::string> lines;
  for (const PartyRow& row : result.ready) {
    lines.push_back(
        QString(QString::number(row.row) + u' ' + row.name + u' ' + row.phone + u' ' + row.type).toStdString());
  }
  for (const PartyRow& row : result.skipped) {
    lines.push_back(
        QString(QString::number(row.row) + u' ' + row.name + u": "_s + row.error.value_or(u"?"_s)).toStdString());
  }
  return lines;
}

TEST(PartyImport, ReadsEachKindOfFileIntoReadyAndSkippedRowsWithTheirNumbers) {
  // The first contact has no phone and can match by name alone; the second is deleted, so its
  // phone counts as free and row D stays ready.
  const std::vector<Shared<ContactEntry>> saved{contact(u"customer"_s, u"Saved Khan"_s, std::nullopt),
                                                contact(u"customer"_s, u"Old"_s, u"03009999999"_s, true)};
  struct Case {
    const char* what;
    QString file;
    std::vector<std::string> lines;
  };
  // The header is row 1 and blank lines count too. A header with two commas and two semicolons is
  // split at the commas, which leaves "03001234567;1" as an invalid phone. Six digits are too few
  // for a phone, seven pass. A repeated phone matters within one type: B repeats customer A, but C
  // is a supplier and stays ready.
  const std::vector<Case> cases{
      {"semicolons under a semicolon header",
       u"Name;Phone;Type\nAli;0300-123 4567;supplier\nSana;;c\n"_s,
       {"2 Ali 03001234567 supplier", "3 Sana  customer"}},
      {"as many commas as semicolons: the comma",
       u"name,phone,x;y;z\nAli,03001234567;1,z\n"_s,
       {"2 Ali: The phone number is not valid."}},
      {"CR line ends, a byte-order mark and padded headers",
       u"\uFEFF Customer Name ,MOBILE NO\rBilal,+923001234567\r\rZara,0300123\r"_s,
       {"2 Bilal +923001234567 customer", "4 Zara 0300123 customer"}},
      {"a quoted delimiter, line break and doubled quote",
       u"name,notes,phone\r\n\"Khan, Ali\",\"first\nsecond \"\"VIP\"\"\",03001112223\r\n"_s,
       {"2 Khan, Ali 03001112223 customer"}},
      {"a repeated phone, the same phone as a supplier, a saved name and a deleted contact's phone",
       u"name,phone,kind\nA,03001234567,\nB,03001234567,customer\nC,03001234567,seller\nsaved khan,,\n"
       "D,03009999999,\n"_s,
       {"2 A 03001234567 customer", "4 C 03001234567 supplier", "6 D 03009999999 customer",
        "3 B: Already saved, or repeated in this file.", "5 saved khan: Already saved, or repeated in this file."}},
      {"bad phones and an empty name; blank lines keep the numbering",
       u"name,phone\nShort,123456\n\n , \nLetter,0300123456a\n,03001234567\nOk,\n"_s,
       {"7 Ok  customer", "2 Short: The phone number is not valid.", "5 Letter: The phone number is not valid.",
        "6 : The name is empty."}},
      {"no name column", u"Phone Number,phone\nAli,0300\n"_s, {"1 : There is no \"name\" column."}},
      {"a header alone", u"name,phone\n"_s, {}},
  };
  for (const Case& c : cases) {
    EXPECT_THAT(linesOf(PartyImport::parse(c.file, saved, u"customer"_s)), testing::ElementsAreArray(c.lines))
        << c.what;
  }
  // linesOf() leaves the notes out, so they are checked here. Index 3 is the quoted case; a case
  // put in ahead of it would shift it.
  const PartyImportResult quoted = PartyImport::parse(cases[3].file, saved, u"customer"_s);
  ASSERT_EQ(quoted.ready.size(), 1u);
  EXPECT_EQ(quoted.ready[0].notes, u"first\nsecond \"VIP\""_s);
}

TEST(PartyImport, TypesGoByTheirFirstLetterElseToTheDefault) {
  // "vendor" and the empty cell begin with neither s nor c, so F and G take the default, which is
  // supplier in this call.
  const QString file = u"party,type\nA,Supplier\nB,s\nC,seller\nD,Client\nE,c\nF,vendor\nG,\n"_s;
  std::vector<QString> types;
  for (const PartyRow& row : PartyImport::parse(file, {}, u"supplier"_s).ready) types.push_back(row.type);
  EXPECT_THAT(types, testing::ElementsAre(u"supplier"_s, u"supplier"_s, u"supplier"_s, u"customer"_s, u"customer"_s,
                                          u"supplier"_s, u"supplier"_s));
}

TEST(PartyImport, AQuoteInTheMiddleOfACellStartsQuoting) {
  // The quotes go and the comma between them stays: a"b,c"d gives the one cell ab,cd.
  EXPECT_EQ(PartyImport::records(u"a\"b,c\"d,e\n"_s), (std::vector<QStringList>{{u"ab,cd"_s, u"e"_s}}));
  EXPECT_EQ(PartyImport::records(u"a\tb\tc;d\n"_s), (std::vector<QStringList>{{u"a"_s, u"b"_s, u"c;d"_s}}));
}

class PartyImportSave : public testing::Test {
protected:
  static inline test::FaultyFileSystem disk;
  test::ShopFixture shop{disk};
};

TEST_F(PartyImportSave, WritesEveryContactInOneCommitOrNoneOnAFailingDisk) {
  const PartyImportResult result = PartyImport::parse(
      u"name,phone,cnic,address,notes,type\nAli,03001234567,,Lahore,,s\nSana,,3520212345671,,VIP,\n"_s, {},
      u"customer"_s);
  ASSERT_EQ(result.ready.size(), 2u);
  int failures = 0;
  // Each round sets the fault one operation later and saves again to the same shop, so a failed
  // save has to leave that shop without contacts. The first save that does not throw ends the
  // loop.
  for (int n = 1;; ++n) {
    disk.failAt(n);
    try {
      PartyImport::save(shop.dovra, result.ready, u"shop-1"_s, test::ShopFixture::startTime());
    } catch (const std::exception&) {
      ++failures;
      EXPECT_TRUE(shop.box(boxes::contacts).records().empty()) << "failure at operation " << n;
      continue;
    }
    // Switched off before the reads below, which could otherwise meet a fault still waiting at
    // operation n.
    disk.failAt(0);
    break;
  }
  EXPECT_GT(failures, 0);
  std::vector<std::string> saved;
  // The "-" shows that an empty cell is stored as no value rather than as empty text.
  for (const ContactEntry& entry : shop.box(boxes::contacts).values()) {
    EXPECT_EQ(entry.shopId, u"shop-1"_s);
    EXPECT_EQ(entry.createdAt, test::ShopFixture::startTime());
    EXPECT_TRUE(entry.isActive);
    EXPECT_FALSE(entry.isSynced);
    saved.push_back(QString(entry.type + u' ' + entry.name + u' ' + entry.phone.value_or(u"-"_s) + u' ' +
                            entry.cnic.value_or(u"-"_s) + u' ' + entry.address.value_or(u"-"_s) + u' ' +
                            entry.notes.value_or(u"-"_s))
                        .toStdString());
  }
  EXPECT_THAT(saved, testing::UnorderedElementsAre("supplier Ali 03001234567 - Lahore -",
                                                   "customer Sana - 3520212345671 - VIP"));
}

}  // namespace
}  // namespace kelvaro
