#include "modules/reports/hub/hub_table.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstring>
#include <map>
#include <mutex>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "platform/letters.h"
#include "platform/stable_sort.h"
#include "platform/text.h"

namespace kelvaro {

struct HubTable::Store {
  std::vector<HubRow> rows;
  std::vector<HubRef> refs;
  /// Empty, or the second cell of every row, the clock that `withTime` added: kept beside the rows, so that adding
  /// it moves none of their cells, which a long report holds far apart.
  std::vector<HubCell> clocks;
};

struct HubTable::Cache {
  std::mutex lock;
  SearchTexts searchTexts;
  bool searchTextsMade = false;
  std::map<std::pair<int, bool>, std::vector<int>> orders;
  std::map<int, std::vector<qint64>> integers;
  /// The searches on the way to the last one, the last at the back.
  struct Search {
    QStringList words;
    std::shared_ptr<const std::vector<int>> rows;
    /// A bit per row of the table, set for those in `rows`.
    std::vector<quint64> bits;
    /// The sums of columns over `rows`, as asked for.
    std::map<int, qint64> sums;
  };
  std::vector<Search> searches;
};

namespace {

const HubCell noCell;

/// Both cells hold a value. Integers and moments compare by value, anything else by the lower-cased texts.
int compareValues(const HubCell& x, const HubCell& y) {
  if (const auto* a = std::get_if<qint64>(&x)) {
    if (const auto* b = std::get_if<qint64>(&y)) return *a < *b ? -1 : (*a > *b ? 1 : 0);
  }
  if (const auto* a = std::get_if<DateTime>(&x)) {
    if (const auto* b = std::get_if<DateTime>(&y)) return *a < *b ? -1 : (*a > *b ? 1 : 0);
  }
  const auto textOf = [](const HubCell& cell) {
    if (const auto* text = std::get_if<QString>(&cell)) return text->toLower();
    return hubCellText(cell).toLower();
  };
  return textOf(x).compare(textOf(y));
}

/// A word to look for in UTF-8 texts, where it occurs only where its characters do. Its byte that is rarest in the
/// texts is looked for through a text, which runs many bytes at a time, and the word is compared where that is
/// found: most of a search's time goes here, and a common first letter would stop the run at every other word.
class Needle {
public:
  Needle(QByteArray word, const std::array<qsizetype, 256>& counts) : word_(std::move(word)) {
    for (qsizetype at = 1; at < word_.size(); ++at) {
      if (counts[static_cast<uchar>(word_[at])] < counts[static_cast<uchar>(word_[pivot_])]) pivot_ = at;
    }
  }

  /// How often its rarest byte occurs in the texts.
  qsizetype rarity(const std::array<qsizetype, 256>& counts) const { return counts[static_cast<uchar>(word_[pivot_])]; }

