#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "data/money.h"
#include "ui/fields/party_name_field.h"

class QLabel;
class QLineEdit;

namespace kelvaro::ui {

class CardFrame;
class GuarantorFields;

/// The terms of a sale on instalments, in an orange-framed panel: the down payment, the number of instalments and
/// the day of the month they fall due, side by side, then what each instalment comes to, a note on the sale, and
/// the guarantor. It holds no figures of its own: the form writes them in and hears of every edit.
class QistBlock : public QWidget {
public:
  /// `people` offers saved parties as guarantors.
  explicit QistBlock(std::function<std::vector<PartyOption>(const QString&)> people, QWidget* parent = nullptr);

  QLineEdit* downPayment() const { return downPayment_; }
  QLineEdit* installments() const { return installments_; }
  QLineEdit* dueDay() const { return dueDay_; }
  GuarantorFields* guarantor() const { return guarantor_; }

  /// "≈ PKR 1,234 per installment"; nothing for 0.
  void setPerInstallment(Rupees amount);
  /// A line under the figures; an empty text hides it.
  void setNote(const QString& note);
  /// Shown in red under the down payment; an empty text hides it.
  void setDownPaymentError(const QString& error);

private:
  QLineEdit* downPayment_ = nullptr;
  QLineEdit* installments_ = nullptr;
  QLineEdit* dueDay_ = nullptr;
  QLabel* perInstallment_ = nullptr;
  QLabel* note_ = nullptr;
  QLabel* error_ = nullptr;
  GuarantorFields* guarantor_ = nullptr;
};

}  // namespace kelvaro::ui
