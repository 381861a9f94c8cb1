#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include "core/interaction/system_actions.h"

namespace kelvaro::test {

/// A system on which no link, file or program opens.
class NoPrograms final : public SystemActions {
public:
  bool openLink(const QUrl& /*link*/) override { return false; }
  bool openFile(const QString& /*path*/) override { return false; }
  bool startDetached(const QString& /*program*/, const QStringList& /*arguments*/) override { return false; }
};

}  // namespace kelvaro::test
