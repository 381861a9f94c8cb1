#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "data/models/reminder.h"
#include "data/records.h"
#include "modules/reminders/follow_ups.h"
#include "ui/fields/party_name_field.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kelvaro {

class DovraService;
class SystemActions;
class UserPrompts;

namespace ui {
class PushButton;
class RegisterView;
class TableCardView;
class TickRows;
}  // namespace ui

/// What the reminders page reads and writes through; every one must outlive the page.
struct FollowUpsPageSources {
  DovraService& dovra;
  UserPrompts& prompts;
  SystemActions& system;
  /// Saved customers for what is typed.
  std::function<std::vector<ui::PartyOption>(const QString& typed)> customers;
};

/// The page of "/reminders": the device's follow-ups, the open ones ("To do") above the done ones ("Done"), in the
/// order chosen, each ticked done or open again, deleted, or, with a phone, sent to the customer's chat; and the
/// form that adds one, beside the lists from 640 px, below them when narrower. The list is read once per change
/// of the box.
class FollowUpsScreen final : public QWidget {
public:
  explicit FollowUpsScreen(FollowUpsPageSources sources, QWidget* parent = nullptr);
  ~FollowUpsScreen() override;

  ui::RegisterView* view() const { return view_; }
  ui::TableCardView* doneCard() const { return doneCard_; }
  const Records<Reminder>& open() const { return open_; }
  const Records<Reminder>& done() const { return done_; }

  void setSort(ListSort sort);
  /// The form's "Add reminder".
  void add();
  void toggle(const Reminder& reminder);
  void remove(const Reminder& reminder);
  void openChat(const Reminder& reminder);

  QLineEdit* titleEdit() const { return title_; }
  QPlainTextEdit* detailsEdit() const { return details_; }
  ui::PartyNameField* customerField() const { return customer_; }
  QLineEdit* phoneEdit() const { return phone_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void reload();
  QWidget* makeForm();

  FollowUpsPageSources sources_;
  FollowUps followUps_;
  Records<Reminder> open_;
  Records<Reminder> done_;
  ui::TickRows* openRows_;
  ui::TickRows* doneRows_;
  ui::RegisterView* view_ = nullptr;
  ui::TableCardView* doneCard_ = nullptr;
  QLabel* doneCount_ = nullptr;
  QLineEdit* title_ = nullptr;
  QPlainTextEdit* details_ = nullptr;
  ui::PartyNameField* customer_ = nullptr;
  QLineEdit* phone_ = nullptr;
};

}  // namespace kelvaro
