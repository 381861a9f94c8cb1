#pragma once

#include <QString>
#include <QWidget>

#include "modules/khata/edit_sale_form.h"
#include "modules/khata/sale_editor.h"

class QLabel;
class QVBoxLayout;

namespace kelvaro {

class DovraService;
class SyncTrigger;
class UserPrompts;

namespace ui {
class PushButton;
}

/// The form that corrects the recorded cash sale of one phone (its price, day, customer and account) and lists the
/// corrections made after the sale, newest first. The inputs are filled from the phone once and keep what was typed
/// after a save. Empty when the phone is not in the box.
class EditSaleBody final : public QWidget {
public:
  /// Every service must outlive the form.
  EditSaleBody(DovraService& dovra, UserPrompts& prompts, SyncTrigger& sync, QString phoneId,
               QWidget* parent = nullptr);

  const EditSaleForm& form() const { return form_; }

private:
  void save();
  void showChanges();

  DovraService& dovra_;
  UserPrompts& prompts_;
  SaleEditor editor_;
  EditSaleForm form_;
  QLabel* error_ = nullptr;
  ui::PushButton* save_ = nullptr;
  QVBoxLayout* changes_ = nullptr;
};

/// The page of "/khata/edit-sale": its title over the edit-sale form of one sold phone. It stays after a save, so
/// several corrections can be saved in turn; the shell's back action leaves it.
class DesktopEditSalePage final : public QWidget {
public:
  /// Every service must outlive the page.
  DesktopEditSalePage(DovraService& dovra, UserPrompts& prompts, SyncTrigger& sync, QString phoneId,
                      QWidget* parent = nullptr);

  EditSaleBody* body() const { return body_; }
  const EditSaleForm& form() const { return body_->form(); }

private:
  EditSaleBody* body_;
};

}  // namespace kelvaro
