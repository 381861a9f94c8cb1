/*
 * Shows one alert card for the current phase of the update service, or hides the whole widget when
 * there is nothing to say. The constructor subscribes to the service's values and folds their
 * changes into one queued rebuild(), which empties the layout and builds the card anew from the
 * service. Dismissing sets a flag and rebuilds at once; the flag counts only in the phases that
 * check it.
 */
#include "desktop/shell/update_banner.h"

#include <QTimer>
#include <QVBoxLayout>

#include "core/services/desktop_update_service.h"
#include "l10n/app_trans.h"
#include "ui/kit/alert_card.h"
#include "ui/kit/controls.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro {

DesktopUpdateBanner::DesktopUpdateBanner(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(ui::metric::pagePadding, 12, ui::metric::pagePadding, 0);
  const auto* updates = Services::maybeFind<DesktopUpdateService>();
  if (updates) {
    // One step of the service may change several values, so the first change queues a rebuild and
    // the others find the flag set. The flag is cleared before rebuild() so that a later change
    // can queue again.
    const auto later = [this] {
      if (std::exchange(rebuildQueued_, true)) return;
      QTimer::singleShot(0, this, [this] {
        rebuildQueued_ = false;
        rebuild();
      });
    };
    connections_.push_back(updates->phase().changed().connect(later));
    connections_.push_back(updates->progress().changed().connect(later));
    connections_.push_back(updates->release().changed().connect(later));
    connections_.push_back(updates->error().changed().connect(later));
    connections_.push_back(updates->forced().changed().connect(later));
  }
  rebuild();
}

void DesktopUpdateBanner::rebuild() {
  // takeAt gives up the layout item but not its widget, so both need freeing. The widget goes by
  // deleteLater because a press on the card's own dismiss button can lead here.
  while (QLayoutItem* item = layout()->takeAt(0)) {
    if (QWidget* widget = item->widget()) widget->deleteLater();
    delete item;
  }
  // Cleared before the early returns, so that a hidden banner has no message.
  message_.clear();
  auto* updates = Services::maybeFind<DesktopUpdateService>();
  if (!updates) return hide();
  const bool forced = updates->forced().value();
  const bool open = !dismissed_ || forced;
  ui::AlertCardView::Content content;
  const auto dismiss = [this] {
    dismissed_ = true;
    rebuild();
  };
  switch (updates->phase().value()) {
    case UpdatePhase::available: {
      if (!open) return hide();
      const auto& release = updates->release().value();
      content = {.colour = QColor(ui::colour::primary),
                 .icon = ui::Icon::download,
                 .title = "A new version (@version) is available."_tr.trParams(
                     {{"version", release ? release->version : QString()}}),
                 .actionLabel = "Download update"_tr.tr(),
                 .onAction = [updates] { updates->download(); }};
      // A forced update gets no dismiss button, and `open` overrides an earlier dismissal.
      if (!forced) content.onDismiss = dismiss;
      break;
    }
    case UpdatePhase::downloading: {
      if (!open) return hide();
      const double progress = updates->progress().value();
      // The percentage is cut, not rounded: 0.426 gives 42.
      content = {.colour = QColor(ui::colour::primary),
                 .icon = ui::Icon::download,
                 .title = "Downloading update... @pct%"_tr.trParams({{"pct", qint64(100 * progress)}})};
      break;
    }
    // `open` is not asked here, so a dismissed banner comes back once the update is ready.
    case UpdatePhase::ready:
      content = {.colour = QColor(ui::colour::success),
                 .icon = ui::Icon::checkCircle,
                 .title = "Kelvaro update is ready to install! Restart now to complete the update."_tr,
                 .actionLabel = "Restart & Install"_tr.tr(),
                 .onAction = [updates] { updates->install(); }};
      break;
    case UpdatePhase::error:
      if (!forced) return hide();
      content = {.colour = QColor(ui::colour::error),
                 .icon = ui::Icon::error,
                 .title = updates->error().value().value_or("An update is required to continue using Kelvaro."_tr),
                 .actionLabel = "Retry"_tr.tr(),
                 .onAction = [updates] { updates->check(true); }};
      break;
    default:
      return hide();
  }
  message_ = content.title;
  layout()->addWidget(ui::AlertCard{content}.build());
  if (updates->phase().value() == UpdatePhase::downloading) {
    const double progress = updates->progress().value();
    auto* bar = new ui::ProgressBar;
    // Without progress yet the bar gets no share at all, rather than a share of 0.
    bar->setShare(progress > 0 ? std::optional(progress) : std::nullopt);
    layout()->addWidget(bar);
  }
  show();
}

}  // namespace kelvaro
