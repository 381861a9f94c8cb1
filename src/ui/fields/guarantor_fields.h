#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ui/fields/party_name_field.h"

class QLineEdit;

namespace kelvaro::ui {

class TextInput;

/// The guarantor of an instalment sale: a pale orange panel with the name (offering saved people, filling the rest
/// when one is picked), the phone and CNIC side by side (or stacked), and the address. It checks only the inputs'
/// limits: whether a guarantor is needed, and whether the CNIC is complete, is the form's to say.
class GuarantorFields : public QWidget {
public:
  GuarantorFields(std::function<std::vector<PartyOption>(const QString&)> people, bool stacked,
                  QWidget* parent = nullptr);

  QLineEdit* name() const;
  QLineEdit* phone() const { return phone_; }
  QLineEdit* cnic() const { return cnic_; }
  QLineEdit* address() const { return address_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QLineEdit* phone_;
  QLineEdit* cnic_;
  QLineEdit* address_;
  PartyNameField* name_;
};

/// "Sold by": the shop's salesmen, the signed-in user first. Absent when there are none; a value that is not among
/// them shows no choice. The default shown is not reported.
class SoldByField : public QWidget {
public:
  SoldByField(std::vector<QString> candidates, std::optional<QString> value, std::optional<QString> signedInName,
              std::function<void(const QString&)> onChanged, QWidget* parent = nullptr);

  /// The name shown, or empty.
  QString shown() const;

private:
  class DropdownInput* dropdown_ = nullptr;
};

}  // namespace kelvaro::ui
