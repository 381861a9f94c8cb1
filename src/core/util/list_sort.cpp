#include "core/util/list_sort.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "platform/stable_sort.h"
#include "platform/text.h"

namespace kelvaro {

namespace {

/// Sorts the positions stably by `before`, skipping the sort when they are in order already, which a list that
/// is refreshed in the order it was shown often is.
template <class Before>
std::vector<qsizetype> stableOrder(qsizetype count, Before before) {
  std::vector<qsizetype> positions(static_cast<size_t>(count));
  std::iota(positions.begin(), positions.end(), 0);
  if (!std::ranges::is_sorted(positions, before)) stableSort(positions, before);
  return positions;
}

}  // namespace

AppTrans ListSort::label() const {
  switch (order_) {
    case dateNewest:
      return "Newest first"_tr;
    case dateOldest:
      return "Oldest first"_tr;
    case nameAsc:
      return "Name A to Z"_tr;
    case nameDesc:
      return "Name Z to A"_tr;
  }
  return "Newest first"_tr;
}

QString ListSort::toString() const {
  switch (order_) {
    case dateNewest:
      return u"ListSort.dateNewest"_s;
    case dateOldest:
      return u"ListSort.dateOldest"_s;
    case nameAsc:
      return u"ListSort.nameAsc"_s;
    case nameDesc:
      return u"ListSort.nameDesc"_s;
  }
  return u"ListSort.dateNewest"_s;
}

namespace {

/// A name trimmed and lower-cased, held in a buffer shared by all names, with its first eight UTF-16 code units in
/// two integers that compare as the units do. Most comparisons end there, without reaching for the text.
struct NameKey {
  quint64 head = 0;
  quint64 next = 0;
  quint32 offset = 0;
  quint32 length = 0;
  qsizetype position = 0;
};

class NameKeys {
public:
  explicit NameKeys(const std::vector<QString>& names) {
    qsizetype total = 0;
    for (const QString& name : names) total += name.size();
    units_.reserve(size_t(total));
    keys_.reserve(names.size());
    for (const QString& name : names) add(name);
  }

  std::vector<NameKey>& keys() { return keys_; }

  bool less(const NameKey& a, const NameKey& b) const {
    if (a.head != b.head) return a.head < b.head;
    if (a.next != b.next) return a.next < b.next;
    // The first eight units are the same, unless a name is shorter and ends in a zero unit.
    const size_t skip = a.length >= 8 && b.length >= 8 ? 8 : 0;
    return textOf(a).substr(skip) < textOf(b).substr(skip);
  }

private:
  void add(const QString& name) {
    // Trimmed and, within ASCII, lower-cased here, since Qt's own calls cost more than the sort they feed.
    QStringView trimmed(name);
    while (!trimmed.isEmpty() && trimmed.front().isSpace()) trimmed = trimmed.sliced(1);
    while (!trimmed.isEmpty() && trimmed.back().isSpace()) trimmed.chop(1);
    NameKey key{
        .offset = quint32(units_.size()), .length = quint32(trimmed.size()), .position = qsizetype(keys_.size())};
    if (std::ranges::all_of(trimmed, [](QChar unit) { return unit.unicode() < 0x80; })) {
      for (const QChar unit : trimmed) {
        const char16_t code = unit.unicode();
        units_.push_back(code >= u'A' && code <= u'Z' ? char16_t(code + (u'a' - u'A')) : code);
      }
    } else {
      // Beyond ASCII a letter may lower-case into two units, so the text goes through Qt's case mapping.
      const QString lowered = trimmed.toString().toLower();
      key.length = quint32(lowered.size());
      units_.append(reinterpret_cast<const char16_t*>(lowered.utf16()), size_t(lowered.size()));
    }
    const std::u16string_view text = textOf(key);
    for (size_t i = 0; i < 8; ++i) {
      // Missing units count as 0, so a name sorts before the longer names it begins.
      const quint64 unit = i < text.size() ? text[i] : 0;
      (i < 4 ? key.head : key.next) |= unit << (16 * (3 - i % 4));
    }
    keys_.push_back(key);
  }

  std::u16string_view textOf(const NameKey& key) const { return {units_.data() + key.offset, key.length}; }

  std::u16string units_;
  std::vector<NameKey> keys_;
};

}  // namespace

std::vector<qsizetype> ListSort::orderOfNames(const std::vector<QString>& names) const {
  NameKeys sortKeys(names);
  std::vector<NameKey>& keys = sortKeys.keys();
  // The keys themselves are sorted, not their positions, so that each merge reads its memory in order.
  const auto before = [&](const NameKey& a, const NameKey& b) {
    return order_ == nameDesc ? sortKeys.less(b, a) : sortKeys.less(a, b);
  };
  if (!std::ranges::is_sorted(keys, before)) stableSort(keys, before);
  std::vector<qsizetype> positions;
  positions.reserve(keys.size());
  for (const NameKey& key : keys) positions.push_back(key.position);
  return positions;
}

std::vector<qsizetype> ListSort::orderOfDates(const std::vector<std::optional<DateTime>>& keys) const {
  const auto count = qsizetype(keys.size());
  const bool newestFirst = order_ == dateNewest;
  return stableOrder(count, [&](qsizetype a, qsizetype b) {
    const auto& first = keys[size_t(a)];
    const auto& second = keys[size_t(b)];
    if (!first || !second) return first.has_value() && !second.has_value();
    return newestFirst ? *second < *first : *first < *second;
  });
}

QString printedListSubtitle(QStringList parts, const QString& how) {
  parts << "Sorted: @how"_tr.trParams({{"how", how}});
  return parts.join(QStringLiteral("  |  "));
}

}  // namespace kelvaro
