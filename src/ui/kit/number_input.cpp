#include "ui/kit/number_input.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "ui/kit/field.h"

namespace kelvaro::ui {

namespace {

/// Takes its focus-out to put the model's value back.
class FocusWatch : public QObject {
public:
  FocusWatch(QObject* parent, std::function<void()> onFocusOut) : QObject(parent), onFocusOut_(std::move(onFocusOut)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) onFocusOut_();
    return QObject::eventFilter(watched, event);
  }

private:
  std::function<void()> onFocusOut_;
};

}  // namespace

NumberInput::NumberInput(const QString& label, Observable<QString>& model, NumberFormat format, QWidget* parent)
    : QWidget(parent), model_(model), format_(std::move(format)) {
  auto* edit = bareLineEdit();
  const QString pattern = format_.decimal
                              ? QStringLiteral("[0-9]{0,%1}([.][0-9]{0,%2})?").arg(format_.digits).arg(format_.decimals)
                              : QStringLiteral("[0-9]{0,%1}").arg(format_.digits);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
  edit->setInputMethodHints(format_.decimal ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
  // Numbers read left to right in Urdu as well.
  edit->setLayoutDirection(Qt::LeftToRight);
  field_ = new TextInput(label, edit, Icon::none);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(field_);
  setFocusProxy(edit);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  QObject::connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.set(text);
    refreshWrong();
  });
  edit->installEventFilter(new FocusWatch(this, [this] { follow(); }));
  following_ = model_.changed().connect([this] {
    if (!field_->edit()->hasFocus()) follow();
  });
  follow();
}

void NumberInput::setFieldWidth(int width) {
  field_->box()->setMinimumWidth(0);
  setFixedWidth(width);
}

QLineEdit* NumberInput::edit() const {
  return field_->edit();
}

void NumberInput::follow() {
  if (field_->edit()->text() != model_.value()) field_->edit()->setText(model_.value());
  refreshWrong();
}

void NumberInput::refreshWrong() {
  const QString text = field_->edit()->text();
  int position = 0;
  QString probe = text;
  const bool acceptable = field_->edit()->validator()->validate(probe, position) == QValidator::Acceptable;
  wrong_ = !text.isEmpty() && (!acceptable || text.endsWith(u'.') || (format_.check && !format_.check(text)));
  field_->box()->setError(wrong_);
}

}  // namespace kelvaro::ui
