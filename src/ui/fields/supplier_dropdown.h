#pragma once

#include <QString>

class QLineEdit;

namespace kelvaro {
class LedgerDirectoryNotifier;
}

namespace kelvaro::ui {

class PartyNameField;

/// The supplier name field of purchase and stock forms: the suppliers of the shop's customer and supplier book,
/// listed also while the name is empty, with a contacts button where the system has an address book. Picking one
/// fills the name and, when given, the phone input; a name that matches no one stays as typed, a new supplier.
struct SupplierDropdown {
  /// Must outlive the field; the field reads the book afresh for every query.
  const LedgerDirectoryNotifier& book;
  /// Translated by the caller.
  QString label;
  QLineEdit* phone = nullptr;

  PartyNameField* build() const;
};

}  // namespace kelvaro::ui
