/*
 * Runs RepairsNotifier over a shop fixture and checks what it stores, what its state shows, and
 * which toasts, audit events and sync requests follow. Tests change tickets through the notifier,
 * then read the ticket box directly to see the stored record, or the state to see the filtered
 * list. Downloads are imitated by putting a changed ticket straight into the box, behind the
 * notifier's back. A refused change has to return false or null, raise a toast and leave the box's
 * revision as it was.
 */
#include "modules/repairs/repairs_notifier.h"

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/branches/branches.h"
#include "modules/accounting/date_lock.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

class Repairs : public testing::Test {
protected:
  // Signs the owner in before any test body runs, so the notifier is built with a session already
  // in place.
  Repairs() { test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s)); }

  // Builds the notifier on first use and hands its ownership to Services. Later calls return the
  // same object, so filter, search and sort choices carry over between calls within a test.
  RepairsNotifier& repairs() {
    if (!notifier_) {
      notifier_ =
          &Services::put(std::make_unique<RepairsNotifier>(shop.dovra, test::sessionOf(shop), shop.prompts, sync));
    }
    return *notifier_;
  }

  // The received date comes from the clock at the moment of the call, so advancing the clock
  // between tickets fixes their order by date. IMEI and issue are the same on each ticket.
  static RepairDetails details(QString name, OptionalText phone = std::nullopt, OptionalText brand = std::nullopt) {
    return {.customerName = std::move(name),
            .customerPhone = std::move(phone),
            .deviceBrand = std::move(brand),
            .deviceImei = u"356789012345678"_s,
            .issueDescription = u"Cracked screen"_s,
            .estimatedCost = 15'000,
            .receivedDate = Clock::now()};
  }

  // Reads the box and not the notifier's state, so it also finds tickets that are deleted or
  // filtered out.
  Shared<RepairTicket> stored(const QString& id) { return shop.box(boxes::repairTickets).get(id); }

  // Keeps the order of the list, so comparisons check sorting as well as filtering.
  std::vector<QString> namesShown() {
    std::vector<QString> names;
    for (const auto& ticket : repairs().state().tickets()) names.push_back(ticket->customerName);
    return names;
  }

  test::ShopFixture shop;
  test::RecordingSync sync;
  // Borrowed: Services holds the object.
  RepairsNotifier* notifier_ = nullptr;
};

