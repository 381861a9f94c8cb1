/*
 * Builds repair job slips and checks their text, page size and fonts as read back from the PDF.
 * One helper supplies a ticket with several gaps, and each test changes its own copy. Together the
 * tests cover the dashes for missing fields, the choice between estimated and final cost, and a
 * description too long for the page.
 */
#include <gmock/gmock.h>

#include "documents/repairs/repair_slip_document.h"
#include "pdf_reader.h"

namespace kelvaro::documents {
namespace {

using test::PdfReader;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

RepairTicket ticket() {
  RepairTicket ticket;
  // The job number is RJ- and the first six characters of this id in capitals, which gives
  // RJ-3F2504 on the slip and in the file name.
  ticket.clientId = u"3f2504e0-4f89-41d3-9a0c-0305e82c3301"_s;
  ticket.customerName = u"Ali Raza"_s;
  // Blanks only: the slip must treat this like a missing number and print a dash.
  ticket.customerPhone = u"   "_s;
  ticket.deviceBrand = u"Samsung"_s;
  ticket.issueDescription = u"Screen cracked, touch not working"_s;
  ticket.status = repair_status::inProgress;
  ticket.receivedDate = DateTime::local(2026, 3, 9, 10);
  return ticket;
}

TEST(RepairSlip, PrintsTheTicketOnOneA5Page) {
  const ShopBlock shop{.name = u"Madina Mobiles"_s, .phone = u"0300-1234567"_s};
  const PdfReader pdf(buildRepairSlipPdf(ticket(), shop));
  ASSERT_TRUE(pdf.isSound());
  EXPECT_EQ(pdf.pageCount(), 1);
  // A5 is 148 by 210 mm, which is 419.53 by 595.28 points.
  EXPECT_NEAR(pdf.pageSize().width(), 419.53, 0.5);
  EXPECT_NEAR(pdf.pageSize().height(), 595.28, 0.5);
  const QString text = pdf.text().simplified();
  // Label and value follow each other in the text, so "Phone -" and "IMEI -" show which field each
  // dash belongs to.
  EXPECT_THAT(text.toStdString(),
              AllOf(HasSubstr("Madina Mobiles"), HasSubstr("0300-1234567"), HasSubstr("REPAIR JOB SLIP"),
                    HasSubstr("RJ-3F2504"), HasSubstr("Device Samsung"), HasSubstr("Phone -"), HasSubstr("IMEI -"),
                    HasSubstr("Received 09/03/2026"), HasSubstr("Promised by -"), HasSubstr("Status In_progress"),
                    HasSubstr("Customer signature"), HasSubstr("Shop signature")));
  EXPECT_EQ(repairSlipFileName(ticket()), u"Kelvaro_Repair_RJ-3F2504.pdf"_s);
}

TEST(RepairSlip, NamesTheCostItPrints) {
  struct Case {
    std::optional<Rupees> estimate, final;
    const char* label;
    const char* value;
  };
  // A final cost replaces the estimate in both label and value: with 2,500 and 3,000 set, only the
  // 3,000 is named. With neither, the label stays "Estimated cost" and the value is a phrase
  // instead of an amount.
  const Case cases[] = {
      {2'500, std::nullopt, "Estimated cost", "PKR 2,500"},
      {2'500, 3'000, "Final cost", "PKR 3,000"},
      {std::nullopt, std::nullopt, "Estimated cost", "To be confirmed"},
      {1'250'000, std::nullopt, "Estimated cost", "PKR 1,250,000"},  // in full, never in lacs
  };
  for (const Case& c : cases) {
    RepairTicket slip = ticket();
    slip.estimatedCost = c.estimate;
    slip.finalCost = c.final;
    // Folded, so that the "fi" ligature of "confirmed" reads as two letters.
    const std::string text = PdfReader(buildRepairSlipPdf(slip, {}))
                                 .text()
                                 .normalized(QString::NormalizationForm_KC)
                                 .simplified()
                                 .toStdString();
    EXPECT_THAT(text, AllOf(HasSubstr(c.label), HasSubstr(c.value))) << c.value;
    // The other label must be absent, so a slip that printed both costs would fail here.
    EXPECT_THAT(text, Not(HasSubstr(c.final ? "Estimated cost" : "Final cost"))) << c.value;
  }
}

TEST(RepairSlip, ALongIssueIsCutSoTheFootStaysOnThePageAndUrduPrints) {
  RepairTicket slip = ticket();
  slip.customerName = u"محمد علی"_s;
  slip.status.clear();
  // The marker is the very last word of some 6,400 characters. If it is missing while the
  // signature line is present, the issue was shortened and the foot was not pushed off the page.
  slip.issueDescription = u"The phone fell in water and now "_s.repeated(200) + u"LASTWORDS"_s;
  const PdfReader pdf(buildRepairSlipPdf(slip, {}));
  EXPECT_EQ(pdf.pageCount(), 1);
  // Folded, so that the Urdu letters read as the letters typed rather than their shaped forms.
  const QString text = pdf.text().normalized(QString::NormalizationForm_KC);
  // The folding above turns a single ellipsis character into three dots, so both forms are
  // accepted.
  EXPECT_TRUE(text.contains(u"…"_s) || text.contains(u"..."_s));
  EXPECT_FALSE(text.contains(u"LASTWORDS"_s));
  EXPECT_TRUE(text.contains(u"Shop signature"_s));
  EXPECT_TRUE(text.simplified().contains(u"Status -"_s));
  EXPECT_TRUE(text.contains(u"محمد"_s)) << text.toStdString();
  // Embedded fonts often carry a prefix before their name, so the joined list is searched for a
  // part of the name.
  EXPECT_THAT(pdf.fonts().join(u';').toStdString(), HasSubstr("NotoNaskhArabic"));
}

}  // namespace
}  // namespace kelvaro::documents
