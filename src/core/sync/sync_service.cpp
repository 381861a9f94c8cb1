/*
 * Runs a whole sync as a fixed sequence of phases: the offline outbox alone, the uploads, the
 * later uploads, then the downloads. sync() builds each phase as a list of steps, unheld() drops
 * those whose table must wait, and runAll() lets a few workers empty the list, each passing its
 * steps through guard(). A step past its time limit is not cancelled: guard() gives up on it and
 * marks its family busy in the shared `Fences` until it really ends. The run shows through the
 * status values, and the code relies on one thread, where control changes hands only at a
 * co_await.
 */
#include "core/sync/sync_service.h"

#include <QTimer>
#include <coroutine>
#include <deque>
#include <exception>
#include <set>
#include <utility>

#include "core/expenses/deleted_expense_ids.h"
#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/services/connectivity_service.h"
#include "core/services/dovra_service.h"
#include "core/sync/offline_outbox.h"
#include "core/sync/record_changes.h"
#include "core/sync/record_sync.h"
#include "core/sync/sync_downloads.h"
#include "core/sync/sync_records.h"
#include "core/sync/sync_uploads.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

using namespace std::chrono_literals;

/// Opened once, by whichever comes first: the step's end or its time limit. The one coroutine that waits on it
/// resumes there.
class Latch {
public:
  void open() {
    // Both exchanges come before the resume, so a second open() does nothing and the waiter is
    // never resumed twice. The waiter runs inside this call.
    if (std::exchange(open_, true)) return;
    if (const auto waiting = std::exchange(waiting_, {})) waiting.resume();
  }
  bool isOpen() const { return open_; }

  bool await_ready() const noexcept { return open_; }
  void await_suspend(std::coroutine_handle<> waiting) { waiting_ = waiting; }
  void await_resume() const noexcept {}

private:
  bool open_ = false;
  std::coroutine_handle<> waiting_;
};

QString describe(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ApiError& error) {
    return error.message();
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  } catch (...) {
  }
  return u"an unknown error"_s;
}

/// The answer body as a map, which the generic record kinds require.
QCoro::Task<Json> objectOf(QCoro::Task<ApiResult> request) {
  ApiResult result = co_await request;
  if (!result) throw std::move(result.error());
  // Without this check a list or a bare value would reach code that expects a map. It is no
  // `ApiError`, so `tolerated` below does not excuse it.
  if (!result->body.is_object()) throw std::runtime_error("The server's answer is not an object.");
  co_return std::move(result->body);
}

/// The generic record kinds of the step's shop. A server without their paths (404) is no failure of the run.
RecordSync recordSyncOf(const SyncJob& job, RecordChanges* changes) {
  ApiService& api = job.api();
  // The lambdas hold the service itself, not `job`, which may be gone by the time a request is
  // made.
  RecordSync::Transport transport{
      .post = [&api](QString path, Json body) { return objectOf(api.post(std::move(path), std::move(body))); },
      .get = [&api](QString path,
                    RecordSync::Query query) { return objectOf(api.get(std::move(path), std::move(query))); },
      .tolerated =
          [](const std::exception_ptr& failure) {
            try {
              std::rethrow_exception(failure);
            } catch (const ApiError& error) {
              return error.status() == 404;
            } catch (...) {
              return false;
            }
          },
  };
  return RecordSync(job.dovra(), std::move(transport), job.scope(), changes);
}

QCoro::Task<> pushRecords(SyncJob job, std::shared_ptr<RecordChanges> changes) {
  // The temporary RecordSync lives until the awaited pushAll() has ended, and this coroutine's own
  // `changes` keeps the raw pointer valid for as long.
  co_await recordSyncOf(job, changes.get()).pushAll();
}

QCoro::Task<> pullRecords(SyncJob job, std::shared_ptr<RecordChanges> changes) {
  co_await recordSyncOf(job, changes.get()).pullAll();
}

sync_download::StaffQueue staffQueue() {
  return {.flush = [] { return OfflineOutbox::flush(); },
          .isQueuedRemoval = [](const QString& path) { return OfflineOutbox::isPending(path); }};
}

}  // namespace

