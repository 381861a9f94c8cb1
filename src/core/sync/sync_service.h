#pragma once

#include <QString>
#include <QStringList>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "core/interaction/sync_trigger.h"
#include "core/services/services.h"
#include "core/sync/sync_job.h"
#include "platform/date_time.h"
#include "platform/observable.h"
#include "platform/text.h"

namespace kelvaro {

class ApiService;
class AuthService;
class DovraService;
class RecordChanges;

/// Runs the exchange of records with the shop's server: the queued outbox writes first, then every upload, then
/// every download, each step within its time limit and apart from the others' failures, and keeps the figures that
/// the shell shows as the sync status. All of it on the UI thread.
///
/// A run, and each of its steps, belongs to the session it began under: once the user or the shop changes, it sends
/// nothing more and writes nothing of a late answer. A step that outlives its time limit is reported and goes on in
/// the background; until it ends, the steps of its family (its upload and its download) are not started and are
/// reported as failed, so that its late answer cannot overwrite what they wrote.
class SyncService final : public AppService, public SyncTrigger {
public:
  /// How long a step may take before the run reports it and goes on.
  static constexpr std::chrono::seconds stepTimeLimit{45};
  /// At most this many steps of a group are in flight at once.
  static constexpr int stepsInFlight = 3;

  SyncService();
  ~SyncService() override;

  /// Local changes of the session's shop that the server has not confirmed: phones, instalment payments (by their
  /// phone's shop), expenses and the shop's queued outbox writes.
  const Observable<qint64>& pendingCount() const { return pendingCount_; }
  const Observable<bool>& isSyncing() const { return isSyncing_; }
  /// The last failure of the current or last run: a step's label, " failed: " and what went wrong; or, when queued
  /// writes were refused since they were last shown, "Offline changes failed: " and those refusals.
  const Observable<OptionalText>& lastError() const { return lastError_; }
  /// When the last run that went through ended; none before the first. A run goes through when one of its steps
  /// succeeds and the server answered: a run that reached nothing, or in which every step failed, leaves it as it
  /// was.
  const Observable<std::optional<DateTime>>& lastSyncAt() const { return lastSyncAt_; }
  /// The records that the server refused in the current or last run.
  const Observable<qint64>& failedCount() const { return failedCount_; }

  /// Starts a run and returns at once; see `sync`.
  void triggerSync() override;
  /// A run, unless one is going on (nothing is queued then), or the machine is offline (which only recounts the
  /// pending changes), or nobody is signed in to a shop, or the session is an offline one (nothing happens). Ends
  /// when the run ends; a failure of a step ends up in `lastError`, never here.
  QCoro::Task<> sync();
  /// `sync`, unless the last run ended less than 20 seconds ago.
  QCoro::Task<> syncIfStale();

  /// The profile download on its own, when the machine is online and someone is signed in. Never fails.
  QCoro::Task<> pullUserAndShopData();
  /// The staff download on its own, after sending the queued outbox writes. Throws as a download step does.
  QCoro::Task<> pullStaff();

  /// Adds the expense's id to the session's shop's list of deletions to send, unless it is listed already.
  static void markExpenseDeleted(DovraService& dovra, const QString& expenseId);
  /// The session's shop's deletions still to send, in the order they were made.
  static QStringList deletedExpenseIds(DovraService& dovra);

  /// Forgets the failures shown: `lastError` becomes none and `failedCount` 0.
  void dismissErrors();

  /// Counts `pendingCount` again.
  void updatePendingCount();

  /// In place of `stepTimeLimit`, for tests that cannot wait that long.
  void setStepTimeLimit(std::chrono::milliseconds limit) { stepLimit_ = limit; }

protected:
  /// Finds the storage service, the client and the session, which must be registered, and counts the pending
  /// changes.
  void onInit() override;

private:
  /// Steps that write the same records: while one of a family is out past its time limit, the others wait.
  enum class Family {
    outbox,
    profile,
    staff,
    phones,
    expenses,
    installments,
    accounts,
    customerProfiles,
    phoneModels,
    repairs,
    contacts,
    records,
    returns,
    purchaseReturns,
    vouchers,
  };

  struct Step {
    /// A fixed English text: the start of the step's error text.
    QString label;
    Family family;
    std::function<QCoro::Task<>(SyncJob)> run;
    /// The table of a data reset that the step moves; none for a step that none clears.
    QString table = {};
  };

  /// `steps` without those of the tables that a queued data reset of the session's shop clears.
  std::vector<Step> unheld(std::vector<Step> steps) const;

  struct Fences;

  std::vector<Step> uploads() const;
  std::vector<Step> laterUploads() const;
  std::vector<Step> downloads() const;
  SyncJob jobFor(quint64 run);
  /// Gives how many of the steps ended without a failure.
  QCoro::Task<int> runAll(std::vector<Step> steps, quint64 run, SessionScope scope);
  /// One of the workers of `runAll`; counts the steps that ended without a failure in `succeeded`.
  QCoro::Task<> work(std::shared_ptr<std::deque<Step>> queue, quint64 run, SessionScope scope,
                     std::shared_ptr<int> succeeded);
  /// Whether the step ended within its time limit without a failure.
  QCoro::Task<bool> guard(Step step, quint64 run);
  void fail(const QString& label, const QString& what);
  void reportRefusedOutboxWrites();
  bool isOnline() const;

  DovraService* dovra_ = nullptr;
  ApiService* api_ = nullptr;
  AuthService* session_ = nullptr;
  /// Which records of the generic kinds may have changed since they were last compared.
  std::shared_ptr<RecordChanges> recordChanges_;
  /// Shared with the steps still out past their time limit.
  std::shared_ptr<Fences> fences_;
  std::chrono::milliseconds stepLimit_ = stepTimeLimit;
  quint64 runs_ = 0;

  Observable<qint64> pendingCount_{0};
  Observable<bool> isSyncing_{false};
  Observable<OptionalText> lastError_;
  Observable<std::optional<DateTime>> lastSyncAt_;
  Observable<qint64> failedCount_{0};
};

}  // namespace kelvaro
