/*
 * Funnels box and book signals into one flag and a zero-delay timer, so the page's callback runs
 * from the event loop, not inside the signal.
 */
#include "ui/kit/refresh_on_changes.h"

#include <QTimer>
#include <QWidget>

#include "store/box/box_base.h"

namespace kelvaro::ui {

RefreshOnChanges::RefreshOnChanges(QWidget& page, std::initializer_list<const BoxBase*> boxes,
                                   std::function<void()> refresh)
    : QObject(&page), page_(page), refresh_(std::move(refresh)) {
  for (const BoxBase* box : boxes) {
    watches_.push_back(box->changed().connect([this](std::span<const BoxEvent>) { queue(); }));
  }
}

RefreshOnChanges::RefreshOnChanges(QWidget& page, const Signal<>& changed, std::function<void()> refresh)
    : QObject(&page), page_(page), refresh_(std::move(refresh)) {
  watches_.push_back(changed.connect([this] { queue(); }));
}

RefreshOnChanges::RefreshOnChanges(QWidget& page, std::initializer_list<const BoxBase*> boxes,
                                   std::initializer_list<const Signal<>*> books, std::function<void()> refresh)
    : RefreshOnChanges(page, boxes, std::move(refresh)) {
  for (const Signal<>* book : books) watches_.push_back(book->connect([this] { queue(); }));
}

void RefreshOnChanges::queue() {
  // Three changes in one handler queue one refresh: the first sets the flag, the other two return
  // here.
  if (!page_.isVisible() || queued_) return;
  queued_ = true;
  // With `this` as context, Qt drops the pending call if the page is destroyed first.
  QTimer::singleShot(0, this, [this] {
    // Cleared before the callback, so a change made during the refresh can queue another.
    queued_ = false;
    refresh_();
  });
}

}  // namespace kelvaro::ui
