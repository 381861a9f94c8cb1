/*
 * Prints a MetricReport to PDF and checks its text in three shapes: a table of models, a table of
 * periods, and a message when there is nothing to list. Each case starts from the same sales
 * figures, changes what decides the shape and runs through buildMetricPdf with the same heading.
 * The last test covers the file name.
 */
#include "documents/reports/metric_report_document.h"

#include <gmock/gmock.h>

#include "pdf_reader.h"

namespace kelvaro::documents {
namespace {

using namespace Qt::StringLiterals;
using test::PdfReader;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

const PrintedHeading heading{.shop = {.name = u"City Mobiles"_s,
                                      .owner = u"Asif"_s,
                                      .phone = u"0300 1234567"_s,
                                      .city = u"Lahore"_s,
                                      .address = u"Hall Road"_s},
                             .printedStamp = u"Printed 09 Mar 2026, 04:07 PM"_s};

// The totals match the rows: 91,000 - 500 = 90,500 and 3 + 1 = 4. Weeks 1 and 3 have neither count
// nor amount, which is what gets a period left out.
MetricReport sales() {
  return {.accent = 0xFF2E7D32,
          .countLabel = u"Sold"_s,
          .subtitle = u"March 2026"_s,
          .columns = {u"Mobile"_s, u"Total sales (PKR)"_s, u"Units sold"_s, u"Units bought"_s, u"Avg / sold unit"_s},
          .metricRows = {{u"Week 1"_s, 0, 0}, {u"Week 2"_s, 3, 91'000}, {u"Week 3"_s, 0, 0}, {u"Week 4"_s, 1, -500}},
          .title = u"Trend sales"_s,
          .totalAmount = 90'500,
          .totalCount = 4};
}

// Line breaks and runs of blanks become one space, so that a table row can be matched as one
// string.
std::string squeezed(const QString& text) {
  return text.simplified().toStdString();
}

TEST(MetricReport, PrintsTheModelsWhenThereAreAnyAndOnlyThen) {
  MetricReport withModels = sales();
  withModels.phoneRows = {{{u"Samsung A15"_s, u"68,000"_s, u"2"_s, u"1"_s, u"34,000"_s}},
                          {{u"ریڈمی 13"_s, u"23,000"_s, u"1"_s, u"0"_s, u"23,000"_s}}};
  // This row has its own sums, 68,000 + 23,000 = 91,000 and 91,000 / 3 = 30,333, while the closing
  // total still comes from totalAmount, 90,500.
  withModels.phoneTotals = MetricPhoneRow{{u"Total"_s, u"91,000"_s, u"3"_s, u"1"_s, u"30,333"_s}};
  const PdfReader models(buildMetricPdf(withModels, heading));
  ASSERT_TRUE(models.isSound());
  EXPECT_THAT(squeezed(models.text()),
              AllOf(HasSubstr("City Mobiles"), HasSubstr("Hall Road, Lahore"), HasSubstr("Trend sales"),
                    HasSubstr("March 2026"), HasSubstr("SOLD TREND SALES 4 PKR 90,500"),
                    HasSubstr("1 Samsung A15 68,000 2 1 34,000"), HasSubstr("1 0 23,000 Total 91,000 3 1 30,333"),
                    Not(HasSubstr("Week 2")), HasSubstr("Total PKR 90,500")));

  // Without models the periods with figures are numbered from 1; a loss keeps its sign.
  const PdfReader periods(buildMetricPdf(sales(), heading));
  // Numbers follow the printed rows, not the weeks: Week 2 is 1 and Week 4 is 2.
  EXPECT_THAT(squeezed(periods.text()),
              AllOf(HasSubstr("# Period Sold Amount"), HasSubstr("1 Week 2 3 91,000"), HasSubstr("2 Week 4 1 -500"),
                    Not(HasSubstr("Week 1")), Not(HasSubstr("Week 3"))));

  MetricReport nothing = sales();
  // The one period is all zeros and so is skipped, which leaves no row and brings up the message.
  nothing.metricRows = {{u"Week 1"_s, 0, 0}};
  nothing.totalAmount = 0;
  EXPECT_THAT(squeezed(PdfReader(buildMetricPdf(nothing, heading)).text()),
              AllOf(HasSubstr("No data for this period"), HasSubstr("Total PKR 0")));
}

TEST(MetricReport, NamesItsFileByItsTitleWithBlanksAsUnderscores) {
  EXPECT_EQ(metricFileName(u"Trend sales"_s, 1741000000000), u"Kelvaro_Trend_sales_1741000000000.pdf"_s);
  EXPECT_EQ(metricFileName(u"Sales/returns"_s, 5), u"Kelvaro_Sales/returns_5.pdf"_s)
      << "the document actions make the slash safe";
}

}  // namespace
}  // namespace kelvaro::documents
