#pragma once

#include <QString>
#include <QStringList>

namespace kelvaro {

/// Starting other programs. Tests put a recording one in place of the system's.
class Processes {
public:
  /// The operating system's.
  static Processes& system();

  virtual ~Processes() = default;

  /// Starts `program` on its own and returns once it has started, without waiting for it to end; false when it
  /// could not be started.
  virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
};

}  // namespace kelvaro
