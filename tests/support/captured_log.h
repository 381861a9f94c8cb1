/*
 * Swaps in a Qt message handler that gathers lines in one shared list, emptied at the start, and
 * restores the previous handler at the end.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kelvaro::test {

/// Collects what the program prints while it lives.
class CapturedLog {
public:
  CapturedLog() {
    lines().clear();
    previous_ =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) { lines().append(line); });
  }
  ~CapturedLog() { qInstallMessageHandler(previous_); }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  QString text() const { return lines().join(u'\n'); }

private:
  // Static, because Qt takes a plain function pointer and the handler cannot capture `this`.
  static QStringList& lines() {
    static QStringList collected;
    return collected;
  }
  QtMessageHandler previous_;
};

}  // namespace kelvaro::test
