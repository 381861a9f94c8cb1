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

private:
  QCheckBox* box_;
};

/// A check box with its title and, where given, a grey line under it. `onToggle` gets the new state after a click
/// or Space; a row that is not `enabled` is greyed and cannot be changed.
struct CheckRow {
  QString title;
  QString subtitle;
  bool checked = false;
  bool enabled = true;
  std::function<void(bool)> onToggle;

  CheckRowView* build() const;
};

}  // namespace kelvaro::ui
