#include "modules/reports/hub/hub_view.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>

#include "l10n/app_trans.h"
#include "platform/letters.h"
#include "platform/text.h"

namespace kelvaro {

namespace {

std::optional<qint64> integerOf(QString text) {
  bool ok = false;
  const auto value = text.remove(u',').toLongLong(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

HubView::Filter filterOf(const QString& trimmed) {
  static const QRegularExpression comparison(u"^(>=|<=|>|<|=)\\s*(-?[\\d,]+)$"_s);
  static const QRegularExpression range(u"^(-?[\\d,]+)\\s*-\\s*(-?[\\d,]+)$"_s);
  using Op = HubView::Filter::Op;
  HubView::Filter filter{.text = trimmed, .lowered = trimmed.toLower()};
  if (const auto match = comparison.match(filter.lowered); match.hasMatch()) {
    if (const auto number = integerOf(match.captured(2))) {
      const auto sign = match.captured(1);
      filter.op = sign == u">="_s   ? Op::atLeast
                  : sign == u"<="_s ? Op::atMost
                  : sign == u">"_s  ? Op::above
                  : sign == u"<"_s  ? Op::below
                                    : Op::equal;
      filter.first = *number;
      return filter;
    }
  }
  if (const auto match = range.match(filter.lowered); match.hasMatch()) {
    const auto first = integerOf(match.captured(1));
    const auto second = integerOf(match.captured(2));
    if (first && second) {
      filter.op = Op::range;
      filter.first = *first;
      filter.second = *second;
    }
  }
  return filter;
}

/// Where `word` next occurs in `text` from `from`, or -1. Its first byte is looked for through the text, which runs
/// many bytes at a time, and the rest is compared where it is found: most of a search's time goes here. Both are
/// UTF-8, in which a word occurs only where its characters do.
qsizetype indexOfWord(QByteArrayView text, QByteArrayView word, qsizetype from = 0) {
  const char* const begin = text.data();
  // The places where the word could start lie below `end`.
  const qsizetype end = text.size() - word.size() + 1;
  for (qsizetype at = from; at < end; ++at) {
    const void* first = std::memchr(begin + at, word.front(), static_cast<std::size_t>(end - at));
    if (!first) return -1;
    at = static_cast<const char*>(first) - begin;
    qsizetype same = 1;
    while (same < word.size() && begin[at + same] == word[same]) ++same;
    if (same == word.size()) return at;
  }
  return -1;
}

}  // namespace

bool HubView::Filter::matches(const HubColumn& column, const HubCell& cell) const {
  if (lowered.isEmpty()) return true;
  if (column.isNumeric() && op != Op::none) {
    if (const auto* value = std::get_if<qint64>(&cell)) {
      switch (op) {
        case Op::atLeast:
          return *value >= first;
        case Op::atMost:
          return *value <= first;
        case Op::above:
          return *value > first;
        case Op::below:
          return *value < first;
        case Op::equal:
          return *value == first;
        case Op::range:
          return first <= *value && *value <= second;
        case Op::none:
          break;
      }
    }
  }
  return hubCellText(cell).toLower().contains(lowered);
}

std::map<int, QString> HubView::filters() const {
  std::map<int, QString> texts;
  for (const auto& [column, filter] : filters_) texts.emplace(column, filter.text);
  return texts;
}

HubView HubView::withSearch(const QString& text) const {
  auto view = *this;
  view.search_ = text;
  static const QRegularExpression blanks(u"\\s+"_s);
  view.words_ = text.toLower().split(blanks, Qt::SkipEmptyParts);
  return view;
}

HubView HubView::withFilter(int column, const QString& text) const {
  auto view = *this;
  const auto trimmed = text.trimmed();
  if (trimmed.isEmpty()) {
    view.filters_.erase(column);
  } else {
    view.filters_.insert_or_assign(column, filterOf(trimmed));
  }
  return view;
}

HubView HubView::sortedBy(int column) const {
  auto view = *this;
  if (sortColumn_ != column) {
    view.sortColumn_ = column;
    view.ascending_ = true;
  } else if (ascending_) {
    view.ascending_ = false;
  } else {
    view.sortColumn_.reset();
    view.ascending_ = true;
  }
  return view;
}

HubTable HubView::apply(const HubTable& table) const {
  const bool active = isActive();
  if (!active && !sortColumn_) return table;

  const auto& columns = table.columns();
  // The rows that hold every word. A row that lacks a letter or digit of the words holds none of them, and is passed
  // over by its marks alone; a word of one such character is found by them alone. Each run of rows that may hold the
  // words is looked through as one text for the first word that needs a look, so a row is visited only where it
  // occurs.
  std::vector<bool> found;
  if (!words_.isEmpty()) {
    const int rowCount = table.rowCount();
    found.assign(static_cast<std::size_t>(rowCount), false);
    const HubTable::SearchTexts& texts = table.searchTexts();
    const QByteArrayView all(texts.joined);
    quint64 wanted = 0;
    std::vector<QByteArray> looked;
    for (const QString& word : words_) {
      wanted |= lettersOf(word);
      if (word.size() != 1 || !letterBit(word.front().unicode())) looked.push_back(word.toUtf8());
    }
    const auto mayHold = [&](int row) { return (texts.letters[row] & wanted) == wanted; };
    const auto startOf = [&](int row) { return texts.starts[static_cast<std::size_t>(row)]; };
    for (int row = 0; row < rowCount;) {
      if (!mayHold(row)) {
        ++row;
        continue;
      }
      int end = row + 1;
      while (end < rowCount && mayHold(end)) ++end;
      if (looked.empty()) {
        std::fill(found.begin() + row, found.begin() + end, true);
        row = end;
        continue;
      }
      const QByteArrayView run = all.sliced(startOf(row), startOf(end) - startOf(row));
      int at = row;
      for (qsizetype hit = indexOfWord(run, looked.front()); hit >= 0;) {
        while (startOf(at + 1) - startOf(row) <= hit) ++at;
        const QByteArrayView text = all.sliced(startOf(at), startOf(at + 1) - startOf(at) - 1);
        found[static_cast<std::size_t>(at)] = std::all_of(
            looked.begin() + 1, looked.end(), [&](const QByteArray& word) { return indexOfWord(text, word) >= 0; });
        hit = indexOfWord(run, looked.front(), startOf(at + 1) - startOf(row));
      }
      row = end;
    }
  }
  const auto passes = [&](int row) {
    for (const auto& [column, filter] : filters_) {
      if (column < 0 || column >= table.columnCount()) continue;
      if (!filter.matches(columns[column], table.cell(row, column))) return false;
    }
    return words_.isEmpty() || found[static_cast<std::size_t>(row)];
  };

  std::vector<int> kept;
  const bool sorted = sortColumn_ && *sortColumn_ >= 0 && *sortColumn_ < table.columnCount();
  if (sorted) {
    for (const auto row : table.orderBy(*sortColumn_, ascending_)) {
      if (!active || passes(row)) kept.push_back(row);
    }
  } else {
    for (int row = 0, rows = table.rowCount(); row < rows; ++row) {
      if (!active || passes(row)) kept.push_back(row);
    }
  }

  auto totals = table.totals();
  if (totals) {
    for (int column = 0; column < static_cast<int>(totals->cells.size()) && column < table.columnCount(); ++column) {
      if (!std::holds_alternative<qint64>(totals->cells[column]) || !columns[column].isNumeric() ||
          !totals->isSum(column)) {
        continue;
      }
      const std::vector<qint64>& values = table.integers(column);
      qint64 sum = 0;
      for (const auto row : kept) sum += values[static_cast<std::size_t>(row)];
      totals->cells[column] = sum;
    }
  }
  auto emptyText = active && kept.empty() ? QString("Nothing matches the filters."_tr) : table.emptyText();
  return table.withRows(std::move(kept), std::move(totals), std::move(emptyText));
}

}  // namespace kelvaro
