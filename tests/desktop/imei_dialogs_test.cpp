/*
 * Checks two dialogs about phones that share an IMEI: the question asked about a number already on
 * record, and the list of conflicting copies from which one can be removed. Both are coroutines,
 * so a test starts them in a small lambda, finds the dialog as a child of the shared window and
 * clicks a button by its label. It then runs the event loop until a result, a toast or a changed
 * list shows up. Texts are read from accessible names, and what a user may see or do follows from
 * the permissions remembered for the signed-in id.
 */
#include "ui/khata/imei_dialogs.h"

#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/pkr_formatter.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/feedback/dialog_frame.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::buttonOf;

class ImeiDialogs : public testing::Test {
protected:
  ImeiDialogs() {
    window.resize(1200, 800);
    window.show();
  }
  // The shop and the IMEI are the same whatever the id, so two unsold records in one box make a
  // conflict. `sold` adds the sale's date, price and buyer.
  static Shared<PhoneRecord> record(const QString& id, bool sold = false) {
    auto phone = std::make_shared<PhoneRecord>();
    phone->clientId = id;
    phone->shopId = u"shop1"_s;
    phone->brand = u"Apple"_s;
    phone->model = u"iPhone 13"_s;
    phone->imei = u"356938035643809"_s;
    phone->buyDate = DateTime::local(2026, 3, 1);
    phone->buyPrice = 150'000;
    phone->sellerName = u"City Mobiles"_s;
    if (sold) {
      phone->sellDate = DateTime::local(2026, 3, 5);
      phone->sellPrice = 170'000;
      phone->buyerName = u"Ali"_s;
    }
    return phone;
  }
  // Grants viewing and deleting but no right to buy prices, so costs show as a dash. The id must
  // be the same in both calls, as permissions are remembered per user.
  void withoutBuyPrices() {
    test::signIn(shop, test::userOf(u"u2"_s, u"staff"_s));
    Access::remember(u"u2"_s, QStringList{permission::khataView, permission::khataDelete});
  }
  /// Asks, then presses `label` in the dialog once it is open.
  std::optional<DuplicatePhoneAction> answer(DuplicatePhoneQuestion question, const QString& label,
                                             QStringList* shown = nullptr) {
    WindowDuplicatePhoneDialog dialogs(&window);
    // The outer optional says whether the dialog has answered, the inner one what it answered.
    // Cancel therefore still counts as a result, holding an empty choice.
    std::optional<std::optional<DuplicatePhoneAction>> result;
    // Everything goes in as a parameter, because a coroutine keeps its parameters in its own
    // frame, while captures would vanish with this temporary lambda. The body runs at once up to
    // its first wait, so the dialog can be looked up on the next line.
    [](WindowDuplicatePhoneDialog* asker, DuplicatePhoneQuestion asked,
       std::optional<std::optional<DuplicatePhoneAction>>* out) -> QCoro::Task<> {
      *out = co_await asker->ask(std::move(asked));
    }(&dialogs, std::move(question), &result);
    auto* dialog = window.findChild<QDialog*>();
    EXPECT_NE(dialog, nullptr);
    if (!dialog) return std::nullopt;
    // Read before the click, while the dialog is still open.
    if (shown) {
      for (auto* child : dialog->findChildren<QWidget*>()) {
        if (!child->accessibleName().isEmpty() && !child->isHidden()) *shown << child->accessibleName();
      }
    }
    QTest::mouseClick(buttonOf(dialog, label), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
    // Unanswered and cancelled both come back empty; the expectation above is what tells them
    // apart.
    return result.value_or(std::nullopt);
  }

  test::ShopFixture shop;
  QWidget window;
};

TEST_F(ImeiDialogs, APhoneInStockCanOnlyBeViewedOrEditedAndHidesItsCostWithoutTheRight) {
  withoutBuyPrices();
  QStringList shown;
  const auto chosen =
      answer({.historyCount = 1, .imei = u"356938035643809"_s, .record = record(u"p1"_s)}, u"View Phone"_s, &shown);
  EXPECT_EQ(chosen, DuplicatePhoneAction::view);
  EXPECT_TRUE(shown.contains(u"Purchase Price: —"_s)) << shown.join(u" | "_s).toStdString();
  EXPECT_TRUE(shown.contains(u"Status: In Stock"_s));
  EXPECT_TRUE(shown.contains(u"Edit Details"_s));
  EXPECT_FALSE(shown.contains(u"Buy Again"_s)) << "a phone in stock cannot be bought a second time";
}

TEST_F(ImeiDialogs, ASoldPhoneOffersBuyingItAgainWithItsWarnings) {
  QStringList shown;
  const auto chosen = answer({.historyCount = 2,
                              .imei = u"356938035643809"_s,
                              .record = record(u"p1"_s, true),
                              .warnings = {u"You sold this phone to Ali."_s}},
                             u"Buy Again"_s, &shown);
  EXPECT_EQ(chosen, DuplicatePhoneAction::buyAgain);
  EXPECT_TRUE(shown.contains(u"Sell Price: "_s + PkrFormatter::format(170'000))) << shown.join(u" | "_s).toStdString();
  EXPECT_TRUE(shown.contains(u"History: 2"_s));
  EXPECT_EQ(answer({.historyCount = 2, .imei = u"356938035643809"_s, .record = record(u"p1"_s, true)}, u"Cancel"_s),
            std::nullopt)
      << "closing is no choice";
}

TEST_F(ImeiDialogs, RemovingACopyLeavesOneInStockAndTheListClears) {
  for (const auto& copy : {record(u"p1"_s), record(u"p2"_s)}) shop.box(boxes::phones).put(copy->clientId, *copy);
  // The builder hands over ownership, and returns null once no conflict is left, which the end of
  // this test relies on.
  std::unique_ptr<QWidget> alert(buildImeiConflictAlert(shop.dovra, u"shop1"_s, {}));
  ASSERT_NE(alert, nullptr);
  // This user may still delete, so the removal goes through, but the purchase price is hidden and
  // each line below ends in a dash.
  withoutBuyPrices();

  bool closed = false;
  [](QWidget* over, DovraService* dovra, UserPrompts* prompts, bool* done) -> QCoro::Task<> {
    co_await showImeiConflictsDialog(over, *dovra, *prompts, u"shop1"_s);
    *done = true;
  }(&window, &shop.dovra, &shop.prompts, &closed);
  auto* dialog = window.findChild<QDialog*>();
  ASSERT_NE(dialog, nullptr);
  QCoreApplication::processEvents();
  // Searches the dialog afresh on each call, because the rows change after a removal.
  const auto lines = [&] {
    QStringList found;
    for (auto* child : dialog->findChildren<QWidget*>()) {
      if (child->isVisible() && child->accessibleName().startsWith(u"Bought")) found << child->accessibleName();
    }
    return found;
  };
  EXPECT_EQ(lines(),
            (QStringList{u"Bought 01/03/2026 from City Mobiles · —"_s, u"Bought 01/03/2026 from City Mobiles · —"_s}));
  QTest::mouseClick(buttonOf(dialog, u"Remove this copy"_s), Qt::LeftButton);
  // One removal empties the whole list: a single remaining phone no longer conflicts with
  // anything.
  EXPECT_TRUE(QTest::qWaitFor([&] { return lines().isEmpty(); }));
  ASSERT_EQ(shop.prompts.confirmations.size(), 1u);
  EXPECT_EQ(shop.prompts.confirmations.front().title, u"Remove this copy?");
  // A removed phone stays in the box, marked as deleted, so it can still be fetched by its id.
  EXPECT_TRUE(shop.box(boxes::phones).get(u"p1"_s)->isDeleted);
  EXPECT_FALSE(shop.box(boxes::phones).get(u"p2"_s)->isDeleted);
  EXPECT_EQ(buildImeiConflictAlert(shop.dovra, u"shop1"_s, {}), nullptr);

  // An empty list does not close the dialog. The coroutine sets `closed`, a local of this test, so
  // the test waits for it before returning.
  QTest::mouseClick(buttonOf(dialog, u"Close"_s), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }));
}

TEST_F(ImeiDialogs, WithoutTheRightToRemoveNothingIsAskedAndOneToastSaysSo) {
  for (const auto& copy : {record(u"p1"_s), record(u"p2"_s)}) shop.box(boxes::phones).put(copy->clientId, *copy);
  test::signIn(shop, test::userOf(u"u3"_s, u"staff"_s));
  // Viewing only: the button is still there to press, but the press ends in a toast.
  Access::remember(u"u3"_s, QStringList{permission::khataView});

  [](QWidget* over, DovraService* dovra, UserPrompts* prompts) -> QCoro::Task<> {
    co_await showImeiConflictsDialog(over, *dovra, *prompts, u"shop1"_s);
  }(&window, &shop.dovra, &shop.prompts);
  auto* dialog = window.findChild<QDialog*>();
  ASSERT_NE(dialog, nullptr);
  QCoreApplication::processEvents();
  QTest::mouseClick(buttonOf(dialog, u"Remove this copy"_s), Qt::LeftButton);
  // The lists do not change on a refusal, so the toast is the signal to wait for. The checks after
  // it would prove nothing if they ran earlier.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shop.prompts.toasts.empty(); }));

  EXPECT_TRUE(shop.prompts.confirmations.empty());
  EXPECT_EQ(shop.prompts.toasts.size(), 1u);
  EXPECT_FALSE(shop.box(boxes::phones).get(u"p1"_s)->isDeleted);
  EXPECT_FALSE(shop.box(boxes::phones).get(u"p2"_s)->isDeleted);
  QTest::mouseClick(buttonOf(dialog, u"Close"_s), Qt::LeftButton);
  QCoreApplication::processEvents();
}

}  // namespace
}  // namespace kelvaro
