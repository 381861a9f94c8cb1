#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTimer>

namespace kelvaro::test {

/// While it lives, accepts every modal dialog as soon as it shows, and keeps the texts of its labels: one entry per
/// dialog, joined by "|".
class DialogCloser {
public:
  DialogCloser() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      QStringList texts;
      for (auto* label : dialog->findChildren<QLabel*>()) texts << label->text();
      seen << texts.join(u'|');
      dialog->accept();
    });
    timer_.start(10);
  }

  QStringList seen;

private:
  QTimer timer_;
};

}  // namespace kelvaro::test
