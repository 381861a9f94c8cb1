/*
 * Drives the quotation service through saving, listing, searching and deleting. A save returns the
 * stored record, or null when it is refused, and the service keeps a list of saved quotations that
 * follows saves and deletes. What is allowed depends on the signed-in user, so a test signs in
 * someone else to take a right away. Box revisions show that a refused call wrote nothing.
 */
#include "modules/quotation/quotation_service.h"

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "support/recording_sync.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using test::ShopFixture;

SavedQuotationItem line(QString kind, Rupees price, qint64 qty) {
  return {.kind = std::move(kind), .model = u"Item"_s, .price = price, .qty = qty};
}

class Quotations : public testing::Test {
protected:
  Quotations() { test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s)); }

  // Built on first use, after the constructor has signed the owner in. Services takes over
  // ownership and service_ only points to it. Later calls get the same service, so its list and
  // search text last through a test.
  QuotationService& service() {
    if (!service_) {
      service_ =
          &Services::put(std::make_unique<QuotationService>(shop.dovra, test::sessionOf(shop), shop.prompts, sync));
    }
    return *service_;
  }

  ShopFixture shop;
  test::RecordingSync sync;
  QuotationService* service_ = nullptr;
};

TEST_F(Quotations, ASavedQuotationTotalsItsLinesAndExpiresAfterItsDays) {
  const std::vector<SavedQuotationItem> lines{line(u"phone"_s, 50'000, 1), line(u"product"_s, 1'200, 2),
                                              line(u"adjust"_s, -400, 1)};
  const auto saved = service().saveLines(lines, u"  Ali  "_s, u"   "_s, u" "_s, 7);
  ASSERT_TRUE(saved);
  // 50,000 + 2 × 1,200 - 400 = 52,000: an adjustment is a line with a negative price.
  EXPECT_EQ(saved->total, 52'000);
  EXPECT_EQ(saved->customerName, u"Ali"_s);
  EXPECT_EQ(saved->customerPhone, std::nullopt);
  EXPECT_EQ(saved->notes, std::nullopt);
  EXPECT_EQ(saved->shopId, u"shop1"_s);
  EXPECT_EQ(saved->expiresAt, DateTime::local(2026, 3, 16, 10));  // the fixture's clock stands at 9 March, 10:00
  EXPECT_EQ(saved->items().size(), 3u);
  EXPECT_EQ(service().saved().value(), Records<SavedQuotation>{saved});
  EXPECT_EQ(shop.box(boxes::shopExtras).length(), 0);  // no branch tag for the main branch

  // 0 days means the quotation never expires.
  EXPECT_FALSE(service().saveLines(lines, {}, {}, {}, 0)->expiresAt.has_value());
  const quint64 before = shop.box(boxes::savedQuotations).revision();
  // A quotation without lines is refused, so the list stays at the two saved above.
  EXPECT_EQ(service().saveLines({}, u"Ali"_s, {}, {}, 7), nullptr);
  EXPECT_EQ(shop.box(boxes::savedQuotations).revision(), before);
  EXPECT_EQ(service().saved().value().size(), 2u);
}

TEST_F(Quotations, DeletedOnesLeaveTheListAndSearchFindsNamesAndPhones) {
  const std::vector<SavedQuotationItem> lines{line(u"phone"_s, 1'000, 1)};
  const auto ali = service().saveLines(lines, u"ALI RAZA"_s, u"0300-1234567"_s, {}, 7);
  // The list runs from newest to oldest; a minute between the saves gives them different times to
  // sort by.
  shop.clock.advance(std::chrono::minutes(1));
  const auto sara = service().saveLines(lines, u"Sara"_s, u"0311-7654321"_s, {}, 7);
  EXPECT_EQ(service().saved().value(), (Records<SavedQuotation>{sara, ali}));

  // The search is trimmed and ignores case, so " ali " finds "ALI RAZA". It also matches part of a
  // phone number, and blank text lifts the filter.
  service().setSavedSearch(u" ali "_s);
  EXPECT_EQ(service().filteredSaved(), Records<SavedQuotation>{ali});
  service().setSavedSearch(u"7654"_s);
  EXPECT_EQ(service().filteredSaved(), Records<SavedQuotation>{sara});
  service().setSavedSearch(u"   "_s);
  EXPECT_EQ(service().filteredSaved().size(), 2u);

  // Deleting only flags the record: it leaves the list, even after a reload, but stays in the box.
  EXPECT_TRUE(service().deleteSaved(sara->clientId));
  EXPECT_EQ(service().saved().value().size(), 1u);
  EXPECT_FALSE(service().deleteSaved(u"no-such-quotation"_s));
  service().reloadSaved();
  EXPECT_EQ(service().saved().value().size(), 1u);
  EXPECT_TRUE(shop.box(boxes::savedQuotations).get(sara->clientId)->isDeleted);
}

TEST_F(Quotations, StaffWithoutTheRightSaveAndDeleteNothing) {
  // Saved by the owner, so that the cashier has something real to delete.
  const auto kept = service().saveLines(std::vector{line(u"phone"_s, 1'000, 1)}, u"Ali"_s, {}, {}, 7);
  test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
  Access::remember(u"cashier"_s, QStringList{u"quotations.view"_s});
  const quint64 before = shop.box(boxes::savedQuotations).revision();

  EXPECT_EQ(service().saveLines(std::vector{line(u"phone"_s, 1'000, 1)}, u"Ali"_s, {}, {}, 7), nullptr);
  EXPECT_FALSE(service().deleteSaved(kept->clientId));
  EXPECT_EQ(shop.box(boxes::savedQuotations).revision(), before);
  // Each of the two refusals shows its own toast.
  EXPECT_EQ(shop.prompts.toastTitles(), (std::vector<QString>{u"No access"_s, u"No access"_s}));
}

}  // namespace
}  // namespace kelvaro
