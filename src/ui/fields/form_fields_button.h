#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace kelvaro {
class FormFieldSettings;
class UserPrompts;
}  // namespace kelvaro

namespace kelvaro::ui {

class DialogFrame;
class PushButton;

/// Opens, over `over`, the dialog in which the shop switches the optional fields of one form on and off. It works on
/// `settings`, a copy of what is stored: "Show everything" turns every switch on, "Cancel" drops the copy, "Save"
/// stores it and then calls `onSaved`. A save that fails is told through `prompts` and keeps the dialog open. The
/// dialog deletes itself when it closes.
DialogFrame* openFormFieldSettings(QWidget* over, std::unique_ptr<FormFieldSettings> settings, UserPrompts& prompts,
                                   std::function<void()> onSaved);

/// The "Fields" button of an entry form: opens the settings that `settings` makes afresh at every press, and calls
/// `onSaved` after they were saved, so that the form reads them again.
struct FieldsButton {
  std::function<std::unique_ptr<FormFieldSettings>()> settings;
  /// Where a save that fails is told; outlives the button.
  UserPrompts* prompts;
  std::function<void()> onSaved;

  PushButton* build() const;
};

}  // namespace kelvaro::ui
