#pragma once

#include <QWidget>
#include <functional>

#include "modules/dashboard/today_summary.h"

namespace kelvaro {
class DovraService;
class UserPrompts;
}  // namespace kelvaro

namespace kelvaro::ui {

class AlertCardView;
class PartHolder;

/// The banner over the dashboard that tells what is safe to spend this week, red when that is below nothing or
/// something is overdue, else blue. A tap opens the Today page; closed, it stays away for the rest of the day, also
/// after a restart, and comes back on the next. A closing that cannot be stored is told, and the banner stays.
class TodayStripView : public QWidget {
public:
  /// `summarize` gives the summary of the present moment; `dovra` and `prompts` must outlive the view.
  TodayStripView(DovraService& dovra, UserPrompts& prompts, std::function<TodaySummary()> summarize,
                 QWidget* parent = nullptr);

  /// Works the banner out again: nothing when it was closed, in this view or earlier today.
  void refresh();
  /// The banner shown, or null.
  AlertCardView* banner() const { return banner_; }

private:
  void dismiss();

  DovraService& dovra_;
  UserPrompts& prompts_;
  std::function<TodaySummary()> summarize_;
  PartHolder* holder_;
  AlertCardView* banner_ = nullptr;
  bool dismissed_ = false;
};

}  // namespace kelvaro::ui
