#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

namespace kelvaro {

/// What the program's window shows, kept in a file for checks and support ("--screen-report FILE"): a line for
/// each field, label, chip and button that can be seen, with its place on the screen, the faces that draw its
/// text and the text, tab-separated:
///
///     field	120,340,360,44	Poppins Regular	Email address
///
/// A field shows its placeholder while it is empty, and a field that hides what is typed (a password) never has
/// its text written. The file is written anew, whole, at most once a second and only when the window changed.
class ScreenReport final : public QObject {
public:
  ScreenReport(QWidget& window, QString path);

  /// The lines for what `window` shows now.
  static QString describe(const QWidget& window);

private:
  void write();

  QWidget& window_;
  QString path_;
  QString written_;
  QTimer timer_;
};

}  // namespace kelvaro
