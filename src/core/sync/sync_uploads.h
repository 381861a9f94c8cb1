#pragma once

#include <QCoro/QCoroTask>

#include "core/sync/sync_job.h"

/// The upload steps of a sync run. Each sends what this machine changed for the step's shop (records whose shop id is
/// the session's or empty) and fails, after trying everything it had, with the first request that failed; what the
/// server did not confirm stays as it was and goes with a later run. A record that changed while its batch was on
/// the way stays unsynced: it is marked only when it still encodes to what was sent.
namespace kelvaro::sync_upload {

/// How many records go in one request; a few requests of a step are out at once (`pagesInFlight`).
inline constexpr int batchSize = 50;

/// The profile and shop edits waiting under "pending_profile_" + user id and "pending_shop_" + shop id (or the
/// unsuffixed keys of older versions), each sent as a PATCH and then removed unless it changed meanwhile.
QCoro::Task<> pushProfile(SyncJob job);
/// The shop's expense deletions that the server has not confirmed; confirmed (or already gone) ones leave the list.
QCoro::Task<> pushExpenseDeletions(SyncJob job);

QCoro::Task<> pushPhones(SyncJob job);
QCoro::Task<> pushExpenses(SyncJob job);
/// An instalment payment goes with the shop of its phone, or the step's shop when the phone is not here.
QCoro::Task<> pushInstallments(SyncJob job);
/// A default account still as it was created is first looked up on the server, which may have the shop's real one
/// under that id from another computer: that copy is stored and nothing is sent for it.
QCoro::Task<> pushAccounts(SyncJob job);
QCoro::Task<> pushCustomerProfiles(SyncJob job);
QCoro::Task<> pushPhoneModels(SyncJob job);
QCoro::Task<> pushRepairs(SyncJob job);
QCoro::Task<> pushContacts(SyncJob job);
/// Each return carries its full "created_at" besides, by which a download keeps its time of day.
QCoro::Task<> pushReversals(SyncJob job);
QCoro::Task<> pushPurchaseReturns(SyncJob job);
QCoro::Task<> pushVouchers(SyncJob job);

}  // namespace kelvaro::sync_upload
