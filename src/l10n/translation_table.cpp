/*
 * Turns tab-separated table files into rows and finds the placeholders in a text.
 * `shippedTableFiles` gives the name and bytes of each compiled-in file, which are what
 * `readTableFile` takes. That one decodes the whole file first, then goes line by line; a line it
 * cannot use is described in `problems` and skipped, so one bad line does not cost the rest.
 */
#include "l10n/translation_table.h"

#include <QDirIterator>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <optional>

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

constexpr int cellsPerRow = 4;

bool isNameCharacter(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

/// Cells escape a line break as \n, a tab as \t and a backslash as \\.
std::optional<QString> unescaped(QStringView cell) {
  if (!cell.contains(u'\\')) return cell.toString();
  QString text;
  text.reserve(cell.size());
  for (qsizetype i = 0; i < cell.size(); ++i) {
    if (cell[i] != u'\\') {
      text += cell[i];
      continue;
    }
    // The step also consumes the escaped character, so a doubled backslash followed by n gives a
    // backslash and an n, not a line break. A single backslash at the end makes the cell
    // unreadable.
    if (++i == cell.size()) return std::nullopt;
    switch (cell[i].unicode()) {
      case u'n':
        text += u'\n';
        break;
      case u't':
        text += u'\t';
        break;
      case u'\\':
        text += u'\\';
        break;
      default:
        return std::nullopt;
    }
  }
  return text;
}

}  // namespace

std::vector<TranslationRow> readTableFile(const QString& name, QByteArrayView content, QStringList& problems) {
  const auto problem = [&](int line, const QString& what) { problems += u"%1:%2: %3"_s.arg(name).arg(line).arg(what); };

  // Stateless makes a character cut off at the end of the content an error, instead of something
  // kept for a next call.
  auto decode = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decode(content);
  if (decode.hasError()) {
    problem(0, u"is not UTF-8"_s);
    return {};
  }

  std::vector<TranslationRow> rows;
  int number = 0;
  for (QStringView line : QStringView(text).split(u'\n')) {
    ++number;
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.isEmpty() || line.startsWith(u'#')) continue;

    // `split` keeps empty cells, so a row without translations still needs its three tabs.
    const auto cells = line.split(u'\t');
    if (cells.size() != cellsPerRow) {
      problem(number, u"has %1 cells instead of %2"_s.arg(cells.size()).arg(cellsPerRow));
      continue;
    }
    std::array<QString, cellsPerRow> read;
    bool readable = true;
    for (int i = 0; i < cellsPerRow; ++i) {
      auto cell = unescaped(cells[i]);
      readable = readable && cell.has_value();
      read[i] = cell.value_or(QString());
    }
    if (!readable) {
      problem(number, u"has a backslash that is not \\n, \\t or \\\\"_s);
      continue;
    }
    if (read[0].isEmpty()) {
      problem(number, u"has nothing to look up"_s);
      continue;
    }
    rows.push_back({std::move(read[0]), std::move(read[1]), std::move(read[2]), std::move(read[3]), number});
  }
  return rows;
}

std::vector<TableFile> shippedTableFiles() {
  std::vector<TableFile> files;
  for (QDirIterator entry(u":/l10n/tables"_s, {u"*.tsv"_s}, QDir::Files); entry.hasNext();) {
    QFile file(entry.next());
    if (!file.open(QIODevice::ReadOnly)) continue;  // Compiled in: it opens.
    files.push_back({u"tables/"_s + entry.fileName(), file.readAll()});
  }
  // The iterator promises no order of its own.
  std::ranges::sort(files, {}, &TableFile::name);
  return files;
}

// A name runs as far as letters, digits and underscores go: "@name@n." gives "name" and "n", and
// an "@" before a space gives nothing.
QStringList placeholdersOf(QStringView text) {
  QStringList names;
  for (qsizetype at = text.indexOf(u'@'); at >= 0; at = text.indexOf(u'@', at + 1)) {
    qsizetype end = at + 1;
    while (end < text.size() && isNameCharacter(text[end])) ++end;
    const auto name = text.sliced(at + 1, end - at - 1);
    if (!name.isEmpty() && !names.contains(name)) names += name.toString();
  }
  return names;
}

}  // namespace kelvaro
