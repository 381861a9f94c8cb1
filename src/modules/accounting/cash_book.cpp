/*
 * Works out which vouchers the cash book should hold and, separately, words the texts of one entry
 * at a time. A `Planner` walks the boxes in a fixed order and hands their records to
 * `CashBookRules`, which adds to one shared list; what the invoices claim is gathered first,
 * because later steps treat claimed phones and bills differently. Entries carry pointers to their
 * source records, and `textsOf` casts them back according to the entry's kind, so kind and record
 * type must agree.
 */
#include "modules/accounting/cash_book.h"

#include <QHash>
#include <QSet>
#include <QStringBuilder>
#include <algorithm>

#include "core/expenses/expense_list.h"
#include "core/services/dovra_service.h"
#include "data/box_names.h"
#include "data/models/installment_entry.h"
#include "data/models/invoice.h"
#include "data/models/party_type.h"
#include "data/models/phone_record.h"
#include "data/models/product.h"
#include "data/models/purchase_return_entry.h"
#include "data/models/repair_ticket.h"
#include "data/models/sale_reversal.h"
#include "data/models/stock_movement.h"
#include "data/models/voucher.h"
#include "modules/accounting/buy_account.h"
#include "modules/accounting/cash_book_rules.h"
#include "modules/accounting/cleared_sales.h"

namespace kelvaro {
namespace {

/// Empty as none.
OptionalText present(const QString& text) {
  return text.isEmpty() ? std::nullopt : OptionalText(text);
}
OptionalText present(const OptionalText& text) {
  return text && !text->isEmpty() ? text : std::nullopt;
}

/// The whole plan: the rules applied to every record, in the order of the plan.
class Planner {
public:
  explicit Planner(const CashBookSources& sources) : sources_(sources), rules_(sources) {}

  std::vector<CashBookEntry> run() {
    const DovraService& dovra = sources_.dovra;
    // Only a starting size: one invoice may give several entries, and expenses, repairs, refunds
    // and supplier returns are not counted, so the list can still grow past it.
    entries_.reserve(size_t(dovra.box(boxes::invoices).length() + dovra.box(boxes::phones).length() +
                            dovra.box(boxes::installments).length() + dovra.box(boxes::stockMovements).length()));
    invoices();
    phones();
    instalments();
    for (const ExpenseEntry* expense : sources_.expenses.ofShop(sources_.shopId)) rules_.expense(*expense, entries_);
    for (const RepairTicket& ticket : sources_.dovra.box(boxes::repairTickets).values())
      rules_.repair(ticket, entries_);
    for (const SaleReversal& reversal : sources_.dovra.box(boxes::saleReversals).values()) {
      rules_.refund(reversal, entries_);
    }
    supplierReturns();
    movements();
    // `entries_` is a member, so a plain return would copy it. The move leaves the planner spent:
    // `run` is meant for one call.
    return std::move(entries_);
  }

private:
  void invoices() {
    // Only an invoice with a phone that was ever returned can have a phone that came back from it.
    QSet<QString> everReturned;
    for (const SaleReversal& reversal : sources_.dovra.box(boxes::saleReversals).values()) {
      if (!reversal.isDeleted) everReturned.insert(reversal.phoneClientId);
    }
    // Claims are gathered from all invoices, whatever their shop or date, before any entry is
    // made. If P1 has a live reversal, an invoice of P1 and P2 is asked for its claims with
    // `mayHaveReturns` true.
    for (const Invoice& invoice : sources_.dovra.box(boxes::invoices).values()) {
      const bool mayHaveReturns =
          std::ranges::any_of(invoice.phoneIds, [&](const QString& phone) { return everReturned.contains(phone); });
      CashBookRules::Claims claims = rules_.claimsOf(invoice, mayHaveReturns);
      for (QString& phone : claims.phones) phonesOnInvoices_.insert(std::move(phone));
      if (claims.bill) billsOnInvoices_.insert(*claims.bill);
    }
    for (const Invoice& invoice : sources_.dovra.box(boxes::invoices).values()) rules_.invoice(invoice, entries_);
    cleared_ = ClearedSales::of(sources_.dovra, sources_.shopId);
    // Cleared bills join the same set, so `movements` needs one lookup for both sorts. Phones of
    // cleared invoices are tested through `ClearedSales::covers` instead, which is why `cleared_`
    // is kept.
    for (const QString& bill : std::as_const(cleared_.bills)) billsOnInvoices_.insert(bill);
  }

