/*
 * Starts other programs through Qt, by way of one stateless object that is built on the first call
 * to `system()`.
 */
#include "platform/processes.h"

#include <QProcess>

namespace kelvaro {
namespace {

class SystemProcesses final : public Processes {
public:
  bool startDetached(const QString& program, const QStringList& arguments) override {
    return QProcess::startDetached(program, arguments);
  }
};

}  // namespace

Processes& Processes::system() {
  static SystemProcesses processes;
  return processes;
}

}  // namespace kelvaro
