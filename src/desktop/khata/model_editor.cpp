/*
 * Builds the brand drop-down and the dialog that edits one catalogue entry. The dialog copies the
 * entry into a draft shared by all its fields, each of which writes its own member as it changes.
 * Confirming hands that draft to the caller's `save`, whose answer decides whether the dialog
 * closes.
 */
#include "desktop/khata/model_editor.h"

#include <QLineEdit>
#include <QPointer>

#include "l10n/app_trans.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/controls.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

ui::DropdownInput* brandDropdown(QStringList brands, const QString& current,
                                 std::function<void(const QString&)> onChoose) {
  brands.removeIf([](const QString& name) { return name.trimmed().isEmpty(); });
  // With brands A and a blank, and B as current, the list becomes A, B. An entry whose brand has
  // left the pick list can thus still be edited without losing it.
  if (!current.trimmed().isEmpty() && !brands.contains(current)) brands.append(current);
  std::vector<ui::DropdownEntry> entries;
  entries.reserve(static_cast<std::size_t>(brands.size()));
  for (const QString& name : brands) entries.push_back({.label = name, .value = name});
  return ui::Dropdown{.label = "BRAND *"_tr,
                      .hint = "Select a brand"_tr,
                      .entries = std::move(entries),
                      .current = current.trimmed().isEmpty() ? QVariant() : QVariant(current),
                      // Choosing nothing keeps the brand chosen before.
                      .onChange =
                          [onChoose = std::move(onChoose)](const QVariant& value) {
                            // An empty onChoose is allowed, for callers that read the value from
                            // the input instead.
                            if (value.isValid() && onChoose) onChoose(value.toString());
                          },
                      .typeable = brands.size() > 12}
      .build();
}

// The entry is needed just during this call, since its values are copied before the dialog opens;
// `save` has to stay callable until the dialog is gone.
ui::DialogFrame* openModelEditor(QWidget* over, const PhoneModelEntry& entry, const QStringList& brands,
                                 std::function<bool(const ModelDraft&)> save) {
  using namespace ui;
  auto* dialog =
      new DialogFrame({.title = "Edit model"_tr, .confirmLabel = "Save"_tr, .cancelLabel = "Cancel"_tr}, over);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // An absent rate becomes empty text, while a rate of 0 becomes "0", so the two stay apart in the
  // editor.
  auto draft = std::make_shared<ModelDraft>(ModelDraft{
      .brand = entry.brand,
      .model = entry.model,
      .rate = entry.defaultRate ? QString::number(*entry.defaultRate) : QString(),
      .ram = entry.ram.value_or(QString()),
      .storage = entry.storage.value_or(QString()),
      .active = entry.isActive,
  });
  // Each field writes into the shared draft, which outlives every field that holds it.
  const auto field = [draft](const QString& label, const QString& hint, QString ModelDraft::* into) {
    // `into` is a pointer to the draft member the field stands for; it gives the starting text and
    // receives each change.
    return TextField{.label = label,
                     .hint = hint,
                     .text = (*draft).*into,
                     .onChange = [draft, into](const QString& text) { (*draft).*into = text; }}
        .build();
  };
  auto* active = new Switch("Active"_tr, draft->active, [draft](bool on) { draft->active = on; });
  dialog->setBody(Column{
      brandDropdown(brands, draft->brand, [draft](const QString& name) { draft->brand = name; }),
      field("MODEL *"_tr, "Phone model name"_tr, &ModelDraft::model), field("USUAL RATE"_tr, u"0"_s, &ModelDraft::rate),
      Row{field("RAM"_tr, "e.g. 8GB"_tr, &ModelDraft::ram), field("STORAGE"_tr, "e.g. 128GB"_tr, &ModelDraft::storage)}
          .stretch(0, 1)
          .stretch(1, 1),
      Row{Text{.text = "Active"_tr, .weight = Weight::semiBold}, Stretch{}, active}}
                      .gap(metric::rowGap)
                      .build());
  dialog->setMinimumWidth(420);
  QPointer<DialogFrame> guard = dialog;
  dialog->onConfirm([guard, draft, save = std::move(save)] {
    // The guard is tested twice because `save` runs the caller's code, during which the dialog may
    // be destroyed. A false answer leaves it open with its text intact.
    if (guard && save(*draft) && guard) guard->accept();
  });
  // The call returns without waiting for an answer, which is why the draft is shared rather than a
  // local of this function.
  dialog->open();
  return dialog;
}

}  // namespace kelvaro
