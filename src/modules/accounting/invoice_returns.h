#pragma once

#include <QSet>
#include <QString>
#include <memory>

namespace kelvaro {

struct Invoice;
struct SaleReversal;

/// What the books of money need to know of the phones that came back from invoices; the invoice book answers it, so
/// that the rule of which return counts for which invoice exists once. For each phone of an invoice, only the
/// earliest live reversal of that phone dated at or after the invoice counts for it.
class InvoiceReturns {
public:
  virtual ~InvoiceReturns() = default;

  /// The phones of the invoice that have a reversal counting for it.
  virtual QSet<QString> returnedPhoneIds(const Invoice& invoice) const = 0;

  /// The invoice for which the reversal counts, or null when it counts for none.
  virtual std::shared_ptr<const Invoice> invoiceOf(const SaleReversal& reversal) const = 0;
};

}  // namespace kelvaro
