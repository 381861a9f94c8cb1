/*
 * Builds the price list PDF from small sets of phones and searches the text read back from it. The
 * tests cover which phones are listed and in what order, how a stored condition is worded, and
 * what is printed when no phone has a price. The date is passed in, so neither the page nor the
 * file name depends on the clock.
 */
#include <gmock/gmock.h>

#include "core/format/pkr_formatter.h"
#include "documents/stock/price_list_document.h"
#include "l10n/app_localizer.h"
#include "pdf_reader.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// The two flags make phones that must stay off the list: sold sets a sale date, deleted sets the
// record's own mark.
PhoneRecord phone(const QString& brand, const QString& model, std::optional<Rupees> price, bool sold = false,
                  bool deleted = false) {
  PhoneRecord record;
  record.brand = brand;
  record.model = model;
  record.retailPrice = price;
  record.ram = u"8GB"_s;
  record.color = u"Black"_s;
  if (sold) record.sellDate = DateTime::local(2025, 3, 1);
  record.isDeleted = deleted;
  return record;
}

using PriceList = testing::Test;

TEST_F(PriceList, GroupsByBrandInOrderAndCountsThoseWithoutAPrice) {
  // Four of the eight are listed: the Reno, both Apples and the one with a blank brand. The two
  // Vivos, one with no price and one with 0, both count as unpriced. The sold Spark and the
  // deleted Camon enter neither number.
  const std::vector phones{phone(u"Oppo"_s, u"Reno 11"_s, 1'250'000),
                           phone(u"Apple "_s, u"iPhone 13"_s, 150'000),
                           phone(u"Apple"_s, u"iphone 12"_s, 120'000),
                           phone(u" "_s, u"Basic"_s, 3'000),
                           phone(u"Vivo"_s, u"Y20"_s, std::nullopt),
                           phone(u"Vivo"_s, u"Y21"_s, 0),
                           phone(u"Tecno"_s, u"Spark"_s, 9'000, /*sold=*/true),
                           phone(u"Tecno"_s, u"Camon"_s, 9'000, false, /*deleted=*/true)};
  EXPECT_EQ(priceListPhones(phones).size(), 4U);
  EXPECT_EQ(unpricedCount(phones), 2);

  const test::PdfReader pdf(buildPriceListPdf(phones, {.name = u"City Mobiles"_s}, QDate(2025, 3, 5)));
  ASSERT_TRUE(pdf.isSound());
  // Runs of blanks and line breaks become one space, so a phrase is found wherever the layout
  // broke it. The order checks below compare positions in this extracted text.
  const auto text = pdf.text().simplified();
  const auto page = text.toStdString();
  EXPECT_THAT(page, AllOf(HasSubstr("PRICE LIST"), HasSubstr("05/03/2025"), HasSubstr("4 phones in stock"),
                          HasSubstr("1,250,000"), HasSubstr("Reno 11 (Black)"), HasSubstr("Page 1 of 1"),
                          HasSubstr("2 in-stock phones without a price are not listed."), Not(HasSubstr("Spark")),
                          Not(HasSubstr("Camon"))));
  // APPLE, OPPO, OTHER; iphone 12 before iPhone 13 in a group that took in the brand with its trailing blank.
  EXPECT_LT(text.indexOf(u"APPLE"_s), text.indexOf(u"OPPO"_s));
  EXPECT_LT(text.indexOf(u"OPPO"_s), text.indexOf(u"OTHER"_s));
  // The order ignores case. Compared by character code, the capital P of "iPhone 13" would come
  // before the small p of "iphone 12".
  EXPECT_LT(text.indexOf(u"iphone 12"_s), text.indexOf(u"iPhone 13"_s));
  EXPECT_EQ(text.count(u"APPLE"_s), 1);
  if (qEnvironmentVariableIsSet("KELVARO_DOCUMENT_PNG")) {
    pdf.renderTo(qEnvironmentVariable("KELVARO_DOCUMENT_PNG") + u".price_list.png"_s);
  }
}

TEST_F(PriceList, TheConditionIsTheStoredOnesEnglishLabelWhateverTheLanguage) {
  std::vector phones{phone(u"Oppo"_s, u"Reno 11"_s, 140'600), phone(u"Vivo"_s, u"Y20"_s, 3'990)};
  // The two conditions are stored in different letter case, and both must come out as a label with
  // one capital.
  phones[0].condition = u"GOOD"_s;
  phones[1].condition = u"poor"_s;
  AppLocalizer::setLanguage(Language::urdu);
  const QString text = test::PdfReader(buildPriceListPdf(phones, {}, QDate(2025, 3, 5))).text().simplified();
  // The language is shared by the whole process, so it is set back as soon as the PDF is built;
  // otherwise later tests in the same run would start in Urdu.
  AppLocalizer::setLanguage(Language::english);
  const auto page = text.toStdString();
  // Neighbouring cells are joined by a space in the text, so this one phrase shows that memory,
  // condition and price belong to the same row.
  EXPECT_THAT(page, AllOf(HasSubstr("8GB Good 140,600"), HasSubstr("8GB Poor 3,990"), HasSubstr("2 phones in stock")));

  const QString one = test::PdfReader(buildPriceListPdf({phones[0]}, {}, QDate(2025, 3, 5))).text().simplified();
  EXPECT_THAT(one.toStdString(), HasSubstr("1 phone in stock"));
}

TEST_F(PriceList, WithNothingPricedItSaysSoAndHasNoTable) {
  // The column heading "Model" serves as the sign of a table. A count of 0 takes the plural, while
  // the note about the single unpriced phone takes the singular.
  const auto text =
      test::PdfReader(buildPriceListPdf({phone(u"Vivo"_s, u"Y20"_s, std::nullopt)}, {}, QDate(2025, 3, 5)))
          .text()
          .simplified()
          .toStdString();
  EXPECT_THAT(text, AllOf(HasSubstr("No priced phones in stock."), HasSubstr("0 phones in stock"),
                          HasSubstr("1 in-stock phone without a price is not listed."), Not(HasSubstr("Model"))));
  EXPECT_EQ(priceListFileName(QDate(2025, 3, 5)), u"Kelvaro_PriceList_05_03_2025.pdf"_s);
}

}  // namespace
}  // namespace kelvaro::documents
