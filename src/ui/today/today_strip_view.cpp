/*
 * Builds the dashboard banner afresh on each `refresh`, from a summary asked for at that moment.
 * The card's close button leads to `dismiss`, which stores the closing and refreshes again to hide
 * the view. The constructor already refreshes, so `summarize` must be callable by then.
 */
#include "ui/today/today_strip_view.h"

#include <QBoxLayout>

#include "core/format/pkr_formatter.h"
#include "core/interaction/failed_writes.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"
#include "ui/kit/alert_card.h"
#include "ui/kit/layout.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

TodayStripView::TodayStripView(DovraService& dovra, UserPrompts& prompts, std::function<TodaySummary()> summarize,
                               QWidget* parent)
    : QWidget(parent), dovra_(dovra), prompts_(prompts), summarize_(std::move(summarize)), holder_(new PartHolder) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->addWidget(holder_);
  refresh();
}

void TodayStripView::refresh() {
  // Cleared before the early return, so that `banner()` gives null while the view is hidden.
  banner_ = nullptr;
  if (dismissed_ || TodayStrip::dismissedToday(dovra_, Clock::now())) {
    holder_->setPart(nullptr);
    setVisible(false);
    return;
  }
  const TodaySummary summary = summarize_();
  // One answer picks both the colour and the icon, so the two cannot disagree.
  const bool warns = TodayStrip::warns(summary);
  banner_ = AlertCard{{.colour = QColor(warns ? colour::error : colour::primary),
                       .icon = warns ? Icon::warning : Icon::sun,
                       .title = "Safe to spend this week"_tr,
                       .figure = PkrFormatter::format(summary.safeToSpend()),
                       .message = TodayStrip::message(summary),
                       .onDismiss = [this] { dismiss(); },
                       .onTap = [] { AppNavigator::current().push(route::today); }}}
                .build();
  holder_->setPart(banner_);
  setVisible(true);
}

void TodayStripView::dismiss() {
  // Returns before `dismissed_` is set, so a closing that failed to be stored leaves the banner
  // up.
  if (!tellingFailure(prompts_, [this] { TodayStrip::dismiss(dovra_, Clock::now()); })) return;
  dismissed_ = true;
  refresh();
}

}  // namespace kelvaro::ui
