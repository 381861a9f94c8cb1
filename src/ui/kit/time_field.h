#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QTimeEdit;

namespace kelvaro::ui {

/// A time of day in the kit's field box, shown as "7:05 AM" whatever the language; typed, or moved with the arrow
/// keys and the wheel. `onChange` gets the hour (0 to 23) and the minute after each change by the user.
class TimeInput : public QWidget {
public:
  TimeInput(const QString& label, int hour, int minute, std::function<void(int hour, int minute)> onChange,
            QWidget* parent = nullptr);

  QTimeEdit* edit() const { return edit_; }
  int hour() const;
  int minute() const;
  /// Shows the time without telling `onChange`.
  void setTime(int hour, int minute);

private:
  QTimeEdit* edit_;
  bool quiet_ = false;
};

/// A time field. The label is one of the program's texts, translated by the caller; none leaves it out.
struct TimeField {
  QString label;
  int hour = 9;
  int minute = 0;
  std::function<void(int hour, int minute)> onChange;

  TimeInput* build() const { return new TimeInput(label, hour, minute, onChange); }
};

}  // namespace kelvaro::ui
