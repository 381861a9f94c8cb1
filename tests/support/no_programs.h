#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "core/interaction/system_actions.h"

namespace kelvaro::test {

/// A system that opens nothing: documents stay inside the program's own views.
class NoPrograms final : public SystemActions {
public:
  bool openLink(const QUrl& /*link*/) override { return false; }
  bool openFile(const QString& /*path*/) override { return false; }
  bool startDetached(const QString& /*program*/, const QStringList& /*arguments*/) override { return false; }
};

/// The visible window of that type, or null.
template <class Widget>
Widget* shownTopLevel() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* typed = dynamic_cast<Widget*>(widget); typed && typed->isVisible()) return typed;
  }
  return nullptr;
}

}  // namespace kelvaro::test
