/*
 * Builds label PDFs from in-memory phone records and reads them back with PdfReader, so the checks
 * rest on page count, page size, extracted text and decoded bars. The option tests cover the map
 * form, its place in the settings box and the typed copy count. The label tests hand their options
 * straight to buildPhoneLabelsPdf and need no settings. Phones come from one helper that fills in
 * what the tests do not vary.
 */
#include <gmock/gmock.h>

#include "core/services/store_boxes.h"
#include "documents/stock/phone_labels_document.h"
#include "pdf_reader.h"
#include "platform/text.h"
#include "support/shop_fixture.h"

namespace kelvaro::documents {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// A null IMEI makes a phone without a number, and a retail price of 0 makes a label without a
// price line.
PhoneRecord phone(const QString& model, const QString& imei, std::optional<Rupees> retail) {
  PhoneRecord record;
  record.brand = u"Samsung"_s;
  record.model = model;
  record.imei = imei;
  record.ram = u"8GB"_s;
  record.storage = u"128GB"_s;
  record.color = u"Black"_s;
  record.batteryHealth = 91;
  record.grade = u"A"_s;
  record.retailPrice = retail;
  return record;
}

TEST(PhoneLabelOptions, ReadsTheStoredFormFieldByFieldAndKeepsCopiesInRange) {
  const PhoneLabelOptions defaults;
  EXPECT_EQ(PhoneLabelOptions::fromMap({}), defaults);

  // A full round trip: for a field moved off its default, a key that toMap and fromMap spelled
  // differently would come back as the default and break the equality.
  auto changed = defaults;
  changed.shopName = true;
  changed.barcode = false;
  changed.size = LabelSize::large;
  changed.copies = 7;
  EXPECT_EQ(PhoneLabelOptions::fromMap(changed.toMap()), changed);

  // Each entry is judged by itself. The string under price leaves that flag at its default of
  // true, 0 copies rises to 1 and the unknown size becomes standard, while the valid grade beside
  // them is still taken.
  const auto foreign = PhoneLabelOptions::fromMap(
      {{u"price"_s, u"yes"_s}, {u"copies"_s, qint64(0)}, {u"size"_s, u"huge"_s}, {u"grade"_s, true}});
  EXPECT_TRUE(foreign.price);
  EXPECT_TRUE(foreign.grade);
  EXPECT_EQ(foreign.copies, 1);
  EXPECT_EQ(foreign.size, LabelSize::standard);
  EXPECT_EQ(PhoneLabelOptions::fromMap({{u"copies"_s, qint64(900)}}).copies, 200);

  // Typed text is trimmed and then held to 1..200, so " 3 " gives 3, "250" gives 200 and "-4"
  // gives 1. Text that is no number, or no text at all, also gives 1.
  for (const auto& [typed, copies] : std::vector<std::pair<QString, qint64>>{
           {u" 3 "_s, 3}, {u"250"_s, 200}, {u"abc"_s, 1}, {u""_s, 1}, {u"-4"_s, 1}}) {
    EXPECT_EQ(labelCopiesFromText(typed), copies) << typed.toStdString();
  }
}

TEST(PhoneLabelOptions, AreKeptInTheSettingsAndFallBackWhenForeign) {
  test::ShopFixture shop;
  Settings settings(shop.box(boxes::settings));
  EXPECT_EQ(PhoneLabelOptions::load(settings), PhoneLabelOptions{});
  PhoneLabelOptions chosen;
  chosen.grade = true;
  chosen.copies = 12;
  chosen.save(settings);
  EXPECT_EQ(PhoneLabelOptions::load(settings), chosen);
  // The key is spelled out on purpose of this check: if load read another key, this write would go
  // unnoticed, the chosen options would come back and the last line would fail.
  settings.box().putValue(u"phone_label_options"_s, u"not a map"_s);
  EXPECT_EQ(PhoneLabelOptions::load(settings), PhoneLabelOptions{});
}

TEST(PhoneLabels, PrintsEachPhoneCopiesTimesOnLabelSizedPagesWithReadableBars) {
  auto sold = phone(u"Galaxy A15"_s, u"356789012345678"_s, 40'000);
  sold.sellDate = DateTime::local(2025, 3, 1);
  // With a sale recorded, the label shows this price and not the retail price of 40,000.
  sold.sellPrice = 38'500;
  // Three phones at two copies make six pages, the copies of one phone next to each other: the A15
  // on pages 1 and 2, the S21 on 3 and 4, the Note 9 on 5 and 6. PdfReader counts pages from 1.
  const std::vector phones{sold, phone(u"Galaxy S21"_s, u"351111111111111"_s, 0), phone(u"Note 9"_s, {}, 9'000)};
  PhoneLabelOptions options;
  options.copies = 2;
  options.shopName = true;
  options.battery = true;

  const test::PdfReader pdf(buildPhoneLabelsPdf(phones, options, u"City Mobiles"_s));
  ASSERT_TRUE(pdf.isSound());
  ASSERT_EQ(pdf.pageCount(), 6);
  // Sizes are in points, 72 to the inch: 50 mm / 25.4 * 72 = 141.73, and 30 mm gives 85.04.
  EXPECT_NEAR(pdf.pageSize().width(), 141.73, 0.01);
  EXPECT_NEAR(pdf.pageSize().height(), 85.04, 0.01);
  EXPECT_EQ(pdf.text(1), pdf.text(2));
  EXPECT_THAT(pdf.text(1).simplified().toStdString(),
              AllOf(HasSubstr("City Mobiles"), HasSubstr("Samsung Galaxy A15"), HasSubstr("PKR 38,500"),
                    HasSubstr("Good"), HasSubstr("8GB"), HasSubstr("128GB"), HasSubstr("Battery 91%"),
                    HasSubstr("356789012345678"), Not(HasSubstr("Black")), Not(HasSubstr("Grade"))));
  EXPECT_THAT(pdf.codes(1), ElementsAre(u"CODE-128:356789012345678"_s));
  EXPECT_THAT(pdf.text(3).toStdString(), AllOf(HasSubstr("Galaxy S21"), Not(HasSubstr("PKR"))));
  // Without an IMEI there is neither bars nor digits, whatever the flags.
  EXPECT_THAT(pdf.text(5).toStdString(), AllOf(HasSubstr("PKR 9,000"), Not(HasSubstr("IMEI"))));
  EXPECT_TRUE(pdf.codes(5).isEmpty());
  // An image is written only when the variable is set. Its value is the start of a path, and this
  // test adds its own ending so that the pictures of different tests do not overwrite each other.
  if (qEnvironmentVariableIsSet("KELVARO_DOCUMENT_PNG")) {
    pdf.renderTo(qEnvironmentVariable("KELVARO_DOCUMENT_PNG") + u".label.png"_s, 203);
  }

  // The number in the name counts phones, not pages: 3 here, although the PDF has 6. A single
  // phone is named by brand and model instead.
  EXPECT_EQ(phoneLabelsFileName(phones), u"Labels_3.pdf"_s);
  EXPECT_EQ(phoneLabelsFileName({sold}), u"Label_Samsung_Galaxy_A15.pdf"_s);
  EXPECT_TRUE(buildPhoneLabelsPdf({}, options, {}).isEmpty());
}

TEST(PhoneLabels, BarsAndDigitsFollowTheirTwoFlags) {
  const std::vector phones{phone(u"A05"_s, u"356789012345678"_s, 0)};
  struct Case {
    bool barcode, digits;
    const char* text;  // What the page must show besides the model.
    bool bars;
  };
  for (const auto& [barcode, digits, shown, bars] :
       {Case{false, true, "IMEI 356789012345678", false}, Case{true, false, "", true}, Case{false, false, "", false}}) {
    PhoneLabelOptions options;
    options.barcode = barcode;
    options.imeiNumber = digits;
    options.size = LabelSize::small;
    const test::PdfReader pdf(buildPhoneLabelsPdf(phones, options, {}));
    const auto text = pdf.text().simplified().toStdString();
    EXPECT_THAT(text, HasSubstr(shown));
    // The bars are drawn as shapes and not as text, so the digits must be missing from the text
    // even in the case where the bars encode them.
    if (!digits) EXPECT_THAT(text, Not(HasSubstr("356789012345678")));
    EXPECT_EQ(!pdf.codes().isEmpty(), bars) << barcode << digits;
    // The small label is 40 mm wide, and 40 / 25.4 * 72 = 113.39 points.
    EXPECT_NEAR(pdf.pageSize().width(), 113.39, 0.01);
  }
}

}  // namespace
}  // namespace kelvaro::documents
