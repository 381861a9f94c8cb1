/*
 * Checks the receipt of a single payment, from the entry made out of a voucher or an instalment to
 * the printed PDF and the toast that offers it. The first tests compare plain values: receipt
 * numbers, entries and plan positions. The next ones build a PDF, read its text back through
 * PdfReader and look for phrases once squeezed() has evened out the spacing. The ReceiptOfAPerson
 * tests work on ledger records and an opener that keeps its requests in a list, so a PDF is made
 * when the test calls a request's builder.
 */
#include <gmock/gmock.h>

#include "documents/ledger/payment_announcements.h"
#include "documents/ledger/payment_receipt_document.h"
#include "ledger_people.h"
#include "pdf_reader.h"
#include "platform/text.h"
#include "support/plan_records.h"
#include "support/recording_prompts.h"

namespace kelvaro::documents {
namespace {

using test::PdfReader;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// The fixed date, 14 March 2025, is what turns up as 250314 in the receipt numbers below. The
// phone id matches the one that qistPhone() sets.
Shared<InstallmentEntry> instalment(const QString& id, Rupees amount) {
  auto entry = std::make_shared<InstallmentEntry>();
  entry->clientId = id;
  entry->phoneClientId = u"phone-1"_s;
  entry->paymentDate = DateTime::local(2025, 3, 14);
  entry->amount = amount;
  entry->paymentMethod = u"cash"_s;
  return entry;
}

// Both prices are optional so that a test can choose where the plan total comes from. The space at
// the end of the model matters: the entry's detail must still be exactly "Samsung A15".
Shared<PhoneRecord> qistPhone(std::optional<Rupees> total, std::optional<Rupees> price) {
  auto phone = std::make_shared<PhoneRecord>();
  phone->clientId = u"phone-1"_s;
  phone->brand = u"Samsung"_s;
  phone->model = u"A15 "_s;
  phone->imei = u"356789012345678"_s;
  phone->installmentTotal = total;
  phone->sellPrice = price;
  phone->buyerName = u"Ayesha Bibi"_s;
  phone->buyerPhone = u"0301 7654321"_s;
  return phone;
}

// Type, party type and number are open to the caller; passing {} as the number gives a null
// string, a voucher without a number. The id v-7f3a comes back with a prefix in the entries made
// from it.
Shared<Voucher> voucher(const QString& type, OptionalText partyType, QString number = u"CRV-000042"_s) {
  auto stored = std::make_shared<Voucher>();
  stored->clientId = u"v-7f3a"_s;
  stored->number = std::move(number);
  stored->type = type;
  stored->partyType = std::move(partyType);
  stored->amount = 5'000;
  stored->date = DateTime::local(2025, 3, 14, 11);
  stored->accountName = u"Cash Drawer"_s;
  stored->description = u"March dues"_s;
  stored->partyName = u"Imran Khan"_s;
  stored->partyPhone = u"0300 1234567"_s;
  return stored;
}

// pdftotext pads with spaces and breaks lines to keep the layout, so each run of white space
// shrinks to one space here. Otherwise a phrase such as "Receipt no. CRV-000042" could fail on
// spacing alone.
std::string squeezed(const QString& text) {
  return text.simplified().toStdString();
}

TEST(PaymentReceipt, NumbersComeFromTheVoucherElseFromTheKindDateAndId) {
  PaymentEntry entry{.id = u"inst-x"_s, .date = DateTime::local(2025, 3, 14), .kind = PaymentKind::installment};
  // The instalment's own id goes into the number, not the entry's: a7-b2-9c1d without its dashes
  // ends in 9C1D, where inst-x would have given NSTX.
  entry.installment = instalment(u"a7-b2-9c1d"_s, 1'000);
  EXPECT_EQ(paymentReceiptNumber(entry), u"QST-250314-9C1D"_s);

  struct Case {
    PaymentKind kind;
    const char16_t* id;
    DateTime date;
    const char16_t* number;
  };
  // A number is a prefix for the kind, then year, month and day, then the last four letters or
  // digits of the id in capitals. So col-q_9z! is read as colq9z and ends in LQ9Z, while x1 stays
  // short as X1. The year has no leading zero: 2005 gives 5, hence 50102.
  for (const auto& [kind, id, date, number] :
       {Case{PaymentKind::refund, u"ref-ab", DateTime::local(2005, 1, 2), u"RFD-50102-EFAB"},
        Case{PaymentKind::supplierRefund, u"x1", DateTime::local(2026, 12, 31), u"RFD-261231-X1"},
        Case{PaymentKind::collection, u"col-q_9z!", DateTime::local(2026, 7, 4), u"PAY-260704-LQ9Z"}}) {
    const PaymentEntry plain{.id = QString::fromUtf16(id), .date = date, .kind = kind};
    EXPECT_EQ(paymentReceiptNumber(plain), QString::fromUtf16(number));
  }
  // A voucher's number wins over the instalment that is still set on the entry. Once the number is
  // gone, the same entry falls back to its QST number.
  entry.voucher = voucher(voucher_type::receive, party_type::customer);
  EXPECT_EQ(paymentReceiptNumber(entry), u"CRV-000042"_s);
  entry.voucher = voucher(voucher_type::receive, party_type::customer, {});
  EXPECT_EQ(paymentReceiptNumber(entry), u"QST-250314-9C1D"_s) << "a voucher without a number";
}

TEST(PaymentReceipt, OnlyACustomersReceiptOrASuppliersPaymentMakesAnEntry) {
  const auto received = paymentEntryFromVoucher(voucher(voucher_type::receive, party_type::customer));
  ASSERT_TRUE(received);
  EXPECT_EQ(received->id, u"col-v-7f3a"_s);
  EXPECT_TRUE(received->isIn);
  EXPECT_EQ(received->kind, PaymentKind::collection);
  EXPECT_EQ(received->title, u"Payment received"_s);
  EXPECT_EQ(received->detail, u"March dues"_s);
  EXPECT_EQ(received->methodLabel, u"Cash Drawer"_s);
  EXPECT_EQ(received->reference, u"CRV-000042"_s);

  auto blank = voucher(voucher_type::payment, party_type::supplier);
  // The helper returns a pointer to const, so the cast is needed to change the text; the object
  // itself was made non-const, which keeps the write valid. Three spaces count as no description,
  // so the detail must be null and not blank.
  std::const_pointer_cast<Voucher>(blank)->description = u"   "_s;
  const auto paid = paymentEntryFromVoucher(blank);
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->id, u"pay-v-7f3a"_s);
  EXPECT_FALSE(paid->isIn);
  EXPECT_EQ(paid->kind, PaymentKind::supplierPayment);
  EXPECT_EQ(paid->detail, std::nullopt);

  // The two crossed pairs and a voucher without a party type give no entry, so a caller has to
  // test the result before using it.
  EXPECT_FALSE(paymentEntryFromVoucher(voucher(voucher_type::payment, party_type::customer)));
  EXPECT_FALSE(paymentEntryFromVoucher(voucher(voucher_type::receive, party_type::supplier)));
  EXPECT_FALSE(paymentEntryFromVoucher(voucher(voucher_type::receive, std::nullopt)));
}

TEST(PaymentReceipt, APlanPositionCountsUpToTheInstalmentOrAllWhenItNoLongerCounts) {
  const Records<InstallmentEntry> counted{instalment(u"i1"_s, 4'000), instalment(u"i2"_s, 6'000),
                                          instalment(u"i3"_s, 5'000)};
  PaymentEntry entry{.kind = PaymentKind::installment, .phone = qistPhone(30'000, 25'000)};
  EXPECT_EQ(planPositionOf(entry, counted), std::nullopt) << "no instalment";
  // The second instalment counts itself in: 4,000 + 6,000 = 10,000 paid. The plan total is the
  // phone's installment total of 30,000, not its sell price of 25,000, which leaves 20,000.
  entry.installment = counted[1];
  EXPECT_EQ(planPositionOf(entry, counted),
            (PlanPosition{.number = 2, .count = 3, .paidSoFar = 10'000, .planTotal = 30'000, .remaining = 20'000}));
  // An instalment missing from the list takes the last place, 3 of 3, with the listed 15,000 as
  // paid and its own 9,000 left out. Without an installment total the sell price of 12,000 is the
  // plan total, and 12,000 - 15,000 is held at 0 instead of going negative.
  entry.installment = instalment(u"reversed"_s, 9'000);
  entry.phone = qistPhone(std::nullopt, 12'000);
  EXPECT_EQ(planPositionOf(entry, counted),
            (PlanPosition{.number = 3, .count = 3, .paidSoFar = 15'000, .planTotal = 12'000, .remaining = 0}));
  // With neither price set there is still a position, so the result can be dereferenced; just its
  // total is 0.
  entry.phone = qistPhone(std::nullopt, std::nullopt);
  EXPECT_EQ(planPositionOf(entry, counted)->planTotal, 0);
}

TEST(PaymentReceipt, TheA5ReceiptStatesThePaymentTheBalanceAndHasSignatures) {
  auto entry = *paymentEntryFromVoucher(voucher(voucher_type::receive, party_type::customer));
  // A positive balance is what the customer still owes; a negative one is an advance.
  const ReceiptParty party{.name = u"Imran Khan"_s, .phone = u"0300 1234567"_s, .balance = 3'000};
  const PdfReader pdf(
      buildPaymentReceiptPdf(entry, party, paymentReceiptFormat(false),
                             {.shop = {.name = u"City Mobiles"_s, .phone = u"042 111"_s, .city = u"Lahore"_s}}));
  ASSERT_TRUE(pdf.isSound());
  ASSERT_EQ(pdf.pageCount(), 1);
  // A5 is 148 x 210 mm, and 148 * 72 / 25.4 = 419.53 points.
  EXPECT_NEAR(pdf.pageSize().width(), 419.53, 1);
  EXPECT_NEAR(pdf.pageSize().height(), 595.28, 1);
  EXPECT_THAT(squeezed(pdf.text()),
              AllOf(HasSubstr("City Mobiles"), HasSubstr("042 111 | Lahore"), HasSubstr("PAYMENT RECEIPT"),
                    HasSubstr("PKR 5,000"), HasSubstr("Receipt no. CRV-000042"), HasSubstr("Date 14/03/2025"),
                    HasSubstr("Received from Imran Khan · 0300 1234567"),
                    HasSubstr("For Payment received · March dues"), HasSubstr("Paid by Cash Drawer"),
                    HasSubstr("Balance still due PKR 3,000"), HasSubstr("Received by"), HasSubstr("Thank you")));
  // Leaves a picture to look at when the variable is set; no check depends on it. The path ends in
  // .png because renderTo() cuts four characters off and pdftoppm puts the ending back.
  if (qEnvironmentVariableIsSet("KELVARO_DOCUMENT_PNG")) {
    pdf.renderTo(qEnvironmentVariable("KELVARO_DOCUMENT_PNG") + u".payment-receipt.png"_s, 60);
  }
}

TEST(PaymentReceipt, LayoutFollowsTheWidthAndTheDirectionOfTheMoney) {
  auto entry = *paymentEntryFromVoucher(voucher(voucher_type::payment, party_type::supplier));
  // For a supplier the minus sign means that the shop has paid ahead, and the receipt says so in
  // words, with the sum printed unsigned. The empty shop details passed below make the heading
  // fall back to "Kelvaro".
  const ReceiptParty supplier{.supplier = true, .name = u"Hafeez Traders"_s, .balance = -2'000};
  const PdfReader roll(buildPaymentReceiptPdf(entry, supplier, paymentReceiptFormat(true), {}));
  // The roll is 80 mm wide (80 * 72 / 25.4 = 226.77 points) and 150 mm long. The narrow layout has
  // no signatures, which is why "Received by" must be absent.
  EXPECT_NEAR(roll.pageSize().width(), 226.77, 1);
  EXPECT_NEAR(roll.pageSize().height(), 425.2, 1);
  EXPECT_THAT(
      squeezed(roll.text()),
      AllOf(HasSubstr("Kelvaro"), HasSubstr("PAYMENT VOUCHER"), HasSubstr("Paid to Hafeez Traders"),
            HasSubstr("Advance with supplier PKR 2,000"), Not(HasSubstr("Received by")), HasSubstr("Thank you")));
  if (qEnvironmentVariableIsSet("KELVARO_DOCUMENT_PNG")) {
    roll.renderTo(qEnvironmentVariable("KELVARO_DOCUMENT_PNG") + u".payment-roll.png"_s, 100);
  }

  // Exactly 400 points wide is the full layout, signatures included; a refund to a customer has its own words.
  entry.kind = PaymentKind::refund;
  // This party is given no balance, and then no advance may be printed.
  const PdfReader wide(buildPaymentReceiptPdf(entry, {.name = u"Ali"_s}, PageFormat::fixed({400, 600}, 24), {}));
  EXPECT_THAT(squeezed(wide.text()),
              AllOf(HasSubstr("REFUND VOUCHER"), HasSubstr("Refunded to Ali"), HasSubstr("Paid by (shop)"),
                    HasSubstr("Received by"), Not(HasSubstr("Advance"))));
}

TEST(PaymentReceipt, AnInstalmentShowsItsPlaceInThePlanInsteadOfABalance) {
  const auto phone = qistPhone(30'000, 25'000);
  const auto paid = instalment(u"i2"_s, 6'000);
  const auto entry = installmentPaymentEntry(phone, paid, u"Cash"_s);
  EXPECT_EQ(entry.id, u"inst-i2"_s);
  EXPECT_EQ(entry.title, u"Installment"_s);
  EXPECT_EQ(entry.detail, u"Samsung A15"_s);
  EXPECT_EQ(entry.reference, u"IMEI 356789012345678"_s);

  // The plan travels with the shop details. When it is set, its lines take the place of the
  // balance line, even though the party passed below carries a balance of 20,000.
  const PaymentReceiptShop shop{
      .plan = PlanPosition{.number = 2, .count = 3, .paidSoFar = 10'000, .planTotal = 30'000, .remaining = 20'000}};
  const PdfReader pdf(
      buildPaymentReceiptPdf(entry, {.name = u"Ayesha Bibi"_s, .balance = 20'000}, paymentReceiptFormat(false), shop));
  EXPECT_THAT(squeezed(pdf.text()), AllOf(HasSubstr("Receipt no. QST-250314-I2"),
                                          HasSubstr("For Installment · Samsung A15"), HasSubstr("Installment 2/3"),
                                          HasSubstr("Plan total PKR 30,000"), HasSubstr("Paid so far PKR 10,000"),
                                          HasSubstr("Still to pay PKR 20,000"), Not(HasSubstr("Balance still due"))));
}

// Keeps the requests that would have opened a document. The opener captures this, so it must not
// outlive the fixture. It stores the request before it makes the task, which lets a test look at
// the list as soon as the call returns.
class ReceiptOfAPerson : public test::LedgerPeople {
protected:
  std::vector<DocumentRequest> opened;
  DocumentOpener open = [this](DocumentRequest request) {
    opened.push_back(std::move(request));
    // The lambda has no captures, so its closure may vanish right after the call; a captured value
    // would dangle if the coroutine outlived it.
    return []() -> QCoro::Task<> { co_return; }();
  };
};

TEST_F(ReceiptOfAPerson, AnAdvanceIsStatedRatherThanNothingOwed) {
  records.collection(1'000, u"Sana"_s);
  const LedgerPerson& sana = customer(u"sana"_s);
  ASSERT_EQ(sana.outstanding(), 0);
  // With nothing outstanding, the balance is the available credit with its sign turned: 1,000 paid
  // in without a debt gives -1,000, which prints as an advance.
  EXPECT_EQ(receiptBalanceOf(sana), -sana.creditAvailable());

  const PaymentEntry entry{.id = u"col-1"_s,
                           .date = DateTime::local(2025, 3, 14),
                           .amount = 1'000,
                           .kind = PaymentKind::collection,
                           .title = u"Payment received"_s};
  // The task need not be awaited, as the opener has stored the request by then. The id col-1 loses
  // its dash and ends the number as COL1.
  std::ignore = openPaymentReceipt(open, entry, sana);
  ASSERT_EQ(opened.size(), 1U);
  EXPECT_EQ(opened[0].title, u"Receipt PAY-250314-COL1"_s);
  EXPECT_EQ(opened[0].fileName, u"Kelvaro_PAY-250314-COL1_receipt.pdf"_s);
  EXPECT_THAT(squeezed(PdfReader(opened[0].builder()).text()),
              AllOf(HasSubstr("Received from Sana"), HasSubstr("Advance with the shop PKR 1,000")));

  // A supplier who holds the shop's money beyond what it is owed.
  records.supplierPayment(5'000, u"Malik"_s);
  const LedgerPerson& malik = supplier(u"malik"_s);
  ASSERT_EQ(malik.outstanding(), 0);
  EXPECT_EQ(receiptBalanceOf(malik), -5'000);
}

TEST_F(ReceiptOfAPerson, ToastsOfferTheReceiptOnlyWhereThereIsOne) {
  test::RecordingPrompts prompts;
  // The first voucher makes an entry, so its toast gets an action. A payment to a customer makes
  // none, and its toast is a plain message.
  announceVoucher(prompts, open, voucher(voucher_type::receive, party_type::customer), u"Receipt recorded"_s);
  announceVoucher(prompts, open, voucher(voucher_type::payment, party_type::customer), u"Payment recorded"_s);
  ASSERT_EQ(prompts.toasts.size(), 2U);
  EXPECT_EQ(prompts.toasts[0].message, u"CRV-000042"_s);
  EXPECT_EQ(prompts.toasts[0].duration, std::chrono::seconds(9));
  ASSERT_TRUE(prompts.toasts[0].action);
  EXPECT_FALSE(prompts.toasts[1].action);
  // It takes the handler to open a document: after two announcements and one press the list holds
  // one request.
  prompts.toasts[0].action->handler();
  ASSERT_EQ(opened.size(), 1U);
  EXPECT_EQ(opened[0].title, u"Receipt CRV-000042"_s);
  EXPECT_NEAR(opened[0].format.size.width(), 419.53, 1);

  // The instalment stores its method as "cash" in small letters, and the receipt prints the label
  // "Cash".
  announceInstallment(prompts, open, qistPhone(30'000, 25'000), instalment(u"i9"_s, 6'000));
  EXPECT_EQ(prompts.toasts.back().title, u"Payment recorded"_s);
  EXPECT_EQ(prompts.toasts.back().message, u"PKR 6,000"_s);
  prompts.toasts.back().action->handler();
  ASSERT_EQ(opened.size(), 2U);
  EXPECT_EQ(opened[1].title, u"Receipt QST-250314-I9"_s);
  EXPECT_THAT(squeezed(PdfReader(opened[1].builder()).text()),
              AllOf(HasSubstr("Received from Ayesha Bibi · 0301 7654321"), HasSubstr("Paid by Cash")));
}

TEST_F(ReceiptOfAPerson, AnInstalmentsReceiptReadsItsPlaceFromTheStoredPlan) {
  test::PlanRecords plans(shop);
  const auto sold = plans.qistPhone({.id = u"q1"_s, .price = 36'000, .buyer = u"Ayesha"_s});
  const auto day = [](int n) { return test::ShopFixture::startTime().addDays(n); };
  // Three payments count, 6,000 + 7,000 + 6,000 = 19,000; the 9,000 passed with false does not. Up
  // to the second one 13,000 is paid, and 36,000 - 13,000 leaves 23,000.
  plans.payment(u"q1"_s, 6'000, day(0));
  const auto second = plans.payment(u"q1"_s, 7'000, day(30));
  const auto undone = plans.payment(u"q1"_s, 9'000, day(45), false, u"rev-1"_s);
  plans.payment(u"q1"_s, 6'000, day(60));

  test::RecordingPrompts prompts;
  // No position is passed in here, so the place and the sums on the receipt have to come from the
  // stored payments.
  for (const auto& paid : {second, undone}) {
    announceInstallment(prompts, open, sold, paid);
    prompts.toasts.back().action->handler();
  }
  ASSERT_EQ(opened.size(), 2U);
  EXPECT_THAT(squeezed(PdfReader(opened[0].builder()).text()),
              AllOf(HasSubstr("Installment 2/3"), HasSubstr("Plan total PKR 36,000"),
                    HasSubstr("Paid so far PKR 13,000"), HasSubstr("Still to pay PKR 23,000")));
  // One that no longer counts stands after all that do.
  EXPECT_THAT(squeezed(PdfReader(opened[1].builder()).text()),
              AllOf(HasSubstr("Installment 3/3"), HasSubstr("Paid so far PKR 19,000")));
}

}  // namespace
}  // namespace kelvaro::documents
