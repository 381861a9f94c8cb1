#pragma once

#include "modules/khata/imei_prompt.h"

class QWidget;

namespace kelvaro::ui {

/// The card of a phone that has been through the shop more than once: the title, its IMEI, and one line per event,
/// oldest first, the lines of the phone shown marked and in bold.
QWidget* buildImeiHistoryCard(const ImeiHistory& history);

}  // namespace kelvaro::ui
