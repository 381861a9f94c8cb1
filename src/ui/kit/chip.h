#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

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
  std::optional<qint64> count() const { return count_; }
  /// Shows another count in the badge, taking more room only when it needs it.
  void setCount(std::optional<qint64> count);
  /// Gives the chip a close mark at its end, which runs `remove`, as does the Delete key on the chip.
  void setRemovable(std::function<void()> remove);
  bool isRemovable() const { return static_cast<bool>(remove_); }
  /// Runs what the close mark runs; nothing on a chip without one.
  void remove() const {
    if (remove_) remove_();
  }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  QRectF closeMark() const;

  std::function<void()> remove_;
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
  /// With a handler, the chip has a close mark that runs it (a name that can be taken off a list).
  std::function<void()> onRemove;

  /// The status tab above a list: label in semi-bold and its count always shown.
  static Chip filter(QString label, qint64 count, bool selected, std::function<void()> onTap);

  /// A choice chip without a tick; `onSelected` gets the new state.
  static Chip choice(QString label, bool selected, std::function<void(bool)> onSelected);

  ChipView* build() const;
};

/// Chips side by side, 8 px apart, wrapping onto more lines where the row is short: the filter chips of a list.
QWidget* chipRow(const std::vector<QWidget*>& chips);
/// The thin upright line between two groups of chips.
QWidget* chipDivider();

}  // namespace kelvaro::ui
