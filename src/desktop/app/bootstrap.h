#pragma once

#include <QString>
#include <QUrl>
#include <memory>

#include "core/result.h"
#include "core/settings/app_preferences.h"
#include "platform/signal.h"
#include "store/dovra.h"

namespace kelvaro {

class CredentialStore;
class UserPrompts;

/// What the program's long-lived services are made over, and what it keeps for as long as they live.
struct CoreParts {
  /// The shop's server, with its "/api/v1" ending.
  QUrl serverUrl;
  /// Holds the session and the store key; must outlive the services.
  CredentialStore* credentials = nullptr;
  /// The toasts and questions that services raise; must outlive the services.
  UserPrompts* prompts = nullptr;

  Dovra root;
  std::unique_ptr<AppPreferences> preferences;
  /// Runs the default payment accounts again for each new shop of the session.
  Connection shopChanged;
};

/// Opens the store in `folder` and registers every long-lived service in the order each needs the ones before it:
/// storage, then the language and amount format, the session, the server client, connectivity, the sync, the
/// catalogues, the quotation basket, the remote configuration, the update feed, the backups, the shop's books, the
/// automatic cash book and the hand-back of freed memory. Then makes sure the session's shop has its default payment
/// accounts, now and whenever the session's shop changes, ignoring any failure of that step.
///
/// Refused with the store's reason when the store cannot open ("Kelvaro is already open."); the services after it
/// are then not registered. Throws what a broken disk or a service's start throws, with the same effect.
Result<> bootstrapCore(const QString& folder, CoreParts& parts);

}  // namespace kelvaro
