#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "core/result.h"

namespace kelvaro {

/// How the program was asked to start. Without options it works in the user's own data folder and credential
/// store against the build's server; the development tools and the sample shop give folders of their own.
struct StartOptions {
  /// "--data-folder DIR": the shop's data folder instead of the user's.
  std::optional<QString> dataFolder;
  /// "--credentials FILE": the session and store key in this file instead of the system's credential store.
  std::optional<QString> credentialsFile;
  /// "--server URL": the shop server, https or on this machine.
  QUrl serverUrl;
  /// "--size WxH": a window of this size that is not maximised.
  std::optional<QSize> windowSize;
  /// "--language en|ur|rur": switches the language, and keeps the choice.
  std::optional<QString> language;
  /// "--quit-when-ready": ends once the shell is usable, to measure the start.
  bool quitWhenReady = false;

  /// Refused with a message that names the wrong argument.
  static Result<StartOptions> parse(const QStringList& arguments);
};

/// The whole program: makes the window and shows the splash, opens the store and registers the services, builds
/// the router and runs until the window closes. 0 after a normal close; 1 when the start failed, after the user
/// was told what went wrong.
int runApplication(int argc, char** argv);

}  // namespace kelvaro
