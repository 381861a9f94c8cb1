/*
 * Checks lookups, month names, language codes, placeholder filling and the choice of singular or
 * plural against fixed texts. The chosen language is one setting for all threads, so the tests
 * that switch it use a fixture whose teardown goes back to English, and each of them can count on
 * starting there. Forced English lies over that setting for one scope on one thread and leaves the
 * setting itself alone.
 */
#include "l10n/app_localizer.h"

#include <thread>

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class Localizer : public testing::Test {
protected:
  // The language outlives a test, so without this a test ending in Urdu would change what the next
  // one reads.
  ~Localizer() override { AppLocalizer::setLanguage(Language::english); }

  // Leaves the language switched. The text is looked up at the call to tr(), so one AppTrans can
  // be asked in each language in turn.
  static QString in(Language language, AppTrans text) {
    AppLocalizer::setLanguage(language);
    return text.tr();
  }
};

TEST_F(Localizer, LooksUpKeysAndWordingsInEachLanguage) {
  struct Case {
    AppTrans text;
    QString english, urdu, romanUrdu;
  };
  const Case cases[] = {
      {"conditionGood"_tr, u"Good"_s, u"اچھی"_s, u"Achi"_s},
      {"PTA approved"_tr, u"PTA approved"_s, u"پی ٹی اے منظور شدہ"_s, u"PTA approved"_s},
      {"all"_tr, u"All"_s, u"سب"_s, u"Sab"_s},
      // Roman Urdu keeps the English of these.
      {"cash"_tr, u"Cash"_s, u"کیش"_s, u"Cash"_s},
      {"Kel"_tr, u"Kel"_s, u"Kel"_s, u"Kel"_s},
      {"pkrPrefix"_tr, u"PKR "_s, u"PKR "_s, u"PKR "_s},
      // A text without a row shows as written.
      {"Nothing looks this up"_tr, u"Nothing looks this up"_s, u"Nothing looks this up"_s, u"Nothing looks this up"_s},
  };
  for (const auto& [text, english, urdu, romanUrdu] : cases) {
    const auto source = std::string(text.source());
    EXPECT_EQ(in(Language::english, text), english) << source;
    EXPECT_EQ(in(Language::urdu, text), urdu) << source;
    EXPECT_EQ(in(Language::romanUrdu, text), romanUrdu) << source;
  }
}

TEST_F(Localizer, TellsOnlyOfARealChange) {
  int changes = 0;
  const Connection listening = AppLocalizer::languageChanged().connect([&] { ++changes; });
  AppLocalizer::setLanguage(Language::urdu);
  AppLocalizer::setLanguage(Language::urdu);
  AppLocalizer::setLanguage(Language::english);
  // From English, the first switch to Urdu counts 1, the repeated one nothing, and the return to
  // English makes 2.
  EXPECT_EQ(changes, 2);
}

TEST_F(Localizer, ForcedEnglishHoldsForItsScopeOnItsThread) {
  AppLocalizer::setLanguage(Language::urdu);
  {
    const ForcedEnglish outer;
    {
      const ForcedEnglish inner;
    }
    // The inner scope has already ended here, so this also checks that leaving a nested scope does
    // not lift the outer one.
    EXPECT_EQ("conditionGood"_tr.tr(), u"Good"_s);
    EXPECT_FALSE(AppLocalizer::isUrdu());
    EXPECT_EQ(AppLocalizer::monthShort(3), u"Mar"_s);
    // Forcing changes what is shown, not what is chosen: the setting still reads Urdu.
    EXPECT_EQ(AppLocalizer::language(), Language::urdu);

    QString elsewhere;
    // Joined before the result is read, so the two threads never touch the string at once.
    std::thread([&] { elsewhere = "conditionGood"_tr.tr(); }).join();
    EXPECT_EQ(elsewhere, u"اچھی"_s);
  }
  EXPECT_TRUE(AppLocalizer::isUrdu());
  EXPECT_EQ(AppLocalizer::inEnglish([] { return "conditionGood"_tr.tr(); }), u"Good"_s);
  EXPECT_EQ("conditionGood"_tr.tr(), u"اچھی"_s);
}

