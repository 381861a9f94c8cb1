#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;

namespace kelvaro::ui {

/// A check box with its title and, where given, a grey line under the title.
class CheckRowView : public QWidget {
public:
  CheckRowView(QCheckBox* box, QWidget* subtitle);
  QCheckBox* box() const { return box_; }
  /// Checks or unchecks it without telling the row's handler.
  void setChecked(bool checked);
  /// Shows the dash of a group ticked in part, or the plain state again, without telling the handler.
  void setMixed(bool mixed);

private:
  QCheckBox* box_;
};

/// A check box with its title and, where given, a grey line under it. `onToggle` gets the new state after a click
/// or Space; a row that is not `enabled` is greyed and cannot be changed. A `mixed` box, for a group of which some
/// are ticked, shows a dash, and a click on it ticks it.
struct CheckRow {
  QString title;
  QString subtitle;
  bool checked = false;
  bool mixed = false;
  bool enabled = true;
  std::function<void(bool)> onToggle;

  CheckRowView* build() const;
};

}  // namespace kelvaro::ui
