/*
 * Turns before and after values into the text log of a sold phone. changesOf() drops the
 * candidates that did not change and writes out the rest, and withLogLine() adds the caller's
 * joined text below the log as it stood.
 */
#include "modules/khata/qist_log.h"

#include "modules/khata/khata_session.h"

namespace kelvaro {
namespace {

QString oneLine(QString text) {
  // The pair goes first; otherwise a Windows line break would leave two blanks.
  text.replace(u"\r\n"_s, u" "_s);
  text.replace(u'\n', u' ');
  text.replace(u'\r', u' ');
  return text;
}

QString shown(const OptionalText& value) {
  return value && !value->isEmpty() ? oneLine(*value) : u"-"_s;
}

}  // namespace

QString LoggedChange::text() const {
  return label + u' ' + shown(before) + u" -> "_s + shown(after);
}

QStringList changesOf(const std::vector<LoggedChange>& candidates) {
  QStringList changes;
  for (const LoggedChange& change : candidates) {
    if (orEmpty(change.before) != orEmpty(change.after)) changes << change.text();
  }
  return changes;
}

QString withLogLine(const OptionalText& log, DateTime day, const QString& change) {
  QStringList parts{day.toIsoDate()};
  if (const OptionalText name = sessionUserName()) parts << oneLine(*name);
  parts << oneLine(change);
  const QString line = parts.join(u" | "_s);
  // An empty log takes the line alone, so it does not start with a blank line.
  return orEmpty(log).isEmpty() ? line : *log + u'\n' + line;
}

}  // namespace kelvaro
