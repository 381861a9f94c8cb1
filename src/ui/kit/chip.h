#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <functional>
#include <optional>

#include "ui/theme/icon.h"

namespace kelvaro::ui {

/// A rounded chip that can be selected: an icon, the label and an optional count badge.
class ChipView : public QAbstractButton {
public:
  struct Look {
    QColor background;
    QColor text;
    QColor border;
    qreal borderWidth = 1;
    int radius = 20;
    int iconSize = 18;
    int fontWeight = 500;
    qreal fontSize = 13.5;
  };

  ChipView(const QString& label, Icon icon, std::optional<qint64> count, bool selected, Look look,
           QWidget* parent = nullptr);

  bool isSelected() const { return selected_; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  Icon icon_;
  std::optional<qint64> count_;
  bool selected_;
  Look look_;
};

/// A selectable chip. Colours left empty follow the selection: blue and white when selected, else white and ink.
/// The label is the program's own text, translated by the caller.
struct Chip {
  QString label;
  bool selected = false;
  std::function<void()> onTap;
  Icon icon = Icon::none;
  std::optional<qint64> count;
  bool showCount = false;
  QColor background;
  QColor text;
  QColor border;
  int radius = 20;

  /// The status tab above a list: label in semi-bold and its count always shown.
  static Chip filter(QString label, qint64 count, bool selected, std::function<void()> onTap);

  /// A choice chip without a tick; `onSelected` gets the new state.
  static Chip choice(QString label, bool selected, std::function<void(bool)> onSelected);

  ChipView* build() const;
};

}  // namespace kelvaro::ui