TEST_F(Localizer, NamesMonthsRoundTheYear) {
  struct Case {
    Language language;
    int month;
    QString shortName, longName;
  };
  // Months outside 1 to 12 wrap round the year: 0 is December, 13 is January and -1 is November.
  const Case cases[] = {
      {Language::english, 1, u"Jan"_s, u"January"_s},         {Language::english, 0, u"Dec"_s, u"December"_s},
      {Language::english, 13, u"Jan"_s, u"January"_s},        {Language::english, -1, u"Nov"_s, u"November"_s},
      {Language::romanUrdu, 9, u"Sitambar"_s, u"Sitambar"_s}, {Language::urdu, 5, u"مئی"_s, u"مئی"_s},
  };
  for (const auto& [language, month, shortName, longName] : cases) {
    AppLocalizer::setLanguage(language);
    EXPECT_EQ(AppLocalizer::monthShort(month), shortName) << month;
    EXPECT_EQ(AppLocalizer::monthLong(month), longName) << month;
  }
}

TEST(LanguageCode, IsEnglishForAnythingUnknown) {
  for (const auto language : {Language::english, Language::urdu, Language::romanUrdu})
    EXPECT_EQ(AppLocalizer::languageFor(AppLocalizer::codeFor(language)), language);
  EXPECT_EQ(AppLocalizer::codeFor(Language::romanUrdu), u"rur"_s);
  // Codes are matched by case, so even a known one in capitals falls back to English.
  EXPECT_EQ(AppLocalizer::languageFor(u"UR"), Language::english);
  EXPECT_EQ(AppLocalizer::languageFor(u""), Language::english);
}

TEST_F(Localizer, FillsPlaceholdersInOnePassAfterTranslating) {
  struct Case {
    AppTrans text;
    std::initializer_list<TrParam> params;
    QString filled;
  };
  const QString typed = u"Shop@new"_s;
  const Case cases[] = {
      // What a user typed is put in as it is, and never read for placeholders again.
      {"@name owes @n"_tr, {{"name", typed}, {"n", 3}}, u"Shop@new owes 3"_s},
      {"@n for @name"_tr, {{"n", u"@name"_s}, {"name", u"Ali"_s}}, u"@name for Ali"_s},
      // The longest given name wins wherever one begins another.
      {"@n of @name"_tr, {{"n", 2}, {"name", u"Ali"_s}}, u"2 of Ali"_s},
      {"@a@ab@"_tr, {{"ab", u"x"_s}, {"a", u"y"_s}}, u"yx@"_s},
      // Names that were not given stay.
      {"@who paid @amount"_tr, {{"amount", -500}}, u"@who paid -500"_s},
  };
  for (const auto& [text, params, filled] : cases) EXPECT_EQ(text.trParams(params), filled) << text.source();

  // The placeholders are filled in the Urdu wording, so the lookup has to come before the filling.
  AppLocalizer::setLanguage(Language::urdu);
  EXPECT_EQ("validatorMinLengthMsg"_tr.trParams({{"field", u"Shop Name"_s}, {"min", 2}}),
            u"Shop Name کم از کم 2 حروف کا ہونا چاہیے"_s);
}

TEST(TrCount, TakesTheSingularForOneOnly) {
  const auto results = [](qint64 n) { return trCount(n, "@n result"_tr, "@n results"_tr); };
  EXPECT_EQ(results(1), u"1 result"_s);
  EXPECT_EQ(results(0), u"0 results"_s);
  EXPECT_EQ(results(2), u"2 results"_s);
  // The sign is not dropped before choosing: -1 takes the plural.
  EXPECT_EQ(results(-1), u"-1 results"_s);
}

}  // namespace
}  // namespace kelvaro
