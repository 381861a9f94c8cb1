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
#include "modules/accounting/invoice_returns.h"
#include "modules/accounting/payment_token.h"
#include "modules/products/movement_value.h"

namespace kelvaro {
namespace {

/// A stored sale price above this is taken as this: no till takes a quadrillion rupees, and sums stay in range.
constexpr Rupees largestSale = 1'000'000'000'000'000;

const QString creditAppliedNote = u"Credit applied"_s;

/// Empty as none.
OptionalText present(const QString& text) {
  return text.isEmpty() ? std::nullopt : OptionalText(text);
}
OptionalText present(const OptionalText& text) {
  return text && !text->isEmpty() ? text : std::nullopt;
}

bool belongs(const QString& recordShop, const QString& shopId) {
  return shopId.isEmpty() || recordShop == shopId;
}

class Planner {
public:
  explicit Planner(const CashBookSources& sources) : sources_(sources), start_(sources.since.toLocal().startOfDay()) {}

  std::vector<CashBookEntry> run() {
    const DovraService& dovra = sources_.dovra;
    entries_.reserve(size_t(dovra.box(boxes::invoices).length() + dovra.box(boxes::phones).length() +
                            dovra.box(boxes::installments).length() + dovra.box(boxes::stockMovements).length()));
    invoices();
    phones();
    instalments();
    expenses();
    repairs();
    refunds();
    supplierReturns();
    movements();
    accessorySales();
    return std::move(entries_);
  }

private:
  /// On the start day or later: local days follow one another, so the first instant of the start day decides.
  bool counts(DateTime date) const { return date >= start_; }

  void add(const QString& kind, QStringView source, bool isReceipt, Rupees amount, QString method, DateTime date,
           OptionalText phone, CashBookEntry::Origin origin) {
    entries_.push_back({.id = CashBook::idOf(kind, source, amount, method),
                        .kind = kind,
                        .isReceipt = isReceipt,
                        .amount = amount,
                        .method = std::move(method),
                        .date = date,
                        .phoneClientId = present(phone),
                        .origin = origin});
  }

  void invoices() {
    // Only an invoice with a phone that was ever returned can have a phone that came back from it.
    QSet<QString> everReturned;
    for (const SaleReversal& reversal : sources_.dovra.box(boxes::saleReversals).values()) {
      if (!reversal.isDeleted) everReturned.insert(reversal.phoneClientId);
    }
    std::vector<const Invoice*> live;
    for (const Invoice& invoice : sources_.dovra.box(boxes::invoices).values()) {
      if (invoice.isCancelled || !belongs(invoice.shopId, sources_.shopId)) continue;
      live.push_back(&invoice);
      // A phone that came back from an invoice and was sold again outside one is that later sale's.
      const bool mayHaveReturns =
          std::ranges::any_of(invoice.phoneIds, [&](const QString& phone) { return everReturned.contains(phone); });
      const QSet<QString> returned =
          mayHaveReturns ? sources_.invoiceReturns.returnedPhoneIds(invoice) : QSet<QString>();
      for (const QString& phone : invoice.phoneIds) {
        if (!returned.contains(phone)) phonesOnInvoices_.insert(phone);
      }
      if (invoice.stockBillId) billsOnInvoices_.insert(*invoice.stockBillId);
    }
    std::vector<std::pair<QString, Rupees>> totals;
    for (const Invoice* invoice : live) {
      if (!counts(invoice->date)) continue;
      totals.clear();
      const qsizetype paid = std::min<qsizetype>(invoice->payMethods.size(), qsizetype(invoice->payAmounts.size()));
      for (qsizetype i = 0; i < paid; ++i) {
        QString method = payment_token::normalized(invoice->payMethods[i]);
        const auto found = std::ranges::find(totals, method, &std::pair<QString, Rupees>::first);
        if (found == totals.end()) {
          totals.emplace_back(std::move(method), invoice->payAmounts[size_t(i)]);
        } else {
          found->second += invoice->payAmounts[size_t(i)];
        }
      }
      for (auto& [method, total] : totals) {
        if (total <= 0) continue;
        add(cash_book_kind::invoice, invoice->clientId, true, total, method, invoice->date, std::nullopt,
            {.record = invoice});
      }
    }
  }

