#pragma once

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

#include <QCoro/QCoroTask>

#include "ui/theme/icon.h"

class QLabel;
class QVBoxLayout;

namespace kelvaro::ui {

class PushButton;

/// The frame of every dialog of the program: a title, the body, an inline error line, and the buttons at the foot
/// (cancel, then the main one, which can show that it is busy). Texts are the program's own, translated by the
/// caller; the error is shown as given.
class DialogFrame : public QDialog {
public:
  struct Options {
    QString title;
    QString message;
    QString confirmLabel;
    QString cancelLabel;
    bool destructive = false;
    /// A question's look: the icon above everything, in `iconColour`, and the title, message and buttons centred.
    Icon icon = Icon::none;
    QColor iconColour;
    /// The main button's fill when it is not destructive; none for the kit's own.
    QColor confirmColour;
  };

  explicit DialogFrame(Options options, QWidget* parent = nullptr);
  /// Hides the dialog while what its handlers hold is still there: the focus that leaves its fields then runs their
  /// handlers, which would otherwise run from QDialog's own destructor, after `confirm_` and all it keeps have gone.
  ~DialogFrame() override;

  /// Puts `body` between the message and the error line.
  void setBody(QWidget* body);
  /// Puts `body` there as `setBody` does, scrolling once it is taller than the window leaves room for.
  void setScrollingBody(QWidget* body);
  /// Shows `error` in red above the buttons; an empty text hides it.
  void setError(const QString& error);
  QString error() const;
  /// While busy the main button spins and neither button can be pressed.
  void setBusy(bool busy);
  /// Runs instead of accepting when the main button is pressed; it accepts (or not) by itself.
  void onConfirm(std::function<void()> handler) { confirm_ = std::move(handler); }

  /// Adds an outlined button between the cancel and the main one, which runs `onPress`.
  PushButton* addButton(const QString& label, std::function<void()> onPress);

  PushButton* confirmButton() const { return confirmButton_; }
  PushButton* cancelButton() const { return cancelButton_; }

protected:
  /// It opens in the middle of the program's window, and stays there as its content grows or shrinks it.
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  /// Enter confirms from any field of the form; on a button it presses that button, which takes it first.
  void keyPressEvent(QKeyEvent* event) override;

private:
  QVBoxLayout* content_;
  class QHBoxLayout* buttons_;
  QLabel* error_;
  PushButton* confirmButton_;
  PushButton* cancelButton_;
  std::function<void()> confirm_;
};

/// Waits until `dialog`, already open, has finished, and gives its result (rejected for a dialog deleted
/// meanwhile). The dialog is deleted on the next turn of the event loop, so that the caller may still read it: not
/// on close, since a dialog that deletes itself on close never lets the wait see it finish.
QCoro::Task<int> untilFinished(QPointer<QDialog> dialog);

/// Opens `dialog` over its parent and waits until it closes: true when it was accepted. The dialog is deleted once
/// it has closed; a dialog deleted meanwhile counts as not accepted.
QCoro::Task<bool> openAndWait(QPointer<DialogFrame> dialog);

}  // namespace kelvaro::ui
