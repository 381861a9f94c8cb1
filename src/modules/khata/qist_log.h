#pragma once

#include <QString>
#include <QStringList>

#include "platform/date_time.h"
#include "platform/text.h"

namespace kelvaro {

/// One change of a sold phone as its log reads it: "Label old -> new", a missing value written "-".
struct LoggedChange {
  QString label;
  OptionalText before;
  OptionalText after;

  QString text() const;
};

/// The changes whose two values differ as texts, a missing value counting as empty, in the order given.
QStringList changesOf(const std::vector<LoggedChange>& candidates);

/// The log with one more line: the day as YYYY-MM-DD, the signed-in user's name when known, and `change`, joined by
/// " | ". Line breaks in a value become blanks, so one change is one line.
QString withLogLine(const OptionalText& log, DateTime day, const QString& change);

}  // namespace kelvaro
