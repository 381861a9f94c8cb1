#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "core/result.h"

class QWidget;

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
  /// "--help" or "-h": the program only prints `usage` and ends.
  bool help = false;
  /// "--screen-report FILE": keeps FILE describing what the window shows (`ScreenReport`).
  std::optional<QString> screenReport;

  /// The arguments after the program's path. Refused with a message that names the wrong argument.
  static Result<StartOptions> parse(const QStringList& arguments);
  /// How to start the program, with each option it takes, one a line.
  static QString usage();
};

/// The window that holds the program's when another program owns it (the Windows host): the program asks it, not
/// its own window, for a size, a place and the whole screen, and tells it when the program wants to end.
struct WindowHost {
  /// The size of the area that the program fills, in logical pixels.
  std::function<void(QSize)> resize;
  std::function<void()> centre;
  std::function<void()> maximise;
  /// The program is done: the host closes its window, which ends the run with this exit code.
  std::function<void(int exitCode)> close;
};

/// The program inside a host's window, which runs the event loop itself. The program's window is frameless and is
/// the host's to embed.
class HostedApplication {
public:
  /// Makes the window with the splash, from the process's arguments (the program's path first). Null when the
  /// arguments are wrong, after saying why, and when they ask for help, after printing it.
  static std::unique_ptr<HostedApplication> start(const QStringList& arguments, WindowHost host);

  virtual ~HostedApplication() = default;
  /// Opens the store, the services and the pages in place of the splash, once the host shows it. A start that
  /// fails tells the user why and closes the host with exit code 1.
  virtual void open() = 0;
  /// The program's window, shown and ready to be embedded.
  virtual QWidget& window() = 0;
  /// The smallest size that the program fits, in logical pixels.
  static QSize minimumSize();
};

/// The whole program: makes the window and shows the splash, opens the store and registers the services, builds
/// the router and runs until the window closes. 0 after a normal close; 1 when the start failed, after the user
/// was told what went wrong.
int runApplication(int argc, char** argv);

}  // namespace kelvaro
