#include "core/config/build_options.h"

#include <QHostAddress>

namespace kelvaro::build {

QUrl serverUrl() {
  return QUrl(QStringLiteral(KELVARO_SERVER_URL));
}

QUrl updateFeedUrl() {
  const QString configured = QStringLiteral(KELVARO_UPDATE_FEED_URL);
  if (!configured.isEmpty()) return QUrl(configured);
  QUrl feed = serverUrl();
  feed.setPath(feed.path() + QStringLiteral("/desktop-update"));
  return feed;
}

QUrl verifySiteUrl() {
  return QUrl(QStringLiteral(KELVARO_VERIFY_SITE_URL));
}

QString supportNumber() {
  return QStringLiteral(KELVARO_SUPPORT_NUMBER);
}

bool isAllowedServerAddress(const QUrl& address) {
  if (!address.isValid() || address.host().isEmpty()) return false;
  const QString scheme = address.scheme().toLower();
  if (scheme == QLatin1String("https")) return true;
  if (scheme != QLatin1String("http")) return false;
  const QString host = address.host().toLower();
  if (host == QLatin1String("localhost")) return true;
  const QHostAddress ip(host);
  return !ip.isNull() && ip.isLoopback();
}

}  // namespace kelvaro::build
