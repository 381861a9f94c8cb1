#pragma once

#include <QAbstractButton>
#include <QString>
#include <functional>
#include <optional>

#include "ui/theme/icon.h"

namespace kelvaro::ui {

enum class ButtonType { filled, outlined, text };

/// The one button of the program: painted in the look of its type, with a spinner while busy.
class PushButton : public QAbstractButton {
public:
  struct Look {
    ButtonType type = ButtonType::filled;
    QColor background;
    QColor text;
    QColor border;
    qreal borderWidth = 1;
    int iconSize = 18;
    int height = 40;
    int radius = 10;
    bool fullWidth = false;
    /// With a colour, a filled button runs from `background` to it; while busy it turns grey and shows only the
    /// spinner.
    QColor gradientEnd;
    /// An icon after the label, such as the arrow of a button that opens a menu.
    Icon trailingIcon = Icon::none;
  };

  PushButton(const QString& label, Icon icon, Look look, QWidget* parent = nullptr);

  /// While busy the button shows a spinner before its label and cannot be pressed.
  void setLoading(bool loading);
  bool isLoading() const { return loading_; }
  const Look& look() const { return look_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void changeEvent(QEvent* event) override;
  /// Enter presses the button that has the focus, as Space does.
  void keyPressEvent(QKeyEvent* event) override;

private:
  bool pressable() const { return isEnabled() && !loading_; }

  Icon icon_;
  Look look_;
  bool loading_ = false;
  bool hovered_ = false;
  int spinnerTimer_ = 0;
  int spinnerAngle_ = 0;
};

/// A button. Colours left empty take the type's own; `fullWidth` left empty is on for filled and outlined buttons.
/// The label is one of the program's texts, translated by the caller ("Save"_tr).
struct Button {
  QString label;
  Icon icon = Icon::none;
  std::function<void()> onPress;
  ButtonType type = ButtonType::filled;
  std::optional<bool> fullWidth = false;
  QColor background;
  QColor text;
  QColor border;
  qreal borderWidth = 1;
  int iconSize = 18;
  int height = 40;
  int radius = 10;
  bool enabled = true;
  bool loading = false;
  QColor gradientEnd;
  Icon trailingIcon = Icon::none;

  /// The secondary action of a page header (print, add, share): outlined, white, a hairline border, 44 high.
  static Button action(QString label, Icon icon, std::function<void()> onPress);
  /// The small button of a narrow page: filled with `colour` and white content, or outlined in it.
  static Button compact(QString label, Icon icon, QColor colour, bool filled, std::function<void()> onPress);
  /// The full-width main button of a narrow page, blue running to deep blue.
  static Button gradient(QString label, Icon icon, std::function<void()> onPress, bool loading = false);

  PushButton* build() const;
};

}  // namespace kelvaro::ui
