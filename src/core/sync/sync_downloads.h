#pragma once

#include <QString>
#include <functional>

#include <QCoro/QCoroTask>

#include "core/sync/sync_job.h"

/// The download steps of a sync run. Each merges what the server lists into the step's boxes, where a local copy
/// that waits for its upload (`isSynced` false) always wins; nothing local is deleted. A record is written only when
/// the server's copy would store differently, a page of them at a time, and large lists are read off the UI thread.
///
/// A step throws, so that the run reports it, when the server cannot be reached, answers 500 or more, or a write
/// fails; an answer of 400 to 499 and a body of the wrong shape end it quietly, and an element that does not read
/// is passed over alone. An object without "shop_id" belongs to the step's shop.
namespace kelvaro::sync_download {

/// How many records one write stores before the UI thread gets its turn again.
inline constexpr int pageSize = 500;

/// GET "/auth/me": the signed-in user (with its permission keys remembered for `Access`) and the shop. A waiting
/// profile or shop edit is laid over what arrives, so that the download does not undo it before it is sent.
QCoro::Task<> pullProfile(SyncJob job);

/// What the staff download needs of the offline outbox.
struct StaffQueue {
  /// Sends the shop's queued writes first, so that the list read afterwards knows them.
  std::function<QCoro::Task<>()> flush;
  /// Whether the removal of a user by this path ("/staff/" + id) still waits in the queue.
  std::function<bool(const QString& path)> isQueuedRemoval;
};

/// GET "/staff": the shop's users. A cashier of the shop who has a server id, was here before the request and is no
/// longer listed was removed on another computer, and is made inactive.
QCoro::Task<> pullStaff(SyncJob job, StaffQueue queue);

/// GET "/phones/pull", page by page from the shop's cursor. The cursor moves only when the last page came.
QCoro::Task<> pullPhones(SyncJob job);
QCoro::Task<> pullExpenses(SyncJob job);
QCoro::Task<> pullInstallments(SyncJob job);
/// A return keeps its local time of day when the server's copy falls on the same day.
QCoro::Task<> pullReversals(SyncJob job);
QCoro::Task<> pullPurchaseReturns(SyncJob job);
QCoro::Task<> pullAccounts(SyncJob job);
QCoro::Task<> pullVouchers(SyncJob job);
QCoro::Task<> pullCustomerProfiles(SyncJob job);
QCoro::Task<> pullPhoneModels(SyncJob job);
QCoro::Task<> pullRepairs(SyncJob job);
QCoro::Task<> pullContacts(SyncJob job);

}  // namespace kelvaro::sync_download
