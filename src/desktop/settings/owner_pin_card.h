#pragma once

#include <QString>
#include <optional>

#include <QCoro/QCoroTask>

class QWidget;

namespace kelvaro {

class UserPrompts;

/// The owner's approval PIN: whether it is on, and "Set PIN", "Change PIN" and "Turn off". Changing it or turning it
/// off asks for the current PIN first. It reads the PIN's state each time it is built and after each action.
QWidget* ownerPinCard(UserPrompts& prompts);

/// Asks for a new PIN twice, 4 to 8 digits; none when cancelled.
QCoro::Task<std::optional<QString>> askNewPin(QWidget* parent);

}  // namespace kelvaro
