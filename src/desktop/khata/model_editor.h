#pragma once

#include <QStringList>
#include <functional>

#include "modules/products/model_catalog.h"

class QWidget;

namespace kelvaro {

namespace ui {
class DialogFrame;
class DropdownInput;
}  // namespace ui

/// The brand drop-down of the catalogue's forms: `brands` without blank names, and `current` among them when it is
/// missing, which is then shown as chosen; none is chosen for an empty `current`.
ui::DropdownInput* brandDropdown(QStringList brands, const QString& current,
                                 std::function<void(const QString&)> onChoose);

/// Opens, over `over`, the editor of one catalogue entry, filled with its values (the rate in plain digits). "Save"
/// hands what the fields hold to `save`, which answers whether the editor may close; the editor deletes itself when
/// it closes and writes nothing on its own.
ui::DialogFrame* openModelEditor(QWidget* over, const PhoneModelEntry& entry, const QStringList& brands,
                                 std::function<bool(const ModelDraft&)> save);

}  // namespace kelvaro
