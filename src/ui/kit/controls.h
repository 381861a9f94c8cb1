#pragma once

#include <QAbstractButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

/// An on-off switch: a painted track and knob, toggled by click or Space. `onChange` gets the new state.
class Switch : public QAbstractButton {
public:
  Switch(const QString& accessibleName, bool on, std::function<void(bool)> onChange, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {44, 26}; }

protected:
  void paintEvent(QPaintEvent* event) override;
};

/// A whole number with − and + beside it, kept between `minimum` and `maximum`.
class Stepper : public QWidget {
public:
  Stepper(qint64 value, qint64 minimum, qint64 maximum, std::function<void(qint64)> onChange,
          QWidget* parent = nullptr);

  qint64 value() const { return value_; }
  /// Brought between the bounds; reported when it changed.
  void setValue(qint64 value);

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void refresh();

  qint64 value_;
  qint64 minimum_;
  qint64 maximum_;
  std::function<void(qint64)> onChange_;
  QWidget* minus_;
  QWidget* plus_;
  class QLabel* shown_;
};

/// A choice of one of a few options as joined segments. `onChange` gets the chosen index, also when it is the
/// current one. Left and Right move the choice.
class SegmentedChoice : public QWidget {
public:
  enum class Look {
    /// The current segment white on a pale tint.
    soft,
    /// In a white box with a light border, the current segment filled in the program's blue with white content and
    /// the others grey: a switch between the tabs of a page.
    filled,
  };

  SegmentedChoice(QStringList options, int current, std::function<void(int)> onChange, QWidget* parent = nullptr);

  /// An icon before each option's text, in the option's order.
  void setIcons(std::vector<Icon> icons);
  void setLook(Look look);
  int current() const { return current_; }
  void setCurrent(int index);
  /// The segment under a point, or −1.
  int segmentAt(QPoint point) const;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  QRectF segment(int index) const;

  QStringList options_;
  std::vector<Icon> icons_;
  Look look_ = Look::soft;
  int current_;
  std::function<void(int)> onChange_;
};

/// A choice of one of a few options as tiles, each with a title, a line below and a round mark.
class RadioTiles : public QWidget {
public:
  struct Option {
    QString title;
    QString detail;
  };

  /// `current` −1 chooses none. Side by side, or one under the other when `orientation` is vertical.
  RadioTiles(std::vector<Option> options, int current, std::function<void(int)> onChange,
             Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

  int current() const { return current_; }

private:
  void choose(int index);

  std::vector<QAbstractButton*> tiles_;
  int current_;
  std::function<void(int)> onChange_;
};

/// Progress as a rounded bar: a share from 0 to 1, or running without one.
class ProgressBar : public QWidget {
public:
  explicit ProgressBar(QWidget* parent = nullptr);

  /// From 0 to 1; none shows work whose length is not known.
  void setShare(std::optional<double> share);
  std::optional<double> share() const { return share_; }
  /// The fill's colour; the program's blue unless told.
  void setColour(QRgb colour) {
    colour_ = colour;
    update();
  }
  QSize sizeHint() const override { return {200, 8}; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void restartTimer();

  std::optional<double> share_ = 0.0;
  QRgb colour_ = colour::primary;
  int timer_ = 0;
  int phase_ = 0;
};

}  // namespace kelvaro::ui
