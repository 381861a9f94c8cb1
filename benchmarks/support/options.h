#pragma once

#include <QtGlobal>

namespace kelvaro::bench {

/// How many records a generated box holds: 100,000 unless the run was given --records=N.
qsizetype recordCount();
void setRecordCount(qsizetype count);

}  // namespace kelvaro::bench
