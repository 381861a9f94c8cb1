#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "data/money.h"
#include "platform/text.h"

class QPlainTextEdit;

namespace kelvaro {

namespace ui {
class RadioTiles;
class TextInput;
}  // namespace ui

/// What one way of returning a phone calls the parts of its settlement. Texts are translated by the caller.
struct SettlementTexts {
  QString reasonLabel;
  QString reasonHint;
  /// The line above the choices: how much was paid, and that it must go somewhere.
  QString paidLine;
  QString refundLabel;
  QString refundCaption;
  QString creditLabel;
  QString creditCaption;
  QString adjustLabel;
  QString adjustCaption;
  QString amountLabel;
  QString amountHint;
  /// The grey line under the amount: "Up to PKR 15,000".
  QString amountHelp;
  QString noteLabel;
};

/// The form that settles a phone going back, for every dialog and card that returns one: a reason; while something
/// was paid, how it is settled (refund, credit or settled outside), the amount for a refund or a credit, and a note.
/// The amount starts at what was paid and keeps what was typed also while "adjust" hides it.
class SettlementForm final : public QWidget {
public:
  /// `onChange` runs after each choice and each edit of the amount.
  SettlementForm(Rupees paid, SettlementTexts texts, std::function<void()> onChange = {}, QWidget* parent = nullptr);

  Rupees paid() const { return paid_; }
  /// The choices are offered only while something was paid.
  bool asksForSettlement() const { return paid_ > 0; }
  /// None until the user chooses.
  const std::optional<QString>& choice() const { return choice_; }
  /// Nothing paid, or a way chosen.
  bool isComplete() const { return paid_ <= 0 || choice_.has_value(); }

  /// The trimmed texts; none when blank.
  OptionalText reason() const;
  OptionalText note() const;
  /// The amount field as typed.
  QString amountText() const;
  /// The digits of the amount field (none read as 0) held to 0 … what was paid; 0 when less than 1 was paid.
  Rupees amount() const;

  /// Picks a way, as a tap on its tile does.
  void choose(const QString& kind);

private:
  void showAmount();

  Rupees paid_;
  std::function<void()> onChange_;
  std::optional<QString> choice_;
  QPlainTextEdit* reason_ = nullptr;
  QPlainTextEdit* note_ = nullptr;
  ui::RadioTiles* choices_ = nullptr;
  ui::TextInput* amount_ = nullptr;
  QWidget* amountBlock_ = nullptr;
};

}  // namespace kelvaro
