/*
 * Builds the kit's inputs in layers: a Qt editor without a frame, a `FieldBox` that paints the
 * frame around it, and for labelled one-line fields a `TextInput` with the label and error text.
 * The box paints the focus border but the editor holds the focus, so an event filter links the
 * two. The `build` methods copy texts and callbacks into the widgets, so the describing struct may
 * go once they return. One-line fields report only the user's edits, while `TextArea` reports
 * every change after it is built.
 */
#include "ui/kit/field.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QValidator>

#include "l10n/app_trans.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

/// The leading icon, not a button.
class IconMark : public QWidget {
public:
  explicit IconMark(Icon icon) : icon_(icon) { setFixedSize(22, 22); }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    paintIcon(painter, QRectF(rect()), icon_, QColor(colour::hint), 18);
  }

private:
  Icon icon_;
};

}  // namespace

FieldButton::FieldButton(Icon icon, QWidget* parent) : QToolButton(parent), icon_(icon) {
  setCursor(Qt::PointingHandCursor);
  setFixedSize(28, 28);
  // Auto-raise makes the button repaint as the pointer enters and leaves, which shows and drops
  // the patch drawn in `paintEvent`.
  setAutoRaise(true);
  // Tab reaches the button but a click does not focus it, so clicking leaves the focus, and with
  // it the box's focus border, where it was.
  setFocusPolicy(Qt::TabFocus);
}

void FieldButton::setMark(Icon icon) {
  icon_ = icon;
  update();
}

// Replaces the tool button's own painting altogether: a text or icon set through Qt's setters
// would not show, only `icon_`.
void FieldButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (underMouse()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::withOpacity(colour::slate, 0.1));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
  }
  paintIcon(painter, QRectF(rect()), icon_, QColor(hasFocus() ? colour::primary : colour::hint), 18);
}

FieldBox::FieldBox(QWidget* input, Icon leading, QWidget* parent) : QWidget(parent), input_(input) {
  setFixedHeight(44);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMinimumWidth(160);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(startEndMargins(this, leading == Icon::none ? 14 : 10, 0, 8, 0));
  layout->setSpacing(6);
  if (leading != Icon::none) layout->addWidget(new IconMark(leading));
  layout->addWidget(input, 1);
  // The box must see the input's focus events to know when its border is out of date.
  input->installEventFilter(this);
  // Focus given to the box goes on to the input, so a caller may call `setFocus` on either.
  setFocusProxy(input);
}

QToolButton* FieldBox::addTrailing(Icon icon, const QString& tooltip, std::function<void()> action) {
  auto* button = new FieldButton(icon);
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  // The connection keeps the action for as long as the button lives; an empty action leaves a
  // button that does nothing.
  QObject::connect(button, &QToolButton::clicked, button, [action = std::move(action)] {
    if (action) action();
  });
  // The cast holds because the constructor installs a `QHBoxLayout`; the other two adding methods
  // rely on it too.
  static_cast<QHBoxLayout*>(layout())->addWidget(button);
  return button;
}

void FieldBox::addTrailingWidget(QWidget* widget) {
  static_cast<QHBoxLayout*>(layout())->addWidget(widget);
}

void FieldBox::addLeadingWidget(QWidget* widget) {
  // Index 0 is before the leading icon as well, and a later call lands before an earlier one.
  static_cast<QHBoxLayout*>(layout())->insertWidget(0, widget);
}

void FieldBox::setError(bool error) {
  if (error_ == error) return;
  error_ = error;
  update();
}

void FieldBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool focused = input_->hasFocus();
  const qreal width = focused ? 2 : 1;
  QColor border(error_ ? colour::error : focused ? colour::primary : colour::inputBorder);
  // Error wins over the tint, and the tint over the focus colour. A tinted border is 2 px wide
  // with or without focus, so there focus does not show.
  if (!error_ && tint_.isValid()) border = tint_;
  const qreal drawn = tint_.isValid() && !error_ ? 2 : width;
  // A pen is centred on its path, so the box is drawn in by half the width: at 2 px in a height of
  // 44 the path runs from 1 to 43 and the stroke just fills 0 to 44.
  const QRectF box = QRectF(rect()).adjusted(drawn / 2, drawn / 2, -drawn / 2, -drawn / 2);
  painter.setPen(QPen(border, drawn));
  painter.setBrush(input_->isEnabled() ? QColor(colour::surface) : QColor(colour::background));
  painter.drawRoundedRect(box, 10, 10);
}

void FieldBox::setTint(const QColor& tint) {
  if (tint == tint_) return;
  tint_ = tint;
  update();
}

// Only watches: the event still reaches the input. `update` queues the painting, so `paintEvent`
// asks `hasFocus` after the change.
bool FieldBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == input_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
  return QWidget::eventFilter(watched, event);
}

