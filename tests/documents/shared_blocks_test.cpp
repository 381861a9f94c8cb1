/*
 * Checks the small text helpers behind the documents against fixed values: rupee amounts, payment
 * method labels and file names.
 */
#include <limits>

#include <gmock/gmock.h>

#include "documents/shared/document_blocks.h"
#include "documents/shared/money_text.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

TEST(MoneyText, GroupsByThousandsWithTheSignBeforeTheCurrency) {
  // fullAmount drops the sign and moneyText puts it before the currency, so -500 gives "500" and
  // "-PKR 500". The smallest value is listed because its magnitude is one more than the largest
  // positive Rupees, and plain negation would overflow.
  const struct {
    Rupees amount;
    const char* full;
    const char* money;
  } cases[] = {
      {0, "0", "PKR 0"},
      {999, "999", "PKR 999"},
      {1000, "1,000", "PKR 1,000"},
      {-500, "500", "-PKR 500"},
      {-1'234'567, "1,234,567", "-PKR 1,234,567"},
      {std::numeric_limits<Rupees>::min(), "9,223,372,036,854,775,808", "-PKR 9,223,372,036,854,775,808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fullAmount(c.amount), QString::fromUtf8(c.full)) << c.amount;
    EXPECT_EQ(moneyText(c.amount), QString::fromUtf8(c.money)) << c.amount;
  }
}

TEST(MoneyText, MethodLabelsMatchExactlyAndNameAccounts) {
  // Stands in for the account lookup and returns an empty name for an unknown id, which is what
  // makes methodLabel fall back to "Account".
  const auto accounts = [](const QString& id) { return id == u"a1"_s ? u"Meezan Current"_s : QString(); };
  EXPECT_EQ(methodLabel(u"cash"_s, accounts), u"Cash"_s);
  EXPECT_EQ(methodLabel(u"jazzcash"_s, accounts), u"JazzCash"_s);
  EXPECT_EQ(methodLabel(u"Cash"_s, accounts), u"Cash"_s);
  // A method that is not recognised is printed as it was stored.
  EXPECT_EQ(methodLabel(u"upaisa"_s, accounts), u"upaisa"_s);
  EXPECT_EQ(methodLabel(u"acct:a1"_s, accounts), u"Meezan Current"_s);
  EXPECT_EQ(methodLabel(u"acct:gone"_s, accounts), u"Account"_s);
}

TEST(FileName, EveryRunOfOtherCharactersBecomesOneUnderscore) {
  EXPECT_EQ(cleanFileName(u"Kelvaro_PriceList_05/03/2025.pdf"_s), u"Kelvaro_PriceList_05_03_2025.pdf"_s);
  // Dots are kept but slashes are not, so the result is a single name with no folders in it.
  EXPECT_EQ(cleanFileName(u"../../etc/passwd"_s), u".._.._etc_passwd"_s);
  // The two blanks, the Urdu word, the colon and the next blank form one run and leave one
  // underscore.
  EXPECT_EQ(cleanFileName(u"Ali  موبائل: bill.pdf"_s), u"Ali_bill.pdf"_s);
  // A name of dots alone, like an empty one, is replaced as a whole.
  EXPECT_EQ(cleanFileName(u".."_s), u"document"_s);
  EXPECT_EQ(cleanFileName(u""_s), u"document"_s);
}

}  // namespace
}  // namespace kelvaro::documents
