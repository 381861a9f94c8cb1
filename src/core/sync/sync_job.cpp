/*
 * Runs each request of a sync step between two checks of the session, one before it is sent and
 * one right after its answer arrives. get(), post(), patch() and remove() leave the second check
 * and the unwrapping to bodyOf(); fetch() does both itself, since it needs the status before it
 * decides whether to throw.
 */
#include "core/sync/sync_job.h"

#include "core/services/auth_service.h"

namespace kelvaro {

SyncJob::SyncJob(ApiService& api, DovraService& dovra, AuthService& session, std::function<void(qint64)> refused)
    : api_(&api), dovra_(&dovra), session_(&session), scope_(SessionScope::current()), refused_(std::move(refused)) {}

void SyncJob::ensureCurrent() const {
  if (!scope_.holds()) throw SessionChanged();
}

void SyncJob::addRefused(qint64 count) const {
  if (refused_ && count > 0) refused_(count);
}

QCoro::Task<Json> SyncJob::bodyOf(QCoro::Task<ApiResult> request) const {
  ApiResult result = co_await request;
  // Comes before the look at the error, so that a request that fails after the session has ended
  // surfaces as `SessionChanged`, not as a failure to report.
  ensureCurrent();
  if (!result) throw std::move(result.error());
  co_return std::move(result->body);
}

QCoro::Task<Json> SyncJob::get(QString path, QueryParams params) const {
  ensureCurrent();
  co_return co_await bodyOf(api_->get(std::move(path), std::move(params)));
}

QCoro::Task<Json> SyncJob::post(QString path, Json body) const {
  ensureCurrent();
  co_return co_await bodyOf(api_->post(std::move(path), std::move(body)));
}

QCoro::Task<Json> SyncJob::patch(QString path, Json body) const {
  ensureCurrent();
  co_return co_await bodyOf(api_->patch(std::move(path), std::move(body)));
}

QCoro::Task<Json> SyncJob::remove(QString path) const {
  ensureCurrent();
  co_return co_await bodyOf(api_->remove(std::move(path)));
}

QCoro::Task<std::optional<Json>> SyncJob::fetch(QString path, QueryParams params) const {
  ensureCurrent();
  ApiResult result = co_await api_->get(std::move(path), std::move(params));
  ensureCurrent();
  if (result) co_return std::move(result->body);
  const int status = result.error().status();
  if (status >= 400 && status < 500) co_return std::nullopt;
  throw std::move(result.error());
}

}  // namespace kelvaro
