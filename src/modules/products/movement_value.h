#pragma once

#include "data/models/stock_movement.h"

namespace kelvaro {

/// The money that changes hands now for a stock movement: its total less the part left on credit (none counts as
/// 0), kept within 0 and the total. What the cash book posts for a purchase or a return, and what a supplier's or a
/// customer's account takes as paid. A movement with a negative total, which no form writes, moves no money.
Rupees movementValue(const StockMovement& movement);

}  // namespace kelvaro
