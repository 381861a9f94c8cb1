#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

namespace kelvaro {

/// Sorts so that elements that compare equal keep their order, in O(n log n) comparisons with a buffer of n
/// elements. In place of std::stable_sort, which this standard library builds on a deprecated function that the
/// compiler refuses.
template <std::random_access_iterator It, class Less = std::ranges::less>
  requires std::sortable<It, Less>
void stableSort(It first, It last, Less less = {}) {
  using Distance = std::iter_difference_t<It>;
  const Distance count = last - first;
  constexpr Distance run = 16;

  // Short runs by insertion, which is stable because an element moves left only past greater ones.
  for (Distance start = 0; start < count; start += run) {
    const It end = first + std::min(start + run, count);
    for (It next = first + start + 1; next < end; ++next) {
      auto value = std::move(*next);
      It hole = next;
      for (; hole != first + start && std::invoke(less, value, *(hole - 1)); --hole) *hole = std::move(*(hole - 1));
      *hole = std::move(value);
    }
  }
  if (count <= run) return;

  // Then pairs of runs merged, wider each pass; std::merge takes from the left run first among equals.
  using Value = std::iter_value_t<It>;
  std::vector<Value> merged;
  if constexpr (std::default_initializable<Value>) {
    merged.resize(size_t(count));
  } else {
    merged.reserve(size_t(count));
  }
  for (Distance width = run; width < count; width *= 2) {
    if constexpr (!std::default_initializable<Value>) merged.clear();
    auto out = [&] {
      if constexpr (std::default_initializable<Value>) {
        return merged.begin();
      } else {
        return std::back_inserter(merged);
      }
    }();
    for (Distance low = 0; low < count; low += 2 * width) {
      const Distance middle = std::min(low + width, count);
      const Distance high = std::min(low + 2 * width, count);
      out = std::merge(std::make_move_iterator(first + low), std::make_move_iterator(first + middle),
                       std::make_move_iterator(first + middle), std::make_move_iterator(first + high), out,
                       std::ref(less));
    }
    std::ranges::move(merged, first);
  }
}

template <std::ranges::random_access_range Range, class Less = std::ranges::less>
  requires std::sortable<std::ranges::iterator_t<Range>, Less>
void stableSort(Range&& range, Less less = {}) {
  stableSort(std::ranges::begin(range), std::ranges::end(range), std::move(less));
}

}  // namespace kelvaro
