#include "modules/accounting/payment_accounts.h"

#include <gtest/gtest.h>

#include "core/expenses/expense_list.h"
#include "modules/accounting/buy_account.h"
#include "modules/accounting/cash_book_reconciler.h"
#include "modules/accounting/cash_book_settings.h"
#include "support/cash_records.h"
#include "support/shop_fixture.h"
#include "support/stored_invoice_returns.h"

namespace kelvaro {
namespace {

class PaymentAccountsTest : public testing::Test {
protected:
  std::vector<PaymentChoice> choices() { return PaymentAccounts(shop.dovra).choices(records.shopId); }

  test::ShopFixture shop;
  test::CashRecords records{shop};
};

TEST_F(PaymentAccountsTest, AShopWithoutAccountsIsOfferedCashAndBank) {
  EXPECT_EQ(choices(), (std::vector<PaymentChoice>{{u"cash"_s, u"Cash"_s}, {u"bank"_s, u"Bank Transfer"_s}}));
}

TEST_F(PaymentAccountsTest, CashComesFirstThenBanksByNameEachPrimaryUnderItsToken) {
  const QString till = records.account(u"Till"_s);
  const QString zeta = records.account(u"Zeta"_s, account_type::bank);
  const QString alpha = records.account(u"alpha"_s, account_type::bank);
  records.markDeleted(boxes::accounts, records.account(u"Old drawer"_s));
  records.account(u"Rent"_s, account_type::expense);

  EXPECT_EQ(choices(), (std::vector<PaymentChoice>{
                           {u"cash"_s, u"Till"_s}, {u"acct:"_s + alpha, u"alpha"_s}, {u"bank"_s, u"Zeta"_s}}));
  CashBookSettings(shop.dovra).setAccount(records.shopId, u"bank"_s, alpha);
  EXPECT_EQ(choices()[1], (PaymentChoice{u"bank"_s, u"alpha"_s}));
  (void)till;
  (void)zeta;
}

// The account a picker shows for a token is the one its money is posted to.
TEST_F(PaymentAccountsTest, TheBankAccountOfferedAsBankIsTheOneTheCashBookPostsTo) {
  records.account(u"Zeta"_s, account_type::bank);
  const QString meezan = records.account(u"Meezan Bank"_s, account_type::bank);
  EXPECT_EQ(PaymentAccounts(shop.dovra).primary(records.shopId, u"bank"_s)->clientId, meezan);

  CashBookSettings(shop.dovra).enable(records.shopId, Clock::now());
  const QString phone = records.buyPhone({.price = 5'000});
  BuyAccount(shop.dovra).set(records.shopId, phone, u"bank"_s);
  ExpenseList expenses(shop.box(boxes::expenses));
  test::StoredInvoiceReturns returns(shop.dovra);
  CashBookReconciler(shop.dovra, expenses, returns, records.shopId).reconcile();
  EXPECT_EQ(shop.box(boxes::vouchers).get(u"cb:purchase:"_s + phone + u":5000:bank"_s)->accountClientId, meezan);
}

TEST_F(PaymentAccountsTest, TokensReadAsTheirAccountOrTheirWayOfPaying) {
  const QString removed = records.account(u"Old Bank"_s, account_type::bank);
  records.markDeleted(boxes::accounts, removed);
  const PaymentAccounts accounts(shop.dovra);
  EXPECT_EQ(accounts.labelFor(u"cash"_s), u"Cash"_s);
  EXPECT_EQ(accounts.labelFor(u"jazzcash"_s), u"Bank Transfer"_s);
  EXPECT_EQ(accounts.labelFor(u"acct:"_s + removed), u"Old Bank"_s);
  EXPECT_EQ(accounts.labelFor(u"acct:gone"_s), u"Account"_s);
  EXPECT_EQ(paymentMethodLabel(u"acct:"_s + removed, accounts.accountNames()), u"Old Bank"_s);
}

TEST_F(PaymentAccountsTest, ACashPurchaseLeavesTheTokenOfAnEarlierOneAndEachShopReadsItsOwn) {
  BuyAccount buyAccounts(shop.dovra);
  buyAccounts.set(records.shopId, u"phone-1"_s, u"bank"_s);
  buyAccounts.set(records.shopId, u"phone-1"_s, u"cash"_s);
  buyAccounts.set(u"shop-2"_s, u"phone-2"_s, u"easypaisa"_s);

  EXPECT_EQ(buyAccounts.tokenOf(u"phone-1"_s), u"bank"_s);
  EXPECT_EQ(buyAccounts.map(records.shopId), (QHash<QString, QString>{{u"phone-1"_s, u"bank"_s}}));
  EXPECT_EQ(buyAccounts.map().size(), 2);
  EXPECT_EQ(buyAccounts.tokenOf(u"phone-2"_s, records.shopId), std::nullopt);
}

TEST(CashBookSettingsTest, AShopWithoutSettingsIsOffAndOneWriteKeepsTheRest) {
  test::ShopFixture shop;
  CashBookSettings settings(shop.dovra);
  EXPECT_FALSE(settings.isEnabled(u"shop-1"_s));
  EXPECT_EQ(settings.since(u"shop-1"_s), std::nullopt);
  EXPECT_EQ(settings.accountFor(u"shop-1"_s, u"cash"_s), std::nullopt);

  settings.enable(u"shop-1"_s, DateTime::local(2026, 3, 9, 15, 30));
  settings.setAccount(u"shop-1"_s, u"bank"_s, u"account-1"_s);
  settings.disable(u"shop-1"_s);
  EXPECT_FALSE(settings.isEnabled(u"shop-1"_s));
  EXPECT_EQ(settings.since(u"shop-1"_s), DateTime::local(2026, 3, 9));
  EXPECT_EQ(settings.accountFor(u"shop-1"_s, u"bank"_s), u"account-1"_s);
  EXPECT_EQ(shop.box(boxes::settings).get(CashBookSettings::keyFor(u"shop-1"_s))->as<ValueMap>()[1].second,
            Value(u"2026-03-09T00:00:00.000"_s));

  shop.box(boxes::settings).put(CashBookSettings::keyFor(u"shop-2"_s), u"not a map"_s);
  EXPECT_FALSE(settings.isEnabled(u"shop-2"_s));
}

}  // namespace
}  // namespace kelvaro
