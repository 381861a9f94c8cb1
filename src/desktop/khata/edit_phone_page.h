#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "data/models/phone_record.h"
#include "data/records.h"

namespace kelvaro {

class KhataForms;
class Payables;
class PhoneFormModel;

namespace ui {
class PushButton;
}

/// The page of "/edit-phone": corrects the purchase record of one phone. The form is filled once from the phone as
/// stored when the page opened, and a save writes it over the record through the purchase service, then goes back
/// to the phone. The colour and the note are not shown and are saved back as they were loaded.
class DesktopEditPhonePage final : public QWidget {
public:
  /// `forms` must outlive the page. An unknown or deleted phone shows "No phone selected".
  DesktopEditPhonePage(const QString& phoneId, KhataForms& forms, QWidget* parent = nullptr);
  ~DesktopEditPhonePage() override;

  /// Null without a phone.
  PhoneFormModel* form() const { return form_.get(); }
  ui::PushButton* saveButton() const { return save_; }
  /// Writes the form over the phone; true when it was written. Does nothing while a save runs.
  bool save();

private:
  QWidget* content();
  void setSaving(bool saving);
  void backToDetail();

  KhataForms& forms_;
  Shared<PhoneRecord> phone_;
  std::unique_ptr<PhoneFormModel> form_;
  std::unique_ptr<Payables> payables_;
  QWidget* body_ = nullptr;
  ui::PushButton* save_ = nullptr;
  ui::PushButton* cancel_ = nullptr;
};

}  // namespace kelvaro
