#pragma once

#include <QString>
#include <QWidget>
#include <optional>

#include "ui/kit/button.h"
#include "ui/theme/icon.h"

namespace kelvaro::ui {

/// What a table with no rows shows: an icon tile, a title, a message and an optional button, centred. Texts are
/// the program's own, translated by the caller.
struct EmptyState {
  Icon icon = Icon::inbox;
  QString title;
  QString message;
  std::optional<Button> action;

  QWidget* build() const;
};

}  // namespace kelvaro::ui