TEST_F(Repairs, ATicketGoesFromReceivedToDeliveredAndLeavesTheOpenList) {
  const auto ticket = repairs().createTicket(details(u"Ziv Ridu "_s));
  ASSERT_TRUE(ticket);
  EXPECT_EQ(ticket->status, repair_status::received);
  EXPECT_EQ(ticket->shopId, u"shop1"_s);
  // With no phone given, the key is the customer's name, trimmed and in lower case.
  EXPECT_EQ(ticket->customerKey, u"ziv ridu"_s);
  EXPECT_FALSE(ticket->isPaid || ticket->isSynced || ticket->isDeleted);
  EXPECT_EQ(repairs().state().openCount(), 1);

  shop.clock.advance(std::chrono::hours(2));
  EXPECT_TRUE(repairs().setStatus(ticket->clientId, repair_status::completed));
  EXPECT_EQ(stored(ticket->clientId)->finalCost, std::nullopt);  // the estimate stays the cost shown
  EXPECT_EQ(stored(ticket->clientId)->completedAt, Clock::now());
  // Setting the status it already has is allowed, and is how a final cost can be added later.
  EXPECT_TRUE(repairs().setStatus(ticket->clientId, repair_status::completed, 12'000));
  EXPECT_EQ(stored(ticket->clientId)->finalCost, 12'000);

  EXPECT_TRUE(repairs().setStatus(ticket->clientId, repair_status::delivered));
  const auto delivered = stored(ticket->clientId);
  // Delivery also marks the ticket paid and stamps the delivery time, with no separate call for
  // payment.
  EXPECT_TRUE(delivered->isPaid);
  EXPECT_EQ(delivered->deliveredAt, Clock::now());
  EXPECT_FALSE(delivered->isSynced);
  EXPECT_EQ(repairs().state().openCount(), 0);
  EXPECT_TRUE(repairs().state().tickets().empty());
  repairs().setStatusFilter(RepairsState::allFilter);
  EXPECT_EQ(repairs().state().tickets().size(), 1u);
  // One request for the creation and one for each of the three status moves; changing the filter
  // adds none.
  EXPECT_EQ(sync.requests, 4);
}

TEST_F(Repairs, FilterSearchAndSortPickTheTicketsShown) {
  repairs().createTicket(details(u"Bilal"_s, u"0300-1112223"_s, u"Samsung"_s));
  // Without a gap between the tickets their dates would be equal, and the newest-first order below
  // would not be settled.
  shop.clock.advance(std::chrono::minutes(1));
  const auto ali = repairs().createTicket(details(u"Ali"_s, u"  0311-4445556 "_s, u"Tecno"_s));
  // A phone number takes precedence over the name as the key, with the spaces around it removed.
  EXPECT_EQ(ali->customerKey, u"0311-4445556"_s);
  shop.clock.advance(std::chrono::minutes(1));
  const auto cancelled = repairs().createTicket(details(u"Zara"_s));
  repairs().setStatus(cancelled->clientId, repair_status::cancelled);

  // The starting filter shows open tickets, so the cancelled Zara is missing until the filter
  // changes.
  EXPECT_EQ(namesShown(), (std::vector{u"Ali"_s, u"Bilal"_s}));
  repairs().setStatusFilter(RepairsState::allFilter);
  EXPECT_EQ(namesShown(), (std::vector{u"Zara"_s, u"Ali"_s, u"Bilal"_s}));
  repairs().setStatusFilter(repair_status::cancelled);
  EXPECT_EQ(namesShown(), std::vector{u"Zara"_s});
  repairs().setStatusFilter(RepairsState::allFilter);

  // The first query matches the brand despite its spaces and capitals, the second a part of Ali's
  // phone number. The last two would match all three tickets if those fields were searched.
  const std::pair<QString, std::vector<QString>> searches[] = {
      {u" SAMSUNG "_s, {u"Bilal"_s}},
      {u"4445"_s, {u"Ali"_s}},
      {u"35678901"_s, {}},  // the IMEI is not searched
      {u"cracked"_s, {}},   // nor the issue
  };
  for (const auto& [query, names] : searches) {
    repairs().setSearch(query);
    EXPECT_EQ(namesShown(), names) << query.toStdString();
    // The open count ignores the search: Ali and Bilal stay counted even when the list shown is
    // empty.
    EXPECT_EQ(repairs().state().openCount(), 2);
  }
  repairs().setSearch({});
  repairs().setSort(ListSort::nameAsc);
  EXPECT_EQ(namesShown(), (std::vector{u"Ali"_s, u"Bilal"_s, u"Zara"_s}));

  // Sign-out and sign-in again start from the first choices.
  test::signIn(shop, test::userOf(u"owner2"_s, u"owner"_s));
  EXPECT_EQ(repairs().state().statusFilter, RepairsState::openFilter);
  EXPECT_EQ(repairs().state().sort, ListSort::dateNewest);
}

TEST_F(Repairs, AnEditKeepsTheStatusADownloadBroughtIn) {
  const auto ticket = repairs().createTicket(details(u"Ali"_s));
  // A download moved the ticket on while the form stood open.
  RepairTicket downloaded = *ticket;
  downloaded.status = repair_status::inProgress;
  downloaded.technicianNote = u"Screen ordered"_s;
  shop.box(boxes::repairTickets).put(ticket->clientId, downloaded);

  RepairDetails edited = details(u"Ali Raza"_s, u"0300-1234567"_s);
  edited.technicianNote = u"Screen ordered"_s;
  EXPECT_TRUE(repairs().updateTicket(ticket->clientId, edited));
  const auto saved = stored(ticket->clientId);
  // The edit has to start from the stored record. Working from the ticket as it was first created
  // would put the status back to received.
  EXPECT_EQ(saved->status, repair_status::inProgress);
  EXPECT_EQ(saved->customerName, u"Ali Raza"_s);
  // The key is worked out again on an edit: it was the name, and becomes the phone number now that
  // there is one.
  EXPECT_EQ(saved->customerKey, u"0300-1234567"_s);
  // An edit leaves no audit event, so the single event found further down belongs to the deletion.
  EXPECT_EQ(shop.box(boxes::auditEvents).length(), 0);

  EXPECT_TRUE(repairs().deleteTicket(ticket->clientId));
  // Deletion sets a flag and keeps the record in the box, while the notifier's state drops it.
  EXPECT_TRUE(stored(ticket->clientId)->isDeleted);
  EXPECT_TRUE(repairs().state().allTickets.empty());
  ASSERT_EQ(shop.box(boxes::auditEvents).length(), 1);
  const AuditEvent& event = *shop.box(boxes::auditEvents).values().begin();
  EXPECT_EQ(event.action, u"repair.delete"_s);
  EXPECT_EQ(event.summary, u"Deleted repair ticket "_s + ticket->clientId);

  // Gone by now: nothing is written and the toast says so.
  const quint64 before = shop.box(boxes::repairTickets).revision();
  // A deleted ticket is refused just like an id that was never stored, with one "Error" toast for
  // each attempt.
  EXPECT_FALSE(repairs().setStatus(ticket->clientId, repair_status::completed));
  EXPECT_FALSE(repairs().updateTicket(u"missing"_s, edited));
  EXPECT_EQ(shop.box(boxes::repairTickets).revision(), before);
  EXPECT_EQ(shop.prompts.toastTitles(), (std::vector{u"Error"_s, u"Error"_s}));
}

TEST_F(Repairs, AStatusMoveKeepsWhatADownloadBroughtInMeanwhile) {
  const auto ticket = repairs().createTicket(details(u"Ali"_s));
  // The copy the detail dialog was opened with is the one before the download.
  const Shared<RepairTicket> shown = repairs().state().tickets().front();
  RepairTicket downloaded = *ticket;
  downloaded.technicianNote = u"Screen ordered"_s;
  downloaded.deviceModel = u"Galaxy A15"_s;
  downloaded.estimatedCost = 18'000;
  shop.box(boxes::repairTickets).put(ticket->clientId, downloaded);

  // Only the id is taken from the old copy. Writing that copy back would lose the note, the model
  // and the 18,000 estimate; the 17,500 goes into the final cost beside it.
  EXPECT_TRUE(repairs().setStatus(shown->clientId, repair_status::completed, 17'500));
  const auto saved = stored(ticket->clientId);
  EXPECT_EQ(saved->status, repair_status::completed);
  EXPECT_EQ(saved->finalCost, 17'500);
  EXPECT_EQ(saved->technicianNote, OptionalText(u"Screen ordered"_s));
  EXPECT_EQ(saved->deviceModel, OptionalText(u"Galaxy A15"_s));
  EXPECT_EQ(saved->estimatedCost, 18'000);
}

TEST_F(Repairs, ALockedDeliveryDayOrAMissingRightWritesNothing) {
  const auto ticket = repairs().createTicket(details(u"Ali"_s));
  // Delivered before the lock is set, so the ticket's delivery day falls within the locked period.
  repairs().setStatus(ticket->clientId, repair_status::delivered);
  DateLock(shop.dovra).set(u"shop1"_s, Clock::now());
  const quint64 before = shop.box(boxes::repairTickets).revision();

  EXPECT_FALSE(repairs().updateTicket(ticket->clientId, details(u"Someone else"_s)));
  EXPECT_FALSE(repairs().setStatus(ticket->clientId, repair_status::cancelled));
  EXPECT_FALSE(repairs().deleteTicket(ticket->clientId));
  // One toast for each of the three refusals: edit, status move and deletion.
  EXPECT_EQ(shop.prompts.toastTitles(), std::vector<QString>(3, u"Books locked"_s));
  EXPECT_EQ(shop.box(boxes::repairTickets).revision(), before);
  EXPECT_EQ(shop.box(boxes::auditEvents).length(), 0);

  test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
  // These rights cover viewing and editing, which is not enough for creating or deleting.
  Access::remember(u"cashier"_s, QStringList{u"repairs.view"_s, u"repairs.edit"_s});
  // Drops the three lock toasts so that the next check counts the two refusals for missing rights
  // alone.
  shop.prompts.toasts.clear();
  EXPECT_EQ(repairs().createTicket(details(u"Sara"_s)), nullptr);
  // The lock still stands, yet the toast is "No access" and not "Books locked": the right is
  // checked before the date.
  EXPECT_FALSE(repairs().deleteTicket(ticket->clientId));
  EXPECT_EQ(shop.prompts.toastTitles(), std::vector<QString>(2, u"No access"_s));
  EXPECT_EQ(shop.box(boxes::repairTickets).revision(), before);
}

TEST_F(Repairs, TicketsFollowTheShopAndTheBranchShown) {
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  const auto atMain = repairs().createTicket(details(u"Main"_s));
  Branches::select(shop.dovra, saddar);
  const auto atSaddar = repairs().createTicket(details(u"Saddar"_s));
  // Put straight into the box under another shop's id; it must stay out of the list under each
  // branch choice below.
  RepairTicket elsewhere;
  elsewhere.clientId = u"other-shop"_s;
  elsewhere.shopId = u"shop2"_s;
  elsewhere.customerName = u"Elsewhere"_s;
  shop.box(boxes::repairTickets).put(elsewhere.clientId, elsewhere);

  EXPECT_EQ(repairs().state().allTickets, Records<RepairTicket>{atSaddar});
  Branches::select(shop.dovra, u"main"_s);
  EXPECT_EQ(repairs().state().allTickets, Records<RepairTicket>{atMain});
  // No branch selected means every branch of this shop, so both tickets appear, but still not the
  // one from shop2.
  Branches::select(shop.dovra, std::nullopt);
  EXPECT_EQ(repairs().state().allTickets.size(), 2u);
}

TEST(RepairTicketNumber, IsTheFirstSixCharactersWithoutDashes) {
  EXPECT_EQ(repairTicketNumber(u"a1b2-c3"_s), u"RJ-A1B2C3"_s);
  // An id with fewer than six characters is used whole, without padding. Letters come out in
  // capitals.
  EXPECT_EQ(repairTicketNumber(u"ab-c"_s), u"RJ-ABC"_s);
  EXPECT_EQ(repairTicketNumber(u"3f2504e0-4f89-41d3-9a0c-0305e82c3301"_s), u"RJ-3F2504"_s);
}

}  // namespace
}  // namespace kelvaro
