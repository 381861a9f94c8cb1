/*
 * Makes a supplier name field that queries the ledger book again for each text.
 */
#include "ui/fields/supplier_dropdown.h"

#include "modules/ledger/ledger_directory_notifier.h"
#include "ui/fields/party_candidates.h"
#include "ui/fields/party_name_field.h"

namespace kelvaro::ui {

PartyNameField* SupplierDropdown::build() const {
  // The lambda keeps the book's address rather than this, so the SupplierDropdown may be a
  // temporary.
  const LedgerDirectoryNotifier* source = &book;
  return new PartyNameField(PartyNameField::supplier(
      label,
      [source](const QString& typed) { return partyCandidates(*source->directory(), {.suppliers = true}, typed); },
      phone));
}

}  // namespace kelvaro::ui
