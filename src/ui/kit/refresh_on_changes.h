#pragma once

#include <QObject>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/signal.h"

class QWidget;

namespace kelvaro {
class BoxBase;
}

namespace kelvaro::ui {

/// Makes a page follow the boxes it shows: a change of any of them while the page is shown refreshes it once for
/// each burst of changes, after the writes that caused it. A hidden page computes nothing; it refreshes itself when
/// shown again. A child of the page, so it lives as long as the page.
class RefreshOnChanges final : public QObject {
public:
  RefreshOnChanges(QWidget& page, std::initializer_list<const BoxBase*> boxes, std::function<void()> refresh);
  /// The same for a book that tells its own changes, such as the cash book's.
  RefreshOnChanges(QWidget& page, const Signal<>& changed, std::function<void()> refresh);
  /// The same for boxes and books at once: a burst that touches several of them refreshes the page once.
  RefreshOnChanges(QWidget& page, std::initializer_list<const BoxBase*> boxes,
                   std::initializer_list<const Signal<>*> books, std::function<void()> refresh);

private:
  void queue();

  QWidget& page_;
  std::function<void()> refresh_;
  std::vector<Connection> watches_;
  bool queued_ = false;
};

}  // namespace kelvaro::ui
