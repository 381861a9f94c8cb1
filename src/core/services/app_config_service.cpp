/*
 * Fills ten observables in three steps. The constructor finds the store, onInit loads the values
 * kept in the settings box, and refresh lays the server's answer over them before persist writes
 * all ten back. The steps are tied together by the remote names: a name spelled differently in one
 * of them would be stored under one key and loaded from another. A key missing from the answer
 * leaves its observable as it was.
 */
#include "core/services/app_config_service.h"

#include <QDebug>
#include <array>

#include "core/config/build_options.h"
#include "core/services/api_service.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"

namespace kelvaro {

namespace {

using namespace Qt::StringLiterals;

// Pairs a remote key with the observable it fills; the loops in refresh dereference the pointer
// unchecked, so it must not be null.
template <class T>
struct Entry {
  std::string_view remote;
  Observable<T>* value;
};

/// True for true, 1 and "1"; false for false; none for anything else, which keeps the value.
std::optional<bool> flagOf(const Json& value) {
  // A JSON boolean is the one form that can switch a flag off. The number 0 and the text "true"
  // both reach the last line and change nothing, and so does 1.0, which is parsed as a
  // floating-point number.
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_integer() && value.get<qint64>() == 1) return true;
  if (value.is_number_unsigned() && value.get<quint64>() == 1) return true;
  if (value.is_string() && value.get<std::string>() == "1") return true;
  return std::nullopt;
}

}  // namespace

AppConfigService::AppConfigService()
    : dovra_(Services::find<DovraService>()), supportWhatsappNumber_(build::supportNumber()) {}

void AppConfigService::onInit() {
  AppService::onInit();
  const Settings settings(dovra_.box(boxes::settings));
  const auto load = [&](std::string_view remote, Observable<bool>& value, bool fallback) {
    value.set(settings.get(setting::remoteFlag(QString::fromLatin1(remote), fallback)));
  };
  load("ads_enabled", adsEnabled_, true);
  load("ads_banner_enabled", adsBannerEnabled_, true);
  load("ads_interstitial_enabled", adsInterstitialEnabled_, true);
  load("ads_native_enabled", adsNativeEnabled_, true);
  load("ads_app_open_enabled", adsAppOpenEnabled_, true);
  load("show_drive_backup", showDriveBackup_, true);
  supportWhatsappNumber_.set(settings.get(setting::remoteText(u"whatsapp_number"_s, build::supportNumber())));
  latestAppVersion_.set(settings.get(setting::remoteText(u"latest_app_version"_s, {})));
  minAppVersion_.set(settings.get(setting::remoteText(u"min_app_version"_s, {})));
  forceUpdateMessage_.set(settings.get(setting::remoteText(u"force_update_message"_s, {})));
}

QCoro::Task<> AppConfigService::refresh() {
  auto* api = Services::maybeFind<ApiService>();
  if (!api) co_return;
  // The coroutine holds its own copy of the shared flag because the service may be destroyed while
  // the request runs. The destructor sets it to false, so it has to be tested after the wait
  // before any member is touched.
  const std::shared_ptr<bool> alive = alive_;
  const ApiResult answer = co_await api->get(u"/app-config"_s);
  if (!*alive || !answer || !answer->body.is_object()) co_return;
  const Json& body = answer->body;

  const std::array<Entry<bool>, 6> flags{{{"ads_enabled", &adsEnabled_},
                                          {"ads_banner_enabled", &adsBannerEnabled_},
                                          {"ads_interstitial_enabled", &adsInterstitialEnabled_},
                                          {"ads_native_enabled", &adsNativeEnabled_},
                                          {"ads_app_open_enabled", &adsAppOpenEnabled_},
                                          {"show_drive_backup", &showDriveBackup_}}};
  for (const auto& [remote, value] : flags) {
    if (const auto flag = flagOf(json::member(body, remote))) value->set(*flag);
  }
  if (const Json& number = json::member(body, "whatsapp_number"); number.is_string()) {
    // An empty number is ignored so that the support contact is not lost, whereas the texts below
    // accept one: force_update_message sent as "" clears the message kept so far.
    if (!number.get<std::string>().empty()) supportWhatsappNumber_.set(json::textOf(number));
  }
  const std::array<Entry<QString>, 3> texts{{{"latest_app_version", &latestAppVersion_},
                                             {"min_app_version", &minAppVersion_},
                                             {"force_update_message", &forceUpdateMessage_}}};
  for (const auto& [remote, value] : texts) {
    if (const Json& text = json::member(body, remote); text.is_string()) value->set(json::textOf(text));
  }
  try {
    persist();
  } catch (const std::exception& error) {
    // The values in memory stand; the copy is written again after the next start's answer.
    qDebug().noquote() << "[CONFIG] keeping the configuration failed:" << error.what();
  }
}

void AppConfigService::persist() {
  Box<Value>& box = dovra_.box(boxes::settings);
  const auto flag = [](std::string_view remote, const Observable<bool>& value) {
    // Just the setting's name is taken here, so the true passed as fallback never reaches the box;
    // what gets stored is the value the observable holds now.
    return std::pair<BoxKey, Value>(setting::remoteFlag(QString::fromLatin1(remote), true).name, value.value());
  };
  const auto text = [](std::string_view remote, const Observable<QString>& value) {
    return std::pair<BoxKey, Value>(setting::remoteText(QString::fromLatin1(remote), {}).name, value.value());
  };
  box.putAll({flag("ads_enabled", adsEnabled_), flag("ads_banner_enabled", adsBannerEnabled_),
              flag("ads_interstitial_enabled", adsInterstitialEnabled_), flag("ads_native_enabled", adsNativeEnabled_),
              flag("ads_app_open_enabled", adsAppOpenEnabled_), flag("show_drive_backup", showDriveBackup_),
              text("whatsapp_number", supportWhatsappNumber_), text("latest_app_version", latestAppVersion_),
              text("min_app_version", minAppVersion_), text("force_update_message", forceUpdateMessage_)});
}

}  // namespace kelvaro
