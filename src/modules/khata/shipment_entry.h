#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "data/money.h"
#include "modules/khata/phone_draft.h"
#include "modules/khata/shipment.h"
#include "platform/text.h"

namespace kelvaro {

class Payables;
class PhoneFormModel;
class PhonePurchases;
class UserPrompts;

/// What the IMEI field of a shipment becomes after an intake.
struct ImeiFieldChange {
  /// The last malformed token, to be corrected; else empty when the last piece was taken; else that piece.
  QString text;
  /// The intake's refusal, translated; none when all was taken.
  OptionalText message;
};

/// The figures under the shipment's table.
struct ShipmentTotals {
  qsizetype phones = 0;
  /// Each unit's own buy price, else the common price after extra cost and supplier discount.
  Rupees totalCost = 0;
  /// While bought on credit: the total less what is owed, and what is owed, each kept within 0 and the total.
  std::optional<Rupees> paidNow;
  std::optional<Rupees> stillOwed;
};

/// The shipment mode of the add-purchase page without its widgets: the IMEI field that turns scans and pasted lists
/// into units, the shipment's totals, and the supplier payments scheduled after the phones were bought.
class ShipmentEntry {
public:
  /// Takes the field's finished tokens into the shipment, and the unfinished last one too when it is exactly 15
  /// digits or `flushTail` (Enter) is set. None, with nothing changed, when there is nothing to take.
  static std::optional<ImeiFieldChange> process(Shipment& shipment, const QString& text, bool flushTail,
                                                const Shipment::InStock& isBlocked);
  /// `ImeiIntake::message`, translated.
  static OptionalText messageOf(const ImeiIntake& intake);
  /// "@n phones in this shipment", or "Each IMEI must be exactly 15 digits." while it has none; translated.
  static QString countText(const Shipment& shipment);

  static ShipmentTotals totals(const PhoneFormModel& form);

  /// The RAM and storage sizes a row and the common card offer.
  static const QStringList& ramOptions();
  static const QStringList& storageOptions();
  /// What a drop-down offers: the options in their order, each once, then the trimmed current value when it is
  /// not empty and not among them, so a value typed elsewhere can still be shown as chosen.
  static QStringList choicesWith(const QStringList& options, const QString& current);
  /// The model names known for the brand (as `PhonePurchases::modelsFor`), each once, in that order.
  static QStringList modelChoices(const PhonePurchases& purchases, const QString& brand);
  /// "3 payments: PKR 200,000 + PKR 200,000 + PKR 100,000", the first four parts and " …" after them; a hint when
  /// the owed amount or the amount each time is not above 0. Builds no more parts than it shows.
  static QString instalmentPreview(Rupees owed, Rupees each);

  /// After the shipment was bought, when paying in instalments was chosen: plans what the drafts owe in parts of
  /// the amount each time, every so many days (daily when 0 or blank) from the first payment, for the supplier of
  /// the form, and returns "N payments scheduled." for the save's toast. None, with nothing written, when the
  /// option is off or nothing is owed; a warning toast when the supplier has neither name nor phone, an error toast
  /// when the plan is refused.
  static OptionalText schedulePayments(const PhoneFormModel& form, const std::vector<PhoneDraft>& drafts,
                                       const Payables& payables, UserPrompts& prompts);
};

}  // namespace kelvaro
