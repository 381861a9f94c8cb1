/*
 * Checks how the sync state is turned into a label and a tone, first on hand-made values and then
 * through a watch that follows a real sync service.
 */
#include "core/providers/sync_status.h"

#include <gtest/gtest.h>

#include "core/services/api_service.h"
#include "core/sync/sync_service.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

TEST(SyncLine, ShowsTheMostPressingState) {
  const DateTime at = test::ShopFixture::startTime();
  struct Case {
    SyncStatus status;
    QString label;
    SyncStatus::Tone tone;
  };
  for (const Case& c : {
           // Label and tone are decided separately: a run in progress takes the label even with an
           // error present, while the error still sets the tone. An error in turn goes before the
           // pending count, and the count before the last sync time.
           Case{{.isSyncing = true, .pendingCount = 3, .lastError = u"x"_s}, u"Syncing…"_s, SyncStatus::Tone::failed},
           Case{{.pendingCount = 3, .lastError = u"Phones failed: 500"_s}, u"Sync failed"_s, SyncStatus::Tone::failed},
           Case{{}, u"Not synced yet"_s, SyncStatus::Tone::synced},
           Case{{.lastSyncAt = at}, u"Synced"_s, SyncStatus::Tone::synced},
           Case{{.pendingCount = 3, .lastSyncAt = at}, u"3 pending"_s, SyncStatus::Tone::pending},
       }) {
    EXPECT_EQ(c.status.label(), c.label);
    EXPECT_EQ(c.status.tone(), c.tone) << c.label.toStdString();
  }
}

TEST(SyncLine, FollowsTheSyncService) {
  test::ShopFixture shop;
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  Services::put(std::make_unique<ApiService>(ApiService::Options{.baseUrl = QUrl(u"http://127.0.0.1:9/api/v1"_s)}));
  auto& sync = Services::put(std::make_unique<SyncService>());
  SyncStatusWatch watch(sync);
  int rebuilds = 0;
  const auto counted = watch.changed().connect([&] { ++rebuilds; });
  EXPECT_EQ(watch.value().pendingCount, 0);

  PhoneRecord phone;
  phone.clientId = u"p1"_s;
  phone.shopId = u"shop1"_s;
  shop.box(boxes::phones).put(phone.clientId, phone);
  sync.updatePendingCount();
  EXPECT_EQ(watch.value().pendingCount, 1);
  EXPECT_EQ(watch.value().label(), u"1 pending"_s);
  // At least one notification is required, not an exact number, since one update may change more
  // than one of the watched values.
  EXPECT_GE(rebuilds, 1);
}

}  // namespace
}  // namespace kelvaro
