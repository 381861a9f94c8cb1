#pragma once

#include <QString>
#include <vector>

class QAbstractButton;

namespace kelvaro::ui {

class TextInput;

/// A password field: what is typed is hidden, and an eye at the end of the box shows or hides it. With `alsoShows`,
/// the same eye shows or hides those fields too, as the eye of a new password does for its confirmation. Texts are
/// the program's own, translated by the caller.
struct PasswordField {
  QString label;
  QString hint;
  std::vector<TextInput*> alsoShows;

  TextInput* build() const;
};

/// The eye of a field that `PasswordField` made, or null.
QAbstractButton* eyeOf(const TextInput* field);

}  // namespace kelvaro::ui
