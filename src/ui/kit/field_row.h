#pragma once

#include <vector>

class QWidget;

namespace kelvaro::ui {

/// Fields side by side, of equal width, once the row is `breakpoint` wide; one under the other below it. Each line
/// is as tall as its tallest field, the others kept at its top.
QWidget* fieldRow(const std::vector<QWidget*>& fields, int breakpoint);
/// `fieldRow` of the fields that are not null; null when all are.
QWidget* shownRow(std::vector<QWidget*> fields, int breakpoint);

}  // namespace kelvaro::ui
