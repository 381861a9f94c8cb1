#pragma once

#include <QtGlobal>

namespace kelvaro {
class DovraService;
}

namespace kelvaro::bench {

/// Adds to the open store the follow-ups of a busy shop at the size of `records` (--records=100000 gives 2,000), a
/// third of them done, most for a customer with a phone. Only the benchmarks of the reminders read them, so the
/// figures of the others keep their meaning. The same records on every run.
void fillReminders(DovraService& dovra, qsizetype records);

}  // namespace kelvaro::bench