  /// Where the word next occurs in `text` from `from`, or -1.
  qsizetype indexIn(QByteArrayView text, qsizetype from = 0) const {
    const char* const begin = text.data();
    // The places where the word could start lie below `end`.
    const qsizetype end = text.size() - word_.size() + 1;
    const char key = word_[pivot_];
    for (qsizetype at = from; at < end; ++at) {
      const void* hit = std::memchr(begin + at + pivot_, key, static_cast<std::size_t>(end - at));
      if (!hit) return -1;
      at = static_cast<const char*>(hit) - begin - pivot_;
      // Words are short: compared in place, a call would cost more than the comparison.
      qsizetype same = 0;
      while (same < word_.size() && begin[at + same] == word_[same]) ++same;
      if (same == word_.size()) return at;
    }
    return -1;
  }

private:
  QByteArray word_;
  qsizetype pivot_ = 0;
};

/// Every word of `wanted` lies within one of `words`, so a text that holds all of `words` holds all of `wanted`.
bool narrows(const QStringList& words, const QStringList& wanted) {
  return std::ranges::all_of(wanted, [&](const QString& part) {
    return std::ranges::any_of(words, [&](const QString& word) { return word.contains(part); });
  });
}

/// Rows found by a search, and a bit per row of the table set for each of them.
struct Found {
  std::vector<int> rows;
  std::vector<quint64> bits;
};

/// Each pair of letters a to z that follow one another in `text`, as `SearchTexts::rowsWithPair` places it, once.
template <class Pair>
void forEachLetterPair(QStringView text, std::bitset<26 * 26>& seen, Pair&& pair) {
  seen.reset();
  for (qsizetype at = 1; at < text.size(); ++at) {
    const char16_t first = text[at - 1].unicode();
    const char16_t second = text[at].unicode();
    if (first < u'a' || first > u'z' || second < u'a' || second > u'z') continue;
    const std::size_t index = std::size_t{26} * (first - u'a') + (second - u'a');
    if (seen.test(index)) continue;
    seen.set(index);
    pair(index);
  }
}

/// The first row from `from` whose bit is `set`, or `rows`.
int nextRow(const std::vector<quint64>& bits, int from, int rows, bool set) {
  const quint64 flip = set ? 0 : ~quint64(0);
  auto word = static_cast<std::size_t>(from / 64);
  if (word >= bits.size()) return rows;
  quint64 left = (bits[word] ^ flip) & (~quint64(0) << (from % 64));
  while (!left) {
    if (++word == bits.size()) return rows;
    left = bits[word] ^ flip;
  }
  return std::min(rows, static_cast<int>(word * 64) + std::countr_zero(left));
}

/// The rows, in order, among those of `base` (every row when null) whose text holds every word, with a bit set for
/// each. A row that lacks a letter or digit of the words, or a pair of letters that follow one another in one of
/// them, holds none of them: the rows that may hold them are found a word of bits at a time, and a word of one such
/// character is found by them alone. Each run of next rows that may is looked through as one text for the word whose
/// rarest byte is rarest, so a row is visited only where that word occurs.
Found rowsWithWords(const HubTable::SearchTexts& texts, const QStringList& words, int rows,
                    const std::vector<quint64>* base) {
  const auto wordCount = static_cast<std::size_t>((rows + 63) / 64);
  std::vector<quint64> may = base ? *base : std::vector<quint64>(wordCount, ~quint64(0));
  const auto keepHolding = [&](const std::vector<quint64>& holding) {
    if (holding.empty()) {
      std::ranges::fill(may, 0);
      return;
    }
    for (std::size_t at = 0; at < wordCount; ++at) may[at] &= holding[at];
  };
  std::vector<Needle> looked;
  std::bitset<26 * 26> seen;
  for (const QString& word : words) {
    for (quint64 letters = lettersOf(word); letters; letters &= letters - 1) {
      keepHolding(texts.rowsWithLetter[static_cast<std::size_t>(std::countr_zero(letters))]);
    }
    forEachLetterPair(word, seen, [&](std::size_t pair) { keepHolding(texts.rowsWithPair[pair]); });
    if (word.size() != 1 || !letterBit(word.front().unicode())) looked.emplace_back(word.toUtf8(), texts.byteCounts);
  }
  stableSort(looked,
             [&](const Needle& a, const Needle& b) { return a.rarity(texts.byteCounts) < b.rarity(texts.byteCounts); });
  if (looked.empty()) {
    Found found{.bits = std::move(may)};
    for (int row = nextRow(found.bits, 0, rows, true); row < rows; row = nextRow(found.bits, row + 1, rows, true)) {
      found.rows.push_back(row);
    }
    return found;
  }

  const QByteArrayView all(texts.joined);
  const auto startOf = [&](int row) { return texts.starts[static_cast<std::size_t>(row)]; };
  Found found{.bits = std::vector<quint64>(wordCount, 0)};
  for (int row = nextRow(may, 0, rows, true); row < rows;) {
    const int end = nextRow(may, row + 1, rows, false);
    const QByteArrayView run = all.sliced(startOf(row), startOf(end) - startOf(row));
    int in = row;
    for (qsizetype hit = looked.front().indexIn(run); hit >= 0;) {
      while (startOf(in + 1) - startOf(row) <= hit) ++in;
      const QByteArrayView text = all.sliced(startOf(in), startOf(in + 1) - startOf(in) - 1);
      if (std::all_of(looked.begin() + 1, looked.end(), [&](const Needle& word) { return word.indexIn(text) >= 0; })) {
        found.rows.push_back(in);
        found.bits[static_cast<std::size_t>(in / 64)] |= quint64(1) << (in % 64);
      }
      hit = looked.front().indexIn(run, startOf(in + 1) - startOf(row));
    }
    row = nextRow(may, end, rows, true);
  }
  return found;
}

}  // namespace

HubTable::HubTable() : HubTable(HubTableParts{.columns = {HubColumn{}}}) {}

HubTable::HubTable(HubTableParts parts)
    : head_(std::make_shared<Head>(Head{std::move(parts.title), std::move(parts.subtitle), std::move(parts.columns),
                                        std::move(parts.totals), std::move(parts.summary), std::move(parts.emptyText),
                                        parts.dense})),
      store_(
          std::make_shared<Store>(Store{.rows = std::move(parts.rows), .refs = std::move(parts.refs), .clocks = {}})),
      cache_(std::make_shared<Cache>()) {}

HubTable::HubTable(std::shared_ptr<const Head> head, std::shared_ptr<Store> store,
                   std::shared_ptr<const std::vector<int>> rows, std::shared_ptr<const std::vector<int>> columns)
    : head_(std::move(head)),
      store_(std::move(store)),
      rows_(std::move(rows)),
      columns_(std::move(columns)),
      cache_(std::make_shared<Cache>()) {}

int HubTable::rowCount() const {
  return static_cast<int>(rows_ ? rows_->size() : store_->rows.size());
}

const HubCell& HubTable::cell(int row, int column) const {
  int at = storeColumn(column);
  if (!store_->clocks.empty()) {
    if (at == 1) return store_->clocks[storeRow(row)];
    if (at > 1) --at;
  }
  const auto& cells = store_->rows[storeRow(row)];
  return at < static_cast<int>(cells.size()) ? cells[at] : noCell;
}

HubRow HubTable::row(int row) const {
  HubRow cells;
  cells.reserve(head_->columns.size());
  for (int column = 0; column < columnCount(); ++column) cells.push_back(cell(row, column));
  return cells;
}

bool HubTable::hasRefs() const {
  return !store_->refs.empty();
}

HubRef HubTable::refAt(int row) const {
  if (row < 0 || row >= rowCount()) return {};
  const auto at = storeRow(row);
  return at < static_cast<int>(store_->refs.size()) ? store_->refs[at] : HubRef{};
}

HubTable HubTable::withTime(const std::vector<std::optional<DateTime>>& times, const QString& label) && {
  const bool alone = store_.use_count() == 1 && !rows_ && !columns_ && store_->clocks.empty();
  return insertedTime(times, label, alone);
}

HubTable HubTable::withTime(const std::vector<std::optional<DateTime>>& times, const QString& label) const& {
  return insertedTime(times, label, false);
}

HubTable HubTable::insertedTime(const std::vector<std::optional<DateTime>>& times, const QString& label,
                                bool inPlace) const {
  const auto clockOf = [&](int row) -> HubCell {
    return hubClock(row < static_cast<int>(times.size()) ? times[row] : std::nullopt);
  };
  auto head = std::make_shared<Head>(*head_);
  head->columns.insert(head->columns.begin() + 1, HubColumn{.label = label, .kind = HubKind::text});
  if (head->totals) {
    auto& totals = *head->totals;
    totals.cells.insert(totals.cells.begin() + std::min<std::size_t>(1, totals.cells.size()), HubCell{});
    if (!totals.notSum.empty()) {
      totals.notSum.insert(totals.notSum.begin() + std::min<std::size_t>(1, totals.notSum.size()), false);
    }
  }

  auto store = inPlace ? store_ : std::make_shared<Store>();
  if (!inPlace) {
    store->rows.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row) store->rows.push_back(this->row(row));
    if (hasRefs()) {
      store->refs.reserve(rowCount());
      for (int row = 0; row < rowCount(); ++row) store->refs.push_back(refAt(row));
    }
  }
  store->clocks.reserve(store->rows.size());
  for (int row = 0; row < static_cast<int>(store->rows.size()); ++row) store->clocks.push_back(clockOf(row));
  return {std::move(head), std::move(store), nullptr, nullptr};
}

