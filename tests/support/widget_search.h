#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <vector>

namespace kelvaro::test {

/// The kit's widgets have no meta-object of their own, so findChildren cannot tell them apart.
template <class Widget>
std::vector<Widget*> widgetsOf(const QWidget* parent) {
  std::vector<Widget*> found;
  for (QWidget* child : parent->findChildren<QWidget*>()) {
    if (auto* typed = dynamic_cast<Widget*>(child)) found.push_back(typed);
  }
  return found;
}

/// The first button under `parent` that is not hidden and reads `label`; null when there is none.
inline QAbstractButton* buttonOf(const QWidget* parent, const QString& label) {
  for (auto* button : parent->findChildren<QAbstractButton*>()) {
    if (button->text() == label && !button->isHidden()) return button;
  }
  return nullptr;
}

/// The first line edit under `parent` that a user can see now, as the only amount field of a form; null when none.
inline QLineEdit* visibleLineEdit(const QWidget* parent) {
  for (auto* edit : parent->findChildren<QLineEdit*>()) {
    if (edit->isVisible()) return edit;
  }
  return nullptr;
}

}  // namespace kelvaro::test
