#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "modules/khata/pos_lines.h"
#include "platform/text.h"

class QWidget;

namespace kelvaro {

/// Asks for the old phone a customer hands in towards the bill: its brand, model, IMEI, condition and the value
/// allowed. `problem` tells why an IMEI may not be taken in. Starts empty every time; none when cancelled.
std::optional<PosTradeIn> askTradeIn(QWidget* over, const std::function<OptionalText(const QString& imei)>& problem);

}  // namespace kelvaro