  void phones() {
    QSet<QString> returnedToSupplier;
    for (const PurchaseReturnEntry& entry : sources_.dovra.box(boxes::purchaseReturns).values()) {
      if (!entry.isDeleted && belongs(entry.shopId, sources_.shopId)) returnedToSupplier.insert(entry.phoneClientId);
    }
    const QHash<QString, QString> buyAccounts = BuyAccount(sources_.dovra).map(sources_.shopId);
    for (const PhoneRecord& phone : sources_.dovra.box(boxes::phones).values()) {
      if (!belongs(phone.shopId, sources_.shopId)) continue;
      // A phone sent back to its seller is deleted, but what was paid for it was paid.
      if (!phone.isDeleted || returnedToSupplier.contains(phone.clientId)) purchase(phone, buyAccounts);
      if (!phone.isDeleted) sale(phone);
    }
  }

  void purchase(const PhoneRecord& phone, const QHash<QString, QString>& buyAccounts) {
    const Rupees credit = std::max<Rupees>(0, std::min(phone.purchaseCreditAmount.value_or(0), phone.buyPrice));
    const Rupees paid = phone.buyPrice - credit;
    if (paid <= 0 || !counts(phone.buyDate) || phone.tradeInInvoiceId) return;
    add(cash_book_kind::purchase, phone.clientId, false, paid,
        payment_token::normalized(buyAccounts.value(phone.clientId, payment_token::cash)), phone.buyDate,
        phone.clientId, {.record = &phone});
  }

  void sale(const PhoneRecord& phone) {
    if (!phone.sellDate || phone.isInstallment || !counts(*phone.sellDate)) return;
    if (phonesOnInvoices_.contains(phone.clientId)) return;
    const Rupees amount = std::clamp<Rupees>(
        std::clamp<Rupees>(phone.sellPrice.value_or(0), -largestSale, largestSale) - phone.creditApplied, 0,
        largestSale);
    if (amount < 1) return;
    add(cash_book_kind::sale,
        QString(phone.clientId % u':' % QString::number(phone.sellDate->millisecondsSinceEpoch())), true, amount,
        payment_token::normalized(phone.paymentMethod), *phone.sellDate, phone.clientId, {.record = &phone});
  }

  void instalments() {
    const Box<PhoneRecord>& phones = sources_.dovra.box(boxes::phones);
    const Box<SaleReversal>& reversals = sources_.dovra.box(boxes::saleReversals);
    for (const InstallmentEntry& payment : sources_.dovra.box(boxes::installments).values()) {
      if (payment.isDeleted || payment.amount <= 0 || !counts(payment.paymentDate)) continue;
      const auto phone = payment.phoneClientId.isEmpty() ? nullptr : phones.get(payment.phoneClientId);
      // Payments carry no shop: their phone tells. One whose phone is gone altogether is still money received.
      if (phone && !belongs(phone->shopId, sources_.shopId)) continue;
      if (payment.note == creditAppliedNote && usedCredit(phone.get(), payment, reversals)) continue;
      add(cash_book_kind::qist, payment.clientId, true, payment.amount,
          payment_token::normalized(payment.paymentMethod), payment.paymentDate, payment.phoneClientId,
          {.record = &payment, .phone = phone.get()});
    }
  }

  /// Store credit set against a qist sale is no money received, as it is none in a cash sale.
  static bool usedCredit(const PhoneRecord* phone, const InstallmentEntry& payment,
                         const Box<SaleReversal>& reversals) {
    if (phone && phone->creditApplied > 0) return true;
    if (!payment.reversalClientId) return false;
    const auto reversal = reversals.get(*payment.reversalClientId);
    return reversal && reversal->creditApplied > 0;
  }

