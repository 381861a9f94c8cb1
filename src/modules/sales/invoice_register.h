#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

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
  /// Every live invoice, newest first: the register's own list, shared so that it stays as it is for as long as the
  /// view is kept, whatever the register is asked next.
  std::shared_ptr<const Records<Invoice>> listed;
  /// The places in `listed` of the invoices the filter keeps, in its order.
  std::vector<std::uint32_t> shown;
  /// Invoice client id → what is still owed on it, above 0 only.
  DueMap owed;
  Rupees billed = 0;
  Rupees owedTotal = 0;

  const Invoice& invoiceAt(size_t row) const { return *(*listed)[shown[row]]; }
};

/// The live invoices of a shop at the current branch with what is owed on each. What is owed comes from the whole
/// shop's books, so a bill paid at another branch reads paid here too.
///
/// The live invoices, their figures and their search texts are worked out once per change of the books or of the
/// branch shown, and each order once it is first asked for; a change of the filter alone only narrows them again, at
/// no cost for the invoices it keeps.
class InvoiceRegister {
public:
  /// Must outlive the register.
  explicit InvoiceRegister(const InvoiceBook& book) : book_(book) {}

  InvoiceRegisterView compute(const InvoiceFilter& filter, const QString& shopId) const;
  /// The customer's name and phone that are not blank, joined by " · "; empty for a walk-in bill.
  static QString customerLine(const Invoice& invoice);

private:
  /// What does not depend on the filter: the live invoices, with whether each owes, its search text and what
  /// letters and digits a search may find in it.
  struct Snapshot {
    QString shopId;
    std::pair<BoxRevisions, OptionalText> sources;
    InvoiceRegisterView figures;
    std::vector<bool> owes;
    /// The lower-cased number, the lower-cased name and the phone of every invoice, one after the other, each field
    /// ended by a separator; where each invoice's begin, with the end of the last.
    QString text;
    std::vector<qsizetype> starts;
    /// The letters and digits of the number, the name and the phone of each.
    std::vector<quint64> letters;
    /// The local day of each, as a Julian day; worked out for the first filter of dates.
    mutable std::vector<qint64> days;
    /// The places of every invoice in the other orders, each worked out when first asked for.
    mutable std::vector<std::pair<ListSort, std::vector<std::uint32_t>>> orders;
  };
  const Snapshot& snapshot(const QString& shopId) const;
  static const std::vector<qint64>& daysOf(const Snapshot& snapshot);
  static const std::vector<std::uint32_t>& orderOf(const Snapshot& snapshot, ListSort sort);

  const InvoiceBook& book_;
  mutable std::optional<Snapshot> snapshot_;
};

}  // namespace kelvaro
