#pragma once

#include <algorithm>

#include "data/money.h"

namespace kelvaro {

/// `amount` × `times`, held between 0 and `ceiling` (0 when the ceiling is below 0); exact however large.
constexpr Rupees heldTimes(Rupees amount, qint64 times, Rupees ceiling) {
  const __int128 product = __int128(amount) * times;
  return Rupees(std::max<__int128>(0, std::min<__int128>(product, ceiling)));
}

/// How far a plan is behind: what is still owed less what the instalments not yet due will bring, never below 0
/// and never above what is owed. A plan whose future instalments cover the rest is on schedule.
constexpr Rupees behindSchedule(Rupees owed, Rupees perInstalment, qint64 instalmentsLeft) {
  const __int128 future = __int128(perInstalment) * instalmentsLeft;
  if (future >= owed) return 0;
  return Rupees(std::max<__int128>(0, std::min<__int128>(owed - future, owed)));
}

}  // namespace kelvaro
