#pragma once

#include <QString>

#include <QCoro/QCoroTask>

namespace kelvaro {

/// Where the program opens, decided once the store is open.
struct StartRoute {
  /// "/login", "/shop-setup" or "/dashboard".
  QString path;
  /// A full sync is to start once the dashboard has been drawn.
  bool syncAfterFirstFrame = false;
};

/// Reloads the session, then: nobody signed in gives "/login"; a session without a shop tries to fetch the account's
/// shop from the server for up to 5 s ("/dashboard" when it arrives, else "/shop-setup"); a session with a shop
/// refreshes the user and shop for up to 4 s and gives "/dashboard" either way. Never fails: every server step
/// swallows its own failure.
QCoro::Task<StartRoute> resolveStartRoute();

/// Whether the session's missing shop was found on the server and the session now has it, as its shop and with the
/// shop's role ("cashier" when the answer names none). False without asking in an offline session.
QCoro::Task<bool> healMissingShop();

}  // namespace kelvaro
