/*
 * Checks the order in which a phone's state picks its pill: a sale outranks a return, and a sale
 * on instalments reads Qist only while money is owed.
 */
#include "data/models/phone_record.h"
#include "ui/kit/pill.h"

namespace kelvaro::ui {
namespace {

TEST(StatusPill, APhoneReadsReturnedQistInStockOrSold) {
  struct Case {
    bool returned;
    bool sold;
    bool instalments;
    Rupees paid;
    const char* text;
    PillTone tone;
  };
  const Case cases[] = {
      {true, false, false, 0, "Returned", PillTone::danger},
      // Sold again after it came back: the sale decides.
      {true, true, true, 10'000, "Qist", PillTone::warning},
      {true, true, false, 0, "Sold", PillTone::neutral},
      {false, true, true, 50'000, "Sold", PillTone::neutral},
      {false, false, false, 0, "In stock", PillTone::success},
  };
  for (const auto& c : cases) {
    PhoneRecord phone;
    phone.isReturned = c.returned;
    if (c.sold) phone.sellDate = DateTime::local(2025, 6, 1);
    phone.isInstallment = c.instalments;
    // The price is the same in each case, so 10,000 paid leaves 40,000 owed and gives Qist, while
    // 50,000 paid covers it and gives Sold.
    phone.sellPrice = 50'000;
    phone.installmentPaid = c.paid;
    const auto pill = StatusPill::forPhone(phone);
    EXPECT_EQ(pill.text, QString::fromLatin1(c.text));
    EXPECT_EQ(pill.tone, c.tone) << c.text;
  }
}

}  // namespace
}  // namespace kelvaro::ui
