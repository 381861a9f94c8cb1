/*
 * Checks the step between the shipment form and the records: typed or scanned IMEIs become units,
 * form fields become cost and debt figures, and a supplier's debt becomes scheduled payments.
 * ShipmentEntry is called through static functions, so what persists between calls lives in the
 * Shipment, the form model and the pay plan box. The supplier tests need a signed-in shop and a
 * form already filled in for instalments, which their fixture prepares.
 */
#include "modules/khata/shipment_entry.h"

#include <gtest/gtest.h>

#include "modules/khata/phone_form_model.h"
#include "modules/payables/payables.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

const QString imeiA = u"490154203237518"_s;
const QString imeiB = u"356938035643809"_s;

// The steps share one shipment, so their order matters. A full 15-digit IMEI is taken without
// Enter, while a shorter piece waits until Enter or a separator ends it. The sixth step repeats
// the first IMEI, meets a blocked one and leaves 1234 in the field; only the repeat is reported.
// The two units left are imeiA and the hyphenated one.
TEST(ImeiField, TurnsScansAndPastedListsIntoUnits) {
  Shipment shipment;
  const auto blocked = [](const QString& imei) { return imei == imeiB; };
  const struct {
    QString typed;
    bool enter;
    std::optional<QString> fieldText;  // none: nothing taken
    OptionalText message;
  } steps[] = {
      {u"4901542032"_s, false, std::nullopt, std::nullopt},
      {u""_s, true, std::nullopt, std::nullopt},
      {imeiA, false, u""_s, std::nullopt},
      {u"35693803564380,"_s, false, u"35693803564380"_s, u"An IMEI is exactly 15 digits: 35693803564380"_s},
      {u"352099-001761-481"_s, true, u""_s, std::nullopt},
      {imeiA + u"\n"_s + imeiB + u" 1234"_s, false, u"1234"_s, u"Already in this shipment: "_s + imeiA},
      {u"123"_s, true, u"123"_s, u"An IMEI is exactly 15 digits: 123"_s},
  };
  for (const auto& step : steps) {
    const auto change = ShipmentEntry::process(shipment, step.typed, step.enter, blocked);
    // Must stop the test on a mismatch, because fieldText is dereferenced below whenever a change
    // came back.
    ASSERT_EQ(change.has_value(), step.fieldText.has_value()) << step.typed.toStdString();
    if (!change) continue;
    EXPECT_EQ(change->text, *step.fieldText) << step.typed.toStdString();
    EXPECT_EQ(change->message, step.message) << step.typed.toStdString();
  }
  EXPECT_EQ(shipment.units().size(), 2u);
  EXPECT_EQ(ShipmentEntry::countText(shipment), u"2 phones in this shipment"_s);
  EXPECT_EQ(ShipmentEntry::countText(Shipment()), u"Each IMEI must be exactly 15 digits."_s);
}