  void phones() {
    // Gathered in one pass beforehand, so that each phone below costs a lookup and not a search
    // through all the returns.
    QSet<QString> returnedToSupplier;
    for (const PurchaseReturnEntry& entry : sources_.dovra.box(boxes::purchaseReturns).values()) {
      if (rules_.isReturnToSupplier(entry)) returnedToSupplier.insert(entry.phoneClientId);
    }
    const QHash<QString, QString> buyAccounts = BuyAccount(sources_.dovra).map(sources_.shopId);
    for (const PhoneRecord& phone : sources_.dovra.box(boxes::phones).values()) {
      const bool onInvoice = phonesOnInvoices_.contains(phone.clientId) || ClearedSales::covers(phone, cleared_);
      // A phone missing from `buyAccounts` passes an empty token, which stands for cash.
      rules_.phone(phone, onInvoice, buyAccounts.value(phone.clientId), returnedToSupplier.contains(phone.clientId),
                   entries_);
    }
  }

  void instalments() {
    const Box<PhoneRecord>& phones = sources_.dovra.box(boxes::phones);
    for (const InstallmentEntry& payment : sources_.dovra.box(boxes::installments).values()) {
      // The phone may be null, for an empty id or one the box does not hold. The payment still
      // goes to the rules, and `textsOf` has wording for an instalment without a phone.
      const auto phone = payment.phoneClientId.isEmpty() ? nullptr : phones.get(payment.phoneClientId);
      rules_.instalment(payment, phone.get(), entries_);
    }
  }

  void supplierReturns() {
    const Box<PhoneRecord>& phones = sources_.dovra.box(boxes::phones);
    for (const PurchaseReturnEntry& entry : sources_.dovra.box(boxes::purchaseReturns).values()) {
      rules_.supplierReturn(entry, phones.get(entry.phoneClientId).get(), entries_);
    }
  }

  void movements() {
    // `groups` keeps the bills in the order first met, which a hash alone would not, and `groupOf`
    // finds a bill's place in it. Movements of B1, B2, B1 give B1 at 0 with two lines and B2 at 1
    // with one. Places are stored as indexes because `groups` may reallocate as it grows.
    QHash<QString, size_t> groupOf;
    std::vector<std::pair<QString, std::vector<const StockMovement*>>> groups;
    for (const StockMovement& movement : sources_.dovra.box(boxes::stockMovements).values()) {
      // A movement without a bill id counts as not on an invoice.
      const bool billOnInvoice = movement.billId && billsOnInvoices_.contains(*movement.billId);
      if (const QString* group = rules_.saleGroupOf(movement, billOnInvoice)) {
        auto found = groupOf.constFind(*group);
        if (found == groupOf.cend()) {
          // The size is read before the push, so it is the index the new group is about to get.
          found = groupOf.insert(*group, groups.size());
          groups.push_back({*group, {}});
        }
        groups[*found].second.push_back(&movement);
        // A grouped line must not reach `movement` as well: it is posted once, with its group.
        continue;
      }
      rules_.movement(movement, entries_);
    }
    // Runs after the loop because a group is complete only when every movement has been seen. This
    // also puts accessory sales last in the plan.
    for (const auto& [group, lines] : groups) rules_.accessorySale(group, lines, entries_);
  }

