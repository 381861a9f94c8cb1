#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTimer>
#include <functional>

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

/// Answers the dialog that is open once the event loop turns, as the user would.
inline void answerOpenDialog(std::function<void(QDialog&)> answer) {
  QTimer::singleShot(0, [answer = std::move(answer)] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible()) answer(*dialog);
    }
  });
}

/// The dialog's tick box with that text, or null.
inline QCheckBox* tickBox(QDialog& dialog, const QString& label) {
  for (auto* found : dialog.findChildren<QCheckBox*>()) {
    if (found->text() == label) return found;
  }
  return nullptr;
}

}  // namespace kelvaro::test
