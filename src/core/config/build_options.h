#pragma once

#include <QString>
#include <QUrl>

namespace kelvaro::build {

/// The values that a build fixes, set as CMake cache variables. Each address is https unless it is a loopback
/// one; the configuration refuses any other, and the defaults are the development server on this machine.

/// The shop server's base address; its path ends "/api/v1".
QUrl serverUrl();
/// The self-update feed: the server's "/desktop-update" unless the build names another address.
QUrl updateFeedUrl();
/// Where the QR code on a receipt leads to check the document.
QUrl verifySiteUrl();
/// The support WhatsApp number shown until the remote configuration names one.
QString supportNumber();

/// An address that may carry the shop's data: https, or http to a loopback host (127.0.0.0/8, ::1, "localhost").
bool isAllowedServerAddress(const QUrl& address);

}  // namespace kelvaro::build
