#include "ui/kit/time_field.h"

#include <QTimeEdit>
#include <QVBoxLayout>

#include "ui/kit/field.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

TimeInput::TimeInput(const QString& label, int hour, int minute, std::function<void(int, int)> onChange,
                     QWidget* parent)
    : QWidget(parent), edit_(new QTimeEdit) {
  // "AM" and "PM" in every language, as the program writes times everywhere. Left to right before the format is
  // set: a time edit that is right to left then keeps its sections in reverse, "PM 00:11".
  edit_->setLayoutDirection(Qt::LeftToRight);
  edit_->setLocale(QLocale::c());
  edit_->setDisplayFormat(QStringLiteral("h:mm AP"));
  edit_->setFrame(false);
  edit_->setButtonSymbols(QAbstractSpinBox::NoButtons);
  edit_->setWrapping(true);
  edit_->setFont(textFont(13.5));
  edit_->setAccessibleName(label);
  edit_->setTime(QTime(hour, minute));
  auto* box = new FieldBox(edit_, Icon::hourglass);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  if (!label.isEmpty()) {
    layout->addWidget(fieldLabel(label));
    layout->addSpacing(8);
  }
  layout->addWidget(box);
  setFocusProxy(edit_);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  if (onChange) {
    connect(edit_, &QTimeEdit::timeChanged, this, [this, onChange = std::move(onChange)](QTime time) {
      if (!quiet_) onChange(time.hour(), time.minute());
    });
  }
}

int TimeInput::hour() const {
  return edit_->time().hour();
}

int TimeInput::minute() const {
  return edit_->time().minute();
}

void TimeInput::setTime(int hour, int minute) {
  quiet_ = true;
  edit_->setTime(QTime(hour, minute));
  quiet_ = false;
}

}  // namespace kelvaro::ui
