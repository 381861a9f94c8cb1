#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include "core/interaction/user_prompts.h"

class QLabel;

namespace kelvaro::ui {

/// One toast on screen: an icon in the kind's colour, the title and message, and the action's button. It closes by
/// itself after its duration, and sooner when it is closed, used or replaced.
class ToastView : public QWidget {
public:
  explicit ToastView(Toast toast, QWidget* parent = nullptr);

  const Toast& toast() const { return toast_; }
  /// Whether a timer will close it.
  bool closesByItself() const { return toast_.duration.count() > 0; }

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  Toast toast_;
};

/// Keeps at most one toast at the foot of `window`, centred, above everything else in it; or at the foot of the
/// dialog open over it, where the toast would be hidden under it. A toast stands clear of the buttons and fields at
/// the foot, above them, and within the part of a dialog that the window shows. A new toast replaces the one shown.
class ToastHost : public QObject {
public:
  explicit ToastHost(QWidget* window);

  void show(Toast toast);
  /// The window shows another page: a toast whose button belongs to the page before goes with it. One raised just
  /// before the move, for the move, stays, and so does one that stays until closed.
  void leavePage();
  /// The toast on screen, if any.
  ToastView* current() const { return current_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  /// The window that shows a toast now: the dialog open over `window_`, if any.
  QWidget* shownOn() const;
  void place();
  void dismiss();

  QWidget* window_;
  /// How long the current toast has been shown.
  QElapsedTimer shownFor_;
  /// Where the current toast stands: `window_` or a dialog over it.
  QPointer<QWidget> host_;
  ToastView* current_ = nullptr;
};

}  // namespace kelvaro::ui
