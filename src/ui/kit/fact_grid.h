#pragma once

#include <QString>
#include <utility>
#include <vector>

class QWidget;

namespace kelvaro::ui {

/// Facts of a record as cells of equal width, each a small upper-case label above its value, flowing and wrapping
/// with the width. Labels are shown in capitals as given; values as given, as plain text.
struct FactGrid {
  std::vector<std::pair<QString, QString>> facts;

  static constexpr int cellWidth = 160;

  QWidget* build() const;
};

}  // namespace kelvaro::ui
