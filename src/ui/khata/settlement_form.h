#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "data/money.h"
#include "l10n/app_trans.h"
#include "platform/text.h"

class QPlainTextEdit;

namespace kelvaro {

namespace ui {
class RadioTiles;
class TextInput;
}  // namespace ui

/// What one way of returning a phone calls the parts of its settlement, translated when the texts are made. Every
/// way but the khata table's dialog settles outside the program in the same words and asks the amount in PKR.
struct SettlementTexts {
  QString reasonLabel;
  QString reasonHint;
  /// The line above the choices: how much was paid, and that it must go somewhere.
  QString paidLine;
  /// Above the choices; none when empty.
  QString choiceLabel;
  QString refundLabel;
  QString refundCaption;
  QString creditLabel;
  QString creditCaption;
  QString adjustLabel = "settlementAdjust"_tr;
  QString adjustCaption = "settlementAdjustHint"_tr;
  QString amountLabel;
  QString amountHint = "PKR"_tr;
  /// The grey line under the amount, "Up to PKR 15,000"; none when empty.
  QString amountHelp;
  QString noteLabel;
  QString noteHint;
};

/// How one way of returning a phone starts and reads what was typed.
struct SettlementStart {
  /// The way chosen when the form opens; none leaves the choice to the user.
  std::optional<QString> choice;
  /// An amount field without a digit reads as what was paid, where otherwise it reads as 0.
  bool blankIsPaid = false;
  /// The note is asked for also when nothing was paid.
  bool noteAlways = false;
};

/// The settlement amount as typed: every digit counts, whatever surrounds it; none when no digit is there or the
/// digits overflow.
std::optional<Rupees> typedAmount(const QString& text);

/// The form that settles a phone going back, for every dialog and card that returns one: a reason; while something
/// was paid, how it is settled (refund, credit or settled outside), the amount for a refund or a credit, and a note.
/// The amount starts at what was paid and keeps what was typed also while "adjust" hides it.
class SettlementForm final : public QWidget {
public:
  /// `onChange` runs after each choice and each edit of the amount.
  SettlementForm(Rupees paid, SettlementTexts texts, SettlementStart start = {}, std::function<void()> onChange = {},
                 QWidget* parent = nullptr);

  Rupees paid() const { return paid_; }
  /// The choices are offered only while something was paid.
  bool asksForSettlement() const { return paid_ > 0; }
  /// None until the user chooses, unless the form started with a way.
  const std::optional<QString>& choice() const { return choice_; }
  /// Nothing paid, or a way chosen.
  bool isComplete() const { return paid_ <= 0 || choice_.has_value(); }

  /// The trimmed texts; none when blank.
  OptionalText reason() const;
  OptionalText note() const;
  /// The amount field as typed.
  QString amountText() const;
  /// The digits of the amount field held to 0 … what was paid; 0 when less than 1 was paid. Without a digit, 0 or
  /// what was paid, as the form started.
  Rupees amount() const;

  /// Picks a way, as a tap on its tile does.
  void choose(const QString& kind);

private:
  void showAmount();

  Rupees paid_;
  bool blankIsPaid_;
  std::function<void()> onChange_;
  std::optional<QString> choice_;
  QPlainTextEdit* reason_ = nullptr;
  QPlainTextEdit* note_ = nullptr;
  ui::RadioTiles* choices_ = nullptr;
  ui::TextInput* amount_ = nullptr;
  QWidget* amountBlock_ = nullptr;
};

}  // namespace kelvaro
