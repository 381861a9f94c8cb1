#pragma once

#include <QSet>
#include <memory>

#include "data/record_indexes.h"
#include "modules/accounting/invoice_returns.h"
#include "modules/sales/invoice_book.h"
#include "support/shop_fixture.h"

namespace kelvaro::test {

/// The invoice book's answer to which return counts for which invoice, as the program gives it to the books of
/// money.
class InvoiceBookReturns final : public InvoiceReturns {
public:
  explicit InvoiceBookReturns(ShopFixture& shop) : invoices_(shop.box(boxes::invoices)), returns_(shop.root) {}

  QSet<QString> returnedPhoneIds(const Invoice& invoice) const override {
    return InvoiceBook::returnedPhoneIds(invoice, returns_);
  }

  std::shared_ptr<const Invoice> invoiceOf(const SaleReversal& reversal) const override {
    for (const BoxKey& key : record_index::invoicesByPhone(invoices_).find(reversal.phoneClientId)) {
      auto invoice = invoices_.get(key);
      for (const auto& counted : InvoiceBook::returnOf(*invoice, returns_).reversals) {
        if (counted->clientId == reversal.clientId) return invoice;
      }
    }
    return nullptr;
  }

private:
  Box<Invoice>& invoices_;
  ReturnsInStore returns_;
};

}  // namespace kelvaro::test
