/*
 * Edits a form's field settings in a dialog. Each switch writes to the settings object as it
 * moves, but only the confirm handler calls `save()`, so closing the dialog any other way stores
 * nothing. The handlers share ownership of that object and of the list of movable switches,
 * because they run after the function that built them has returned. The button asks for a new
 * settings object at each press.
 */
#include "ui/fields/form_fields_button.h"

#include <QBoxLayout>
#include <QPointer>
#include <QScrollArea>

#include "core/interaction/failed_writes.h"
#include "modules/products/form_fields.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/controls.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

// One switch per field; the fields that are always shown carry a lock and a switch that cannot move.
QWidget* switchRows(FormFieldSettings& settings, std::vector<Switch*>& switches) {
  auto* rows = new QWidget;
  auto* layout = new QVBoxLayout(rows);
  // Room between the switches and the scroll bar.
  layout->setContentsMargins(0, 0, metric::rowGap, 0);
  layout->setSpacing(6);
  for (const FormField& field : settings.fields()) {
    // The switch keeps a plain reference to the settings, so they must outlive its last toggle.
    // The key is copied because `field` ends with its turn of the loop.
    auto* toggle = new Switch(field.label, settings.isOn(field.key),
                              [&settings, key = field.key](bool on) { settings.setOn(key, on); });
    toggle->setEnabled(!field.alwaysShown);
    // Locked switches stay out of the list, so "Show everything" moves only those the user could
    // move.
    if (!field.alwaysShown) switches.push_back(toggle);
    QWidget* caption =
        field.alwaysShown
            ? Column{Text{.text = field.label, .weight = Weight::medium},
                     Row{Text{.text = "Always shown"_tr, .size = 12, .colour = colour::slate}, Stretch{}}.gap(4)}
                  .gap(2)
                  .build()
            : Text{.text = field.label, .weight = Weight::medium}.build();
    layout->addWidget(Row{caption, Stretch{}, toggle}.build());
  }
  return rows;
}

}  // namespace

DialogFrame* openFormFieldSettings(QWidget* over, std::unique_ptr<FormFieldSettings> settings, UserPrompts& prompts,
                                   std::function<void()> onSaved) {
  // The title is read here, while `settings` still owns the object; further down it is moved away
  // and the pointer is null.
  auto* dialog = new DialogFrame({.title = settings->title(),
                                  .message = "Switch off what you never fill in, and the form gets shorter. Switch "
                                             "it back on any time."_tr,
                                  .confirmLabel = "Save"_tr,
                                  .cancelLabel = "Cancel"_tr},
                                 over);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The dialog's copy of the settings lives as long as the dialog.
  auto shared = std::shared_ptr<FormFieldSettings>(std::move(settings));
  auto switches = std::make_shared<std::vector<Switch*>>();
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // The rows take the full width of the viewport, which lets the stretch in each row push its
  // switch to the far edge.
  scroll->setWidgetResizable(true);
  scroll->setWidget(switchRows(*shared, *switches));
  scroll->setFixedWidth(460);
  auto* everything = Button{.label = "Show everything"_tr,
                            .onPress =
                                [shared, switches] {
                                  shared->showEverything();
                                  // `showEverything()` changes the settings, and this loop brings
                                  // the switches on screen into line with them.
                                  for (Switch* toggle : *switches) toggle->setChecked(true);
                                },
                            .type = ButtonType::text}
                         .build();
  dialog->setBody(Column{scroll, Row{everything, Stretch{}}}.gap(8).build());
  QPointer<DialogFrame> guard = dialog;
  dialog->onConfirm([guard, shared, &prompts, onSaved = std::move(onSaved)] {
    // A failed save returns before `accept()`, so the choices stay on screen for another try.
    // After a good save the dialog is accepted first, then `onSaved` runs, even if the dialog is
    // already gone.
    if (!tellingFailure(prompts, [&] { shared->save(); })) return;
    if (guard) guard->accept();
    if (onSaved) onSaved();
  });
  dialog->open();
  // `open()` does not wait for an answer, so the caller gets a live dialog. The pointer dangles
  // once the dialog has closed and deleted itself, so hold it in a QPointer if it is kept.
  return dialog;
}

PushButton* FieldsButton::build() const {
  auto* button = Button{.label = "Fields"_tr, .icon = Icon::tune, .type = ButtonType::outlined, .height = 44}.build();
  // The members are copied into the handler, so this builder may be a temporary. `settings` must
  // be callable and `prompts` non-null by the time of a press, as neither is checked.
  QObject::connect(button, &PushButton::clicked, button,
                   [button, settings = settings, prompts = prompts, onSaved = onSaved] {
                     openFormFieldSettings(button->window(), settings(), *prompts, onSaved);
                   });
  return button;
}

}  // namespace kelvaro::ui
