#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/services/services.h"
#include "platform/observable.h"
#include "platform/signal.h"

namespace kelvaro {

/// One way the machine is connected.
enum class ConnectionKind { mobile, wifi, ethernet, vpn, bluetooth, other, none };

/// What the platform says of the machine's connections. None: it cannot tell.
using ConnectionKinds = std::optional<std::vector<ConnectionKind>>;

/// Where the connection kinds come from: the system, or a test.
class NetworkStatus {
public:
  virtual ~NetworkStatus() = default;
  virtual ConnectionKinds current() = 0;
  /// Tells the new kinds after every change.
  virtual const Signal<ConnectionKinds>& changed() const = 0;
};

/// The system's network information, as Qt reports it.
std::unique_ptr<NetworkStatus> systemNetworkStatus();

/// Online exactly when a mobile, Wi-Fi or ethernet connection is present; also when the platform cannot tell, so
/// that a machine is never kept from its server by a platform without an answer.
bool isUsable(const ConnectionKinds& kinds);

/// Whether the machine has a usable connection; the sync run and the outbox ask it before they talk to the server.
class ConnectivityService final : public AppService {
public:
  /// The system's status.
  ConnectivityService();
  explicit ConnectivityService(std::unique_ptr<NetworkStatus> status);
  ~ConnectivityService() override;

  /// True until the first answer of the platform says otherwise.
  const Observable<bool>& isOnline() const { return isOnline_; }

protected:
  /// Asks once and then follows every change.
  void onInit() override;

private:
  std::unique_ptr<NetworkStatus> status_;
  Connection following_;
  Observable<bool> isOnline_{true};
};

}  // namespace kelvaro
