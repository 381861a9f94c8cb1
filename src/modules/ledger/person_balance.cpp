/*
 * Picks the one figure, with its caption and tone, that sums up a person's account: a supplier's
 * advance or a customer's credit when it is at least 1, otherwise what is outstanding.
 */
#include "modules/ledger/person_balance.h"

#include "l10n/app_trans.h"
#include "modules/ledger/ledger_person.h"

namespace kelvaro {

PersonBalance PersonBalance::of(const LedgerPerson& person) {
  const Rupees outstanding = person.outstanding();
  const bool settled = outstanding < 1;
  const PersonBalanceTone tone = settled ? PersonBalanceTone::good : PersonBalanceTone::owed;
  if (person.isSupplier()) {
    if (person.advance() >= 1) {
      return {"advancePaid"_tr, person.advance(), "Paid ahead to this supplier"_tr, PersonBalanceTone::good};
    }
    return {"balanceDue"_tr, outstanding, settled ? "All settled"_tr : "You owe this supplier"_tr, tone};
  }
  // Credit comes before debt: a customer with 500 in credit and 2,000 outstanding is shown the
  // 500, in the good tone.
  if (person.creditAvailable() >= 1) {
    return {"creditAvailable"_tr, person.creditAvailable(), "Credit held for this customer"_tr,
            PersonBalanceTone::good};
  }
  return {"outstanding"_tr, outstanding, settled ? "All settled"_tr : "Customer owes you"_tr, tone};
}

}  // namespace kelvaro
