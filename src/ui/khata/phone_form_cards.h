#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/fields/party_name_field.h"
#include "ui/fields/payment_account_field.h"
#include "ui/kit/field_row.h"

namespace kelvaro {
class Payables;
class PhoneFormModel;
class PhonePurchases;
}  // namespace kelvaro

namespace kelvaro::ui {

class DropdownInput;
class SuggestInput;
class TextInput;

/// What the phone form's cards read besides the form: each must outlive the cards.
struct PhoneFormSources {
  PhonePurchases* purchases = nullptr;
  /// The supplier's credit days, for the due date.
  const Payables* payables = nullptr;
  /// Saved customers and suppliers whose name or phone holds what is typed.
  std::function<std::vector<PartyOption>(const QString& typed)> parties;
  PaymentAccountField::Sources accounts;
};

/// The phone's category: the shop's categories, translated, and the form's own when the shop no longer lists it,
/// as stored. Choosing nothing stores "General".
class PhoneCategoryField : public QWidget {
public:
  explicit PhoneCategoryField(PhoneFormModel& form, QWidget* parent = nullptr);
  DropdownInput* dropdown() const { return dropdown_; }

private:
  void refresh();

  PhoneFormModel& form_;
  DropdownInput* dropdown_ = nullptr;
};

/// "New" or "Used"; choosing nothing stores new.
class PhoneUsedField : public QWidget {
public:
  explicit PhoneUsedField(PhoneFormModel& form, QWidget* parent = nullptr);
  DropdownInput* dropdown() const { return dropdown_; }

private:
  DropdownInput* dropdown_;
};

/// The optional condition details of a phone: PTA status, grade, battery health with its band, wholesale price and
/// the checks made at intake. Keeps nothing of its own: all of it is the form's.
class PhoneDetailsCard : public QWidget {
public:
  explicit PhoneDetailsCard(PhoneFormModel& form, QWidget* parent = nullptr);

  TextInput* battery() const { return battery_; }
  /// Whether "Battery under 75% — needs service" is shown.
  bool warnsOfBattery() const;

private:
  void refreshBattery();
  void refreshChecks();

  PhoneFormModel& form_;
  TextInput* battery_;
  QWidget* warning_;
  QWidget* checks_;
};

/// The check option and, while it is ticked, the owed amount and the due date in a highlighted panel: the credit of
/// a purchase, for the add and the edit page alike. A tick or an untick fills the due date from the supplier's
/// credit days; typing an owed amount stops it following the price.
struct CreditBlockTexts {
  QString check;
  QString owed;
  QString due;
  /// The edit page takes digits only; the add page keeps whatever is typed and reads its digits.
  bool owedDigitsOnly = false;
};
QWidget* creditBlock(PhoneFormModel& form, const Payables& payables, const CreditBlockTexts& texts);

/// The three conditions, labelled, on the form's condition; choosing nothing leaves it as it was.
QWidget* phoneConditionField(PhoneFormModel& form, const QString& label);
/// Brand with the shop's brands as suggestions; "Required" below it while empty, once `validate` has run.
SuggestInput* phoneBrandField(PhoneFormModel& form, PhonePurchases& purchases);
/// Model with the known models of the brand typed; a pick fills brand, RAM, storage and price where empty.
SuggestInput* phoneModelField(PhoneFormModel& form, PhonePurchases& purchases);
/// The shop's colours and "Other…", with an input for another colour while "Other" is chosen.
QWidget* phoneColorField(PhoneFormModel& form);
/// "Charger", "Box" and "Earphones" as chips that show a tick while on.
QWidget* includedChips(PhoneFormModel& form);

/// The add page's device card: brand, model and the optional device fields the shop shows.
struct DeviceCard {
  QWidget* card;
  SuggestInput* brand;
  SuggestInput* model;
};
DeviceCard phoneDeviceCard(PhoneFormModel& form, const PhoneFormSources& sources);
/// The purchase card of the add page and the shipment view: date, prices, supplier, account and credit, as the
/// shop shows them. Its price labels follow the form's shipment mode as it stands when it is built.
QWidget* phonePurchaseCard(PhoneFormModel& form, const PhoneFormSources& sources);

/// The seller's name, phone and CNIC side by side from 900 px. The name offers the shop's parties; picking one
/// fills the phone and CNIC it has, then the due date from its credit days.
struct SellerTexts {
  QString name;
  QString nameHint;
  QString phone;
  QString phoneHint;
  QString cnic;
  QString cnicHint;
};
QWidget* sellerRow(PhoneFormModel& form, const PhoneFormSources& sources, const SellerTexts& texts);

/// Puts "Required" under each of the two fields whose trimmed text is empty; true when neither is.
bool requireBrandAndModel(SuggestInput* brand, SuggestInput* model);

}  // namespace kelvaro::ui