/// What the steps still out past their time limit share with the service, which may end before them.
struct SyncService::Fences {
  // Families with a step that outran its limit and still goes on. guard() adds them; the step
  // itself takes its family out when it ends.
  std::set<Family> busy;
};

SyncService::SyncService() : fences_(std::make_shared<Fences>()) {}

SyncService::~SyncService() = default;

void SyncService::onInit() {
  AppService::onInit();
  dovra_ = &Services::find<DovraService>();
  api_ = &Services::find<ApiService>();
  session_ = &Services::find<AuthService>();
  recordChanges_ = std::make_shared<RecordChanges>(*dovra_);
  // Last, because it reads through `dovra_` and `session_`.
  updatePendingCount();
}

bool SyncService::isOnline() const {
  const auto* connectivity = Services::maybeFind<ConnectivityService>();
  // Without a connectivity service the machine counts as online, and the requests themselves show
  // whether it is.
  return !connectivity || connectivity->isOnline().value();
}

void SyncService::triggerSync() {
  // Nobody waits: the run reports through the status values.
  [](SyncService* self) -> QCoro::Task<> { co_await self->sync(); }(this);
}

void SyncService::dismissErrors() {
  lastError_.set(std::nullopt);
  failedCount_.set(0);
}

QCoro::Task<> SyncService::syncIfStale() {
  // Counts from the last run that went through, so a failed run does not hold back the next. After
  // 19 seconds nothing happens; at 20 a new run starts.
  if (const auto last = lastSyncAt_.value(); last && Clock::now() - *last < 20s) co_return;
  co_await sync();
}

QCoro::Task<> SyncService::sync() {
  // Nothing is awaited between this check and isSyncing_.set(true), so two calls cannot both start
  // a run. The second returns at once, without waiting for the first.
  if (isSyncing_.value()) co_return;
  if (!isOnline()) {
    updatePendingCount();
    co_return;
  }
  if (!session_->isLoggedIn().value() || !session_->hasShop() || session_->isOfflineSession().value()) co_return;

  isSyncing_.set(true);
  lastError_.set(std::nullopt);
  failedCount_.set(0);
  const quint64 run = ++runs_;
  const SessionScope scope = SessionScope::current();
  std::exception_ptr escaped;
  try {
    // Compared again at the end, to tell whether the server answered during this run.
    const quint64 answeredBefore = api_->answeredCount();
    int succeeded = 0;
    if (co_await guard(Step{u"Offline changes"_s, Family::outbox, [](SyncJob) { return OfflineOutbox::flush(); }},
                       run)) {
      ++succeeded;
    }
    // Every upload has ended, or run out of time, before the first download starts.
    succeeded += co_await runAll(unheld(uploads()), run, scope);
    // unheld() is called anew for each phase, so it sees the outbox queue as the phases before
    // have left it.
    succeeded += co_await runAll(unheld(laterUploads()), run, scope);
    succeeded += co_await runAll(unheld(downloads()), run, scope);
    // A step with nothing to send, or one that passes over what the server lacks, ends well without an answer: a
    // run went through only when the server answered too.
    if (scope.holds() && succeeded > 0 && api_->answeredCount() != answeredBefore) {
      // One successful step is enough to get here, so `lastSyncAt_` can move although other steps
      // failed and `lastError_` is set.
      reportRefusedOutboxWrites();
      lastSyncAt_.set(Clock::now());
    }
  } catch (...) {
    // Kept until the end, so that `isSyncing_` is cleared first; left true, it would make every
    // later sync() return at once.
    escaped = std::current_exception();
  }
  isSyncing_.set(false);
  updatePendingCount();
  if (escaped) std::rethrow_exception(escaped);
}

