/*
 * Turns texts into CSV fields by two separate steps, an apostrophe against formulas and the
 * quoting. `text` and `quoted` guard first and quote after, so the apostrophe ends up inside the
 * quotes.
 */
#include "modules/reports/csv_field.h"

namespace kelvaro::csv_field {

using namespace Qt::StringLiterals;

namespace {

bool isPhoneNumber(const QString& text) {
  qsizetype i = text.startsWith(u'+') ? 1 : 0;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!(c >= u'0' && c <= u'9') && c != u' ' && c != u'-') return false;
  }
  return true;
}

bool startsAFormula(const QString& text) {
  if (text.isEmpty()) return false;
  switch (text.front().unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
      // The point in "-12.5" fails the number test, so that text gets an apostrophe; one that
      // starts with a tab or carriage return fails it too.
      return !isPhoneNumber(text);
    default:
      return false;
  }
}

QString inQuotes(const QString& text) {
  QString doubled = text;
  doubled.replace(u'"', u"\"\""_s);
  return u'"' + doubled + u'"';
}

}  // namespace

QString guarded(const QString& text) {
  return startsAFormula(text) ? u'\'' + text : text;
}

QString plain(const QString& text) {
  const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r');
  return quote ? inQuotes(text) : text;
}

QString text(const QString& text) {
  return plain(guarded(text));
}

QString quoted(const QString& text) {
  return inQuotes(guarded(text));
}

}  // namespace kelvaro::csv_field