namespace {

// A child of the widget it watches, so it goes when the widget does. `run` must hold a function,
// as it is called without a check.
class FocusInWatch : public QObject {
public:
  FocusInWatch(QObject* parent, std::function<void()> run) : QObject(parent), run_(std::move(run)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The focus that a closing pop-up hands back is not taken anew: a list offered again then would change under
    // the row just chosen in it.
    if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) run_();
    return QObject::eventFilter(watched, event);
  }

private:
  std::function<void()> run_;
};

class KeyWatch : public QObject {
public:
  KeyWatch(QObject* parent, Qt::Key key, std::function<bool()> run)
      : QObject(parent), key_(key), run_(std::move(run)) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* press = static_cast<QKeyEvent*>(event);
      // The keypad flag is masked off, so a keypad key counts as pressed without a modifier, while
      // Shift or Ctrl rules the press out. `run_` stands last so that it is called only on a full
      // match; a held key calls it again with each repeat.
      if (press->key() == key_ && (press->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && run_()) return true;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  Qt::Key key_;
  std::function<bool()> run_;
};

}  // namespace

void onFocusIn(QWidget* widget, std::function<void()> run) {
  widget->installEventFilter(new FocusInWatch(widget, std::move(run)));
}

// Calls add up, and Qt asks the filter installed last first: a later handler for the same key that
// answers true keeps it from the earlier ones.
void onKey(QWidget* widget, Qt::Key key, std::function<bool()> run) {
  widget->installEventFilter(new KeyWatch(widget, key, std::move(run)));
}

QLineEdit* bareLineEdit() {
  auto* edit = new QLineEdit;
  edit->setFrame(false);
  edit->setFont(textFont(13.5));
  QPalette palette = edit->palette();
  // Lets the fill painted by the `FieldBox` show through, including its different colour for a
  // disabled input.
  palette.setColor(QPalette::Base, Qt::transparent);
  edit->setPalette(palette);
  edit->setAttribute(Qt::WA_MacShowFocusRect, false);
  return edit;
}

QLabel* fieldLabel(const QString& text) {
  auto* label = new QLabel(text.toUpper());
  // Characters such as "<b>" in a label are shown, not read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setFont(labelFont());
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(colour::slate));
  label->setPalette(palette);
  // "IMEI" or "RAM" over an Urdu field still stands at the field's start.
  return atLineStart(label);
}

TextInput::TextInput(const QString& label, QLineEdit* edit, Icon leading, QWidget* parent)
    : QWidget(parent), edit_(edit), box_(new FieldBox(edit, leading)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->setSpacing(0);
  // Without a label `label_` stays null, and `setLabel` then does nothing.
  if (!label.isEmpty()) {
    label_ = fieldLabel(label);
    label_->setBuddy(edit);
    edit->setAccessibleName(label);
    layout->addWidget(label_);
    layout->addSpacing(8);
  }
  layout->addWidget(box_);
  error_ = new QLabel;
  error_->setTextFormat(Qt::PlainText);
  error_->setFont(textFont(11.5));
  error_->setWordWrap(true);
  QPalette palette = error_->palette();
  palette.setColor(QPalette::WindowText, QColor(colour::error));
  error_->setPalette(palette);
  // The gap above the message belongs to the message's own label, so hiding it takes the gap away
  // too and the field without an error leaves no empty space.
  error_->setContentsMargins(0, 6, 0, 0);
  error_->hide();
  layout->addWidget(error_);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TextInput::setLabel(const QString& label) {
  if (!label_) return;
  label_->setText(label.toUpper());
  edit_->setAccessibleName(label);
}

// The label is the only store of the message: `error` reads it back from there, so text,
// visibility and red border must be set together.
void TextInput::setError(const QString& error) {
  error_->setText(error);
  error_->setVisible(!error.isEmpty());
  box_->setError(!error.isEmpty());
}

QString TextInput::error() const {
  return error_->text();
}

namespace {

// Gives every word a capital first letter as it is typed or pasted; the rest stays as typed.
class WordCapitals final : public QValidator {
public:
  using QValidator::QValidator;
  // A validator may rewrite the text it is given, which is what this one is for; it refuses
  // nothing. In "shop rent" the letters at 0 and 5 are raised, giving "Shop Rent". One character
  // replaces one, so length and cursor position stay right.
  State validate(QString& input, int& /*position*/) const override {
    for (qsizetype i = 0; i < input.size(); ++i) {
      if ((i == 0 || input.at(i - 1).isSpace()) && input.at(i).isLower()) input[i] = input.at(i).toUpper();
    }
    return Acceptable;
  }
};

}  // namespace

// A line edit has one validator, so this takes the place of any set before.
void capitaliseWordsOf(QLineEdit* edit) {
  edit->setValidator(new WordCapitals(edit));
}

TextInput* TextField::build() const {
  auto* edit = bareLineEdit();
  edit->setPlaceholderText(hint);
  edit->setText(text);
  // Set after the starting text, which is cut too if it is longer; 0 leaves Qt's own limit.
  if (maxLength > 0) edit->setMaxLength(maxLength);
  if (obscured) edit->setEchoMode(QLineEdit::Password);
  if (capitaliseWords) capitaliseWordsOf(edit);
  auto* input = new TextInput(label, edit, leadingIcon);
  if (trailingIcon != Icon::none) input->box()->addTrailing(trailingIcon, trailingTooltip, onTrailing);
  input->setError(error);
  // `textEdited` comes from the user's edits only, so a later `setText` from the program does not
  // call back.
  if (onChange) QObject::connect(edit, &QLineEdit::textEdited, edit, onChange);
  return input;
}

TextInput* MoneyField::build() const {
  auto* input = TextField{.label = label, .hint = hint}.build();
  QLineEdit* edit = input->edit();
  // With 12 digits the pattern is `[0-9]{0,12}`: a thirteenth digit, a sign or a separator is
  // refused, and an empty field is allowed.
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), edit));
  edit->setInputMethodHints(Qt::ImhDigitsOnly);
  if (full) {
    auto* button = new QToolButton;
    button->setText("Full amount"_tr);
    button->setAccessibleName(button->text());
    button->setToolTip(button->text());
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(textFont(12, Weight::semiBold));
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(colour::primary));
    button->setPalette(palette);
    // The amount is asked for at each click, so it is the current one. 2500 writes "2500"; zero or
    // less empties the field. Being a `setText`, this emits `textChanged` but not `textEdited`.
    QObject::connect(button, &QToolButton::clicked, edit, [edit, full = full] {
      const qint64 amount = full();
      edit->setText(amount >= 1 ? QString::number(amount) : QString());
      edit->setFocus();
    });
    input->box()->addTrailingWidget(button);
  }
  return input;
}

