#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include <QCoro/QCoroTask>

#include "ui/khata/phone_form_cards.h"

class QBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelvaro {

class KhataForms;
class Payables;
class PhoneFormModel;

namespace ui {
class PushButton;
class SegmentedChoice;
class SuggestInput;
}  // namespace ui

/// The page that buys phones into the khata: one phone on its cards beside the order summary, or, in shipment
/// mode, the shipment view over the same form. Saving buys through the purchase service after the IMEI prompt
/// (one phone) or as one batch (a shipment); a refused or failed save keeps what was typed. The form is not cleared
/// by a save.
class DesktopAddPhonePage final : public QWidget {
public:
  /// `forms` must outlive the page.
  DesktopAddPhonePage(bool shipment, KhataForms& forms, QWidget* parent = nullptr);
  ~DesktopAddPhonePage() override;

  PhoneFormModel& form() { return *form_; }
  /// Switches between one phone and a shipment; what was typed stays.
  void setShipment(bool shipment);
  /// Builds the cards again, so that they read the field settings afresh.
  void rebuild();

  /// Records what the form holds; true when something was bought. Does nothing while a save runs.
  QCoro::Task<bool> save();
  /// Saves, then opens the purchases register when something was bought.
  void saveAndLeave();
  /// Goes back, or to the purchases register when there is nothing to go back to; asks nothing.
  static void cancel();

  ui::PushButton* saveButton() const { return saveButton_; }
  ui::SuggestInput* brandField() const { return brand_; }
  ui::SuggestInput* modelField() const { return model_; }
  /// The order summary's texts, top to bottom, as shown.
  QStringList summaryLines() const;
  bool isSideBySide() const { return sideBySide_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  QCoro::Task<bool> saveShipment();
  QCoro::Task<bool> savePhone();
  void setSaving(bool saving);
  QWidget* summaryPanel();
  void refreshSummary();
  void arrange();

  KhataForms& forms_;
  std::unique_ptr<PhoneFormModel> form_;
  std::unique_ptr<Payables> payables_;
  ui::PhoneFormSources sources_;
  QVBoxLayout* root_;
  QWidget* content_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* summary_ = nullptr;
  QBoxLayout* sideHolder_ = nullptr;
  QBoxLayout* belowHolder_ = nullptr;
  bool sideBySide_ = false;
  ui::SuggestInput* brand_ = nullptr;
  ui::SuggestInput* model_ = nullptr;
  ui::PushButton* saveButton_ = nullptr;
  ui::PushButton* cancelButton_ = nullptr;
  QLabel* device_ = nullptr;
  QLabel* units_ = nullptr;
  QLabel* price_ = nullptr;
  QLabel* condition_ = nullptr;
  QLabel* supplier_ = nullptr;
  QWidget* supplierRow_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// The frame of "/khata/add": the header for the type chosen (phone, shipment or accessory) with the choice and the
/// "Fields" button, over the phone page or the accessory form. Both stay alive while the other is shown, so that a
/// switch keeps what was typed in each.
class DesktopAddProductPage final : public QWidget {
public:
  /// `startType` is "phone", "shipment" or "accessory". `forms` must outlive the page.
  DesktopAddProductPage(QString startType, KhataForms& forms, QWidget* parent = nullptr);

  const QString& type() const { return type_; }
  void setType(const QString& type);
  DesktopAddPhonePage* phonePage() const { return phone_; }
  QWidget* productForm() const { return product_; }

  static inline const QString phoneType = QStringLiteral("phone");
  static inline const QString shipmentType = QStringLiteral("shipment");
  static inline const QString accessoryType = QStringLiteral("accessory");

private:
  void rebuildHeader();

  KhataForms& forms_;
  QString type_;
  QVBoxLayout* header_;
  DesktopAddPhonePage* phone_;
  QWidget* product_;
};

}  // namespace kelvaro
