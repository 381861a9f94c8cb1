#pragma once

#include <QString>
#include <memory>

#include <QCoro/QCoroTask>

#include "core/services/services.h"
#include "platform/observable.h"

namespace kelvaro {

class DovraService;

/// The application's configuration as the shop server sends it: fetched once per start, kept in the settings box
/// for the next start ("cfg_" + the remote key), and offered as observable values. Until the server has answered,
/// each value is the one kept from the last start, or its default.
class AppConfigService final : public AppService {
public:
  /// Finds the storage service, which must be registered first; throws `std::logic_error` when it is not.
  AppConfigService();
  ~AppConfigService() override { *alive_ = false; }

  const Observable<bool>& adsEnabled() const { return adsEnabled_; }
  const Observable<bool>& adsBannerEnabled() const { return adsBannerEnabled_; }
  const Observable<bool>& adsInterstitialEnabled() const { return adsInterstitialEnabled_; }
  const Observable<bool>& adsNativeEnabled() const { return adsNativeEnabled_; }
  const Observable<bool>& adsAppOpenEnabled() const { return adsAppOpenEnabled_; }
  const Observable<bool>& showDriveBackup() const { return showDriveBackup_; }
  /// The build's support number until the server names one.
  const Observable<QString>& supportWhatsappNumber() const { return supportWhatsappNumber_; }
  const Observable<QString>& latestAppVersion() const { return latestAppVersion_; }
  const Observable<QString>& minAppVersion() const { return minAppVersion_; }
  const Observable<QString>& forceUpdateMessage() const { return forceUpdateMessage_; }

  /// GET "/app-config": a flag takes true or false, 1 and "1" as true, and keeps its value for anything else; the
  /// support number takes a non-empty text; the three other texts take any text. Then all ten are kept in the
  /// settings. Nothing changes when the client is not registered, the request fails or the answer is no object;
  /// never throws.
  QCoro::Task<> refresh();

protected:
  /// Loads the values kept from the last start.
  void onInit() override;

private:
  void persist();

  DovraService& dovra_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Observable<bool> adsEnabled_{true}, adsBannerEnabled_{true}, adsInterstitialEnabled_{true}, adsNativeEnabled_{true},
      adsAppOpenEnabled_{true}, showDriveBackup_{true};
  Observable<QString> supportWhatsappNumber_, latestAppVersion_, minAppVersion_, forceUpdateMessage_;
};

}  // namespace kelvaro
