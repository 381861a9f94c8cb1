#include "ui/fields/payment_account_field.h"

#include "support/shop_fixture.h"

namespace kelvaro::ui {
namespace {

PaymentAccountField::Sources shopWithTwoAccounts(bool* cashBookOn = nullptr) {
  PaymentAccountField::Sources sources{
      .choices = [] { return std::vector<PaymentChoice>{{"cash", "Drawer"}, {"bank", "Meezan"}}; },
      .labelOf = [](const QString& token) { return token == "easypaisa" ? QString("Easypaisa") : QString("Account"); },
  };
  if (cashBookOn) {
    sources.cashBookOn = [cashBookOn] { return *cashBookOn; };
    sources.turnOn = [cashBookOn] { *cashBookOn = true; };
  }
  return sources;
}

TEST(PaymentAccountField, ShowsWhatTheFormWillSave) {
  struct Case {
    QString value;
    QString shown;
    std::size_t offered;
  };
  const Case cases[] = {
      {"bank", "bank", 2},
      // Not among the accounts: offered under its own name rather than shown as the drawer.
      {"easypaisa", "easypaisa", 3},
      {"acct:removed", "acct:removed", 3},
      // No value yet: the first account, and the caller keeps its empty value until the user picks.
      {"", "cash", 2},
  };
  for (const auto& c : cases) {
    QString told = "untouched";
    PaymentAccountField field(shopWithTwoAccounts(), c.value, [&](const QString& token) { told = token; });
    EXPECT_EQ(field.shownToken(), c.shown) << c.value.toStdString();
    EXPECT_EQ(field.offered().size(), c.offered) << c.value.toStdString();
    EXPECT_EQ(told, "untouched");
  }
  PaymentAccountField wallet(shopWithTwoAccounts(), "easypaisa", {});
  EXPECT_EQ(wallet.offered().back(), (PaymentChoice{"easypaisa", "Easypaisa"}));
}

TEST(PaymentAccountField, OffersToTurnTheCashBookOn) {
  bool cashBookOn = false;
  PaymentAccountField field(shopWithTwoAccounts(&cashBookOn), "cash", {});
  EXPECT_TRUE(field.showsNotice());
  cashBookOn = true;
  field.refresh();
  EXPECT_FALSE(field.showsNotice());
}

// Pages make the sources from an accounts reader made on the spot; the field reads through them long after.
TEST(PaymentAccountField, ReadsTheShopsAccountsLongAfterItsSourcesWereMade) {
  test::ShopFixture shop;
  PaymentAccounts(shop.dovra).ensureForShop("shop1");
  const PaymentAccountField::Sources sources =
      PaymentAccountField::sourcesFor(PaymentAccounts(shop.dovra), "shop1", nullptr);
  PaymentAccountField field(sources, "cash", {});
  EXPECT_EQ(field.offered(), (std::vector<PaymentChoice>{{"cash", "Cash Drawer"}, {"bank", "Bank"}}));
  EXPECT_EQ(sources.labelOf("easypaisa"), "Easypaisa");
  EXPECT_FALSE(field.showsNotice()) << "no cash book given, no notice";
}

}  // namespace
}  // namespace kelvaro::ui
