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

/// The terms of a sale on instalments: the down payment, the number of instalments and the day of the month they
/// fall due, what each instalment comes to, and the guarantor. It holds no figures of its own: the form writes them
/// in and hears of every edit.
class QistBlock : public QWidget {
public:
  /// Where the block stands, each place with its own words and order.
  enum class Form {
    /// On the till's bill, in an orange-framed panel: the three inputs side by side in capitals, "≈ PKR 1,234 per
    /// installment", a note on the bill, the reminder that the customer is needed, then the guarantor.
    till,
    /// On the page that marks one phone sold: the guarantor first, then the down payment and the count (side by
    /// side in a box wider than 500), the due day with its explanation, and "Per Installment: PKR 1,234".
    markSold,
  };

  /// `people` offers saved parties as guarantors.
  explicit QistBlock(std::function<std::vector<PartyOption>(const QString&)> people, Form form = Form::till,
                     QWidget* parent = nullptr);

  QLineEdit* downPayment() const { return downPayment_; }
  QLineEdit* installments() const { return installments_; }
  QLineEdit* dueDay() const { return dueDay_; }
  GuarantorFields* guarantor() const { return guarantor_; }

  /// What each instalment comes to, in the words of the block's form; nothing for 0.
  void setPerInstallment(Rupees amount);
  /// A line under the figures; an empty text hides it.
  void setNote(const QString& note);
  /// Shown in red under the down payment; an empty text hides it.
  void setDownPaymentError(const QString& error);

private:
  Form form_;
  QLineEdit* downPayment_ = nullptr;
  QLineEdit* installments_ = nullptr;
  QLineEdit* dueDay_ = nullptr;
  QLabel* perInstallment_ = nullptr;
  QLabel* note_ = nullptr;
  QLabel* error_ = nullptr;
  GuarantorFields* guarantor_ = nullptr;
};

}  // namespace kelvaro::ui
