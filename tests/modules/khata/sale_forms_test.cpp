/*
 * Checks the forms behind two after-sale actions: sending a phone back to its supplier and editing
 * a recorded sale. The tests set the public fields as a user would type them, then call confirm()
 * or save(), which pass the work to PhoneActions or SaleEditor. The outcome is read from the
 * stored records, the form's error text and the toasts.
 */
#include <gtest/gtest.h>

#include "modules/khata/after_sale_shop.h"
#include "modules/khata/edit_sale_form.h"
#include "modules/khata/phone_actions.h"
#include "modules/khata/return_to_supplier_form.h"
#include "modules/sales/invoice_book.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class SaleForms : public testing::Test {
protected:
  // Gives the first return of this phone, or null if there is none. Callers dereference it
  // directly, so they must first assert that confirm() succeeded.
  Shared<PurchaseReturnEntry> returnOf(const QString& phoneId) {
    for (Shared<PurchaseReturnEntry> entry : shop.shop.box(boxes::purchaseReturns).records()) {
      if (entry->phoneClientId == phoneId) return entry;
    }
    return nullptr;
  }

  test::AfterSaleShop shop;
  // Members are built in the order declared, and actions takes invoices, so this one has to come
  // before it.
  InvoiceBook invoices{shop.shop.dovra};
  PhoneActions actions{shop.shop.dovra, invoices, shop.shop.prompts, shop.sync};
  SaleEditor editor{shop.shop.dovra, shop.shop.prompts, shop.sync};
};

TEST_F(SaleForms, TheSupplierFormAsksHowPaidMoneyIsSettledAndHoldsTheAmountToIt) {
  // Bought for 40,000 with 15,000 on credit, so 25,000 has been paid and is the most that can come
  // back.
  const auto phone = shop.phone({.id = u"p1"_s, .buyPrice = 40'000, .credit = 15'000});
  ReturnToSupplierForm form(actions, shop.shop.prompts, *phone);
  EXPECT_EQ(form.paid(), 25'000);
  EXPECT_EQ(form.amountText, u"25000"_s);
  EXPECT_EQ(form.amountHelp(), u"Up to PKR 25000"_s);
  EXPECT_FALSE(form.canConfirm()) << "a settlement must be chosen first";
  form.settlement = settlement_kind::refund;
  EXPECT_TRUE(form.asksForAmount());
  // Typed while a refund is chosen, then the choice moves to adjust, which hides the input. The
  // text still counts: it is read as 90,000 and held to 25,000.
  form.amountText = u"PKR 90,000"_s;
  form.settlement = settlement_kind::adjust;
  EXPECT_FALSE(form.asksForAmount());
  ASSERT_TRUE(form.confirm());
  EXPECT_EQ(returnOf(u"p1"_s)->settlement, settlement_kind::adjust);
  EXPECT_EQ(returnOf(u"p1"_s)->settlementAmount, 25'000) << "the edited amount, held to what was paid";
  EXPECT_EQ(shop.shop.prompts.toasts.back().message, u"Samsung A15 sent back to the supplier."_s);

  // Bought entirely on credit: nothing was paid, so there is nothing to settle and confirm() needs
  // no choice.
  const auto unpaid = shop.phone({.id = u"p2"_s, .buyPrice = 40'000, .credit = 40'000});
  ReturnToSupplierForm nothingPaid(actions, shop.shop.prompts, *unpaid);
  EXPECT_FALSE(nothingPaid.asksForSettlement());
  ASSERT_TRUE(nothingPaid.confirm());
  EXPECT_EQ(returnOf(u"p2"_s)->settlementAmount, 0);

  EXPECT_FALSE(ReturnToSupplierForm(actions, shop.shop.prompts, *unpaid).confirm()) << "already returned";
  EXPECT_EQ(shop.shop.prompts.toasts.back().kind, ToastKind::error);
}

TEST_F(SaleForms, TheEditSaleFormFillsOnceAndShowsTheLogNewestFirst) {
  shop.phone({.id = u"p1"_s,
              .buyDate = DateTime::local(2026, 3, 1),
              .sellDate = DateTime::local(2026, 3, 6),
              .sellPrice = 15'000,
              .buyer = u"Bilal"_s});
  PhoneRecord phone = *shop.stored(u"p1"_s);
  // The form shows this stored method as cash.
  phone.paymentMethod = u"qist"_s;
  // Covers three shapes of log line: a full one, a blank one, which is dropped, and one without a
  // user, which yields two parts instead of three.
  phone.qistLog = u"2026-03-07 | owner Khan | Customer Ali -> Bilal\n \n2026-03-08 | Sold price 14000 -> 15000"_s;
  shop.shop.box(boxes::phones).put(phone.clientId, phone);

  EditSaleForm form(shop.shop.dovra, editor, shop.shop.prompts, u"p1"_s);
  ASSERT_TRUE(form.isLoaded());
  EXPECT_EQ(form.priceText, u"15000"_s);
  EXPECT_EQ(form.paymentMethod, u"cash"_s);
  EXPECT_EQ(form.changeLog(), (QStringList{u"2026-03-08  ·  Sold price 14000 -> 15000"_s,
                                           u"2026-03-07  ·  owner Khan  ·  Customer Ali -> Bilal"_s}));

  // A refused save leaves the form usable: the error is shown, and the next successful save clears
  // it.
  form.priceText = u"0"_s;
  EXPECT_FALSE(form.save());
  EXPECT_EQ(form.error(), u"Enter a valid amount"_s);
  form.priceText = u"16,000"_s;
  ASSERT_TRUE(form.save());
  EXPECT_EQ(form.error(), QString());
  EXPECT_EQ(shop.stored(u"p1"_s)->sellPrice, 16'000);
  EXPECT_EQ(shop.shop.prompts.toasts.back().title, u"Sale updated"_s);
  EXPECT_FALSE(EditSaleForm(shop.shop.dovra, editor, shop.shop.prompts, u"missing"_s).isLoaded());
}

}  // namespace
}  // namespace kelvaro
