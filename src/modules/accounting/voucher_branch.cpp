/*
 * Filters vouchers by tracing each one back to the record it came from. `scoped` builds the tag
 * and location maps, and `branchOf` splits the voucher's id into kind and source and picks the map
 * or box to ask. The answer is an optional within an optional: an empty outer one means every
 * branch, an empty inner one the main branch. Keep the two apart when adding a kind, as mixing
 * them up changes which branches show the voucher.
 */
#include "modules/accounting/voucher_branch.h"

#include "core/branches/branches.h"
#include "data/record_indexes.h"
#include "modules/accounting/cash_book.h"
#include "modules/accounting/invoice_returns.h"
#include "modules/branches/expense_branch.h"
#include "modules/branches/phone_location.h"
#include "modules/branches/record_branch.h"

namespace kelvaro {
namespace {

/// Shows in every branch.
const std::optional<OptionalText> everyBranch;

/// Belongs to the main branch.
std::optional<OptionalText> mainBranch() {
  // The outer optional holds a value and the inner one is empty; `std::nullopt` here would mean
  // every branch.
  return OptionalText();
}

}  // namespace

VoucherBranch::VoucherBranch(DovraService& store, const InvoiceReturns& invoiceReturns)
    : store_(store), invoiceReturns_(invoiceReturns) {}

Records<Voucher> VoucherBranch::scoped(Records<Voucher> vouchers) const {
  const OptionalText current = Branches::currentId(store_);
  if (!current) return vouchers;
  const Tags tags{.vouchers = RecordBranch::vouchers.map(store_),
                  .expenses = ExpenseBranch::map(store_),
                  .repairs = RecordBranch::repairs.map(store_),
                  .phones = PhoneLocation::map(store_)};
  std::erase_if(vouchers, [&](const Shared<Voucher>& voucher) {
    const std::optional<OptionalText> branch = branchOf(*voucher, tags);
    // A voucher without a branch stops at the first test, so it is kept and `matches` is not
    // asked.
    return branch && !Branches::matches(*branch, current);
  });
  return vouchers;
}

std::optional<OptionalText> VoucherBranch::locationOf(const OptionalText& phoneId, const Tags& tags) const {
  if (!phoneId) return everyBranch;
  // A phone that the map does not hold is placed in the main branch, not in every branch.
  return OptionalText(tags.phones.value(*phoneId, branch_id::main));
}

std::optional<OptionalText> VoucherBranch::branchOf(const Voucher& voucher, const Tags& tags) const {
  const auto id = CashBook::parse(voucher.clientId);
  // An id that does not parse marks a typed voucher. A missing tag yields a null string, still
  // wrapped as a value, so the voucher is not taken for one of every branch.
  if (!id) return OptionalText(tags.vouchers.value(voucher.clientId));
  const QString& kind = id->kind;
  const QString& source = id->source;

  if (kind == cash_book_kind::invoice) {
    const auto invoice = store_.box(boxes::invoices).get(source);
    // A missing invoice falls to the main branch, whereas a missing instalment, stock movement,
    // reversal or purchase return below leaves the voucher in every branch.
    return invoice ? invoice->branchId : mainBranch();
  }
  if (kind == cash_book_kind::purchase) return locationOf(source, tags);
  if (kind == cash_book_kind::sale) return locationOf(CashBook::phoneOfSaleSource(source), tags);
  if (kind == cash_book_kind::qist) {
    const auto entry = store_.box(boxes::installments).get(source);
    return entry && !entry->phoneClientId.isEmpty() ? locationOf(entry->phoneClientId, tags) : everyBranch;
  }
  if (kind == cash_book_kind::expense) return OptionalText(tags.expenses.value(source));
  if (kind == cash_book_kind::repair) return OptionalText(tags.repairs.value(source));
  if (kind == cash_book_kind::accessoryPurchase || kind == cash_book_kind::accessoryRefund ||
      kind == cash_book_kind::accessorySupplierReturn) {
    const auto movement = store_.box(boxes::stockMovements).get(source);
    return movement ? std::optional(movement->branchId) : everyBranch;
  }
  if (kind == cash_book_kind::accessorySale) {
    // The source is the bill, or the one movement of a sale without a bill.
    Box<StockMovement>& movements = store_.box(boxes::stockMovements);
    const auto& bill = record_index::movementsByBill(movements).find(source);
    // One movement speaks for the whole bill. When no movement carries the source as its bill, the
    // source is read as a movement's own id.
    const auto first = bill.empty() ? movements.get(source) : movements.get(*bill.begin());
    return first ? std::optional(first->branchId) : everyBranch;
  }
  if (kind == cash_book_kind::refund) {
    // Where the sale was made, as one refund must lower one branch's cash; failing that, where the phone is.
    const auto reversal = store_.box(boxes::saleReversals).get(source);
    if (!reversal) return everyBranch;
    // When the reversal counts for no invoice, the voucher's own phone decides, and a voucher
    // without a phone then shows in every branch.
    if (const auto invoice = invoiceReturns_.invoiceOf(*reversal)) return invoice->branchId;
    return locationOf(voucher.phoneClientId, tags);
  }
  if (kind == cash_book_kind::supplierReturn) {
    const auto returned = store_.box(boxes::purchaseReturns).get(source);
    return returned ? locationOf(returned->phoneClientId, tags) : everyBranch;
  }
  return everyBranch;
}

}  // namespace kelvaro