QWidget* TextArea::build() const {
  auto* edit = new QPlainTextEdit;
  edit->setFrameShape(QFrame::NoFrame);
  edit->setFont(textFont(13.5));
  edit->setPlaceholderText(hint);
  edit->setPlainText(text);
  // Tab moves on to the next field instead of typing a tab character.
  edit->setTabChangesFocus(true);
  edit->setAccessibleName(label.isEmpty() ? hint : label);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, Qt::transparent);
  edit->setPalette(palette);
  edit->viewport()->setAutoFillBackground(false);
  auto* box = new FieldBox(edit, Icon::none);
  // The 6 px above and below are the 12 in the height worked out in `fit`; change them together.
  box->layout()->setContentsMargins(10, 6, 6, 6);
  const int line = QFontMetrics(edit->font()).lineSpacing();
  auto fit = [box, edit, line, low = qMax(1, minLines), high = qMax(minLines, maxLines)] {
    // The document of a `QPlainTextEdit` gives its height in lines, not pixels. With limits 3 and
    // 6, one line typed gives 3 and eight give 6 with a scroll bar. At 20 px a line and a margin
    // of 4, three lines make 60 + 12 + 8 = 80 px.
    const int typed = static_cast<int>(edit->document()->size().height());
    const int lines = std::clamp(typed, low, high);
    box->setFixedHeight(lines * line + 12 + 2 * static_cast<int>(edit->document()->documentMargin()));
    // The box grows with the text, so it scrolls only beyond its last line.
    edit->setVerticalScrollBarPolicy(typed > high ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  };
  QObject::connect(edit->document(), &QTextDocument::contentsChanged, box, fit);
  // The text was set before the connection, so the first fit is made by hand; it also replaces the
  // fixed 44 px of the `FieldBox`.
  fit();
  if (onChange)
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit,
                     [edit, onChange = onChange] { onChange(edit->toPlainText()); });

  auto* widget = new QWidget;
  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins({});
  layout->setSpacing(0);
  if (!label.isEmpty()) {
    layout->addWidget(fieldLabel(label));
    layout->addSpacing(8);
  }
  layout->addWidget(box);
  widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return widget;
}

FieldBox* SearchField::build() const {
  auto* edit = bareLineEdit();
  edit->setPlaceholderText(hint);
  edit->setAccessibleName(hint);
  edit->setText(text);
  auto* box = new FieldBox(edit, Icon::search);
  // `clear` does not emit `textEdited`, so the empty text is reported by hand, before `onClear`.
  // The focus goes back to the edit, as the button hides once the text is gone.
  auto* clear = box->addTrailing(Icon::close, "Clear"_tr, [edit, onChange = onChange, onClear = onClear] {
    edit->clear();
    if (onChange) onChange({});
    if (onClear) onClear();
    edit->setFocus();
  });
  clear->setVisible(!text.isEmpty());
  // Follows `textChanged`, so the button is also right after the program writes the text.
  QObject::connect(edit, &QLineEdit::textChanged, clear,
                   [clear](const QString& now) { clear->setVisible(!now.isEmpty()); });
  if (onChange) QObject::connect(edit, &QLineEdit::textEdited, edit, onChange);
  return box;
}

void focusOncePlaced(QWidget* widget) {
  // A zero timer fires when control is back in the event loop, after the code now building the
  // page. With the widget as its context, the call is dropped if the widget is destroyed first.
  QTimer::singleShot(0, widget, [widget] { widget->setFocus(); });
}

}  // namespace kelvaro::ui
