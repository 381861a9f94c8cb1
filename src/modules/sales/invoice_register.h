#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "core/util/list_sort.h"
#include "data/models/invoice.h"
#include "data/records.h"
#include "modules/sales/invoice_book.h"

namespace kelvaro {

/// What the invoices page is narrowed to.
struct InvoiceFilter {
  QString search;
  bool owedOnly = false;
  bool paidOnly = false;
  /// Taken only while both are set.
  std::optional<QDate> from;
  std::optional<QDate> to;
  ListSort sort;
};

struct InvoiceRegisterView {
  /// How many live invoices there are, whatever the filter.
  qsizetype liveCount = 0;
  Records<Invoice> shown;
  /// Invoice client id → what is still owed on it, above 0 only.
  DueMap owed;
  Rupees billed = 0;
  Rupees owedTotal = 0;
};

/// The live invoices of a shop at the current branch with what is owed on each. What is owed comes from the whole
/// shop's books, so a bill paid at another branch reads paid here too.
///
/// The live invoices, their figures and their search texts are worked out once per change of the books or of the
/// branch shown; a change of the filter alone only narrows and orders them again.
class InvoiceRegister {
public:
  /// Must outlive the register.
  explicit InvoiceRegister(const InvoiceBook& book) : book_(book) {}

  InvoiceRegisterView compute(const InvoiceFilter& filter, const QString& shopId) const;
  /// The customer's name and phone that are not blank, joined by " · "; empty for a walk-in bill.
  static QString customerLine(const Invoice& invoice);

private:
  /// What does not depend on the filter: the live invoices, with the lower-cased number and name of each, whether
  /// it owes, and what letters and digits a search may find in it.
  struct Snapshot {
    QString shopId;
    std::pair<BoxRevisions, OptionalText> sources;
    InvoiceRegisterView figures;
    Records<Invoice> live;
    std::vector<QString> numbers;
    std::vector<QString> names;
    std::vector<bool> owes;
    /// The letters and digits of the number, the name and the phone of each.
    std::vector<quint64> letters;
  };
  const Snapshot& snapshot(const QString& shopId) const;

  const InvoiceBook& book_;
  mutable std::optional<Snapshot> snapshot_;
};

}  // namespace kelvaro
