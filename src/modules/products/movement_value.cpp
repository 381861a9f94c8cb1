/*
 * Takes the credit part off a movement's total: 500 with 700 on credit gives 0, not -200.
 */
#include "modules/products/movement_value.h"

#include <algorithm>

namespace kelvaro {

Rupees movementValue(const StockMovement& movement) {
  // Raised to 0 first, since std::clamp needs an upper bound no lower than its lower one.
  const Rupees total = std::max<Rupees>(movement.total(), 0);
  const Rupees credit = std::clamp<Rupees>(movement.creditAmount.value_or(0), 0, total);
  return total - credit;
}

}  // namespace kelvaro
