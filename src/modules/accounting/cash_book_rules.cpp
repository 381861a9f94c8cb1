/*
 * Turns single source records into cash book entries: what was paid in or out, by which method, on
 * which day and under which id. The methods first drop records of other shops, from before the
 * start day or without money of their own, then work out an amount and pass it to `add`, which
 * builds the entry. Money that two records could both show is posted from one of them, so a phone
 * or accessory bill claimed by an invoice gives no sale here. Nothing is stored between calls; the
 * caller supplies links to other records, such as whether a phone is on an invoice, except for
 * returns and store credit, which are looked up through the sources.
 */
#include "modules/accounting/cash_book_rules.h"

#include <QStringBuilder>
#include <algorithm>

#include "core/expenses/expense_list.h"
#include "core/services/dovra_service.h"
#include "data/box_names.h"
#include "data/models/installment_entry.h"
#include "data/models/invoice.h"
#include "data/models/phone_record.h"
#include "data/models/purchase_return_entry.h"
#include "data/models/repair_ticket.h"
#include "data/models/sale_reversal.h"
#include "data/models/stock_movement.h"
#include "modules/accounting/invoice_returns.h"
#include "modules/accounting/payment_token.h"
#include "modules/products/movement_value.h"

namespace kelvaro {
namespace {

/// A stored sale price above this is taken as this: no till takes a quadrillion rupees, and sums stay in range.
constexpr Rupees largestSale = 1'000'000'000'000'000;

// Payments that stand for store credit are known by this exact note; with any other wording they
// count as money received.
const QString creditAppliedNote = u"Credit applied"_s;

// Treats an empty text like an absent one, so an entry never carries an empty phone id.
OptionalText present(const OptionalText& text) {
  return text && !text->isEmpty() ? text : std::nullopt;
}

}  // namespace

// The start is the beginning of the local day, so a sale at 09:00 counts even if `since` is 15:00
// on that day. The sources are held by reference and must outlive the rules.
CashBookRules::CashBookRules(const CashBookSources& sources)
    : sources_(sources), start_(sources.since.toLocal().startOfDay()) {}

void CashBookRules::add(const QString& kind, QStringView source, bool isReceipt, Rupees amount, QString method,
                        DateTime date, OptionalText phone, CashBookEntry::Origin origin,
                        std::vector<CashBookEntry>& out) const {
  // The fields are set in this order, so the id reads `method` before it is moved away. The origin
  // holds addresses of the source records, which must therefore live as long as the entry is used
  // with them.
  out.push_back({.id = CashBook::idOf(kind, source, amount, method),
                 .kind = kind,
                 .isReceipt = isReceipt,
                 .amount = amount,
                 .method = std::move(method),
                 .date = date,
                 .phoneClientId = present(phone),
                 .origin = origin});
}

// The invoice's date is not checked here, unlike in `invoice`: one from before the start day posts
// nothing itself but still claims its phones, which keeps their sales from being posted as
// separate ones.
CashBookRules::Claims CashBookRules::claimsOf(const Invoice& invoice, bool mayHaveReturns) const {
  if (invoice.isCancelled || !belongs(invoice.shopId)) return {};
  // A phone that came back from an invoice and was sold again outside one is that later sale's.
  const QSet<QString> returned = mayHaveReturns ? sources_.invoiceReturns.returnedPhoneIds(invoice) : QSet<QString>();
  Claims claims{.bill = invoice.stockBillId};
  for (const QString& phone : invoice.phoneIds) {
    if (!returned.contains(phone)) claims.phones.push_back(phone);
  }
  return claims;
}

void CashBookRules::invoice(const Invoice& invoice, std::vector<CashBookEntry>& out) const {
  if (invoice.isCancelled || !belongs(invoice.shopId) || !counts(invoice.date)) return;
  // Payments by the same method are added up, in the order the methods first appear. Cash 500,
  // bank 300 and cash 500 give cash 1,000 and bank 300; posted singly, the two cash parts would
  // share one id.
  std::vector<std::pair<QString, Rupees>> totals;
  // The two lists may differ in length; a method without an amount, or an amount without a method,
  // is left out.
  const qsizetype paid = std::min<qsizetype>(invoice.payMethods.size(), qsizetype(invoice.payAmounts.size()));
  for (qsizetype i = 0; i < paid; ++i) {
    QString method = payment_token::normalized(invoice.payMethods[i]);
    const auto found = std::ranges::find(totals, method, &std::pair<QString, Rupees>::first);
    if (found == totals.end()) {
      totals.emplace_back(std::move(method), invoice.payAmounts[size_t(i)]);
    } else {
      found->second += invoice.payAmounts[size_t(i)];
    }
  }
  for (auto& [method, total] : totals) {
    // Tested on the sum, so 500 and -500 by one method cancel out and post nothing.
    if (total <= 0) continue;
    add(cash_book_kind::invoice, invoice.clientId, true, total, method, invoice.date, std::nullopt,
        {.record = &invoice}, out);
  }
}

void CashBookRules::phone(const PhoneRecord& phone, bool onInvoice, const QString& buyToken, bool returnedToSupplier,
                          std::vector<CashBookEntry>& out) const {
  if (!belongs(phone.shopId)) return;
  // A phone sent back to its seller is deleted, but what was paid for it was paid.
  if (!phone.isDeleted || returnedToSupplier) {
    // Credit is held between 0 and the price. At a price of 40,000, a credit of 15,000 leaves
    // 25,000 paid, one of 50,000 leaves nothing to post, and a negative one counts as 0.
    const Rupees credit = std::max<Rupees>(0, std::min(phone.purchaseCreditAmount.value_or(0), phone.buyPrice));
    const Rupees paid = phone.buyPrice - credit;
    // A phone taken in trade on an invoice posts no purchase.
    if (paid > 0 && counts(phone.buyDate) && !phone.tradeInInvoiceId) {
      add(cash_book_kind::purchase, phone.clientId, false, paid,
          payment_token::normalized(buyToken.isEmpty() ? payment_token::cash : buyToken), phone.buyDate, phone.clientId,
          {.record = &phone}, out);
    }
  }
  // Qist sales are posted payment by payment in `instalment`, and claimed phones through their
  // invoice. The purchase above stands in either case.
  if (phone.isDeleted || !phone.sellDate || phone.isInstallment || !counts(*phone.sellDate) || onInvoice) return;
  // The price is bounded before the credit is taken off, and the result again after. 30,000 less
  // 5,000 gives 25,000; 30,000 less 35,000 gives 0, which posts nothing.
  const Rupees amount = std::clamp<Rupees>(
      std::clamp<Rupees>(phone.sellPrice.value_or(0), -largestSale, largestSale) - phone.creditApplied, 0, largestSale);
  if (amount < 1) return;
  // The time of sale is part of the source, so a phone sold again at the same price gets a new id.
  // It also means that a changed sale time gives a different entry rather than a moved one.
  add(cash_book_kind::sale, QString(phone.clientId % u':' % QString::number(phone.sellDate->millisecondsSinceEpoch())),
      true, amount, payment_token::normalized(phone.paymentMethod), *phone.sellDate, phone.clientId, {.record = &phone},
      out);
}

// A reversal id on a payment with another note is ignored, since such a payment is posted without
// regard to credit.
OptionalText CashBookRules::creditReversalOf(const InstallmentEntry& payment) {
  return payment.note == creditAppliedNote ? payment.reversalClientId : std::nullopt;
}

void CashBookRules::instalment(const InstallmentEntry& payment, const PhoneRecord* phone,
                               std::vector<CashBookEntry>& out) const {
  if (payment.isDeleted || payment.amount <= 0 || !counts(payment.paymentDate)) return;
  // Payments carry no shop: their phone tells. One whose phone is gone altogether is still money received.
  if (phone && !belongs(phone->shopId)) return;
  // The note alone does not leave a payment out: credit must also be found on the phone or on the
  // named reversal.
  if (payment.note == creditAppliedNote && usedCredit(phone, payment)) return;
  add(cash_book_kind::qist, payment.clientId, true, payment.amount, payment_token::normalized(payment.paymentMethod),
      payment.paymentDate, payment.phoneClientId, {.record = &payment, .phone = phone}, out);
}

/// Store credit set against a qist sale is no money received, as it is none in a cash sale.
bool CashBookRules::usedCredit(const PhoneRecord* phone, const InstallmentEntry& payment) const {
  // The phone's own credit settles it; the reversal is the second source, for a phone that is gone
  // or shows no credit.
  if (phone && phone->creditApplied > 0) return true;
  if (!payment.reversalClientId) return false;
  const auto reversal = sources_.dovra.box(boxes::saleReversals).get(*payment.reversalClientId);
  return reversal && reversal->creditApplied > 0;
}

// Expenses carry no method here and are posted as paid in cash.
void CashBookRules::expense(const ExpenseEntry& expense, std::vector<CashBookEntry>& out) const {
  if (!belongs(expense.shopId) || expense.amount <= 0 || !counts(expense.date)) return;
  add(cash_book_kind::expense, expense.id, false, expense.amount, payment_token::cash, expense.date, std::nullopt,
      {.expense = &expense}, out);
}

// Posted on the day of delivery, and only once the ticket is both paid and delivered.
void CashBookRules::repair(const RepairTicket& ticket, std::vector<CashBookEntry>& out) const {
  if (ticket.isDeleted || !ticket.isPaid || !ticket.deliveredAt || !counts(*ticket.deliveredAt)) return;
  if (!belongs(ticket.shopId)) return;
  // The estimate stands in only when no final cost is set. A final cost of 0 stays 0 and posts
  // nothing, even beside an estimate of 800.
  const Rupees amount = ticket.finalCost.value_or(ticket.estimatedCost.value_or(0));
  if (amount < 1) return;
  add(cash_book_kind::repair, ticket.clientId, true, amount, payment_token::cash, *ticket.deliveredAt, std::nullopt,
      {.record = &ticket}, out);
}

// Other settlements of a return hand out no cash and post nothing.
void CashBookRules::refund(const SaleReversal& reversal, std::vector<CashBookEntry>& out) const {
  if (reversal.isDeleted || reversal.settlement != settlement_kind::refund || reversal.settlementAmount <= 0) return;
  if (!belongs(reversal.shopId) || !counts(reversal.reversedAt)) return;
  add(cash_book_kind::refund, reversal.clientId, false, reversal.settlementAmount, payment_token::cash,
      reversal.reversedAt, reversal.phoneClientId, {.record = &reversal}, out);
}

// Neither the date nor the settlement matters here: a return from before the start day, or one
// settled without a refund, still lets the purchase of the deleted phone stand in `phone`.
bool CashBookRules::isReturnToSupplier(const PurchaseReturnEntry& entry) const {
  return !entry.isDeleted && belongs(entry.shopId);
}

// Money coming back from the seller is a receipt. The phone goes only into the origin and may be
// null.
void CashBookRules::supplierReturn(const PurchaseReturnEntry& entry, const PhoneRecord* phone,
                                   std::vector<CashBookEntry>& out) const {
  if (entry.isDeleted || entry.settlement != return_settlement::refund || entry.settlementAmount <= 0) return;
  if (!belongs(entry.shopId) || !counts(entry.returnedAt)) return;
  add(cash_book_kind::supplierReturn, entry.clientId, true, entry.settlementAmount, payment_token::cash,
      entry.returnedAt, std::nullopt, {.record = &entry, .phone = phone}, out);
}

void CashBookRules::movement(const StockMovement& movement, std::vector<CashBookEntry>& out) const {
  if (movement.isDeleted || !belongs(movement.shopId) || !counts(movement.date)) return;
  const QString* kind = movement.kind == movement_kind::returnIn    ? &cash_book_kind::accessoryRefund
                        : movement.kind == movement_kind::returnOut ? &cash_book_kind::accessorySupplierReturn
                        : movement.kind == movement_kind::purchase  ? &cash_book_kind::accessoryPurchase
                                                                    : nullptr;
  // Sales end here too; they are grouped through `saleGroupOf` and posted by `accessorySale`.
  if (!kind) return;
  const Rupees amount = movementValue(movement);
  if (amount < 1) return;
  // Comparing addresses works because `kind` was pointed at these same objects above. Only a
  // return to the supplier brings money in; purchases and customers' returns pay it out.
  add(*kind, movement.clientId, kind == &cash_book_kind::accessorySupplierReturn, amount,
      payment_token::normalized(movement.paymentMethod), movement.date, std::nullopt, {.record = &movement}, out);
}

const QString* CashBookRules::saleGroupOf(const StockMovement& movement, bool billOnInvoice) const {
  if (movement.isDeleted || movement.kind != movement_kind::sale || !belongs(movement.shopId) ||
      !counts(movement.date)) {
    return nullptr;
  }
  // The invoice's own entries carry the payments of its bill.
  if (movement.billId && billOnInvoice) return nullptr;
  // The pointer leads into the movement itself and is valid only as long as that record. A sale
  // without a bill forms a group of its own.
  return movement.billId ? &*movement.billId : &movement.clientId;
}

void CashBookRules::accessorySale(const QString& group, const std::vector<const StockMovement*>& lines,
                                  std::vector<CashBookEntry>& out) const {
  Rupees total = 0;
  for (const StockMovement* line : lines) total += line->total();
  // An empty list sums to 0 and leaves here, before `front` is called on it.
  if (total < 1) return;
  // The first line gives the method and date for the whole bill, so the order of the lines
  // matters.
  const StockMovement& first = *lines.front();
  add(cash_book_kind::accessorySale, group, true, total, payment_token::normalized(first.paymentMethod), first.date,
      std::nullopt, {.record = &first, .count = qsizetype(lines.size())}, out);
}

}  // namespace kelvaro
