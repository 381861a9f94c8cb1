/*
 * Keeps a line edit to digits and at most one point, and ties it to an observable string. Typed
 * text passes through NumberCleaner, which rewrites it with cleanNumber before textEdited writes
 * it to the model. The other way round, a model change or the loss of focus runs follow, which
 * puts the model's value into the edit. Both directions end in refreshWrong, which sets the error
 * mark.
 */
#include "ui/kit/number_input.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>

#include "ui/kit/field.h"

namespace kelvaro::ui {

namespace {

/// Takes its focus-out to put the model's value back.
class FocusWatch : public QObject {
public:
  FocusWatch(QObject* parent, std::function<void()> onFocusOut) : QObject(parent), onFocusOut_(std::move(onFocusOut)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The event is only watched: the base class returns false, so the edit still handles its own
    // focus-out afterwards.
    if (event->type() == QEvent::FocusOut) onFocusOut_();
    return QObject::eventFilter(watched, event);
  }

private:
  std::function<void()> onFocusOut_;
};

/// Cleans what is typed or pasted rather than refuse it: a refused paste would leave the field as it was.
class NumberCleaner final : public QValidator {
public:
  NumberCleaner(NumberFormat format, QObject* parent) : QValidator(parent), format_(std::move(format)) {}

  State validate(QString& input, int& position) const override {
    // A "." typed into a whole number is refused alone; the digits after it are the cashier's.
    if (!format_.decimal && input.size() == last_.size() + 1 && position > 0 && input.at(position - 1) == u'.') {
      // With "15" in the field, a point typed after the 1 gives "1.5"; removing it here restores
      // "15", where cleanNumber would drop the 5 as well.
      input.remove(position - 1, 1);
      --position;
    }
    input = cleanNumber(input, format_, &position);
    last_ = input;
    // A trailing point, as in "12.", may stay while typing goes on, but QLineEdit doesn't treat it
    // as finished input. Invalid is never returned, so no edit is refused outright.
    return input.endsWith(u'.') ? Intermediate : Acceptable;
  }

private:
  NumberFormat format_;
  /// What the field held after the last change, to tell a key from a paste.
  mutable QString last_;
};

}  // namespace

QString cleanNumber(const QString& text, const NumberFormat& format, int* cursor) {
  QString kept;
  kept.reserve(text.size());
  int movedCursor = cursor ? *cursor : 0;
  int whole = 0;
  int places = 0;
  bool point = false;
  // A whole number's "." and the digits after it are left out until something else comes.
  bool skippingFraction = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text.at(i);
    const int digit = ch.digitValue();
    bool keep = false;
    if (digit >= 0 && ch.isDigit()) {
      if (skippingFraction) {
        keep = false;
      } else if (point) {
        // Surplus places are cut, not rounded: with two decimals "12.345" becomes "12.34".
        keep = places < format.decimals;
        places += keep ? 1 : 0;
      } else {
        keep = whole < format.digits;
        whole += keep ? 1 : 0;
      }
    } else if (ch == u'.' && !point && !skippingFraction) {
      if (format.decimal) {
        keep = true;
        point = true;
      } else {
        skippingFraction = true;
      }
    } else {
      skippingFraction = false;
    }
    if (keep) {
      kept += digit >= 0 ? QChar(u'0' + digit) : ch;
    } else if (cursor && i < *cursor) {
      // Each character dropped before the cursor pulls it back by one. For "1,500.50" as a whole
      // number, a cursor at 8 loses four characters and ends at 4, after "1500".
      --movedCursor;
    }
  }
  if (cursor) *cursor = std::clamp(movedCursor, 0, int(kept.size()));
  return kept;
}

void takeNumbers(QLineEdit* edit, const NumberFormat& format) {
  // setValidator takes no ownership, so the edit is made the validator's parent.
  edit->setValidator(new NumberCleaner(format, edit));
  edit->setInputMethodHints(format.decimal ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
  edit->setLayoutDirection(Qt::LeftToRight);
}

NumberInput::NumberInput(const QString& label, Observable<QString>& model, NumberFormat format, QWidget* parent)
    : QWidget(parent), model_(model), format_(std::move(format)) {
  auto* edit = bareLineEdit();
  takeNumbers(edit, format_);
  field_ = new TextInput(label, edit, Icon::none);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(field_);
  setFocusProxy(edit);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  // textEdited fires for the user's edits and not for setText, so follow doesn't write back into
  // the model.
  QObject::connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.set(text);
    refreshWrong();
  });
  edit->installEventFilter(new FocusWatch(this, [this] { follow(); }));
  following_ = model_.changed().connect([this] {
    // A change that arrives during typing waits for the focus-out, as setText would move the
    // cursor under the user.
    if (!field_->edit()->hasFocus()) follow();
  });
  follow();
}

void NumberInput::setFieldWidth(int width) {
  // The box's own minimum would otherwise stand against a narrower width.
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
  const bool acceptable = cleanNumber(text, format_) == text;
  // Empty text is not an error. `check` comes last and sees only text that is clean and has no
  // trailing point.
  wrong_ = !text.isEmpty() && (!acceptable || text.endsWith(u'.') || (format_.check && !format_.check(text)));
  field_->box()->setError(wrong_);
}

}  // namespace kelvaro::ui
