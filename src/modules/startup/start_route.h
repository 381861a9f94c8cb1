#pragma once

#include <QString>
#include <chrono>

#include <QCoro/QCoroTask>

namespace kelvaro {

/// Where the program opens, and whether a sync is to start once that page is drawn.
struct StartRoute {
  /// The sign-in page, the first shop's setup or the dashboard.
  QString path;
  bool syncAfterFirstFrame = false;
};

/// The time limits of the server steps of the start, so that no server keeps the user on the splash page.
struct StartTimeLimits {
  std::chrono::milliseconds shopFetch{5000};
  std::chrono::milliseconds profileRefresh{4000};
};

/// Reloads the session and decides where the user belongs: signed out to the sign-in page; without a shop, to the
/// dashboard when the server has the shop after all, else to shop setup; with a shop, to the dashboard after
/// refreshing the user and the shop from the server for a short time. Never fails once start-up is over.
QCoro::Task<StartRoute> resolveStartRoute(StartTimeLimits limits = {});

/// Fetches the session's missing shop from the server and makes it the session's: whether that worked. Nothing is
/// asked in an offline session. A shop stored before a later step failed stays stored.
QCoro::Task<bool> tryHealMissingShop(std::chrono::milliseconds limit);

}  // namespace kelvaro