HubTable HubTable::withoutColumns(const std::vector<int>& hidden) const {
  if (hidden.empty() || static_cast<int>(hidden.size()) >= columnCount()) return *this;
  std::vector<int> kept;
  for (int column = 0; column < columnCount(); ++column) {
    if (std::ranges::find(hidden, column) == hidden.end()) kept.push_back(column);
  }
  if (static_cast<int>(kept.size()) == columnCount()) return *this;

  auto head = std::make_shared<Head>(*head_);
  head->columns.clear();
  for (const auto column : kept) head->columns.push_back(head_->columns[column]);
  if (head_->totals) {
    HubTotals totals;
    for (const auto column : kept) {
      totals.cells.push_back(column < static_cast<int>(head_->totals->cells.size()) ? head_->totals->cells[column]
                                                                                    : HubCell{});
      if (!head_->totals->notSum.empty()) totals.notSum.push_back(!head_->totals->isSum(column));
    }
    head->totals = std::move(totals);
  }
  auto columns = std::make_shared<std::vector<int>>();
  for (const auto column : kept) columns->push_back(storeColumn(column));
  return {std::move(head), store_, rows_, std::move(columns)};
}

HubTable HubTable::withRows(std::vector<int> rows, std::optional<HubTotals> totals, QString emptyText) const {
  if (rows_) {
    for (auto& row : rows) row = (*rows_)[row];
  }
  return withStoreRows(std::make_shared<const std::vector<int>>(std::move(rows)), std::move(totals),
                       std::move(emptyText));
}

