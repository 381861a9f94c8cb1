#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "store/value.h"

namespace kelvaro::bench {

/// One phone of a generated shop, as its record stores it: the field numbers and values, in the order in which the
/// phone record writes them (all 61, an absent value as null).
struct GeneratedPhone {
  QString clientId;
  std::vector<std::pair<int, Value>> fields;
};

/// `count` phones of a shop in its third year: most of them sold, a fifth of those on instalments with a guarantor,
/// some returned or deleted. The same phones on every run and machine.
std::vector<GeneratedPhone> generatePhones(qsizetype count);

}  // namespace kelvaro::bench
