/*
 * Turns people's debts, split by age, into a printable list and checks the text of its cells,
 * heading and summary. Rows made by rowOf go through agingListContent, and its result through
 * listPdfRequest where the file name matters; printAging is driven with an opener that notes
 * whether it was called. The chosen language is shared by the whole program, so a test that
 * changes it has to set English again.
 */
#include "documents/reports/aging_list.h"

#include <gtest/gtest.h>

#include "l10n/app_localizer.h"
#include "support/recording_prompts.h"

namespace kelvaro::documents {
namespace {

using namespace Qt::StringLiterals;

AgingRow rowOf(const QString& name, std::vector<std::pair<AgingBucket, Rupees>> amounts) {
  AgingRow row{.key = name.toLower(), .name = name};
  for (const auto& [bucket, amount] : amounts) {
    // Amounts for the same bucket add up, while the mark is set apart from the amount, so a bucket
    // passed with 0 is still marked as filled.
    row.amounts[size_t(bucket)] += amount;
    row.filled[size_t(bucket)] = true;
  }
  return row;
}

TEST(AgingList, PrintsADashForAnEmptyAgeAndSumsWhatIsPrinted) {
  const std::vector<AgingRow> rows = {
      rowOf(u"Ziv Ridu"_s, {{AgingBucket::days61to90, 30'000}, {AgingBucket::current, 1'500}}),
      rowOf(u"Khalid"_s, {{AgingBucket::days1to30, 1'234'567}})};
  const ListPdfContent content = agingListContent(u"All ages"_s, false, rows, std::nullopt);
  EXPECT_EQ(content.title, u"Receivables Aging"_s);
  EXPECT_EQ(content.subtitle, u"All ages  |  Sorted: Biggest debt first"_s);
  ASSERT_EQ(content.columns.size(), 7U);
  EXPECT_EQ(content.columns[1].label, u"Current"_s);
  EXPECT_TRUE(content.columns[6].alignRight);
  // The cells follow the order of the ages, not the order passed to rowOf, and the last one is the
  // row's own sum: 1,500 + 30,000 = 31,500.
  EXPECT_EQ(content.rows[0],
            (QStringList{u"Ziv Ridu"_s, u"1,500"_s, u"-"_s, u"-"_s, u"30,000"_s, u"-"_s, u"31,500"_s}));
  EXPECT_EQ(content.rows[1][6], u"1,234,567"_s);
  // 31,500 + 1,234,567 = 1,266,067.
  EXPECT_EQ(content.summary, (std::vector<ListSummaryPair>{{u"People"_s, u"2"_s}, {u"Outstanding"_s, u"1,266,067"_s}}));

  EXPECT_EQ(agingListContent(u"90+ days"_s, true, {}, ListSort::nameAsc).subtitle,
            u"90+ days  |  Sorted: "_s + ListSort(ListSort::nameAsc).label().tr());
  EXPECT_EQ(agingListContent(u"90+ days"_s, true, {}, ListSort::nameAsc).title, u"Payables Aging"_s);
}

TEST(AgingList, TheFileIsNamedInEnglishInEveryLanguage) {
  const std::vector<AgingRow> rows = {rowOf(u"Ziv Ridu"_s, {{AgingBucket::days1to30, 1'000}})};
  AppLocalizer::setLanguage(Language::urdu);
  const DocumentRequest receivables = listPdfRequest(agingListContent(u"All ages"_s, false, rows, std::nullopt), 7);
  const DocumentRequest payables = listPdfRequest(agingListContent(u"All ages"_s, true, rows, std::nullopt), 7);
  // Set back before the checks, since other tests here compare English text.
  AppLocalizer::setLanguage(Language::english);
  EXPECT_EQ(receivables.fileName, u"Kelvaro_Receivables_Aging_7.pdf"_s);
  EXPECT_EQ(payables.fileName, u"Kelvaro_Payables_Aging_7.pdf"_s);
  EXPECT_NE(receivables.title, u"Receivables Aging"_s) << "the title itself is the reader's";
}

TEST(AgingList, NothingListedOpensNothing) {
  test::RecordingPrompts prompts;
  bool opened = false;
  printAging(
      [&opened](DocumentRequest) {
        opened = true;
        return []() -> QCoro::Task<> { co_return; }();
      },
      prompts, u"All ages"_s, false, {}, std::nullopt);
  EXPECT_FALSE(opened);
  ASSERT_EQ(prompts.toasts.size(), 1U);
  EXPECT_EQ(prompts.toasts[0].title, u"Nothing to print"_s);
  EXPECT_EQ(prompts.toasts[0].message, u"Nobody matches."_s);
}

}  // namespace
}  // namespace kelvaro::documents
