#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "core/util/sort_option.h"

namespace kelvaro::ui {

using kelvaro::SortOption;

/// The four looks of a sort control over the same options.
enum class SortLook {
  dropdown,    ///< A labelled drop-down, "SORT BY".
  pill,        ///< A pill with the current order, opening a menu.
  chips,       ///< A wrapping row of chips, one per order.
  menuButton,  ///< A sort icon opening a menu.
};

namespace detail {
/// The control over option labels; `current` is the index of the current option or −1 for none.
QWidget* buildSortControl(SortLook look, const std::vector<QString>& labels, const std::vector<bool>& ascending,
                          int current, std::function<void(int index)> onPick);
}  // namespace detail

/// A sort control. It only reports the chosen key; the page keeps it and builds the control again. A current key
/// that no option has shows as the first option in the drop-down and the pill, and as none in the others.
template <class Key>
struct SortControl {
  Key current;
  std::function<void(const Key&)> onChange;
  std::vector<SortOption<Key>> options;
  SortLook look = SortLook::pill;

  /// Which option the control marks.
  int markedIndex() const {
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
      if (options[static_cast<std::size_t>(i)].value == current) return i;
    }
    return look == SortLook::dropdown || look == SortLook::pill ? (options.empty() ? -1 : 0) : -1;
  }

  QWidget* build() const {
    std::vector<QString> labels;
    std::vector<bool> ascending;
    for (const auto& option : options) {
      labels.push_back(option.label);
      ascending.push_back(option.ascending);
    }
    return detail::buildSortControl(look, labels, ascending, markedIndex(),
                                    [options = options, onChange = onChange](int index) {
                                      if (onChange && index >= 0 && index < static_cast<int>(options.size()))
                                        onChange(options[static_cast<std::size_t>(index)].value);
                                    });
  }
};

/// The standard control over the four list orders.
inline SortControl<ListSort> standardSort(ListSort current, std::function<void(const ListSort&)> onChange,
                                          SortLook look = SortLook::pill) {
  return {current, std::move(onChange), SortOption<ListSort>::standard(), look};
}

/// A control over a list's own order, labelled `ownOrder` and reported as none, followed by the four list orders:
/// "Due soonest first", then "Newest first" and the rest.
inline SortControl<std::optional<ListSort>> ownOrderSort(QString ownOrder, bool ownAscending,
                                                         std::optional<ListSort> current,
                                                         std::function<void(const std::optional<ListSort>&)> onChange,
                                                         SortLook look = SortLook::pill) {
  std::vector<SortOption<std::optional<ListSort>>> options{{std::nullopt, std::move(ownOrder), ownAscending}};
  for (const auto& option : SortOption<ListSort>::standard())
    options.push_back({option.value, option.label, option.ascending});
  return {current, std::move(onChange), std::move(options), look};
}

}  // namespace kelvaro::ui
