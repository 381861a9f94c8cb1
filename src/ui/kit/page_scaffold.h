#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QVBoxLayout;

#include "ui/kit/layout.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

/// A page of one column that also stands on its own. Inside the shell it takes the desktop look: the page header
/// with its actions and a wide body. On its own it has the gradient header with a close button, a body at most
/// `maxWidth` wide and centred. Either way the bottom bar stays fixed below the part that scrolls. Texts are translated
/// by the caller.
struct PageScaffold {
  QString title;
  QString subtitle;
  Icon icon = Icon::dashboard;
  /// The header icon's colour inside the shell.
  QColor colour = QColor(colour::primary);
  std::vector<Item> children;
  std::vector<Item> actions;
  int maxWidth = 900;
  std::optional<int> contentMaxWidth;
  QWidget* bottomBar = nullptr;
  /// Inside the shell, the first child that holds the page's rows. The header and the children before it then stand
  /// above the rows and scroll on their own once they would leave the page less than `roomForRows` below them; the
  /// rows and what follows them scroll in the rest.
  std::optional<std::size_t> rowsFrom;
  int roomForRows = 0;

  /// Fills `host`, which has no layout yet. `onClose` is what the close button does on its own.
  void attachTo(QWidget* host, bool insideShell, std::function<void()> onClose = {}) const;

private:
  /// A column that starts with the shell's page header; the rest goes into `layout`.
  QWidget* headed(QVBoxLayout*& layout) const;
  /// The shell's page whose head stands above its rows (`rowsFrom`).
  void attachAboveRows(QWidget* host) const;
};

}  // namespace kelvaro::ui
