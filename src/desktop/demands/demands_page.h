#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "modules/demands/customer_demand.h"
#include "ui/fields/party_name_field.h"

class QLineEdit;
class QPlainTextEdit;

namespace kelvaro {

class DemandsNotifier;
class UserPrompts;

namespace ui {
class DropdownInput;
class PartHolder;
class PushButton;
class RegisterView;
class TickRows;
}  // namespace ui

/// What the demands page reads and writes through; every one must outlive the page.
struct DemandsPageSources {
  std::shared_ptr<DemandsNotifier> demands;
  UserPrompts& prompts;
  /// Saved customers for what is typed.
  std::function<std::vector<ui::PartyOption>(const QString& typed)> customers;
};

/// The page of "/settings/complaints": what customers asked for and what they reported, of the type chosen, open,
/// done or all, in the order chosen; each ticked done or open again, or deleted; and the form that logs one,
/// beside the list from 640 px, below it when narrower. Type and order are the notifier's, so they outlast the
/// page; the status shown is the page's, "Open" at first.
class DemandsScreen final : public QWidget {
public:
  explicit DemandsScreen(DemandsPageSources sources, QWidget* parent = nullptr);
  ~DemandsScreen() override;

  ui::RegisterView* view() const { return view_; }
  /// The demands listed, in their order.
  const std::vector<CustomerDemand>& shown() const { return shown_; }
  const QString& status() const { return status_; }
  void setStatus(const QString& status);
  void setType(const QString& type);

  void toggle(const CustomerDemand& demand);
  void remove(const CustomerDemand& demand);
  /// The form's "Save".
  void save();

  QLineEdit* summaryEdit() const { return summary_; }
  QPlainTextEdit* detailsEdit() const { return details_; }
  ui::PartyNameField* customerField() const { return customer_; }
  QLineEdit* phoneEdit() const { return phone_; }
  ui::DropdownInput* typeInput() const { return type_; }
  ui::DropdownInput* priorityInput() const { return priority_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void showRows();
  void showChips();
  QWidget* makeForm();

  DemandsPageSources sources_;
  QString status_;
  std::vector<CustomerDemand> shown_;
  ui::TickRows* rows_;
  ui::RegisterView* view_ = nullptr;
  ui::PartHolder* chips_ = nullptr;
  QLineEdit* summary_ = nullptr;
  QPlainTextEdit* details_ = nullptr;
  ui::PartyNameField* customer_ = nullptr;
  QLineEdit* phone_ = nullptr;
  ui::DropdownInput* type_ = nullptr;
  ui::DropdownInput* priority_ = nullptr;
  ui::PushButton* saveButton_ = nullptr;
  bool saving_ = false;
};

}  // namespace kelvaro
