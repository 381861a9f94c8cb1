#pragma once

#include <QWidget>
#include <optional>

#include "data/money.h"
#include "platform/signal.h"

class QLineEdit;

namespace kelvaro {

class CashBookRunner;
class UserPrompts;

namespace ui {
class DialogFrame;
class PartHolder;
}  // namespace ui

/// The dialog that turns the automatic cash book on. Without `accountName` it asks for the cash in the drawer now;
/// with one it says that the cash goes to that account and asks for nothing. Confirming closes it and hands
/// `onTurnOn` the amount typed (its digits, 0 for none, and 0 when nothing was asked); cancelling hands nothing.
/// Returns the dialog, which deletes itself when it closes.
ui::DialogFrame* openTurnOnCashBook(QWidget* over, std::optional<QString> accountName,
                                    std::function<void(Rupees openingCash)> onTurnOn);

/// The switch of the automatic cash book on the accounts page: whether it is on and since which day. Turning it on
/// asks for the drawer's cash exactly when the runner will use it, and hands the amount to the runner, which writes
/// every account itself; turning it off asks nothing. Redrawn whenever the runner's state moves.
class CashBookCard final : public QWidget {
public:
  /// Both must outlive the card.
  CashBookCard(CashBookRunner& runner, UserPrompts& prompts, QWidget* parent = nullptr);

  void refresh();
  /// Opens the dialog; returns it.
  ui::DialogFrame* turnOn();
  void turnOff();

private:
  CashBookRunner& runner_;
  UserPrompts& prompts_;
  ui::PartHolder* shown_ = nullptr;
  Connection watching_;
};

}  // namespace kelvaro