HubTable HubTable::withRows(std::shared_ptr<const std::vector<int>> rows, std::optional<HubTotals> totals,
                            QString emptyText) const {
  if (rows_) return withRows(std::vector<int>(*rows), std::move(totals), std::move(emptyText));
  return withStoreRows(std::move(rows), std::move(totals), std::move(emptyText));
}

HubTable HubTable::withStoreRows(std::shared_ptr<const std::vector<int>> rows, std::optional<HubTotals> totals,
                                 QString emptyText) const {
  auto head = std::make_shared<Head>(*head_);
  head->totals = std::move(totals);
  head->emptyText = std::move(emptyText);
  return {std::move(head), store_, std::move(rows), columns_};
}

const HubTable::SearchTexts& HubTable::searchTexts() const {
  const std::scoped_lock held(cache_->lock);
  if (!cache_->searchTextsMade) {
    SearchTexts& texts = cache_->searchTexts;
    texts.starts.reserve(static_cast<std::size_t>(rowCount()) + 1);
    const auto wordCount = static_cast<std::size_t>((rowCount() + 63) / 64);
    std::bitset<26 * 26> seen;
    QString row;
    for (int at = 0; at < rowCount(); ++at) {
      row.clear();
      for (int column = 0; column < columnCount(); ++column) {
        if (column > 0) row += u' ';
        row += hubCellText(cell(at, column));
      }
      const QString lowered = row.toLower();
      texts.starts.push_back(texts.joined.size());
      const auto hold = [&](std::vector<quint64>& holding) {
        if (holding.empty()) holding.resize(wordCount);
        holding[static_cast<std::size_t>(at / 64)] |= quint64(1) << (at % 64);
      };
      for (quint64 letters = lettersOf(lowered); letters; letters &= letters - 1) {
        hold(texts.rowsWithLetter[static_cast<std::size_t>(std::countr_zero(letters))]);
      }
      forEachLetterPair(lowered, seen, [&](std::size_t pair) { hold(texts.rowsWithPair[pair]); });
      const QByteArray bytes = lowered.toUtf8();
      for (const char byte : bytes) ++texts.byteCounts[static_cast<uchar>(byte)];
      texts.joined += bytes;
      texts.joined += '\0';
    }
    texts.starts.push_back(texts.joined.size());
    texts.joined.squeeze();
    cache_->searchTextsMade = true;
  }
  return cache_->searchTexts;
}

std::shared_ptr<const std::vector<int>> HubTable::rowsHolding(const QStringList& words) const {
  const SearchTexts& texts = searchTexts();
  const std::scoped_lock held(cache_->lock);
  auto& searches = cache_->searches;
  std::erase_if(searches, [&](const Cache::Search& search) { return !narrows(words, search.words); });
  const Cache::Search* base = nullptr;
  for (const auto& search : searches) {
    if (narrows(search.words, words)) return search.rows;
    if (!base || search.rows->size() < base->rows->size()) base = &search;
  }
  Found found = rowsWithWords(texts, words, rowCount(), base ? &base->bits : nullptr);
  // Each kept search narrows the next, so they are few; a long way typed keeps its latest steps.
  constexpr std::size_t kept = 32;
  if (searches.size() >= kept) searches.erase(searches.begin());
  auto rows = std::make_shared<const std::vector<int>>(std::move(found.rows));
  searches.push_back({.words = words, .rows = rows, .bits = std::move(found.bits), .sums = {}});
  return rows;
}

