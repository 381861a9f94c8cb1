#pragma once

#include <QWidget>
#include <functional>

#include "modules/reports/reports_controller.h"

class QLabel;

namespace kelvaro {

class UserPrompts;

namespace ui {
class DateInput;
class PartHolder;
class PushButton;
}  // namespace ui

/// The three files of the period reports page, each made for the window of the period shown. The page asks for the
/// right to export before it calls any of them.
struct PeriodExports {
  using Make = std::function<void(QWidget& page, ReportsController& reports, const ExportWindow& window)>;
  Make printReport;
  Make summaryCsv;
  Make accountantCsv;
};

/// The page of "/reports": for the period chosen, the net profit, the sales, purchases, expenses and stock on hand,
/// the period's movement as a chart, where the expense money went, the most profitable phones and the expenses by
/// category, and the period's three exports. Every figure is the controller's, which it reads only while shown and
/// again at each of the controller's changes then; the page chooses the period and nothing else.
class DesktopReportsPage final : public QWidget {
public:
  /// Both must outlive the page.
  DesktopReportsPage(ReportsController& reports, UserPrompts& prompts, PeriodExports exports,
                     QWidget* parent = nullptr);

  ui::DateInput* fromInput() const { return from_; }
  ui::DateInput* toInput() const { return to_; }
  QLabel* periodLabel() const { return periodLabel_; }
  /// How many times the page has shown the controller's figures.
  int refreshes() const { return refreshes_; }

  void refresh();
  /// The period of a button; "Go" applies the two dates shown.
  void choose(ReportPeriod period);
  void applyRange();
  /// What the exports cover now: the rolling window of the period shown, or the custom range's own days.
  ExportWindow exportWindow() const;
  void printReport();
  void summaryCsv();
  void accountantCsv();

protected:
  void showEvent(QShowEvent* event) override;

private:
  /// Runs `make` when the user may export; else the no-access toast, and nothing is made.
  void exportWith(const PeriodExports::Make& make);

  ReportsController& reports_;
  UserPrompts& prompts_;
  PeriodExports exports_;
  ui::PartHolder* periods_ = nullptr;
  ui::DateInput* from_ = nullptr;
  ui::DateInput* to_ = nullptr;
  QLabel* periodLabel_ = nullptr;
  ui::PartHolder* banner_ = nullptr;
  ui::PartHolder* figures_ = nullptr;
  ui::PartHolder* movement_ = nullptr;
  ui::PartHolder* spending_ = nullptr;
  ui::PartHolder* best_ = nullptr;
  int refreshes_ = 0;
  /// The controller's build shown now.
  int shownBuild_ = -1;
};

}  // namespace kelvaro