std::vector<SyncService::Step> SyncService::uploads() const {
  using namespace sync_upload;
  // Shared, so that a step that outlives its time limit cannot outlive what it follows.
  std::shared_ptr<RecordChanges> changes = recordChanges_;
  // A step without a table name, such as the profile's, is never held back by unheld(). The family
  // is what guard() locks: an upload still out past its limit also stops the download of the same
  // family.
  return {
      {u"Profile upload"_s, Family::profile, &pushProfile},
      {u"Phones upload"_s, Family::phones, &pushPhones, u"phones"_s},
      {u"Expense deletions"_s, Family::expenses, &pushExpenseDeletions, u"expenses"_s},
      {u"Expenses upload"_s, Family::expenses, &pushExpenses, u"expenses"_s},
      {u"Installments upload"_s, Family::installments, &pushInstallments, u"installments"_s},
      {u"Accounts upload"_s, Family::accounts, &pushAccounts, u"accounts"_s},
      {u"Customer settings upload"_s, Family::customerProfiles, &pushCustomerProfiles, u"customer_profiles"_s},
      {u"Models upload"_s, Family::phoneModels, &pushPhoneModels, u"phone_models"_s},
      {u"Repairs upload"_s, Family::repairs, &pushRepairs, u"repairs"_s},
      {u"Contacts upload"_s, Family::contacts, &pushContacts, u"contacts"_s},
      {u"Accessories & invoices upload"_s, Family::records,
       [changes](SyncJob job) { return pushRecords(std::move(job), changes); }},
  };
}

std::vector<SyncService::Step> SyncService::laterUploads() const {
  using namespace sync_upload;
  return {
      {u"Returns upload"_s, Family::returns, &pushReversals, u"reversals"_s},
      {u"Purchase returns upload"_s, Family::purchaseReturns, &pushPurchaseReturns, u"purchase_returns"_s},
      {u"Vouchers upload"_s, Family::vouchers, &pushVouchers, u"vouchers"_s},
  };
}

std::vector<SyncService::Step> SyncService::downloads() const {
  using namespace sync_download;
  std::shared_ptr<RecordChanges> changes = recordChanges_;
  // The lambda hands its `changes` on by value, so pullRecords() keeps the object alive even when
  // this list and its steps are gone.
  return {
      {u"Profile download"_s, Family::profile, &pullProfile},
      {u"Staff download"_s, Family::staff,
       [](SyncJob job) { return sync_download::pullStaff(std::move(job), staffQueue()); }},
      {u"Phones download"_s, Family::phones, &pullPhones, u"phones"_s},
      {u"Expenses download"_s, Family::expenses, &pullExpenses, u"expenses"_s},
      {u"Installments download"_s, Family::installments, &pullInstallments, u"installments"_s},
      {u"Returns download"_s, Family::returns, &pullReversals, u"reversals"_s},
      {u"Purchase returns download"_s, Family::purchaseReturns, &pullPurchaseReturns, u"purchase_returns"_s},
      {u"Accounts download"_s, Family::accounts, &pullAccounts, u"accounts"_s},
      {u"Vouchers download"_s, Family::vouchers, &pullVouchers, u"vouchers"_s},
      {u"Customer settings download"_s, Family::customerProfiles, &pullCustomerProfiles, u"customer_profiles"_s},
      {u"Models download"_s, Family::phoneModels, &pullPhoneModels, u"phone_models"_s},
      {u"Repairs download"_s, Family::repairs, &pullRepairs, u"repairs"_s},
      {u"Contacts download"_s, Family::contacts, &pullContacts, u"contacts"_s},
      {u"Accessories & invoices download"_s, Family::records,
       [changes](SyncJob job) { return pullRecords(std::move(job), changes); }},
      {u"Staff, roles, HR & demands"_s, Family::outbox, [](SyncJob) { return OfflineOutbox::prefetch(); }},
  };
}

// Drops the steps whose table has a reset queued in the outbox. With one queued for "phones",
// "Phones upload" and "Phones download" are left out, while the profile steps stay.
std::vector<SyncService::Step> SyncService::unheld(std::vector<Step> steps) const {
  const QSet<QString> held = OfflineOutbox::queuedResetTables(*dovra_, session_->shopId().value());
  std::erase_if(steps, [&](const Step& step) { return !step.table.isEmpty() && held.contains(step.table); });
  return steps;
}

