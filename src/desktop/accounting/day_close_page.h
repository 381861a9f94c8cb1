#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <optional>

#include "data/models/day_close.h"
#include "data/records.h"
#include "modules/accounting/day_closing.h"
#include "platform/signal.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kelvaro {

class AccountingNotifier;
class DovraService;
class UserPrompts;

namespace ui {
class DateInput;
class PartHolder;
class PushButton;
class TableView;
}  // namespace ui

/// The latest closes, as painted rows.
class DayCloseRows final : public QAbstractTableModel {
public:
  enum Column { day, difference, columnCount_ };

  void show(Records<DayClose> closes);
  const Shared<DayClose>& closeAt(int row) const { return closes_.at(static_cast<size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  Records<DayClose> closes_;
};

/// The page of "/accounts/day-close": the drawer of a chosen day as the books see it, at the branch shown, and
/// the count typed against it, stored as the shop's close of that day. Every amount reads in full. The day's figures
/// are worked out once per change of the books or of the day; a digit typed changes only the difference. While
/// today is shown the page moves on to the new day at midnight.
class DesktopDayClosePage final : public QWidget {
public:
  /// All must outlive the page.
  DesktopDayClosePage(DovraService& dovra, AccountingNotifier& accounting, UserPrompts& prompts,
                      QWidget* parent = nullptr);

  /// "Matches the books", "Short by PKR 1,250" or "Extra PKR 300"; empty without a count.
  static QString differenceText(std::optional<Rupees> difference);

  const DayCloseSummary& summary() const { return summary_; }
  ui::DateInput* dayInput() const { return dayInput_; }
  QLineEdit* countedEdit() const { return counted_; }
  QPlainTextEdit* noteEdit() const { return note_; }
  QLabel* differenceLabel() const { return difference_; }
  QLabel* alreadyCountedLabel() const { return already_; }
  ui::PushButton* saveButton() const { return save_; }
  const DayCloseRows& recent() const { return recent_; }

  void showDay(QDate day);
  void refresh();
  void save();
  void report();

protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  QString shopId() const;
  std::optional<Rupees> counted() const;
  Shared<DayClose> storedClose() const;
  void showDifference();
  /// Moves to today when midnight passed while the page stood on the day before.
  void followNewDay();
  /// Lays the same widgets out inside the shell, or as the one narrow column of a page on its own.
  void arrange(bool insideShell);

  DovraService& dovra_;
  AccountingNotifier& accounting_;
  UserPrompts& prompts_;
  QDate day_;
  DayCloseSummary summary_;
  ui::DateInput* dayInput_ = nullptr;
  ui::PartHolder* figures_ = nullptr;
  ui::PartHolder* inCard_ = nullptr;
  ui::PartHolder* outCard_ = nullptr;
  QLineEdit* counted_ = nullptr;
  QPlainTextEdit* note_ = nullptr;
  QLabel* difference_ = nullptr;
  QLabel* already_ = nullptr;
  ui::PushButton* save_ = nullptr;
  DayCloseRows recent_;
  ui::TableView* recentTable_ = nullptr;
  QWidget* noCloses_ = nullptr;
  QWidget* recentCard_ = nullptr;
  QWidget* recentHeading_ = nullptr;
  QWidget* countCard_ = nullptr;
  bool alone_ = false;
  Connection newDay_;
  /// Midnight passed while the page stood on the day before, which it keeps until the count is cleared.
  bool dayPassed_ = false;
};

}  // namespace kelvaro
