#pragma once

#include <QLineEdit>
#include <QString>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "ui/theme/icon.h"

class QLabel;

namespace kelvaro::ui {

/// The flat 28 px icon button of a field: its 18 px icon in hint grey, primary blue while it has the focus, on a faint
/// rounded patch while the pointer is over it.
class FieldButton : public QToolButton {
public:
  explicit FieldButton(Icon icon, QWidget* parent = nullptr);

  void setMark(Icon icon);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  Icon icon_;
};

/// The box every input of the kit sits in: 44 px, white, a 1 px hairline border that turns 2 px primary blue
/// while what it holds has the focus, red when in error, a leading icon and an optional trailing icon button.
class FieldBox : public QWidget {
public:
  FieldBox(QWidget* input, Icon leading, QWidget* parent = nullptr);

  /// Adds an icon button at the end that runs `action`; `tooltip` is its accessible name too.
  QToolButton* addTrailing(Icon icon, const QString& tooltip, std::function<void()> action);
  /// Puts `widget` at the end of the box, after what was added before it, or at its start, before the input.
  void addTrailingWidget(QWidget* widget);
  void addLeadingWidget(QWidget* widget);
  void setError(bool error);
  bool hasError() const { return error_; }
  /// A border colour of its own while not in error, as a figure's band; an invalid colour takes the usual one.
  void setTint(const QColor& tint);
  const QColor& tint() const { return tint_; }
  QWidget* input() const { return input_; }
  QSize sizeHint() const override { return {280, 44}; }

protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* input_;
  bool error_ = false;
  QColor tint_;
};

/// Runs `run` whenever `widget` takes the focus, for as long as the widget lives; not when a pop-up that closes hands
/// the focus back.
void onFocusIn(QWidget* widget, std::function<void()> run);

/// Runs `run` when `key` is pressed in `widget` without a modifier; the key goes no further when `run` answers true.
void onKey(QWidget* widget, Qt::Key key, std::function<bool()> run);

/// A line edit without a frame of its own, for a `FieldBox`.
QLineEdit* bareLineEdit();
/// Each word typed into `edit` starts with a capital ("shop rent" becomes "Shop Rent").
void capitaliseWordsOf(QLineEdit* edit);

/// A labelled text field: the label above (upper-cased), the box, and the error text below it when there is one.
class TextInput : public QWidget {
public:
  TextInput(const QString& label, QLineEdit* edit, Icon leading, QWidget* parent = nullptr);

  QLineEdit* edit() const { return edit_; }
  FieldBox* box() const { return box_; }
  /// Shows `error` below the box and turns the box red; an empty text clears both. Shown as given.
  void setError(const QString& error);
  QString error() const;
  /// Writes a new label above the box, for a field that was given one.
  void setLabel(const QString& label);

private:
  QLineEdit* edit_;
  FieldBox* box_;
  QLabel* label_ = nullptr;
  QLabel* error_;
};

/// The label above a control in the kit's look: upper-cased, small, bold, slate.
QLabel* fieldLabel(const QString& text);

/// A text field. Texts are the program's own, translated by the caller; `text` is the starting value.
struct TextField {
  QString label;
  QString hint;
  QString text;
  std::function<void(const QString&)> onChange;
  Icon leadingIcon = Icon::none;
  Icon trailingIcon = Icon::none;
  std::function<void()> onTrailing;
  QString trailingTooltip;
  bool obscured = false;
  QString error;
  int maxLength = 0;
  /// Each word starts with a capital as it is typed ("shop rent" becomes "Shop Rent").
  bool capitaliseWords = false;

  TextInput* build() const;
};

/// An amount of whole rupees: digits only, at most `digits` of them, on a keyboard of digits. With `full`, a
/// "Full amount" button inside the box writes what `full` gives, as the whole of what is owed.
struct MoneyField {
  QString label;
  QString hint = QStringLiteral("0");
  std::function<qint64()> full;
  int digits = 12;

  TextInput* build() const;
};

/// A text of several lines: its box grows with what is typed, from `minLines` to `maxLines`, then scrolls.
struct TextArea {
  QString label;
  QString hint;
  QString text;
  std::function<void(const QString&)> onChange;
  int minLines = 3;
  int maxLines = 6;

  QWidget* build() const;
};

/// A search box: a search icon, the hint, and a clear button while there is text. Clearing reports the empty text
/// through `onChange`, then calls `onClear`.
struct SearchField {
  QString hint;
  std::function<void(const QString&)> onChange;
  std::function<void()> onClear;
  QString text;

  FieldBox* build() const;
};

/// Gives `widget` the keyboard focus once the page being built around it has been placed in its window: focus given
/// inside a page that has no window yet is dropped when the page is placed.
void focusOncePlaced(QWidget* widget);

}  // namespace kelvaro::ui