qint64 HubTable::sumOf(const std::shared_ptr<const std::vector<int>>& rows, int column) const {
  const auto keptSum = [&]() -> std::optional<qint64> {
    for (const auto& search : cache_->searches) {
      if (search.rows != rows) continue;
      if (const auto sum = search.sums.find(column); sum != search.sums.end()) return sum->second;
    }
    return std::nullopt;
  };
  {
    const std::scoped_lock held(cache_->lock);
    if (const auto sum = keptSum()) return *sum;
  }
  const std::vector<qint64>& values = integers(column);
  qint64 sum = 0;
  for (const int row : *rows) sum += values[static_cast<std::size_t>(row)];
  const std::scoped_lock held(cache_->lock);
  for (auto& search : cache_->searches) {
    if (search.rows == rows) search.sums.emplace(column, sum);
  }
  return sum;
}

const std::vector<int>& HubTable::orderBy(int column, bool ascending) const {
  const std::scoped_lock held(cache_->lock);
  auto [order, made] = cache_->orders.try_emplace({column, ascending});
  if (!made) return order->second;

  auto& indexes = order->second;
  indexes.resize(rowCount());
  for (int row = 0; row < rowCount(); ++row) indexes[row] = row;
  // Lower-cased once per row rather than once per comparison.
  std::vector<QString> lowered(rowCount());
  for (int row = 0; row < rowCount(); ++row) {
    if (const auto* text = std::get_if<QString>(&cell(row, column))) lowered[row] = text->toLower();
  }
  stableSort(indexes, [&](int a, int b) {
    const auto& x = cell(a, column);
    const auto& y = cell(b, column);
    const bool xEmpty = std::holds_alternative<std::monostate>(x);
    const bool yEmpty = std::holds_alternative<std::monostate>(y);
    // Empty cells go last in both directions.
    if (xEmpty || yEmpty) return !xEmpty && yEmpty;
    const int c = std::holds_alternative<QString>(x) && std::holds_alternative<QString>(y)
                      ? lowered[a].compare(lowered[b])
                      : compareValues(x, y);
    return ascending ? c < 0 : c > 0;
  });
  return indexes;
}

const std::vector<qint64>& HubTable::integers(int column) const {
  const std::scoped_lock held(cache_->lock);
  auto [found, made] = cache_->integers.try_emplace(column);
  if (!made) return found->second;
  auto& values = found->second;
  values.reserve(static_cast<std::size_t>(rowCount()));
  for (int row = 0; row < rowCount(); ++row) {
    const auto* value = std::get_if<qint64>(&cell(row, column));
    values.push_back(value ? *value : 0);
  }
  return values;
}

QString hubClock(std::optional<DateTime> time) {
  // One text per minute of the day, made once and shared by every row at that minute: a year's report has tens of
  // thousands of rows.
  static const std::vector<QString> minutes = [] {
    std::vector<QString> made(24 * 60);
    for (int minute = 0; minute < 24 * 60; ++minute) {
      const int hour = minute / 60;
      made[std::size_t(minute)] = u"%1:%2 %3"_s.arg(hour % 12 == 0 ? 12 : hour % 12)
                                      .arg(minute % 60, 2, 10, QChar(u'0'))
                                      .arg(hour <= 11 ? u"AM"_s : u"PM"_s);
    }
    return made;
  }();
  const int seconds = time ? time->secondOfDay() : 0;
  return seconds == 0 ? QString() : minutes[std::size_t(seconds / 60)];
}

QString hubNumber(qint64 value) {
  return PkrFormatter::grouped(value);
}

QString hubCellText(const HubCell& cell) {
  return std::visit(
      [](const auto& value) -> QString {
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<Value, DateTime>) {
          return DateFormatter::toDisplay(value);
        } else if constexpr (std::is_same_v<Value, qint64>) {
          return hubNumber(value);
        } else {
          return value;
        }
      },
      cell);
}

}  // namespace kelvaro
