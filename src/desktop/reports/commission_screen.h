#pragma once

#include <QDate>
#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "modules/sales/salesmen.h"
#include "platform/observable.h"
#include "platform/signal.h"
#include "ui/kit/table_rows.h"

namespace kelvaro {

class DovraService;
class SyncTrigger;
class UserPrompts;

namespace ui {
class DialogFrame;
class PartHolder;
class PushButton;
class ReportView;
class TableView;
}  // namespace ui

/// The commission report's lines as painted rows: the salesman, phones, sales, profit (red for a loss), rate
/// ("—" for none) and commission, then the rate's button.
class CommissionRows final : public ui::TableRows<SalesmanRow> {
public:
  enum Column { salesman, phones, sales, profit, rate, commission, action, columnCount_ };

  CommissionRows() : TableRows(columnCount_) {}
  QVariant data(const QModelIndex& index, int role) const override;
};

/// The page of "/reports/commission": for the chosen days, every salesman credited with sales, with the phones,
/// sales, profit, rate and commission earned, and the rate of each to set. The days are the first of this month to
/// today, and follow a new day, until the user picks one; the page keeps them as long as it lives. Inside the shell
/// it is a header, a strip of four figures and the table; on its own it is a narrow column of two figures and a
/// card per salesman over the same state.
class CommissionScreen final : public QWidget {
public:
  struct Parts {
    DovraService& dovra;
    const Observable<QString>& shopId;
    SyncTrigger& sync;
    UserPrompts& prompts;
  };

  /// Every part must outlive the page.
  explicit CommissionScreen(Parts parts, QWidget* parent = nullptr);

  /// "5.0", "2.5" or "12.34": the basis points as a percentage in its shortest form with at least one decimal.
  static QString rateText(qint64 bps);
  /// The typed percentage in basis points, rounded to the nearest, halves up: none for a text that is not one
  /// number of digits with at most one point, or whose basis points would run past 12 digits; 0 for no text.
  static std::optional<qint64> parseRate(const QString& typed);

  QDate from() const { return from_; }
  QDate to() const { return to_; }
  const std::vector<SalesmanRow>& rows() const { return rows_.allRows(); }
  const CommissionRows& model() const { return rows_; }
  /// Null on its own, outside the shell.
  ui::TableView* table() const { return table_; }
  ui::PushButton* fromButton() const { return fromButton_; }
  ui::PushButton* toButton() const { return toButton_; }
  int refreshes() const { return refreshes_; }

  /// Shows the days chosen (none keeps that end) and works the report out again; the days stop following new ones.
  void showDays(std::optional<QDate> from, std::optional<QDate> to);
  void refresh();
  /// Opens the rate dialog of the salesman on the row; its dialog.
  ui::DialogFrame* editRate(int row);
  /// Opens the picker of one of the days; its dialog.
  ui::DialogFrame* pick(bool fromDay);

protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  Salesmen salesmen() const;
  void arrange(bool insideShell);
  void fillCompact();

  Parts parts_;
  QDate from_;
  QDate to_;
  bool picked_ = false;
  bool compact_ = false;
  CommissionRows rows_;
  /// Inside the shell.
  ui::ReportView* view_ = nullptr;
  ui::TableView* table_ = nullptr;
  /// On its own.
  ui::PartHolder* figures_ = nullptr;
  ui::PartHolder* cards_ = nullptr;
  ui::PushButton* fromButton_ = nullptr;
  ui::PushButton* toButton_ = nullptr;
  int refreshes_ = 0;
  Connection newDay_;
};

}  // namespace kelvaro
