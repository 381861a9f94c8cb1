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

/// The page of "/khata/edit-sale": corrects the recorded cash sale of one phone (its price, day, customer and
/// account) and lists the corrections made after the sale, newest first. The inputs are filled from the phone once
/// and keep what was typed after a save.
class EditSalePage final : public QWidget {
public:
  /// Every service must outlive the page.
  EditSalePage(DovraService& dovra, UserPrompts& prompts, SyncTrigger& sync, QString phoneId,
               QWidget* parent = nullptr);

  const EditSaleForm& form() const { return form_; }

private:
  void save();
  void showChanges();

  DovraService& dovra_;
  SaleEditor editor_;
  EditSaleForm form_;
  QLabel* error_ = nullptr;
  ui::PushButton* save_ = nullptr;
  QVBoxLayout* changes_ = nullptr;
};

}  // namespace kelvaro
