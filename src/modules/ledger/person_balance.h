#pragma once

#include <QString>

#include "data/money.h"

namespace kelvaro {

class LedgerPerson;

enum class PersonBalanceTone { good, owed };

/// The figure that ends the head of a person's page: what the shop holds for them or what is owed between them,
/// with one line that says which.
struct PersonBalance {
  QString label;
  Rupees amount = 0;
  QString caption;
  PersonBalanceTone tone = PersonBalanceTone::good;

  /// A supplier paid ahead shows the advance, else the balance due; a customer holding credit shows the credit,
  /// even while also owing, else what is outstanding. Nothing owed reads "All settled".
  static PersonBalance of(const LedgerPerson& person);

  bool operator==(const PersonBalance&) const = default;
};

}  // namespace kelvaro
