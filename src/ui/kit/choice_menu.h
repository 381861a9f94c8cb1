#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace kelvaro::ui {

/// A menu of choices that drops below the control that opens it: each entry a line 48 px high with a 24 px column
/// that marks the current choice, whose text is then bold and blue; dividers between groups. A press outside it or
/// Escape closes it; Up and Down move between the entries, Enter takes one.
struct ChoiceMenu {
  struct Entry {
    QString label;
    bool chosen = false;
    /// Runs once the menu has closed.
    std::function<void()> onChoose;
    bool divider = false;
  };
  /// The line between two groups of entries.
  static Entry divider() { return {.divider = true}; }

  std::vector<Entry> entries;

  /// Opens the menu under `anchor`, at least as wide as it, and returns it; it deletes itself once closed.
  QWidget* openBelow(QWidget& anchor) const;
};

}  // namespace kelvaro::ui
