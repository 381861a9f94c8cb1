/*
 * Pins the words shown for stored codes and the rules for text that is not a known code. Payment
 * methods and conditions ignore case, expense categories and phone attributes do not, and the
 * fallback differs by kind: a category comes back as written, an unknown attribute gives empty
 * text. Battery text becomes a number first, which then picks the band, and the spec line builds
 * on these labels.
 */
#include "core/format/labels.h"

#include <gtest/gtest.h>

#include "core/format/phone_attributes.h"
#include "core/format/phone_specs.h"
#include "l10n/app_localizer.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class Labels : public testing::Test {
protected:
  // Several tests end in Urdu or Roman Urdu, and the language is shared with the tests that
  // follow.
  ~Labels() override { AppLocalizer::setLanguage(Language::english); }
};

TEST_F(Labels, PaymentMethodsAreKnownInAnyCase) {
  // Stands in for the list of accounts and knows only id 42. An unknown id, or a call without a
  // lookup, gives the plain word "Account", so the raw "acct:7" is not shown.
  const auto meezan = [](const QString& id) { return id == u"42" ? OptionalText(u"Meezan Bank"_s) : std::nullopt; };
  EXPECT_EQ(paymentMethodLabel(u"CASH"_s), u"Cash"_s);
  EXPECT_EQ(paymentMethodLabel(u"bank"_s), u"Bank Transfer"_s);
  EXPECT_EQ(paymentMethodLabel(u"card"_s), u"Card"_s);
  EXPECT_EQ(paymentMethodLabel(u""_s), u""_s);
  EXPECT_EQ(paymentMethodLabel(u"acct:42"_s, meezan), u"Meezan Bank"_s);
  EXPECT_EQ(paymentMethodLabel(u"acct:7"_s, meezan), u"Account"_s);
  EXPECT_EQ(paymentMethodLabel(u"acct:42"_s), u"Account"_s);

  AppLocalizer::setLanguage(Language::urdu);
  EXPECT_EQ(paymentMethodLabel(u"JazzCash"_s), u"جاز کیش"_s);
}

TEST_F(Labels, ConditionsAreKnownInAnyCase) {
  EXPECT_EQ(conditionLabel(u"AVERAGE"_s), u"Average"_s);
  EXPECT_EQ(conditionLabel(u"refurbished"_s), u"Refurbished"_s);
  EXPECT_EQ(conditionLabel(u""_s), u""_s);
  AppLocalizer::setLanguage(Language::romanUrdu);
  EXPECT_EQ(conditionLabel(u"good"_s), u"Achi"_s);
}

TEST_F(Labels, ExpenseCategoriesAreKnownOnlyAsTheCatalogueWritesThem) {
  AppLocalizer::setLanguage(Language::urdu);
  EXPECT_EQ(expenseCategoryLabel(u"Rent"_s), u"کرایہ"_s);
  EXPECT_EQ(expenseCategoryLabel(u"Packaging"_s), u"پیکنگ"_s);
  // Only the exact spelling is translated; other text, such as a category the shop made up, is
  // returned unchanged even in Urdu.
  EXPECT_EQ(expenseCategoryLabel(u"rent"_s), u"rent"_s);
  EXPECT_EQ(expenseCategoryLabel(u"Mobile load"_s), u"Mobile load"_s);
}

TEST(CapitalizeFirst, KeepsOnlyTheFirstLetterInCapitals) {
  EXPECT_EQ(capitalizeFirst(u"cASH"_s), u"Cash"_s);
  // The first letter need not be ASCII.
  EXPECT_EQ(capitalizeFirst(u"élan"_s), u"Élan"_s);
  EXPECT_EQ(capitalizeFirst(u""_s), u""_s);
}

TEST_F(Labels, PhoneAttributesAreKnownByTheirExactCode) {
  EXPECT_EQ(PhoneAttributes::ptaLabel(u"non_pta"), u"Non-PTA / on passport"_s);
  // Capitals make this an unknown code, and the result is empty rather than the code itself.
  EXPECT_EQ(PhoneAttributes::ptaLabel(u"PTA"), u""_s);
  EXPECT_EQ(PhoneAttributes::gradeLabel(u"open_box"), u"Open box / A+"_s);
  EXPECT_EQ(PhoneAttributes::gradeLabel(u"d"), u""_s);
  AppLocalizer::setLanguage(Language::urdu);
  EXPECT_EQ(PhoneAttributes::gradeLabel(u"a"), u"گریڈ A (صاف)"_s);
}

TEST(ParseBattery, KeepsAPercentageFromOneToAHundred) {
  // Values over 100 are cut to 100, while 0 means not known. A number too long for an int gives
  // none instead of being cut to 100.
  const std::pair<QString, std::optional<int>> cases[] = {
      {u"87%"_s, 87},
      {u"150"_s, 100},
      {u"100"_s, 100},
      {u"0"_s, std::nullopt},
      {u""_s, std::nullopt},
      {u"full"_s, std::nullopt},
      {u"99999999999999999999"_s, std::nullopt},
  };
  for (const auto& [text, percent] : cases)
    EXPECT_EQ(PhoneAttributes::parseBattery(text), percent) << text.toStdString();
}

TEST_F(Labels, BatteryBandTurnsAtEightyFiveAndSeventyFive) {
  using enum BatteryBand;
  // 75 and 85 are the first values of their bands: 74 is service, 75 to 84 fair, 85 and up good.
  // 120 counts as 100, and text without a usable number has no band.
  const std::vector<std::pair<QString, std::optional<BatteryBand>>> cases = {
      {u"74"_s, service}, {u"75"_s, fair},        {u"84%"_s, fair},      {u"85"_s, good},
      {u"120"_s, good},   {u"0"_s, std::nullopt}, {u""_s, std::nullopt},
  };
  for (const auto& [text, band] : cases) EXPECT_EQ(PhoneAttributes::batteryBand(text), band) << text.toStdString();
}

TEST_F(Labels, SpecLineJoinsThePartsThatAreThere) {
  // The order of the parts is fixed and the spaces around "8GB" are trimmed before "RAM" is added.
  EXPECT_EQ(phoneSpecLine({.ram = u" 8GB "_s,
                           .storage = u"128GB"_s,
                           .color = u"Blue"_s,
                           .condition = u"good"_s,
                           .ptaStatus = u"pta"_s,
                           .batteryHealth = 87,
                           .warrantyDays = 30}),
            u"8GB RAM · 128GB · Blue · Good · PTA approved · Battery 87% · Warranty 30d"_s);
  // Blank text, an unknown PTA status and a battery of 0 each drop out together with their
  // separator, so nothing is left.
  EXPECT_EQ(phoneSpecLine({.ram = u"  "_s, .condition = u" "_s, .ptaStatus = u"other"_s, .batteryHealth = 0}), u""_s);

  AppLocalizer::setLanguage(Language::romanUrdu);
  // Only the condition changes with the language here.
  EXPECT_EQ(phoneSpecLine({.storage = u"64GB"_s, .condition = u"Poor"_s, .warrantyDays = 7}),
            u"64GB · Kharab · Warranty 7d"_s);
}

}  // namespace
}  // namespace kelvaro
