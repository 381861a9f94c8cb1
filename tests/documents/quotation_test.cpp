/*
 * Builds quotation PDFs from a saved quotation, its lines and a shop block, then looks for phrases
 * in the text read back. The first test fills every field and checks one page in detail. The
 * second leaves the quotation blank to reach the fallback texts and makes the list long enough to
 * run over several pages.
 */
#include <gmock/gmock.h>

#include "core/format/pkr_formatter.h"
#include "documents/sales/quotation_document.h"
#include "pdf_reader.h"
#include "platform/text.h"

namespace kelvaro::documents {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

SavedQuotationItem item(const QString& kind, const QString& model, Rupees price, qint64 qty = 1) {
  SavedQuotationItem line;
  line.kind = kind;
  line.model = model;
  line.price = price;
  line.qty = qty;
  return line;
}

class Quotation : public testing::Test {
protected:
  // GoogleTest makes a new fixture object for each test, so the fields filled in by one test are
  // blank again in the next.
  SavedQuotation quotation;
  const ShopBlock shop{.name = u"City Mobiles"_s, .phone = u"0321-7654321"_s, .city = u"Lahore"_s};
};

TEST_F(Quotation, ListsTheLinesAndPrintsTheStoredTotal) {
  quotation.customerName = u"Sana"_s;
  quotation.createdAt = DateTime::local(2026, 3, 5, 11);
  quotation.expiresAt = DateTime::local(2026, 3, 12);
  quotation.notes = u"Price held for a week"_s;
  // The lines add up to 41,000 + 3,000 - 500 = 43,500, so 99,999 on the page can only be the
  // stored figure.
  quotation.total = 99'999;  // Stored, not summed again.
  auto phone = item(u"phone"_s, u"Galaxy A15"_s, 41'000);
  phone.brand = u"Samsung"_s;
  phone.imei = u"356789012345678"_s;
  phone.detail = u"8GB / 128GB"_s;
  const std::vector items{phone, item(u"product"_s, u"Charger"_s, 1'500, 2), item(u"adjust"_s, u"Discount"_s, -500)};

  const test::PdfReader pdf(buildQuotationPdf(quotation, items, shop));
  ASSERT_TRUE(pdf.isSound());
  const auto text = pdf.text().simplified().toStdString();
  // A row reads number, item, IMEI, quantity, price and amount, with a dash where there is no
  // IMEI. The charger shows 2 * 1,500 = 3,000. The adjustment has neither quantity nor unit price,
  // only its negative amount.
  EXPECT_THAT(text, AllOf(HasSubstr("City Mobiles"), HasSubstr("Lahore | 0321-7654321"), HasSubstr("QUOTATION"),
                          HasSubstr("05/03/2026"), HasSubstr("Sana"), HasSubstr("VALID UNTIL"), HasSubstr("12/03/2026"),
                          HasSubstr("1 Samsung Galaxy A15 356789012345678 1 41,000 41,000"), HasSubstr("8GB / 128GB"),
                          HasSubstr("2 Charger - 2 1,500 3,000"), HasSubstr("3 Discount - -500"),
                          HasSubstr("Total PKR 99,999"), HasSubstr("remain the property of City Mobiles"),
                          HasSubstr("Price held for a week"), HasSubstr("City Mobiles | Page 1 of 1")));
  EXPECT_EQ(quotationFileName(quotation), u"Quotation_05/03/2026.pdf"_s);
  if (qEnvironmentVariableIsSet("KELVARO_DOCUMENT_PNG")) {
    pdf.renderTo(qEnvironmentVariable("KELVARO_DOCUMENT_PNG") + u".quotation.png"_s);
  }
}

TEST_F(Quotation, AWalkInWithoutExpiryAndALongListRunsOnToNumberedPages) {
  const std::vector items(90, item(u"product"_s, u"Cover"_s, 300));
  const test::PdfReader pdf(buildQuotationPdf(quotation, items, shop));
  // Ends the test if there is no second page, since page 2 is read below.
  ASSERT_GE(pdf.pageCount(), 2);
  // Taken from the PDF itself, so a layout change that alters the number of pages does not break
  // the footer check.
  const auto pages = QString::number(pdf.pageCount()).toStdString();
  EXPECT_THAT(pdf.text(1).simplified().toStdString(),
              AllOf(HasSubstr("Walk-in customer"), Not(HasSubstr("VALID UNTIL")), Not(HasSubstr("Total PKR"))));
  EXPECT_THAT(pdf.text(2).simplified().toStdString(), HasSubstr("City Mobiles | Page 2 of " + pages));
  // The total stands on the last page and not on the first. It reads 0 because none was stored,
  // although the lines come to 90 * 300 = 27,000.
  EXPECT_THAT(pdf.text(pdf.pageCount()).simplified().toStdString(),
              AllOf(HasSubstr("Total PKR 0"), HasSubstr("not an invoice")));
}

}  // namespace
}  // namespace kelvaro::documents
