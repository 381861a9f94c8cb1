/*
 * Tests the page of saved quotations: counting items, handing one to the till, deleting, and
 * filtering by branch and expiry. Quotations are saved through the real QuotationService, and the
 * page reads them from there. What the page sends out ends in the PosInbox, the opened paths and
 * the recorded prompts. The page is created on first use, so what a test does before calling
 * page() is already in place when it is built.
 */
#include "desktop/quotations/quotations_page.h"

#include <QApplication>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/branches/branches.h"
#include "desktop/quotations/quotation_rows.h"
#include "modules/khata/pos_inbox.h"
#include "modules/quotation/quotation_service.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "ui/kit/register_page.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// The owner of "shop1" signed in, with the quotations service; the page is made when first asked for.
class QuotationsPage : public testing::Test {
protected:
  QuotationsPage() {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    // Services owns the service; the fixture keeps a plain pointer to it. The session is taken
    // from the shop, so the sign-in has to come first.
    quotations =
        &Services::put(std::make_unique<QuotationService>(shop.dovra, test::sessionOf(shop), shop.prompts, sync));
  }
  // Closes the page and lets pending events run while the shop, the inbox and the list of paths
  // still exist.
  ~QuotationsPage() override {
    page_.reset();
    QCoreApplication::processEvents();
  }
  QuotationScreen& page() {
    if (!page_) {
      page_ = std::make_unique<QuotationScreen>(
          QuotationsPageSources{.quotations = *quotations,
                                .inbox = inbox,
                                .prompts = shop.prompts,
                                .open = [this](const QString& path) { opened.push_back(path); },
                                .openDocument = [](SavedQuotation) { return []() -> QCoro::Task<> { co_return; }(); }});
      page_->resize(1300, 900);
      page_->show();
      QCoreApplication::processEvents();
    }
    return *page_;
  }
  // Saves three lines of different kinds: a phone, a product with a quantity of 2 and a negative
  // adjustment. The last argument is how many days the offer stands.
  Shared<SavedQuotation> quote(const QString& customer) {
    const std::vector<SavedQuotationItem> lines{
        {.kind = quotation_item_kind::phone,
         .id = u"phone-1"_s,
         .brand = u"Samsung"_s,
         .model = u"A15"_s,
         .price = 42'000},
        {.kind = quotation_item_kind::product, .id = u"charger"_s, .model = u"Charger"_s, .price = 1'500, .qty = 2},
        {.kind = quotation_item_kind::adjust, .model = u"Discount"_s, .price = -500}};
    return quotations->saveLines(lines, customer, u"0300 1112223"_s, {}, 7);
  }
  // Reads page_ directly and does not create it, so page() must have been called before.
  QString cell(int row, int column) const {
    return page_->rows().data(page_->rows().index(row, column), Qt::DisplayRole).toString();
  }

  test::ShopFixture shop;
  test::RecordingSync sync;
  QuotationService* quotations = nullptr;
  PosInbox inbox;
  std::vector<QString> opened;
  std::unique_ptr<QuotationScreen> page_;
};

TEST_F(QuotationsPage, ATillQuotationCountsItsItemsAndGoesToTheTillWithoutItsDiscount) {
  quote(u"Sara"_s);
  ASSERT_EQ(page().rows().rowCount(), 1);
  // Lines are counted, not pieces: the phone and the chargers make 2, though there are two
  // chargers, and the discount is not an item.
  EXPECT_EQ(cell(0, 2), u"2"_s);

  page().openInTill(0);
  ASSERT_EQ(inbox.pending().size(), 2u);
  EXPECT_EQ(inbox.pending()[0].price, 42'000);
  EXPECT_EQ(inbox.pending()[1].qty, 2);
  EXPECT_EQ(inbox.pendingBuyerName(), u"Sara"_s);
  EXPECT_EQ(inbox.pendingBuyerPhone(), u"0300 1112223"_s);
  EXPECT_EQ(opened, std::vector<QString>{u"/pos"_s});
}

TEST_F(QuotationsPage, WhoMayNotOpenTheTillOrDeleteIsRefusedWithNothingDone) {
  quote(u"Sara"_s);
  // The quotation is saved by the owner first; the user signed in now may only view, so both
  // actions below are refused.
  test::signIn(shop, test::userOf(u"viewer"_s, u"cashier"_s));
  Access::remember(u"viewer"_s, QStringList{u"quotations.view"_s});
  page().openInTill(0);
  page().remove(0);
  QCoreApplication::processEvents();

  EXPECT_TRUE(inbox.pending().empty());
  EXPECT_FALSE(inbox.pendingBuyerName());
  EXPECT_TRUE(opened.empty());
  // One toast for each refused action, in the order they were tried.
  EXPECT_EQ(shop.prompts.toastTitles(), (std::vector<QString>{u"No access"_s, u"No access"_s}));
  EXPECT_EQ(page().rows().rowCount(), 1);
}

TEST_F(QuotationsPage, ADeleteConfirmedSaysDeletedAndOneCancelledSaysNothing) {
  quote(u"Sara"_s);
  shop.prompts.confirmAnswers = {false, true};
  page().remove(0);
  QCoreApplication::processEvents();
  // No toast at this point also shows that saving the quotation raised none.
  EXPECT_TRUE(shop.prompts.toasts.empty());
  page().remove(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(shop.prompts.toastTitles(), std::vector<QString>{u"Deleted"_s});
  EXPECT_EQ(page().rows().rowCount(), 0);
}

TEST_F(QuotationsPage, ABranchChosenBeforeThePageWasFirstOpenedIsTheOneShown) {
  quote(u"At main"_s);
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  Branches::select(shop.dovra, saddar);
  quote(u"At Saddar"_s);
  Branches::select(shop.dovra, u"main"_s);
  // The reload happens while main is chosen, and nothing asks for another after the switch back.
  // The new page must therefore go by the branch chosen now, or it would show the wrong customer.
  quotations->reloadSaved();
  Branches::select(shop.dovra, saddar);

  ASSERT_EQ(page().rows().rowCount(), 1);
  EXPECT_EQ(cell(0, 0), u"At Saddar"_s);
}

TEST_F(QuotationsPage, OpenAndExpiredFollowTheClock) {
  quote(u"Sara"_s);
  page().setShow(QuotationScreen::Show::open);
  EXPECT_EQ(page().rows().rowCount(), 1);
  EXPECT_EQ(cell(0, 4), u"Until 16/03/2026"_s);
  // Eight days go past the seven the offer stands. The filter is set after the clock moves, so the
  // rows are worked out against the new time.
  shop.clock.advance(std::chrono::days(8));
  page().setShow(QuotationScreen::Show::expired);
  ASSERT_EQ(page().rows().rowCount(), 1);
  EXPECT_EQ(cell(0, 4), u"Expired"_s);
}

}  // namespace
}  // namespace kelvaro
