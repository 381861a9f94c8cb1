#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "platform/observable.h"

class QLineEdit;

namespace kelvaro::ui {

class TextInput;

/// What a number input takes: whole digits, or a decimal with up to `decimals` places; at most `digits` digits
/// before the point (12 for amounts, 6 for quantities). `check` may call an accepted text wrong (say, above a
/// limit); it is then shown red and still written.
struct NumberFormat {
  bool decimal = false;
  int digits = 12;
  int decimals = 2;
  std::function<bool(const QString&)> check;
};

/// Makes `edit` take what `format` allows and nothing else, typed or pasted alike: digits (of any script, written
/// 0-9) and, for a decimal, its first "." with the places allowed; the rest is dropped, and digits past those allowed
/// are cut. A whole number drops a "." with the digits right after it, so that "1,500.50" pasted reads 1500 and a "."
/// typed is refused. The number keyboard goes with it, and the number reads left to right in Urdu as well.
void takeNumbers(QLineEdit* edit, const NumberFormat& format);

/// What `takeNumbers` keeps of `text`; `cursor`, when given, moves with what it stood after.
QString cleanNumber(const QString& text, const NumberFormat& format, int* cursor = nullptr);

/// A number field bound to `model`, which holds the number as typed ("1250", "12.5", empty for none). Typing writes
/// each accepted text into the model; the field follows the model's changes unless it has the focus, and takes
/// the model's value again when it loses it. The model must outlive the field.
class NumberInput : public QWidget {
public:
  NumberInput(const QString& label, Observable<QString>& model, NumberFormat format, QWidget* parent = nullptr);

  QLineEdit* edit() const;
  bool isWrong() const { return wrong_; }
  /// A field narrower than the kit's fields are at least, as a quantity beside a line of text.
  void setFieldWidth(int width);

private:
  void follow();
  void refreshWrong();

  Observable<QString>& model_;
  NumberFormat format_;
  TextInput* field_;
  Connection following_;
  bool wrong_ = false;
};

}  // namespace kelvaro::ui