  void expenses() {
    for (const ExpenseEntry* expense : sources_.expenses.ofShop(sources_.shopId)) {
      if (expense->amount <= 0 || !counts(expense->date)) continue;
      add(cash_book_kind::expense, expense->id, false, expense->amount, payment_token::cash, expense->date,
          std::nullopt, {.expense = expense});
    }
  }

  void repairs() {
    for (const RepairTicket& ticket : sources_.dovra.box(boxes::repairTickets).values()) {
      if (ticket.isDeleted || !ticket.isPaid || !ticket.deliveredAt || !counts(*ticket.deliveredAt)) continue;
      if (!belongs(ticket.shopId, sources_.shopId)) continue;
      const Rupees amount = ticket.finalCost.value_or(ticket.estimatedCost.value_or(0));
      if (amount < 1) continue;
      add(cash_book_kind::repair, ticket.clientId, true, amount, payment_token::cash, *ticket.deliveredAt, std::nullopt,
          {.record = &ticket});
    }
  }

  void refunds() {
    for (const SaleReversal& reversal : sources_.dovra.box(boxes::saleReversals).values()) {
      if (reversal.isDeleted || reversal.settlement != settlement_kind::refund || reversal.settlementAmount <= 0) {
        continue;
      }
      if (!belongs(reversal.shopId, sources_.shopId) || !counts(reversal.reversedAt)) continue;
      add(cash_book_kind::refund, reversal.clientId, false, reversal.settlementAmount, payment_token::cash,
          reversal.reversedAt, reversal.phoneClientId, {.record = &reversal});
    }
  }

  void supplierReturns() {
    const Box<PhoneRecord>& phones = sources_.dovra.box(boxes::phones);
    for (const PurchaseReturnEntry& entry : sources_.dovra.box(boxes::purchaseReturns).values()) {
      if (entry.isDeleted || entry.settlement != return_settlement::refund || entry.settlementAmount <= 0) continue;
      if (!belongs(entry.shopId, sources_.shopId) || !counts(entry.returnedAt)) continue;
      const auto phone = phones.get(entry.phoneClientId);
      add(cash_book_kind::supplierReturn, entry.clientId, true, entry.settlementAmount, payment_token::cash,
          entry.returnedAt, std::nullopt, {.record = &entry, .phone = phone.get()});
    }
  }

  void movements() {
    for (const StockMovement& movement : sources_.dovra.box(boxes::stockMovements).values()) {
      if (movement.isDeleted || !belongs(movement.shopId, sources_.shopId) || !counts(movement.date)) continue;
      if (movement.kind == movement_kind::sale) {
        // The invoice's own entries carry the payments of its bill.
        if (movement.billId && billsOnInvoices_.contains(*movement.billId)) continue;
        const QString& group = movement.billId ? *movement.billId : movement.clientId;
        auto found = groupOf_.constFind(group);
        if (found == groupOf_.cend()) {
          found = groupOf_.insert(group, groups_.size());
          groups_.push_back({group, {}});
        }
        groups_[*found].second.push_back(&movement);
        continue;
      }
      const QString* kind = movement.kind == movement_kind::returnIn    ? &cash_book_kind::accessoryRefund
                            : movement.kind == movement_kind::returnOut ? &cash_book_kind::accessorySupplierReturn
                            : movement.kind == movement_kind::purchase  ? &cash_book_kind::accessoryPurchase
                                                                        : nullptr;
      if (!kind) continue;
      const Rupees amount = movementValue(movement);
      if (amount < 1) continue;
      add(*kind, movement.clientId, kind == &cash_book_kind::accessorySupplierReturn, amount,
          payment_token::normalized(movement.paymentMethod), movement.date, std::nullopt, {.record = &movement});
    }
  }

