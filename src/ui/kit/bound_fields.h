#pragma once

#include <QString>
#include <functional>

#include "platform/observable.h"
#include "ui/theme/icon.h"

class QCheckBox;

namespace kelvaro::ui {

class TextInput;

/// A text field that writes every edit into `model` and shows the model's changes made elsewhere. No character is
/// refused: a form that reads its amounts by their digits keeps what was pasted. `maxLength` 0 is no limit. The
/// model must outlive the field.
struct BoundText {
  QString label;
  QString hint;
  Observable<QString>* model = nullptr;
  Qt::InputMethodHints keyboard = Qt::ImhNone;
  /// Digits only, as a CNIC or a battery figure: whatever else is typed is refused.
  bool digitsOnly = false;
  int maxLength = 0;
  /// Called after each edit by the user, not after the model's own changes.
  std::function<void(const QString&)> onEdit;
  /// Amounts, IMEIs and phone numbers read left to right in Urdu too.
  bool leftToRight = false;
  Icon leadingIcon = Icon::none;
  /// Each word starts with a capital as it is typed.
  bool capitaliseWords = false;

  TextInput* build() const;
};

/// A check box with its label: a click on either toggles it. Bound to `model`, whose changes it shows; `onToggle`
/// runs after the user's own toggle has been written.
struct CheckOption {
  QString label;
  Observable<bool>* model = nullptr;
  std::function<void(bool)> onToggle;

  QCheckBox* build() const;
};

}  // namespace kelvaro::ui
