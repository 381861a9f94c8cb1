#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;

namespace kelvaro::ui {

class TextInput;

/// Bounds of what may be picked; a picked or shown date outside them is brought inside.
struct DateBounds {
  QDate first = QDate(2020, 1, 1);
  /// None for today, by the program's clock.
  std::optional<QDate> last;

  QDate lastDay() const;
  QDate clamp(QDate date) const;
};

class DialogFrame;

/// Opens the calendar over `parent`'s window, titled `title` ("Choose a date" when empty), on `initial` inside
/// the bounds; a confirmed day, brought inside the bounds, is handed to `onPicked`, a cancel changes nothing. The
/// dialog deletes itself on close.
DialogFrame* openDatePicker(QWidget* parent, const QString& title, const DateBounds& bounds, QDate initial,
                            std::function<void(QDate)> onPicked);

/// A date that cannot be typed: "dd/mm/yyyy" in a read-only box, and a calendar on click, Enter or Space.
class DateInput : public QWidget {
public:
  DateInput(const QString& label, std::optional<QDate> date, DateBounds bounds, std::function<void(QDate)> onChange,
            QWidget* parent = nullptr);

  std::optional<QDate> date() const { return date_; }
  /// Shows `date` (none empties the box) without calling back: the page's own change.
  void setDate(std::optional<QDate> date);
  /// Opens the calendar; a confirmed day is shown and reported, a cancel changes nothing.
  void pick();
  /// What the calendar would start on: the shown date, else today, inside the bounds.
  QDate initialDay() const;
  const DateBounds& bounds() const { return bounds_; }
  /// For bounds that move with the days, as a year back from today.
  void setBounds(const DateBounds& bounds) { bounds_ = bounds; }
  QLineEdit* edit() const;

  /// "05/03/2024".
  static QString format(QDate date);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TextInput* field_;
  std::optional<QDate> date_;
  DateBounds bounds_;
  std::function<void(QDate)> onChange_;
};

/// A date field. The label is the program's own text, translated by the caller.
struct DateField {
  QString label;
  std::optional<QDate> date;
  std::function<void(QDate)> onChange;
  DateBounds bounds;

  DateInput* build() const { return new DateInput(label, date, bounds, onChange); }
};

/// A period: two date fields, the start never after the end. Each change reports both days.
class DateRangeInput : public QWidget {
public:
  DateRangeInput(const QString& fromLabel, const QString& toLabel, QDate from, QDate to, DateBounds bounds,
                 std::function<void(QDate from, QDate to)> onChange, QWidget* parent = nullptr);

  QDate from() const { return *from_->date(); }
  QDate to() const { return *to_->date(); }
  DateInput* fromInput() const { return from_; }
  DateInput* toInput() const { return to_; }

private:
  DateInput* from_;
  DateInput* to_;
};

}  // namespace kelvaro::ui
