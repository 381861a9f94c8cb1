#pragma once

#include <QWidget>
#include <vector>

#include "platform/signal.h"

namespace kelvaro {

/// The notice under the top bar while an update of the program is on offer, downloading or ready to install, and
/// for a forced update whose check failed. Empty without the update service. Once dismissed it stays hidden for as
/// long as it lives, except when the update is ready or forced.
class DesktopUpdateBanner final : public QWidget {
public:
  explicit DesktopUpdateBanner(QWidget* parent = nullptr);

  /// The message shown now; empty while the banner is hidden.
  QString message() const { return message_; }

private:
  void rebuild();

  bool dismissed_ = false;
  QString message_;
  bool rebuildQueued_ = false;
  std::vector<Connection> connections_;
};

}  // namespace kelvaro
