#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "data/models/phone_model_entry.h"
#include "data/models/phone_record.h"
#include "modules/khata/phone_draft.h"
#include "modules/khata/shipment.h"
#include "platform/observable.h"
#include "platform/signal.h"

namespace kelvaro {

class Payables;

/// What the phone purchase form holds: the add-phone page, its shipment mode and the edit-phone page all bind to
/// one. It keeps the owed amount in step with the price while bought on credit (until the owed amount is typed),
/// and turns the form into the purchase service's drafts. It writes nothing and checks nothing.
///
/// Amounts are read from their texts by their digits alone (12,500 is 12500; no digits, or more than 64 bits, is
/// 0). `changed` tells of every change of the chosen values (from `color` to `inspection`, and the shipment, but
/// not `paidFrom`) and of the `battery` and `owed` texts; the other texts tell only their own listeners.
class PhoneFormModel {
public:
  /// Bought now, in good condition, category "General", first supplier payment a day from now.
  PhoneFormModel();
  PhoneFormModel(const PhoneFormModel&) = delete;
  PhoneFormModel& operator=(const PhoneFormModel&) = delete;

  /// The form filled from a stored phone, for editing it. A stored owed amount counts as typed, so it stays.
  static std::unique_ptr<PhoneFormModel> of(const PhoneRecord& phone);

  const Signal<>& changed() const { return changed_; }

  /// The single phone's purchase; extra cost and supplier discount are folded into its buy price.
  PhoneDraft draft() const;
  /// One draft per unit, in unit order, each with the unit's own values over the common ones and its share of
  /// what is owed (none when the share is 0).
  std::vector<PhoneDraft> shipmentDrafts() const;
  /// The owed amount while bought on credit (0 without digits); none otherwise.
  std::optional<Rupees> shipmentOwed() const;
  /// Buy price plus extra cost less supplier discount; never below 0.
  Rupees effectiveBuyPrice() const;
  /// What may be owed at most: the effective buy price, or in shipment mode the sum of the units' costs.
  Rupees creditCap() const;
  /// None for no colour and for "Other" with nothing typed; the typed colour, trimmed, for "Other".
  OptionalText resolvedColor() const;
  /// "Good", "Average", "Poor", translated, in the order of the codes "good", "average", "poor".
  static QStringList conditionLabels();

  /// Takes the catalogue entry's brand and model, and its RAM, storage and usual rate where none is typed yet.
  void applySuggestion(const PhoneModelEntry& entry);
  /// While bought on credit without a due date: the date the supplier's credit days after today, when the
  /// supplier (by phone, else name) has terms in `payables`.
  void fillDueFromCreditDays(const Payables& payables);

  // Texts, as typed.
  Observable<QString> brand;
  Observable<QString> model;
  Observable<QString> imei;
  Observable<QString> imei2;
  Observable<QString> buyPrice;
  Observable<QString> extraCost;
  Observable<QString> supplierDiscount;
  Observable<QString> retailPrice;
  Observable<QString> wholesalePrice;
  Observable<QString> battery;
  Observable<QString> sellerName;
  Observable<QString> sellerPhone;
  Observable<QString> sellerCnic;
  Observable<QString> notes;
  Observable<QString> ram;
  Observable<QString> storage;
  Observable<QString> owed;
  Observable<QString> otherColor;
  Observable<QString> instalmentAmount{u"200000"_s};
  Observable<QString> instalmentEveryDays{u"1"_s};
  /// The owed amount was typed, or came from a stored phone: it no longer follows the prices.
  bool owedTouched = false;

  // Choices.
  Observable<QString> paidFrom{u"cash"_s};
  Observable<QString> color;  ///< Empty, a colour name, or "Other".
  Observable<bool> shipmentMode;
  Shipment shipment;
  Observable<bool> payInInstalments;
  Observable<DateTime> firstPayment;
  Observable<DateTime> buyDate;
  Observable<QString> condition{phone_condition::good};
  Observable<bool> isUsed;
  Observable<bool> charger;
  Observable<bool> box;
  Observable<bool> earphones;
  Observable<bool> onCredit;
  Observable<std::optional<DateTime>> dueDate;
  Observable<bool> rememberRate;
  Observable<bool> saving;
  Observable<QString> ptaStatus;
  Observable<QString> grade;
  Observable<QString> category{u"General"_s};
  Observable<QStringList> inspection;

  static inline const QString otherColorChoice = u"Other"_s;

private:
  /// Keeps `owed` equal to `creditCap` while bought on credit and not typed.
  void autoOwed();

  Signal<> changed_;
  std::vector<Connection> connections_;
};

}  // namespace kelvaro
