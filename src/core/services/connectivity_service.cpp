/*
 * Turns Qt's reachability and transport medium into connection kinds, and those into one online
 * flag. A change reported by Qt makes the status object read both values afresh and notify; the
 * service passes the result through `isUsable` into `isOnline_`. An unknown state travels as an
 * empty optional and ends up as online.
 */
#include "core/services/connectivity_service.h"

#include <QNetworkInformation>
#include <algorithm>

namespace kelvaro {

namespace {

class QtNetworkStatus final : public NetworkStatus {
public:
  QtNetworkStatus() {
    // The instance is null until a backend is loaded, and stays null when none can be; `current`
    // then has no answer to give.
    if (!QNetworkInformation::instance()) QNetworkInformation::loadDefaultBackend();
    information_ = QNetworkInformation::instance();
    if (!information_) return;
    const auto tell = [this] { changed_.notify(current()); };
    // `context_` ties both connections to this object's lifetime: Qt's instance outlives it, and
    // the lambda holds `this`.
    QObject::connect(information_, &QNetworkInformation::reachabilityChanged, &context_, tell);
    QObject::connect(information_, &QNetworkInformation::transportMediumChanged, &context_, tell);
  }

  ConnectionKinds current() override {
    if (!information_) return std::nullopt;
    switch (information_->reachability()) {
      case QNetworkInformation::Reachability::Unknown:
        return std::nullopt;
      case QNetworkInformation::Reachability::Disconnected:
        return std::vector{ConnectionKind::none};
      // Local and site reachability pass too, so Wi-Fi without internet access still yields `wifi`
      // and counts as online.
      default:
        break;
    }
    switch (information_->transportMedium()) {
      case QNetworkInformation::TransportMedium::Ethernet:
        return std::vector{ConnectionKind::ethernet};
      case QNetworkInformation::TransportMedium::WiFi:
        return std::vector{ConnectionKind::wifi};
      case QNetworkInformation::TransportMedium::Cellular:
        return std::vector{ConnectionKind::mobile};
      case QNetworkInformation::TransportMedium::Bluetooth:
        return std::vector{ConnectionKind::bluetooth};
      default:
        return std::nullopt;
    }
  }

  const Signal<ConnectionKinds>& changed() const override { return changed_; }

private:
  QNetworkInformation* information_ = nullptr;
  QObject context_;
  Signal<ConnectionKinds> changed_;
};

}  // namespace

std::unique_ptr<NetworkStatus> systemNetworkStatus() {
  return std::make_unique<QtNetworkStatus>();
}

bool isUsable(const ConnectionKinds& kinds) {
  // No answer differs from an empty list, which gives false, as does bluetooth alone.
  if (!kinds) return true;
  return std::ranges::any_of(*kinds, [](ConnectionKind kind) {
    return kind == ConnectionKind::mobile || kind == ConnectionKind::wifi || kind == ConnectionKind::ethernet;
  });
}

ConnectivityService::ConnectivityService() = default;

ConnectivityService::ConnectivityService(std::unique_ptr<NetworkStatus> status) : status_(std::move(status)) {}

ConnectivityService::~ConnectivityService() = default;

void ConnectivityService::onInit() {
  AppService::onInit();
  if (!status_) status_ = systemNetworkStatus();
  isOnline_.set(isUsable(status_->current()));
  following_ = status_->changed().connect([this](const ConnectionKinds& kinds) { isOnline_.set(isUsable(kinds)); });
}

}  // namespace kelvaro
