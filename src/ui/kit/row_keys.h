#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

namespace kelvaro::ui {

/// The keys of a row of `count` marks chosen from by keyboard: Left and Right move `focused` along the row (the other
/// way when it reads right to left), stopping at its ends, and paint `row` again; Space and Enter call `pick` with
/// `focused`. Returns false for any other key, which the row passes on.
bool takeRowKey(QWidget& row, const QKeyEvent& event, int& focused, int count, const std::function<void(int)>& pick);

}  // namespace kelvaro::ui
