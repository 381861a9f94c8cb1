#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kelvaro::ui {

/// The text of an IMEI input after a scan that read `scanned`: its first 15 characters (an IMEI has 15 digits),
/// or, with `append` and something already typed, what was typed (trimmed), a line break and the scan. Nothing for
/// an empty scan.
std::optional<QString> withScannedImei(const QString& current, const QString& scanned, bool append);

/// Scans any code with the current scanner and hands it over trimmed, or nothing when there is no scanner, the
/// scan was given up or read nothing.
void scanCode(std::function<void(std::optional<QString>)> done);

/// The scan button of an IMEI input (a `QLineEdit` or a `QPlainTextEdit`), which fills it as `withScannedImei`
/// says. Without a scanner it is an empty widget that takes no room.
QWidget* scanImeiButton(QWidget* input, bool append);
/// The scan button of a code input, which calls `onCode` with each code read. Without a scanner it is an empty
/// widget that takes no room.
QWidget* scanCodeButton(std::function<void(const QString&)> onCode);

}  // namespace kelvaro::ui