TEST(ShipmentFigures, KeepWhatIsOwedWithinTheTotal) {
  const test::ShopFixture shop;
  PhoneFormModel form;
  form.buyPrice.set(u"20000"_s);
  form.extraCost.set(u"500"_s);
  form.shipment.addFromText(imeiA + u" "_s + imeiB, {});
  // This unit's own price replaces the form's 20,000, and the extra cost counts once for the
  // shipment: 10,000 + 20,000 + 500 = 30,500.
  form.shipment.edit(form.shipment.units()[0].id, [](ShipmentUnit& u) { u.buyPrice = 10'000; });
  EXPECT_EQ(ShipmentEntry::totals(form).totalCost, 30'500);
  EXPECT_EQ(ShipmentEntry::totals(form).stillOwed, std::nullopt);

  form.onCredit.set(true);
  form.owedTouched = true;
  form.owed.set(u"90000"_s);
  // The 90,000 typed as owed is cut to the total of 30,500, which leaves nothing paid now.
  const ShipmentTotals owing = ShipmentEntry::totals(form);
  EXPECT_EQ(owing.paidNow, 0);
  EXPECT_EQ(owing.stillOwed, 30'500);

  // The last payment is only what remains, so 100,000 owed at 200,000 a time is one payment of
  // 100,000.
  EXPECT_EQ(ShipmentEntry::instalmentPreview(100'000, 200'000), u"1 payments: PKR 1 Lac"_s);
  EXPECT_EQ(ShipmentEntry::instalmentPreview(0, 200'000), u"Enter the amount owed and how much to pay each time."_s);
  EXPECT_EQ(ShipmentEntry::instalmentPreview(900, 100), u"9 payments: PKR 100 + PKR 100 + PKR 100 + PKR 100 …"_s);
  EXPECT_EQ(ShipmentEntry::instalmentPreview(999'999'999'999, 1).left(13), u"999999999999 "_s)
      << "a huge number of parts is counted, not built";
}

TEST(ShipmentChoices, OfferEachOptionOnceAndTheValueTypedElsewhere) {
  const QStringList sizes = ShipmentEntry::ramOptions();
  // Spaces around the typed value are ignored. A value already offered leaves the list as it was,
  // and a new one goes at the end.
  EXPECT_EQ(ShipmentEntry::choicesWith(sizes, u" 8 GB "_s), sizes);
  EXPECT_EQ(ShipmentEntry::choicesWith(sizes, u" 10GB "_s).last(), u"10GB"_s);
  EXPECT_EQ(ShipmentEntry::choicesWith({u"A"_s, u"B"_s, u"A"_s}, u""_s), (QStringList{u"A"_s, u"B"_s}));
}

class SupplierPlan : public testing::Test {
protected:
  SupplierPlan() {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    form.payInInstalments.set(true);
    form.instalmentAmount.set(u"4000"_s);
    form.instalmentEveryDays.set(u"0"_s);
    form.firstPayment.set(DateTime::local(2026, 3, 10));
    form.sellerPhone.set(u" 0300-1112223 "_s);
  }

  // One draft per amount; nullopt stands for a phone with nothing owed on it.
  std::vector<PhoneDraft> owing(std::vector<std::optional<Rupees>> amounts) {
    std::vector<PhoneDraft> drafts;
    for (const auto& amount : amounts) drafts.push_back({.purchaseCreditAmount = amount});
    return drafts;
  }

  test::ShopFixture shop;
  test::RecordingSync sync;
  // Built from shop and sync, so it has to be declared after both.
  Payables payables{shop.dovra, sync, u"shop1"_s};
  PhoneFormModel form;
};

// The phones' debts are pooled before they are split: 5,000 + 5,000 at 4,000 a time gives 4,000,
// 4,000 and 2,000. The supplier is keyed by the trimmed phone number, and the name stays empty
// because the form has none.
TEST_F(SupplierPlan, SchedulesWhatThePhonesOweDailyForTheSupplier) {
  EXPECT_EQ(ShipmentEntry::schedulePayments(form, owing({5'000, std::nullopt, 5'000}), payables, shop.prompts),
            u"3 payments scheduled."_s);
  const auto rows = shop.box(boxes::payPlans).records();
  ASSERT_EQ(rows.size(), 3u);
  std::vector<Rupees> amounts;
  for (const auto& row : rows) {
    amounts.push_back(row->amount);
    EXPECT_EQ(row->partyKey, u"0300-1112223"_s);
    EXPECT_EQ(row->partyName, u""_s);
  }
  std::ranges::sort(amounts);
  EXPECT_EQ(amounts, (std::vector<Rupees>{2'000, 4'000, 4'000}));
}

TEST_F(SupplierPlan, WritesNoPlanWithoutASupplierOrAnythingOwed) {
  EXPECT_EQ(ShipmentEntry::schedulePayments(form, owing({std::nullopt}), payables, shop.prompts), std::nullopt);
  form.sellerPhone.set({});
  EXPECT_EQ(ShipmentEntry::schedulePayments(form, owing({5'000}), payables, shop.prompts), std::nullopt);
  // Exactly one toast: the call with nothing owed returned without a message.
  EXPECT_EQ(shop.prompts.toastTitles(), std::vector<QString>{u"Name the supplier"_s});
  form.payInInstalments.set(false);
  // With a supplier named and money owed, the instalment switch being off is the only reason left
  // for writing no plan.
  form.sellerName.set(u"City Mobiles"_s);
  EXPECT_EQ(ShipmentEntry::schedulePayments(form, owing({5'000}), payables, shop.prompts), std::nullopt);
  EXPECT_TRUE(shop.box(boxes::payPlans).records().empty());
}

}  // namespace
}  // namespace kelvaro