QCoro::Task<int> SyncService::runAll(std::vector<Step> steps, quint64 run, SessionScope scope) {
  auto queue =
      std::make_shared<std::deque<Step>>(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
  auto succeeded = std::make_shared<int>(0);
  std::vector<QCoro::Task<>> workers;
  const size_t count = std::min<size_t>(queue->size(), stepsInFlight);
  // A worker starts when it is called and runs to its first wait, so all are under way before the
  // first is awaited. For an empty list there is no worker and the result is 0.
  for (size_t i = 0; i < count; ++i) workers.push_back(work(queue, run, scope, succeeded));
  for (QCoro::Task<>& running : workers) co_await running;
  co_return *succeeded;
}

QCoro::Task<> SyncService::work(std::shared_ptr<std::deque<Step>> queue, quint64 run, SessionScope scope,
                                std::shared_ptr<int> succeeded) {
  // Each worker takes the next step as soon as its own has ended, so the steps start in order.
  while (!queue->empty()) {
    // A run of a session that is over starts nothing more.
    if (!scope.holds()) co_return;
    // Taken out of the queue before the wait below, for another worker may run during it and must
    // not find the same step.
    Step step = std::move(queue->front());
    queue->pop_front();
    if (co_await guard(std::move(step), run)) ++*succeeded;
  }
}

// Made per step, so the job carries the session of the moment its step starts. Calls from outside
// a run pass 0 as the number.
SyncJob SyncService::jobFor(quint64 run) {
  std::weak_ptr<Fences> alive = fences_;
  return SyncJob(*api_, *dovra_, *session_, [this, alive, run](qint64 count) {
    // `alive` is tested first, since `this` may be gone when a late step reports. A step left over
    // from run 4 adds nothing to the count of run 5.
    if (alive.lock() && run == runs_ && isSyncing_.value()) failedCount_.set(failedCount_.value() + count);
  });
}

// Runs one step under the time limit and gives true when it ended without a failure. Failures go
// to `lastError_` and are not thrown, so the worker goes on with its next step.
QCoro::Task<bool> SyncService::guard(Step step, quint64 run) {
  if (fences_->busy.contains(step.family)) {
    fail(step.label, u"its previous run has not ended yet."_s);
    co_return false;
  }
  // Shared, because either side can be the last to need it: the step after a time-out, or this
  // coroutine after the step.
  struct State {
    Latch latch;
    bool ended = false;
    bool late = false;
    std::exception_ptr failure;
  };
  auto state = std::make_shared<State>();
  // On its own, so that it can go on past the time limit; it tells the latch when it ends.
  [](Step running, SyncJob job, std::shared_ptr<State> shared, std::weak_ptr<Fences> fences) -> QCoro::Task<> {
    // Everything comes in as a parameter and nothing as a capture: the lambda object is destroyed
    // at the end of the statement, while the coroutine's frame keeps its parameters.
    try {
      // A change of session leaves `failure` empty, so guard() gives true for such a step; sync()
      // checks the scope again before it moves `lastSyncAt_`.
      co_await running.run(std::move(job));
    } catch (const SessionChanged&) {
    } catch (...) {
      shared->failure = std::current_exception();
    }
    // Set before the latch opens, since open() resumes guard() on the spot and guard() reads it to
    // tell an end from a time-out.
    shared->ended = true;
    // The family is released only by a step that guard() had given up on. The lock fails when the
    // service is gone, and then there is nothing to release.
    if (const auto held = fences.lock(); held && shared->late) held->busy.erase(running.family);
    shared->latch.open();
  }(step, jobFor(run), state, fences_);

  // A step that never had to wait has ended by now, and needs no timer.
  if (!state->ended) {
    QTimer limit;
    limit.setSingleShot(true);
    // Resumed from a later turn of the loop, not from inside the timer that is about to be destroyed.
    QObject::connect(&limit, &QTimer::timeout, [state] { QTimer::singleShot(0, [state] { state->latch.open(); }); });
    limit.start(stepLimit_);
    co_await state->latch;
  }
  if (!state->ended) {
    // No wait lies between the test of `ended` and these two lines, so the step cannot end in
    // between and leave its family busy for good. If "Phones upload" runs out of time, "Phones
    // download" fails at the check above until that upload ends.
    state->late = true;
    fences_->busy.insert(step.family);
    // As a double, so that a limit of 1500 ms would read "1.5".
    fail(step.label, u"no answer within %1 seconds."_s.arg(std::chrono::duration<double>(stepLimit_).count()));
    co_return false;
  }
  if (state->failure) {
    fail(step.label, describe(state->failure));
    co_return false;
  }
  co_return true;
}

// Holds one message: a later failure of the same run replaces an earlier one.
void SyncService::fail(const QString& label, const QString& what) {
  lastError_.set(label + u" failed: "_s + what);
}

void SyncService::reportRefusedOutboxWrites() {
  const QStringList refused = OfflineOutbox::takeUnreportedFailures();
  // Runs after all the steps, so the refused writes replace a step's message.
  if (!refused.isEmpty()) lastError_.set(u"Offline changes failed: "_s + refused.join(u"; "_s));
}

void SyncService::updatePendingCount() {
  const QString shopId = session_->shopId().value();
  // A record that names no shop counts as the session's.
  const auto ours = [&shopId](const QString& shop) { return shop.isEmpty() || shop == shopId; };
  qint64 count = 0;
  Box<PhoneRecord>& phones = dovra_->box(boxes::phones);
  for (const BoxKey& key : unsyncedKeys(phones)) {
    if (const auto phone = phones.get(key); phone && ours(phone->shopId)) ++count;
  }
  Box<InstallmentEntry>& entries = dovra_->box(boxes::installments);
  for (const BoxKey& key : unsyncedKeys(entries)) {
    const auto entry = entries.get(key);
    if (!entry) continue;
    // A payment counts with its phone's shop, or the session's when its phone is not here.
    const auto phone = phones.get(entry->phoneClientId);
    // The opposite default of the loop above: there a missing record is skipped, here a missing
    // phone lets the payment count.
    if (!phone || ours(phone->shopId)) ++count;
  }
  Box<Value>& expenses = dovra_->box(boxes::expenses);
  for (const BoxKey& key : unsyncedExpenseKeys(expenses)) {
    const Value* value = expenses.valueOf(key);
    if (const auto* map = value ? value->getIf<ValueMap>() : nullptr; map && ours(expenseShopOf(*map))) ++count;
  }
  // The outbox's queued writes are added to the records counted above, which wait in their own
  // boxes.
  pendingCount_.set(count + OfflineOutbox::pendingCount());
}

QCoro::Task<> SyncService::pullUserAndShopData() {
  if (!isOnline() || !session_->isLoggedIn().value()) co_return;
  try {
    // Goes past guard(), so no time limit applies and a failure does not show in `lastError_`.
    co_await sync_download::pullProfile(jobFor(0));
  } catch (...) {
    // Only the start route asks, and it goes on with what the machine has.
  }
}

QCoro::Task<> SyncService::pullStaff() {
  try {
    // Only a change of session is swallowed; other failures reach the caller.
    co_await sync_download::pullStaff(jobFor(0), staffQueue());
  } catch (const SessionChanged&) {
  }
}

void SyncService::markExpenseDeleted(DovraService& dovra, const QString& expenseId) {
  const auto* session = Services::maybeFind<AuthService>();
  // The shop is found the same way here and in deletedExpenseIds(), so that an id added is found
  // again. Without a session service both use an empty shop id.
  DeletedExpenseIds(dovra, session ? session->shopId().value() : QString()).add(expenseId);
}

QStringList SyncService::deletedExpenseIds(DovraService& dovra) {
  const auto* session = Services::maybeFind<AuthService>();
  return DeletedExpenseIds(dovra, session ? session->shopId().value() : QString()).ids();
}

}  // namespace kelvaro
