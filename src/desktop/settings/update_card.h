#pragma once

class QWidget;

namespace kelvaro {

/// The state of the program's updates with the action it offers: check, download, install or try again. Empty
/// when no update service runs. It follows the service for as long as it lives.
QWidget* updateCard();

}  // namespace kelvaro
