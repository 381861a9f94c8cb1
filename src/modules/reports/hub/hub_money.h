#pragma once

#include <QHash>
#include <QString>
#include <vector>

#include "data/models/installment_entry.h"
#include "data/models/phone_record.h"
#include "data/models/purchase_return_entry.h"
#include "data/models/stock_movement.h"
#include "modules/reports/hub/hub_data.h"

namespace kelvaro {

/// The money that moved for each sale, purchase and return of a snapshot, by the rule the automatic cash book
/// follows, so that the money in and out of the hub's transaction lists is what reached the drawer. Made once per
/// run.
class HubMoneyRule {
public:
  explicit HubMoneyRule(const HubData& data);

  /// A phone's sale, one of the snapshot's phones: on a live invoice its share of what was paid there; outside one
  /// its price less the store credit set against it; 0 for a qist sale, whose money comes in as instalments.
  Rupees saleIn(const PhoneRecord& phone) const;
  /// An accessory sale line, one of the snapshot's movements: on a live invoice its share of what was paid there,
  /// else what was paid on it.
  Rupees saleIn(const StockMovement& movement) const;
  /// A phone bought: its price less the part left on credit.
  static Rupees purchaseOut(const PhoneRecord& phone);

private:
  // By the snapshot's records themselves, which the reports hold: a lookup hashes an address, not an id's text.
  QHash<const PhoneRecord*, Rupees> invoicedPhones_;
  QHash<const StockMovement*, Rupees> invoicedLines_;
};

/// A counting instalment of a phone of the snapshot: live, and not one taken after its sale was returned.
struct HubInstalment {
  Shared<InstallmentEntry> entry;
  const PhoneRecord* phone = nullptr;
  /// Its amount, or 0 for store credit set against the sale ("Credit applied").
  Rupees moneyIn = 0;
};
/// The counting instalments whose payment day the query's range holds, in no particular order.
std::vector<HubInstalment> hubInstalments(const HubData& data, const HubQuery& query);

/// A money line of a returned sale: a qist payment taken after the return, a refund, or money held as credit or
/// settled otherwise.
struct ReturnedMoney {
  QString details;
  Rupees inAmt = 0;
  /// Translated.
  QString note;
  Rupees outAmt = 0;
  QString party;
  /// English: "Qist payment", "Refund", "Held as credit" or "Adjusted".
  QString type;
  DateTime when;
};
/// Every money line of the snapshot shop's returned sales, whatever their dates: the payments taken after a return
/// first, then one line per returned sale that moved or settled money.
std::vector<ReturnedMoney> returnedPlanMoney(const HubData& data);

/// A phone sent back to its seller: it has left the snapshot, but its purchase was made and paid.
struct ReturnedPurchase {
  /// The snapshot's stored phone.
  const PhoneRecord* phone = nullptr;
  Shared<PurchaseReturnEntry> entry;
};
/// The live returns to a supplier of the snapshot's shop, each with its phone when that is deleted and (with a
/// branch current) was at the current branch; a return whose phone is still live or gone has no phone.
std::vector<ReturnedPurchase> returnedPurchases(const HubData& data);

}  // namespace kelvaro
