#pragma once

#include <QWidget>

#include "data/money.h"

class QLabel;
class QLineEdit;

namespace kelvaro::ui {

class TextInput;

/// Under a cash payment: the cash the customer handed over, typed or tapped together, and what is still to pay or
/// the change due. It reports nothing to the form. Amounts always read to the rupee, whatever the amount format,
/// since the cashier counts out what it says.
class CashChangeCalculator : public QWidget {
public:
  explicit CashChangeCalculator(Rupees amount, QWidget* parent = nullptr);

  /// The digits of what was typed; 0 when there are none.
  Rupees received() const;
  /// Writes `amount` into the input as plain digits (empty for 0), the cursor at the end.
  void set(Rupees amount);
  /// Counts against `amount` from now on, the input empty again; for a calculator made with an amount of 1 or more.
  void setAmount(Rupees amount);

  QString caption() const;
  QString value() const;
  QRgb tone() const { return tone_; }
  QLineEdit* input() const;

private:
  void refresh();

  Rupees amount_;
  TextInput* field_ = nullptr;
  QLabel* caption_ = nullptr;
  QLabel* value_ = nullptr;
  QWidget* clear_ = nullptr;
  QRgb tone_ = 0;
};

}  // namespace kelvaro::ui
