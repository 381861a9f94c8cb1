#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "modules/accounting/cash_book.h"

namespace kelvaro {

struct Invoice;
struct InstallmentEntry;
struct PurchaseReturnEntry;
struct RepairTicket;
struct SaleReversal;
struct StockMovement;

/// The rules of the plan for one source record at a time. The whole plan is these applied to every record in the
/// order of `CashBook::plan`; the cash book's memory applies them to the records that changed. Each adds the
/// entries of its record to `out` in the order of the plan, and leaves out what does not count: other shops'
/// records, deleted ones, and those dated before the start day.
class CashBookRules {
public:
  explicit CashBookRules(const CashBookSources& sources);

  /// On the start day or later.
  bool counts(DateTime date) const { return date >= start_; }
  bool belongs(const QString& recordShop) const { return sources_.shopId.isEmpty() || recordShop == sources_.shopId; }

  /// The phones that a live invoice of the shop has sold, those that came back from it aside, and its stock bill:
  /// what it takes away from the sales outside invoices. Nothing for a cancelled invoice or another shop's.
  /// `mayHaveReturns` false spares the look for returns when none of its phones was ever returned.
  struct Claims {
    QStringList phones;
    OptionalText bill;
  };
  Claims claimsOf(const Invoice& invoice, bool mayHaveReturns) const;

  void invoice(const Invoice& invoice, std::vector<CashBookEntry>& out) const;
  /// Its purchase, then its sale. `buyToken` is the token that paid for it (empty for cash); `onInvoice` whether an
  /// invoice claims it; `returnedToSupplier` whether a live return to its seller exists.
  void phone(const PhoneRecord& phone, bool onInvoice, const QString& buyToken, bool returnedToSupplier,
             std::vector<CashBookEntry>& out) const;
  /// `phone` is the payment's phone, null when it has none.
  void instalment(const InstallmentEntry& payment, const PhoneRecord* phone, std::vector<CashBookEntry>& out) const;
  /// The reversal whose credit an instalment payment may stand for, by its id; none when the payment names none.
  static OptionalText creditReversalOf(const InstallmentEntry& payment);
  void expense(const ExpenseEntry& expense, std::vector<CashBookEntry>& out) const;
  void repair(const RepairTicket& ticket, std::vector<CashBookEntry>& out) const;
  void refund(const SaleReversal& reversal, std::vector<CashBookEntry>& out) const;
  /// `phone` is the returned phone, null when it is gone.
  void supplierReturn(const PurchaseReturnEntry& entry, const PhoneRecord* phone,
                      std::vector<CashBookEntry>& out) const;
  /// Whether the entry is a live return of a phone to its seller, of the shop.
  bool isReturnToSupplier(const PurchaseReturnEntry& entry) const;
  /// A movement of a kind posted one by one: purchases and returns. Sales are posted by bill.
  void movement(const StockMovement& movement, std::vector<CashBookEntry>& out) const;
  /// The bill of accessory sales outside invoices that a movement joins: its bill id, or its own id when it has
  /// none; null when it joins none, as a movement that is no counted sale, or one whose bill is an invoice's
  /// (`billOnInvoice`).
  const QString* saleGroupOf(const StockMovement& movement, bool billOnInvoice) const;
  /// One bill of accessory sales, its lines in box order.
  void accessorySale(const QString& group, const std::vector<const StockMovement*>& lines,
                     std::vector<CashBookEntry>& out) const;

private:
  void add(const QString& kind, QStringView source, bool isReceipt, Rupees amount, QString method, DateTime date,
           OptionalText phone, CashBookEntry::Origin origin, std::vector<CashBookEntry>& out) const;
  bool usedCredit(const PhoneRecord* phone, const InstallmentEntry& payment) const;

  const CashBookSources& sources_;
  const DateTime start_;
};

}  // namespace kelvaro
