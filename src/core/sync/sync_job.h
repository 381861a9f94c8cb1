#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

#include <QCoro/QCoroTask>

#include "core/services/api_service.h"
#include "core/sync/session_scope.h"
#include "data/json.h"

namespace kelvaro {

class AuthService;
class DovraService;

/// The session changed while a step of a sync run was going on: the step ends there, writes nothing of what
/// arrives late, and nobody reports it, for nothing went wrong.
class SessionChanged : public std::runtime_error {
public:
  SessionChanged() : std::runtime_error("The session changed during the sync.") {}
};

/// What one step of a sync run works with: the services, the session the step began under, and the run's count of
/// records that the server refused. Made when the step starts; the step keeps its own copy for as long as it runs,
/// also past its time-out.
class SyncJob {
public:
  /// The services must outlive the step. `refused` adds to the run's count; it may be empty.
  SyncJob(ApiService& api, DovraService& dovra, AuthService& session, std::function<void(qint64)> refused = {});

  ApiService& api() const { return *api_; }
  DovraService& dovra() const { return *dovra_; }
  AuthService& session() const { return *session_; }
  /// The session the step began under.
  const SessionScope& scope() const { return scope_; }
  const QString& userId() const { return scope_.userId(); }
  const QString& shopId() const { return scope_.shopId(); }
  /// Throws `SessionChanged` once the session is not the one the step began under.
  void ensureCurrent() const;

  /// The server refused `count` records.
  void addRefused(qint64 count) const;

  // The requests of a step. Each throws `SessionChanged` instead of sending once the session has changed, and
  // again when it changed while the answer was awaited; a failed request throws the client's `ApiError`. They give
  // the answer's body.
  QCoro::Task<Json> get(QString path, QueryParams params = {}) const;
  QCoro::Task<Json> post(QString path, Json body) const;
  QCoro::Task<Json> patch(QString path, Json body) const;
  QCoro::Task<Json> remove(QString path) const;

  /// A download's GET: as `get`, but none for an answer of 400 to 499, which a download passes over quietly. No
  /// answer at all and a status of 500 or more are thrown, so that the run reports them.
  QCoro::Task<std::optional<Json>> fetch(QString path, QueryParams params = {}) const;

private:
  QCoro::Task<Json> bodyOf(QCoro::Task<ApiResult> request) const;

  ApiService* api_;
  DovraService* dovra_;
  AuthService* session_;
  SessionScope scope_;
  std::function<void(qint64)> refused_;
};

}  // namespace kelvaro
