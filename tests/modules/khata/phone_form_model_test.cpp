/*
 * Types text into a purchase form's fields and checks the drafts built from them, for one phone
 * and for a shipment of several. Fields keep the text as typed; parsing, trimming and clamping
 * show in the draft. The owed amount fills itself from the price until owedTouched is set, so
 * tests that type an amount raise that flag first. Other tests fill the form from a catalogue
 * model, a supplier's credit terms or a stored phone, where values already chosen must survive.
 */
#include "modules/khata/phone_form_model.h"

#include <gtest/gtest.h>

#include "modules/payables/payables.h"
#include "modules/products/form_fields.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class PhoneForm : public testing::Test {
protected:
  // Declared before the form, so the shop is there when the form is built and outlives it.
  test::ShopFixture shop;
  PhoneFormModel form;
};

TEST_F(PhoneForm, FoldsExtraCostAndDiscountIntoTheBuyPrice) {
  // 12,500 + 500 - 1,000 = 12,000, with the grouping comma and the "Rs" dropped in parsing. A
  // discount of 20,000 would give -7,000, and the draft stops at 0.
  form.buyPrice.set(u"12,500"_s);
  form.extraCost.set(u"500"_s);
  form.supplierDiscount.set(u"Rs 1000"_s);
  EXPECT_EQ(form.draft().buyPrice, 12'000);
  form.supplierDiscount.set(u"20000"_s);
  EXPECT_EQ(form.draft().buyPrice, 0);

  // The choice is a marker, not a colour: alone it gives no colour, and with it the trimmed text
  // of otherColor is used.
  form.color.set(PhoneFormModel::otherColorChoice);
  EXPECT_EQ(form.draft().color, std::nullopt);
  form.otherColor.set(u"  Midnight Black "_s);
  EXPECT_EQ(form.draft().color, u"Midnight Black"_s);

  EXPECT_EQ(form.draft().purchaseCreditAmount, std::nullopt);
  form.onCredit.set(true);
  form.owedTouched = true;
  form.owed.set({});
  EXPECT_EQ(form.draft().purchaseCreditAmount, 0) << "on credit with nothing typed owes 0, not none";
}

TEST_F(PhoneForm, TheOwedAmountFollowsThePriceUntilItIsTyped) {
  int changes = 0;
  const Connection counted = form.changed().connect([&] { ++changes; });
  form.onCredit.set(true);
  form.buyPrice.set(u"20000"_s);
  EXPECT_EQ(form.owed.value(), u"20000"_s);
  form.buyPrice.set(u"18000"_s);
  EXPECT_EQ(form.owed.value(), u"18000"_s);
  // A price of 0 clears the owed text instead of writing "0" into it.
  form.buyPrice.set(u"0"_s);
  EXPECT_EQ(form.owed.value(), u""_s);
  EXPECT_GE(changes, 4) << "the owed text tells the form";

  form.owedTouched = true;
  form.owed.set(u"5000"_s);
  form.buyPrice.set(u"30000"_s);
  // Switching credit off and on again must not start the amount following the price of 30,000.
  form.onCredit.set(false);
  form.onCredit.set(true);
  EXPECT_EQ(form.owed.value(), u"5000"_s);
}

TEST_F(PhoneForm, SpreadsTheOwedAmountOverTheShipmentsUnits) {
  form.shipmentMode.set(true);
  form.brand.set(u"Samsung"_s);
  form.model.set(u"A15"_s);
  // The single-phone IMEI fields are filled on purpose: in shipment mode each draft takes its
  // unit's IMEI, and 999 and 888 must not leak in.
  form.imei.set(u"999"_s);
  form.imei2.set(u"888"_s);
  form.buyPrice.set(u"20000"_s);
  form.onCredit.set(true);
  form.dueDate.set(DateTime::local(2026, 4, 1));
  form.shipment.addFromText(u"490154203237518 356938035643809 352099001761481"_s, {});
  const auto units = form.shipment.units();
  // The second unit is left alone, so it falls back to the form's price of 20,000 and model A15.
  // The costs are then 10,000 + 20,000 + 30,000 = 60,000.
  form.shipment.edit(units[0].id, [](ShipmentUnit& u) { u.buyPrice = 10'000; });
  form.shipment.edit(units[2].id, [](ShipmentUnit& u) {
    u.buyPrice = 30'000;
    u.model = u"A25"_s;
  });
  EXPECT_EQ(form.owed.value(), u"60000"_s) << "the sum of the units' costs";
  form.owedTouched = true;
  form.owed.set(u"30000"_s);

  const std::vector<PhoneDraft> drafts = form.shipmentDrafts();
  ASSERT_EQ(drafts.size(), 3u);
  std::vector<std::optional<Rupees>> owed;
  for (const PhoneDraft& d : drafts) {
    owed.push_back(d.purchaseCreditAmount);
    EXPECT_EQ(d.imei2, u""_s);
    EXPECT_EQ(d.purchaseDueDate, DateTime::local(2026, 4, 1));
  }
  // Each unit owes in proportion to its cost: 30,000 * 10,000 / 60,000 = 5,000 for the first, then
  // 10,000 and 15,000.
  EXPECT_EQ(owed, (std::vector<std::optional<Rupees>>{5'000, 10'000, 15'000}));
  EXPECT_EQ(drafts[0].imei, u"490154203237518"_s);
  EXPECT_EQ(drafts[1].buyPrice, 20'000);
  EXPECT_EQ(drafts[2].model, u"A25"_s);
  EXPECT_EQ(drafts[1].model, u"A15"_s);

  // One rupee does not divide by 10:20:30. The first unit's share falls to 0, which drops both its
  // credit amount and its due date, while the last unit carries the rupee.
  form.owed.set(u"1"_s);
  const std::vector<PhoneDraft> tiny = form.shipmentDrafts();
  EXPECT_EQ(tiny[0].purchaseCreditAmount, std::nullopt) << "a share of 0 owes nothing";
  EXPECT_EQ(tiny[0].purchaseDueDate, std::nullopt);
  EXPECT_EQ(tiny[2].purchaseCreditAmount, 1);
}

TEST_F(PhoneForm, AHiddenCategoryLeavesThePhonesOwn) {
  test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
  form.category.set(u"Tablets"_s);
  EXPECT_EQ(form.draft().category, u"Tablets"_s);
  test::RecordingSync sync;
  FormFields::setHidden(shop.dovra, sync, u"shop1"_s, FormFields::phoneForm, {u"category"_s});
  // The category is not set again in between: hidden fields are looked up when the draft is made,
  // not when the text is typed.
  EXPECT_EQ(form.draft().category, std::nullopt);
}

TEST_F(PhoneForm, ACatalogueModelFillsOnlyWhatIsNotTyped) {
  PhoneModelEntry entry;
  entry.brand = u"Samsung"_s;
  entry.model = u"S24"_s;
  entry.defaultRate = 45'000;
  entry.ram = u"8GB"_s;
  entry.storage = u"256GB"_s;
  form.storage.set(u"128GB"_s);
  // A price of "0" counts as not typed, so the entry's rate replaces it; 44,000 further down does
  // not give way.
  form.buyPrice.set(u"0"_s);
  form.applySuggestion(entry);
  EXPECT_EQ(form.buyPrice.value(), u"45000"_s);
  EXPECT_EQ(form.ram.value(), u"8GB"_s);
  EXPECT_EQ(form.storage.value(), u"128GB"_s);
  form.buyPrice.set(u"44000"_s);
  form.applySuggestion(entry);
  EXPECT_EQ(form.buyPrice.value(), u"44000"_s);
}

TEST_F(PhoneForm, TheSuppliersTermsGiveTheDueDate) {
  test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
  test::RecordingSync sync;
  const Payables payables(shop.dovra, sync, u"shop1"_s);
  payables.setCreditDays(u"0300-1112223"_s, 30, u"City Mobiles"_s, u"0300-1112223"_s);

  form.fillDueFromCreditDays(payables);
  EXPECT_EQ(form.dueDate.value(), std::nullopt) << "not on credit";
  form.onCredit.set(true);
  form.fillDueFromCreditDays(payables);
  EXPECT_EQ(form.dueDate.value(), std::nullopt) << "no supplier";
  form.sellerPhone.set(u" 0300-1112223 "_s);
  form.fillDueFromCreditDays(payables);
  // 30 days from 9 March 2026, the fixture's day. The spaces around the typed number must not hide
  // the supplier's terms.
  EXPECT_EQ(form.dueDate.value(), DateTime::local(2026, 4, 8));
  form.dueDate.set(DateTime::local(2026, 5, 1));
  form.fillDueFromCreditDays(payables);
  EXPECT_EQ(form.dueDate.value(), DateTime::local(2026, 5, 1)) << "a chosen date stays";
}

TEST_F(PhoneForm, LoadsAStoredPhoneWithoutTouchingItsOwedAmount) {
  PhoneRecord phone;
  phone.brand = u"Samsung"_s;
  phone.imei = u"490154203237518"_s;
  phone.imeis = {phone.imei};
  phone.buyPrice = 20'000;
  phone.purchaseCreditAmount = 7'000;
  phone.color = u"Sea Green"_s;
  phone.batteryHealth = 88;
  const auto edit = PhoneFormModel::of(phone);
  EXPECT_EQ(edit->imei2.value(), u""_s);
  // Credit of 7,000 on a price of 20,000: were the loaded amount not held as typed, it would
  // follow the price to 20,000, and saving an unrelated edit would change the debt.
  EXPECT_EQ(edit->owed.value(), u"7000"_s);
  EXPECT_TRUE(edit->onCredit.value());
  EXPECT_EQ(edit->color.value(), PhoneFormModel::otherColorChoice);
  EXPECT_EQ(edit->otherColor.value(), u"Sea Green"_s);
  EXPECT_EQ(edit->category.value(), u"General"_s);

  const PhoneDraft again = edit->draft();
  EXPECT_EQ(again.purchaseCreditAmount, 7'000);
  EXPECT_EQ(again.batteryHealth, 88);
  EXPECT_EQ(again.color, u"Sea Green"_s);
}

}  // namespace
}  // namespace kelvaro
