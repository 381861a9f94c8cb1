#pragma once

#include <QString>
#include <ostream>

#include "platform/date_time.h"

// How GoogleTest shows our values when an expectation fails.

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace kelvaro {

inline void PrintTo(const DateTime& time, std::ostream* out) {
  *out << time.toIso8601String().toStdString();
}

}  // namespace kelvaro
