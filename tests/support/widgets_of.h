#pragma once

#include <QWidget>
#include <vector>

namespace kelvaro::test {

/// The widgets of a type below `parent`. The kit's widgets have no meta-object of their own, so findChildren cannot
/// tell them apart.
template <class Widget>
std::vector<Widget*> widgetsOf(const QWidget* parent) {
  std::vector<Widget*> found;
  for (QWidget* child : parent->findChildren<QWidget*>()) {
    if (auto* typed = dynamic_cast<Widget*>(child)) found.push_back(typed);
  }
  return found;
}

}  // namespace kelvaro::test
