#pragma once

#include <QSet>
#include <memory>

#include "core/services/dovra_service.h"
#include "modules/accounting/invoice_returns.h"
#include "modules/sales/invoice_book.h"

namespace kelvaro::test {

/// The invoice book's answer to which return counts for which invoice, as the program gives it to the books of
/// money: over the records the boxes hold now.
class StoredInvoiceReturns final : public InvoiceReturns {
public:
  explicit StoredInvoiceReturns(DovraService& dovra) : book_(dovra) {}

  QSet<QString> returnedPhoneIds(const Invoice& invoice) const override { return book_.returnedPhoneIds(invoice); }
  std::shared_ptr<const Invoice> invoiceOf(const SaleReversal& reversal) const override {
    return book_.invoiceOf(reversal);
  }

private:
  InvoiceBook book_;
};

}  // namespace kelvaro::test
