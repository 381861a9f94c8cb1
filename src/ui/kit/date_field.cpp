/*
 * Lets a day be picked from a calendar instead of typed, singly or as a period. A click or key on
 * the read-only box reaches `eventFilter`, which calls `pick`; that opens a dialog and returns at
 * once, and the confirmed day comes back later through a callback, is shown with `setDate` and
 * then reported. `setDate` itself does not report, which lets the two fields of a period move each
 * other without a loop.
 */
#include "ui/kit/date_field.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include "l10n/app_trans.h"
#include "platform/clock.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/field.h"

namespace kelvaro::ui {

// Without `last` the clock is read at each call, so an open end moves on at midnight.
QDate DateBounds::lastDay() const {
  return last.value_or(Clock::today().date());
}

// With an end of 5 March 2024, 6 March gives 5 March. A null date sorts before every valid one and
// so gives `first`.
QDate DateBounds::clamp(QDate date) const {
  const QDate end = lastDay();
  if (date < first) return first;
  return date > end ? end : date;
}

DateInput::DateInput(const QString& label, std::optional<QDate> date, DateBounds bounds,
                     std::function<void(QDate)> onChange, QWidget* parent)
    : QWidget(parent), bounds_(bounds), onChange_(std::move(onChange)) {
  auto* edit = bareLineEdit();
  edit->setReadOnly(true);
  edit->setPlaceholderText("dd/mm/yyyy"_tr);
  edit->setCursor(Qt::PointingHandCursor);
  field_ = new TextInput(label, edit, Icon::calendar);
  field_->box()->setCursor(Qt::PointingHandCursor);
  // A click goes to whichever widget lies under the pointer, so the line edit and the box around
  // it are both filtered.
  edit->installEventFilter(this);
  field_->box()->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(field_);
  setFocusProxy(edit);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setDate(date);
}

QLineEdit* DateInput::edit() const {
  return field_->edit();
}

QString DateInput::format(QDate date) {
  return QStringLiteral("%1/%2/%3")
      .arg(date.day(), 2, 10, QLatin1Char('0'))
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.year());
}

void DateInput::setDate(std::optional<QDate> date) {
  date_ = date;
  field_->edit()->setText(date ? format(*date) : QString());
}

QDate DateInput::initialDay() const {
  // An empty date starts on today, not on the last day allowed, which may lie years ahead.
  return bounds_.clamp(date_.value_or(Clock::today().date()));
}

DialogFrame* openDatePicker(QWidget* parent, const QString& title, const DateBounds& bounds, QDate initial,
                            std::function<void(QDate)> onPicked) {
  auto* dialog = new DialogFrame(
      {.title = title.isEmpty() ? QString("Choose a date"_tr) : title, .confirmLabel = "Choose"_tr}, parent->window());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  auto* calendar = new QCalendarWidget;
  calendar->setObjectName(QStringLiteral("calendar"));
  calendar->setMinimumDate(bounds.first);
  calendar->setMaximumDate(bounds.lastDay());
  calendar->setSelectedDate(bounds.clamp(initial));
  calendar->setGridVisible(false);
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  dialog->setBody(calendar);
  QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
  // `open` returns before a day is chosen, so the lambda keeps its own copy of the bounds, not the
  // caller's reference. Clamping again works out an open end anew at the moment of confirming.
  // `onPicked` is called unchecked and must not be empty.
  QObject::connect(dialog, &QDialog::accepted, dialog, [bounds, calendar, onPicked = std::move(onPicked)] {
    onPicked(bounds.clamp(calendar->selectedDate()));
  });
  dialog->open();
  calendar->setFocus();
  return dialog;
}

void DateInput::pick() {
  // The dialog is given the window as its parent, not this field, so the field may be gone when a
  // day is confirmed.
  QPointer self = this;
  openDatePicker(this, {}, bounds_, initialDay(), [self](QDate picked) {
    if (!self) return;
    self->setDate(picked);
    // Must follow `setDate`: the callbacks of DateRangeInput read the new day back through `from`
    // and `to`.
    if (self->onChange_) self->onChange_(picked);
  });
}

bool DateInput::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && isEnabled()) {
    pick();
    return true;
  }
  if (watched == field_->edit() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_F4) {
      pick();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

DateRangeInput::DateRangeInput(const QString& fromLabel, const QString& toLabel, QDate from, QDate to,
                               DateBounds bounds, std::function<void(QDate, QDate)> onChange, QWidget* parent)
    : QWidget(parent) {
  auto report = [this, onChange = std::move(onChange)] {
    if (onChange) onChange(this->from(), this->to());
  };
  // For 1 to 10 March, picking 15 March as the start moves the end to 15 March and reports once,
  // with both on that day. `to_` is not set yet here, but is read only once a day is picked.
  from_ = new DateInput(fromLabel, bounds.clamp(from), bounds, [this, report](QDate day) {
    // A start after the end moves the end along.
    if (day > this->to()) to_->setDate(day);
    report();
  });
  to_ = new DateInput(toLabel, bounds.clamp(qMax(from, to)), bounds, [this, report](QDate day) {
    if (day < this->from()) from_->setDate(day);
    report();
  });
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins({});
  layout->setSpacing(12);
  layout->addWidget(from_);
  layout->addWidget(to_);
}

}  // namespace kelvaro::ui