  void accessorySales() {
    for (const auto& [group, lines] : groups_) {
      Rupees total = 0;
      for (const StockMovement* line : lines) total += line->total();
      if (total < 1) continue;
      const StockMovement& first = *lines.front();
      add(cash_book_kind::accessorySale, group, true, total, payment_token::normalized(first.paymentMethod), first.date,
          std::nullopt, {.record = &first, .count = qsizetype(lines.size())});
    }
  }

  const CashBookSources& sources_;
  const DateTime start_;
  std::vector<CashBookEntry> entries_;
  QSet<QString> phonesOnInvoices_;
  QSet<QString> billsOnInvoices_;
  QHash<QString, size_t> groupOf_;
  std::vector<std::pair<QString, std::vector<const StockMovement*>>> groups_;
};

QString productName(const StockMovement& movement, DovraService& dovra) {
  const auto product = dovra.box(boxes::products).get(movement.productId);
  return product ? product->name : u"accessory"_s;
}

/// The party type of an accessory movement's party, who may not have been named.
OptionalText namedParty(const OptionalText& name, const QString& type) {
  return present(name) ? OptionalText(type) : std::nullopt;
}

}  // namespace

QString CashBook::idOf(QStringView kind, QStringView source, Rupees amount, QStringView method) {
  return u"cb:" % kind % u':' % source % u':' % QString::number(amount) % u':' % method;
}

bool CashBook::isAuto(const Voucher& voucher) {
  return isAutoId(voucher.clientId);
}

QString CashBook::phoneOfSaleSource(QStringView source) {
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
  return (phone.brand + u' ' + phone.model).trimmed();
}

std::vector<CashBookEntry> CashBook::plan(const CashBookSources& sources) {
  return Planner(sources).run();
}

CashBookTexts CashBook::textsOf(const CashBookEntry& entry, const CashBookSources& sources) {
  using namespace cash_book_kind;
  const QString& kind = entry.kind;
  const CashBookEntry::Origin& origin = entry.origin;
  if (kind == invoice) {
    const auto& bill = static_cast<const Invoice&>(*origin.record);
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
    const ExpenseEntry& spent = *origin.expense;
    const QString detail = orEmpty(spent.description);
    return {detail.isEmpty() ? spent.category : spent.category + u" — "_s + detail, {}, {}, {}};
  }
  if (kind == repair) {
    const auto& ticket = static_cast<const RepairTicket&>(*origin.record);
    QStringList device;
    for (const OptionalText& part : {ticket.deviceBrand, ticket.deviceModel}) {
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
    const QString label = present(returned.phoneLabel).value_or(origin.phone ? phoneLabel(*origin.phone) : u"phone"_s);
    return {u"Returned "_s + label + u" to supplier"_s, present(returned.sellerName), present(returned.sellerPhone),
            party_type::supplier};
  }
  const auto& movement = static_cast<const StockMovement&>(*origin.record);
  const QString product = productName(movement, sources.dovra);
  if (kind == accessoryRefund) {
    return {u"Refund: "_s + QString::number(movement.quantity) + u" × "_s + product, present(movement.partyName),
            present(movement.partyPhone), party_type::customer};
  }
  if (kind == accessorySupplierReturn) {
    return {u"Returned "_s + QString::number(-movement.quantity) + u" × "_s + product + u" to supplier"_s,
            present(movement.partyName), present(movement.partyPhone),
            namedParty(movement.partyName, party_type::supplier)};
  }
  if (kind == accessoryPurchase) {
    return {u"Bought "_s + QString::number(movement.quantity) + u" × "_s + product, present(movement.partyName),
            present(movement.partyPhone), namedParty(movement.partyName, party_type::supplier)};
  }
  const QString sold = origin.count == 1 ? QString::number(-movement.quantity) + u" × "_s + product
                                         : QString::number(origin.count) + u" accessories"_s;
  return {u"Sold "_s + sold, present(movement.partyName), present(movement.partyPhone),
          namedParty(movement.partyName, party_type::customer)};
}

}  // namespace kelvaro