  // Held by reference, so the sources must outlive the planner.
  const CashBookSources& sources_;
  const CashBookRules rules_;
  std::vector<CashBookEntry> entries_;
  // Filled by `invoices` and read by `phones`, so `invoices` has to run first.
  QSet<QString> phonesOnInvoices_;
  // Likewise filled by `invoices`, and read by `movements`.
  QSet<QString> billsOnInvoices_;
  /// The sales of invoices cleared from the shop's data, which count as on an invoice still.
  ClearedSales::Held cleared_;
};

QString productName(const StockMovement& movement, DovraService& dovra) {
  const auto product = dovra.box(boxes::products).get(movement.productId);
  // A product no longer in the box still gets a readable text.
  return product ? product->name : u"accessory"_s;
}

/// The party type of an accessory movement's party, who may not have been named.
OptionalText namedParty(const OptionalText& name, const QString& type) {
  // The name alone decides: a party known only by a phone number gets no type.
  return present(name) ? OptionalText(type) : std::nullopt;
}

}  // namespace

// For kind "invoice", source "i7", amount 500 and method "cash" this gives
// "cb:invoice:i7:500:cash"; with 600 it is another id, hence another voucher. Changing the format
// would cut vouchers already stored off from their sources.
QString CashBook::idOf(QStringView kind, QStringView source, Rupees amount, QStringView method) {
  return u"cb:" % kind % u':' % source % u':' % QString::number(amount) % u':' % method;
}

bool CashBook::isAuto(const Voucher& voucher) {
  return isAutoId(voucher.clientId);
}

QString CashBook::phoneOfSaleSource(QStringView source) {
  // "p1:x" gives "p1". Without a ":" the index is -1, for which `left` returns the whole view, so
  // a bare phone id comes back unchanged.
  return source.left(source.indexOf(u':')).toString();
}

AppTrans CashBook::sourceKindLabel(QStringView kind) {
  using namespace cash_book_kind;
  if (kind == invoice) return "Invoice"_tr;
  if (kind == purchase) return "Purchase"_tr;
  if (kind == sale) return "Sale"_tr;
  if (kind == qist) return "Instalment"_tr;
  if (kind == expense) return "Expense"_tr;
  if (kind == repair) return "Repair"_tr;
  if (kind == refund) return "Sale refund"_tr;
  if (kind == supplierReturn || kind == accessorySupplierReturn) return "Supplier refund"_tr;
  if (kind == accessoryRefund) return "Accessory refund"_tr;
  if (kind == accessoryPurchase) return "Accessory purchase"_tr;
  if (kind == accessorySale) return "Accessory sale"_tr;
  return "Automatic"_tr;
}

QString CashBook::phoneLabel(const PhoneRecord& phone) {
  // Trimming drops the joining space when brand or model is empty.
  return (phone.brand + u' ' + phone.model).trimmed();
}

std::vector<CashBookEntry> CashBook::plan(const CashBookSources& sources) {
  // Each call gets a fresh planner, so no claims carry over from an earlier plan.
  return Planner(sources).run();
}

// The casts are unchecked, so each branch relies on the rules having set `origin.record` to the
// type its kind implies. Any kind not tested before the stock movement cast is read as a movement,
// and at the end worded as an accessory sale; a new kind with another record type needs its branch
// above that cast.
CashBookTexts CashBook::textsOf(const CashBookEntry& entry, const CashBookSources& sources) {
  using namespace cash_book_kind;
  const QString& kind = entry.kind;
  const CashBookEntry::Origin& origin = entry.origin;
  if (kind == invoice) {
    const auto& bill = static_cast<const Invoice&>(*origin.record);
    // Either a name or a phone number makes the party a customer here, but spaces alone do not.
    const bool named =
        !orEmpty(bill.customerName).trimmed().isEmpty() || !orEmpty(bill.customerPhone).trimmed().isEmpty();
    return {u"Invoice "_s + bill.number, present(bill.customerName), present(bill.customerPhone),
            named ? OptionalText(party_type::customer) : std::nullopt};
  }
  if (kind == purchase) {
    const auto& phone = static_cast<const PhoneRecord&>(*origin.record);
    return {u"Bought "_s + phoneLabel(phone), present(phone.sellerName), present(phone.sellerPhone),
            party_type::supplier};
  }
  if (kind == sale) {
    const auto& phone = static_cast<const PhoneRecord&>(*origin.record);
    return {u"Sold "_s + phoneLabel(phone), present(phone.buyerName), present(phone.buyerPhone), party_type::customer};
  }
  if (kind == qist) {
    const PhoneRecord* phone = origin.phone;
    return {u"Instalment for "_s + (phone ? phoneLabel(*phone) : u"phone"_s),
            phone ? present(phone->buyerName) : std::nullopt, phone ? present(phone->buyerPhone) : std::nullopt,
            party_type::customer};
  }
  if (kind == expense) {
    // Expenses come through their own pointer, not `origin.record`.
    const ExpenseEntry& spent = *origin.expense;
    const QString detail = orEmpty(spent.description);
    // Category "Rent" with description "May" reads "Rent — May"; without a description it is just
    // "Rent". An expense names no party.
    return {detail.isEmpty() ? spent.category : spent.category + u" — "_s + detail, {}, {}, {}};
  }
  if (kind == repair) {
    const auto& ticket = static_cast<const RepairTicket&>(*origin.record);
    QStringList device;
    for (const OptionalText& part : {ticket.deviceBrand, ticket.deviceModel}) {
      // Skipping empty parts avoids stray spaces in the join. With neither brand nor model, the
      // trim below leaves "Repair:".
      if (present(part)) device.push_back(*part);
    }
    return {(u"Repair: "_s + device.join(u' ')).trimmed(), present(ticket.customerName), present(ticket.customerPhone),
            party_type::customer};
  }
  if (kind == refund) {
    const auto& reversal = static_cast<const SaleReversal&>(*origin.record);
    return {u"Refund: "_s + present(reversal.phoneLabel).value_or(u"returned phone"_s), present(reversal.buyerName),
            present(reversal.buyerPhone), party_type::customer};
  }
  if (kind == supplierReturn) {
    const auto& returned = static_cast<const PurchaseReturnEntry&>(*origin.record);
    // The label stored with the return wins over the phone's present brand and model, and "phone"
    // is the last resort.
    const QString label = present(returned.phoneLabel).value_or(origin.phone ? phoneLabel(*origin.phone) : u"phone"_s);
    return {u"Returned "_s + label + u" to supplier"_s, present(returned.sellerName), present(returned.sellerPhone),
            party_type::supplier};
  }
  const auto& movement = static_cast<const StockMovement&>(*origin.record);
  const QString product = productName(movement, sources.dovra);
  if (kind == accessoryRefund) {
    // Unlike the other accessory texts, a refund has the customer type even when no name was
    // given.
    return {u"Refund: "_s + QString::number(movement.quantity) + u" × "_s + product, present(movement.partyName),
            present(movement.partyPhone), party_type::customer};
  }
  if (kind == accessorySupplierReturn) {
    // The quantity of goods going out is negative, so it is negated for display: -3 reads "3 ×".
    return {u"Returned "_s + QString::number(-movement.quantity) + u" × "_s + product + u" to supplier"_s,
            present(movement.partyName), present(movement.partyPhone),
            namedParty(movement.partyName, party_type::supplier)};
  }
  if (kind == accessoryPurchase) {
    return {u"Bought "_s + QString::number(movement.quantity) + u" × "_s + product, present(movement.partyName),
            present(movement.partyPhone), namedParty(movement.partyName, party_type::supplier)};
  }
  // One movement of -2 reads "2 × " and the product name. A bill of three movements reads "3
  // accessories", which counts its lines and not the pieces, and its party is taken from the first
  // movement.
  const QString sold = origin.count == 1 ? QString::number(-movement.quantity) + u" × "_s + product
                                         : QString::number(origin.count) + u" accessories"_s;
  return {u"Sold "_s + sold, present(movement.partyName), present(movement.partyPhone),
          namedParty(movement.partyName, party_type::customer)};
}

}  // namespace kelvaro
