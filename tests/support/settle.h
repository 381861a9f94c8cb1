#pragma once

#include <QCoreApplication>
#include <QEvent>

namespace kelvaro::test {

/// Lets a page's posted events run, the deletion of the parts it replaced among them.
inline void settle() {
  for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace kelvaro::test
