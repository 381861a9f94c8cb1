/*
 * Keeps the shipped translation tables and the source in step, and checks the two readers that
 * this relies on. The tables are read row by row and each fault is added to one list, so a failing
 * run names every fault at once instead of stopping at the first. The marked texts of the source
 * are then looked up among the table rows. The remaining tests give the scanner, the table reader
 * and the placeholder finder small samples with known answers.
 */
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include "l10n/marked_texts.h"
#include "l10n/translation_table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// A key is one word starting with a small letter, so "conditionGood" and "all" are keys, while
// "PTA approved" is a wording. The anchors make the whole text count.
bool isKey(const QString& lookup) {
  static const QRegularExpression key(u"\\A[a-z][A-Za-z0-9]*\\z"_s);
  return key.match(lookup).hasMatch();
}

// Makes lists comparable when a translation puts the same placeholders in another order.
QString sorted(QStringList names) {
  names.sort();
  return names.join(u", ");
}

/// What is wrong with one row; the Urdu or Roman Urdu "=" shows the English on purpose.
QStringList problemsOf(const TranslationRow& row) {
  QStringList problems;
  if (isKey(row.lookup) && row.english.isEmpty()) problems += u"the key has no English"_s;
  if (!isKey(row.lookup) && !row.english.isEmpty()) problems += u"a wording is its own English: leave the cell empty"_s;

  const QString english = row.englishText();
  const auto check = [&](const QString& translated, const QString& language) {
    // The comma with void() gives this return the same type as the plain one below, as a lambda
    // needs.
    if (translated.isEmpty()) return problems += u"no %1 (\"=\" keeps the English)"_s.arg(language), void();
    if (translated == sameAsEnglish) return;
    if (sorted(placeholdersOf(translated)) != sorted(placeholdersOf(english)))
      problems += u"the %1 has the placeholders {%2}, the English {%3}"_s.arg(
          language, sorted(placeholdersOf(translated)), sorted(placeholdersOf(english)));
    // A row that makes a CSV line keeps one cell per comma.
    if (row.lookup.startsWith(u"csv") && translated.count(u',') != english.count(u','))
      problems += u"the %1 has another number of CSV cells"_s.arg(language);
  };
  check(row.urdu, u"Urdu"_s);
  check(row.romanUrdu, u"Roman Urdu"_s);
  return problems;
}

TEST(TranslationTables, EveryRowIsCompleteAndKeepsItsPlaceholders) {
  QStringList problems;
  QSet<QString> seen;
  const auto files = shippedTableFiles();
  // Without any table the loop below would find no problem and the test would pass.
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    for (const auto& row : readTableFile(file.name, file.content, problems)) {
      const QString where = u"%1:%2: \"%3\": "_s.arg(file.name).arg(row.line).arg(row.lookup);
      // The set spans all the files, so a lookup repeated in a second table is caught too.
      if (seen.contains(row.lookup)) problems += where + u"is already in a table"_s;
      seen.insert(row.lookup);
      for (const auto& problem : problemsOf(row)) problems += where + problem;
    }
  }
  EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(TranslationTables, EveryMarkedTextOfTheSourceHasARow) {
  QStringList problems;
  // The macro holds a string literal; its neighbours lend it the u prefix and the _s suffix.
  const auto marked = test::markedTextsBelow(u"" KELVARO_SOURCE_DIR ""_s, problems);

  QSet<QString> rows;
  for (const auto& file : shippedTableFiles()) {
    for (const auto& row : readTableFile(file.name, file.content, problems)) rows.insert(row.lookup);
  }
  QSet<QString> texts;
  for (const auto& [text, where] : marked) {
    texts.insert(text);
    if (!rows.contains(text)) problems += u"src/%1: \"%2\" has no row in src/l10n/tables"_s.arg(where, text);
  }
  EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
  // A scan that found nothing would report no missing row, so one text known to be marked must
  // turn up.
  EXPECT_TRUE(texts.contains(u"conditionGood"_s)) << "the scan missed the marked texts of the source";
}

TEST(TranslationTables, ScanSeesMarkedTextsAsTheCompilerDoes) {
  // The cpp delimiter lets the sample hold a raw literal of its own, and the escapes in it reach
  // the scanner unread.
  const QByteArray source = R"cpp(
    // "in a comment"_tr
    /* "in a block"_tr */
    const auto joined =
        "Two words "  // joined with the next
        "and more"_tr;
    const auto escaped = "Line\none \"quoted\" \x41\u00e9"_tr;
    constexpr qint64 lakh = 100'000;
    const auto after = "After a separator"_tr;
    const char quote = '"';
    const auto plain = "not marked";
    const auto key = "someKey"_tr;
    const auto raw = R"(raw "text")"_tr;
    friend consteval AppTrans operator""_tr(const char* text, std::size_t length);
    const auto wide = u"wide"_tr;
  )cpp";
  QStringList problems;
  QStringList found;
  for (const auto& text : test::markedTextsOf(source, u"example.cpp"_s, problems)) found += text.text;

  EXPECT_EQ(found, (QStringList{u"Two words and more"_s, u"Line\none \"quoted\" Aé"_s, u"After a separator"_s,
                                u"someKey"_s, u"raw \"text\""_s}));
  EXPECT_EQ(problems, QStringList{u"example.cpp:15: a marked text is a plain literal, not u8, u, U or L"_s});
}

TEST(TranslationTables, ReadsRowsAndNamesTheLinesItCannotRead) {
  // The blank line is skipped but still counted, the carriage return is dropped, and an empty
  // English cell means that the lookup is its own English.
  const QByteArray file =
      "# lookup\tEnglish\tUrdu\tRoman Urdu\n"
      "noReminders\tNo reminders yet.\\nAdd one.\t\xD8\xA7\\n\xD8\xA8\tKoi nahi\\\\\n"
      "\n"
      "Sale completed\t\t=\tSale ho gayi\r\n"
      "tooFew\tcells\there\n"
      "badEscape\tA \\q\tx\ty\n"
      "\tNothing to look up\tx\ty\n";
  QStringList problems;
  const auto rows = readTableFile(u"tables/example.tsv"_s, file, problems);

  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].lookup, u"noReminders"_s);
  EXPECT_EQ(rows[0].englishText(), u"No reminders yet.\nAdd one."_s);
  EXPECT_EQ(rows[0].urdu, u"ا\nب"_s);
  EXPECT_EQ(rows[0].romanUrdu, u"Koi nahi\\"_s);
  EXPECT_EQ(rows[1].englishText(), u"Sale completed"_s);
  EXPECT_EQ(rows[1].romanUrdu, u"Sale ho gayi"_s);
  // The heading, the first row and the blank line come before it.
  EXPECT_EQ(rows[1].line, 4);
  EXPECT_EQ(problems, (QStringList{u"tables/example.tsv:5: has 3 cells instead of 4"_s,
                                   u"tables/example.tsv:6: has a backslash that is not \\n, \\t or \\\\"_s,
                                   u"tables/example.tsv:7: has nothing to look up"_s}));
}

TEST(TranslationTables, PlaceholdersAreNamesAfterAnAt) {
  // A repeated name is listed once, punctuation ends a name, and an @ with no name after it is
  // ignored.
  EXPECT_EQ(placeholdersOf(u"@amount paid by @name, @amount in all; +@v1 @ @"_s),
            (QStringList{u"amount"_s, u"name"_s, u"v1"_s}));
}

}  // namespace
}  // namespace kelvaro
