#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "data/models/repair_ticket.h"
#include "data/records.h"
#include "modules/repairs/repairs_notifier.h"
#include "ui/fields/party_name_field.h"

class QLineEdit;
class QPlainTextEdit;

namespace kelvaro {

class UserPrompts;

namespace ui {
class DateInput;
class DropdownInput;
class PartHolder;
class PushButton;
}  // namespace ui

/// The value of the brand and model drop-downs that asks for a typed name.
inline const QString repairOtherChoice = QStringLiteral("__other__");

/// A typed cost as whole rupees: cut at its decimal point, the digits before it; none without a digit.
std::optional<Rupees> typedRepairCost(const QString& text);

/// The panel that takes a new repair ticket or edits one: customer, device, issue, notes, estimate and the two
/// dates. Saving refuses an empty name or issue with the panel left as it is; otherwise it writes through the
/// notifier and calls `onDone` with the new ticket (null after an edit or a refusal), whatever the notifier said.
class RepairForm final : public QWidget {
public:
  struct Options {
    RepairsNotifier& repairs;
    UserPrompts& prompts;
    std::function<std::vector<ui::PartyOption>(const QString& typed)> customers;
    /// Null for a new ticket.
    Shared<RepairTicket> ticket;
    std::function<void()> onClose;
    std::function<void(Shared<RepairTicket> created)> onDone;
  };

  explicit RepairForm(Options options, QWidget* parent = nullptr);

  void save();

  ui::PartyNameField* name() const { return name_; }
  QLineEdit* phone() const { return phone_; }
  ui::DropdownInput* brand() const { return brand_; }
  ui::DropdownInput* model() const { return model_; }
  QLineEdit* otherBrand() const { return otherBrand_; }
  QLineEdit* otherModel() const { return otherModel_; }
  QLineEdit* imei() const { return imei_; }
  QPlainTextEdit* issue() const { return issue_; }
  QLineEdit* cost() const { return cost_; }
  ui::PushButton* saveButton() const { return saveButton_; }
  /// The model names offered for the brand chosen now.
  const QStringList& models() const { return models_; }

private:
  void chooseBrand(const QVariant& value);
  void showModels(const QString& current);
  OptionalText chosen(const ui::DropdownInput* dropdown, const QLineEdit* typed) const;

  Options options_;
  ui::PartyNameField* name_ = nullptr;
  QLineEdit* phone_ = nullptr;
  ui::DropdownInput* brand_ = nullptr;
  QWidget* otherBrandField_ = nullptr;
  QLineEdit* otherBrand_ = nullptr;
  ui::PartHolder* modelHolder_ = nullptr;
  ui::DropdownInput* model_ = nullptr;
  QWidget* otherModelField_ = nullptr;
  QLineEdit* otherModel_ = nullptr;
  QLineEdit* imei_ = nullptr;
  QPlainTextEdit* issue_ = nullptr;
  QPlainTextEdit* note_ = nullptr;
  QLineEdit* cost_ = nullptr;
  ui::DateInput* promised_ = nullptr;
  DateTime received_;
  std::optional<DateTime> promisedDate_;
  QStringList models_;
  bool saving_ = false;
  ui::PushButton* saveButton_ = nullptr;
};

}  // namespace kelvaro
