#pragma once

#include <QAbstractTableModel>
#include <QSet>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/branches/branches.h"
#include "data/models/user_model.h"
#include "modules/staff/staff_controller.h"
#include "platform/signal.h"

class QCheckBox;
class QLineEdit;

namespace kelvaro {

class RolesController;
class UserPrompts;

namespace ui {
class DropdownInput;
class PartHolder;
class PushButton;
class TableCardView;
class TextInput;
}  // namespace ui

/// Who may do what, one row per listed user: the person, the role, the rights and, with branches, where.
class StaffAccessRows final : public QAbstractTableModel {
public:
  enum Column { person, role, can, branches };

  void show(std::vector<std::shared_ptr<const UserModel>> users, bool branchMode, std::vector<Branch> all,
            const QString& shopId);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  /// "Everything" for the owner, else the rights that are on, else "Sell and add phones only".
  static QStringList rightsOf(const UserModel& user);

private:
  struct Line {
    std::shared_ptr<const UserModel> user;
    QString branches;
  };
  std::vector<Line> lines_;
  bool branchMode_ = false;
};

/// The page of "/settings/staff": the staff figures, who may do what, a card per staff member with the owner's
/// controls, and the form that adds a cashier. Each card keeps its own working copy of the user's rights and
/// branches, which only "Save permissions" writes; an assigned role's rights replace the copy's. The staff are
/// downloaded and listed each time the page is shown.
class DesktopStaffManagementPage final : public QWidget {
public:
  /// `roles` and `prompts` must outlive the page.
  DesktopStaffManagementPage(std::shared_ptr<StaffController> staff, RolesController& roles, UserPrompts& prompts,
                             QWidget* parent = nullptr);

  StaffController& staff() const { return *staff_; }
  const StaffAccessRows& accessRows() const { return accessRows_; }
  QLineEdit* nameEdit() const { return name_; }
  QLineEdit* emailEdit() const { return email_; }
  QLineEdit* phoneEdit() const { return phone_; }
  QLineEdit* pinEdit() const { return pin_; }
  ui::DropdownInput* roleInput() const { return role_; }
  QCheckBox* buyPriceBox() const { return buyPrice_; }
  ui::PushButton* addButton() const { return add_; }

  /// The working copy of a card: the six rights and the allowed branches (none for all).
  struct CardCopy {
    StaffFlags flags;
    std::optional<QSet<QString>> branches;
  };
  const CardCopy* copyOf(const QString& userId) const;

  void refresh();
  void submit();
  /// What the card's buttons do.
  void assignRole(const QString& userId, qint64 roleId);
  void savePermissions(const QString& userId);
  void toggleFlag(const QString& userId, bool StaffFlags::* flag);
  void toggleAllBranches(const QString& userId);
  void toggleBranch(const QString& userId, const QString& branchId);

protected:
  void showEvent(QShowEvent* event) override;

private:
  QWidget* cardOf(const UserModel& user);
  QWidget* cashierControls(const UserModel& user);
  void fillRoleChoices();
  void resetPin(const UserModel& user);
  void confirmRemove(const UserModel& user);

  std::shared_ptr<StaffController> staff_;
  RolesController& roles_;
  UserPrompts& prompts_;
  StaffAccessRows accessRows_;
  std::map<QString, CardCopy> copies_;
  ui::PartHolder* stats_ = nullptr;
  ui::PartHolder* overview_ = nullptr;
  ui::PartHolder* cards_ = nullptr;
  std::optional<bool> overviewBranchMode_;
  QLineEdit* name_ = nullptr;
  QLineEdit* email_ = nullptr;
  QLineEdit* phone_ = nullptr;
  QLineEdit* pin_ = nullptr;
  ui::TextInput* pinField_ = nullptr;
  ui::DropdownInput* role_ = nullptr;
  QCheckBox* buyPrice_ = nullptr;
  ui::PushButton* add_ = nullptr;
  std::optional<qint64> chosenRole_;
  bool filling_ = false;
  std::vector<Connection> connections_;
};

}  // namespace kelvaro
