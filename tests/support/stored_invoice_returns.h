#pragma once

#include <QSet>
#include <memory>

#include "core/services/dovra_service.h"
#include "modules/accounting/invoice_returns.h"

namespace kelvaro::test {

/// The rule of which return counts for which invoice, worked out plainly from the boxes, for the tests of the books
/// that ask it: of the live reversals of a phone dated at or after an invoice that lists it, the earliest counts.
class StoredInvoiceReturns final : public InvoiceReturns {
public:
  explicit StoredInvoiceReturns(DovraService& dovra) : dovra_(dovra) {}

  QSet<QString> returnedPhoneIds(const Invoice& invoice) const override {
    QSet<QString> returned;
    for (const QString& phone : invoice.phoneIds) {
      if (countingReversal(invoice, phone)) returned.insert(phone);
    }
    return returned;
  }

  std::shared_ptr<const Invoice> invoiceOf(const SaleReversal& reversal) const override {
    for (const Invoice& invoice : dovra_.box(boxes::invoices).values()) {
      if (!invoice.phoneIds.contains(reversal.phoneClientId)) continue;
      const SaleReversal* counting = countingReversal(invoice, reversal.phoneClientId);
      if (counting && counting->clientId == reversal.clientId) return dovra_.box(boxes::invoices).get(invoice.clientId);
    }
    return nullptr;
  }

private:
  const SaleReversal* countingReversal(const Invoice& invoice, const QString& phone) const {
    const SaleReversal* earliest = nullptr;
    for (const SaleReversal& reversal : dovra_.box(boxes::saleReversals).values()) {
      if (reversal.isDeleted || reversal.phoneClientId != phone || reversal.reversedAt < invoice.date) continue;
      if (!earliest || reversal.reversedAt < earliest->reversedAt) earliest = &reversal;
    }
    return earliest;
  }

  DovraService& dovra_;
};

}  // namespace kelvaro::test
