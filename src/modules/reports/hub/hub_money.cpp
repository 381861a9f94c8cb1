/*
 * Works out how much money sales, qist payments, returns and purchases moved, reading one
 * `HubData` snapshot. The `HubMoneyRule` constructor splits what each counted invoice was paid
 * among its phones and bill lines, and `saleIn` then reads those shares, falling back to the
 * record's own figures. The free functions build rows: `hubInstalments` for payments still
 * standing, `returnedPlanMoney` for payments and settlements of returned sales,
 * `returnedPurchases` for returns to suppliers. Shares are keyed by record address and rows hold
 * pointers into the snapshot, so the snapshot must outlive both.
 */
#include "modules/reports/hub/hub_money.h"

#include <algorithm>
#include <optional>

#include "data/models/sale_reversal.h"
#include "l10n/app_trans.h"
#include "modules/accounting/cash_book_rules.h"
#include "modules/branches/phone_location.h"
#include "modules/products/movement_value.h"
#include "modules/reports/hub/hub_reports.h"
#include "modules/sales/invoice_book.h"
#include "platform/parallel.h"

namespace kelvaro {

namespace {

// Compared with the stored note as it is, so it is not translated, unlike the labels further down.
const QString creditAppliedNote = u"Credit applied"_s;

/// Store credit set against a qist sale moves no money, as the cash book counts it.
bool isUsedCredit(const HubData& data, const InstallmentEntry& payment, const PhoneRecord* phone) {
  if (payment.note != creditAppliedNote) return false;
  // A caller without the phone passes null, and then only the payment's reversal can show that
  // credit was used.
  if (phone && phone->creditApplied > 0) return true;
  if (!payment.reversalClientId) return false;
  const SaleReversal* reversal = data.reversal(*payment.reversalClientId);
  return reversal && reversal->creditApplied > 0;
}

QString labelOf(const SaleReversal& reversal) {
  return reversal.phoneLabel && !reversal.phoneLabel->isEmpty() ? *reversal.phoneLabel : "Returned phone"_tr.tr();
}

}  // namespace

HubMoneyRule::HubMoneyRule(const HubData& data) {
  // Asked for here, under the snapshot's lock: the cores below read them and ask the snapshot nothing. A phone of
  // another branch is not among the snapshot's: the stored one tells its price.
  const SalesReturns& returns = data.returns();
  const QHash<QString, const PhoneRecord*>& snapshotPhones = data.shownPhones();
  const QHash<QString, HubData::BillLines>& billLines = data.linesByBill().of;
  QSet<QString> everReturned;
  // Deleted reversals count here too: the set only rules out invoices that need no closer look,
  // and `returnedPhoneIds` decides for the rest.
  for (const auto& reversal : data.reversals()) everReturned.insert(reversal->phoneClientId);

  // What one invoice paid for each of its phones and lines, in its order, by the snapshot's record (none for a
  // phone of another branch, whose share no report asks for but which takes its part of the payment); none when a
  // phone of it is not the snapshot's, whose price only the snapshot's stored phones tell.
  struct Share {
    const PhoneRecord* phone = nullptr;
    const StockMovement* line = nullptr;
    Rupees amount = 0;
  };
  // The payment is handed out in order, phones before bill lines, until it runs out. With a
  // trade-in of 5,000 and 10,000 paid, phones priced 12,000 and 8,000 get 12,000 and 3,000, and
  // the bill's lines get 0.
  const auto sharesOf = [&](const Invoice& invoice, auto storedPrice) -> std::optional<std::vector<Share>> {
    std::vector<Share> shares;
    Rupees left = invoice.tradeInValue;
    for (const Rupees amount : invoice.payAmounts) left += std::max<Rupees>(0, amount);
    const auto take = [&](Rupees amount) {
      // The inner `max` keeps the upper bound from falling below the lower one, which `std::clamp`
      // requires; a negative price takes nothing.
      const Rupees taken = std::clamp<Rupees>(amount, 0, std::max<Rupees>(0, left));
      left -= taken;
      return taken;
    };
    const bool mayHaveReturns =
        std::ranges::any_of(invoice.phoneIds, [&](const QString& id) { return everReturned.contains(id); });
    const QSet<QString> returned = mayHaveReturns ? InvoiceBook::returnedPhoneIds(invoice, returns) : QSet<QString>();
    for (const QString& phoneId : invoice.phoneIds) {
      // A returned phone takes no share, so the payment goes to what stayed sold.
      if (returned.contains(phoneId)) continue;
      const PhoneRecord* phone = snapshotPhones.value(phoneId);
      Rupees price = 0;
      if (phone) {
        price = phone->sellPrice.value_or(0);
      } else if (const std::optional<Rupees> stored = storedPrice(phoneId)) {
        price = *stored;
      } else {
        // Gives up on the whole invoice, since the shares after this phone depend on its price.
        return std::nullopt;
      }
      shares.push_back({.phone = phone, .amount = take(price)});
    }
    if (!invoice.stockBillId) return shares;
    const auto lines = billLines.constFind(*invoice.stockBillId);
    if (lines == billLines.cend()) return shares;
    for (const StockMovement* line : lines->sales) shares.push_back({.line = line, .amount = take(line->total())});
    return shares;
  };

  // Each invoice on its own, in slices on several cores: looking its phones and lines up is most of the rule's
  // making on a large shop, and waits mostly for memory.
  const Records<Invoice>& invoices = data.invoiceRecords();
  const auto counts = [&](const Invoice& invoice) {
    return !invoice.isCancelled && (data.shopId().isEmpty() || invoice.shopId == data.shopId());
  };
  // The count of slices is rounded up: 10,000 invoices make 3, the last covering 8,192 to 9,999.
  constexpr size_t slice = 4096;
  std::vector<std::optional<std::vector<Share>>> shares(invoices.size());
  // Each slice writes only its own elements of `shares`, sized beforehand, so the slices need no
  // lock among themselves. An invoice with an unknown price stays empty for the pass below.
  forEachInParallel((invoices.size() + slice - 1) / slice, [&](size_t at) {
    for (size_t i = at * slice; i < std::min(invoices.size(), (at + 1) * slice); ++i) {
      if (!counts(*invoices[i])) continue;
      shares[i] = sharesOf(*invoices[i], [](const QString&) { return std::optional<Rupees>(); });
    }
  });
  // Used only on the calling thread: `storedPhone` may take the snapshot's lock, which is
  // recursive only for the thread that holds it. A missing phone counts as 0, so this pass always
  // yields shares and the dereference below has a value.
  const auto storedPrice = [&](const QString& phoneId) {
    const PhoneRecord* stored = data.storedPhone(phoneId);
    return std::optional<Rupees>(stored ? stored->sellPrice.value_or(0) : 0);
  };
  size_t phones = 0;
  size_t lines = 0;
  for (size_t i = 0; i < invoices.size(); ++i) {
    if (!counts(*invoices[i])) continue;
    if (!shares[i]) shares[i] = sharesOf(*invoices[i], storedPrice);
    for (const Share& share : *shares[i]) {
      if (share.phone) ++phones;
      if (share.line) ++lines;
    }
  }
  // In the invoices' order, so that a later invoice of the same phone wins; the phones and the lines on two cores.
  const auto fill = [&](auto& invoiced, auto Share::* record, size_t count) {
    invoiced.reserve(qsizetype(count));
    for (const auto& found : shares) {
      if (!found) continue;
      for (const Share& share : *found) {
        // A share of another branch's phone has neither record and is skipped here, after it has
        // taken its part of the payment.
        if (share.*record) invoiced.insert(share.*record, share.amount);
      }
    }
  };
  bothInParallel([&] { fill(invoicedPhones_, &Share::phone, phones); },
                 [&] { fill(invoicedLines_, &Share::line, lines); });
}

// Expects the snapshot's own record, as a copy has another address and would miss its share. An
// invoiced phone that got nothing is still found and gives 0, not its price. A qist phone without
// a share gives 0 because its payments are counted by `hubInstalments`. Otherwise credit is taken
// off: 20,000 with 5,000 of credit gives 15,000, and credit above the price gives 0.
Rupees HubMoneyRule::saleIn(const PhoneRecord& phone) const {
  const auto invoiced = invoicedPhones_.constFind(&phone);
  if (invoiced != invoicedPhones_.cend()) return *invoiced;
  if (phone.isInstallment) return 0;
  return std::max<Rupees>(0, phone.sellPrice.value_or(0) - phone.creditApplied);
}

Rupees HubMoneyRule::saleIn(const StockMovement& movement) const {
  const auto invoiced = invoicedLines_.constFind(&movement);
  return invoiced != invoicedLines_.cend() ? *invoiced : movementValue(movement);
}

// The supplier credit used is held between 0 and the price: 30,000 with 5,000 of credit gives
// 25,000, with 40,000 it gives 0.
Rupees HubMoneyRule::purchaseOut(const PhoneRecord& phone) {
  return phone.buyPrice -
         std::clamp<Rupees>(phone.purchaseCreditAmount.value_or(0), 0, std::max<Rupees>(0, phone.buyPrice));
}

std::vector<HubInstalment> hubInstalments(const HubData& data, const HubQuery& query) {
  const HubRange range(query);
  std::vector<HubInstalment> found;
  for (Shared<InstallmentEntry>& entry : data.installmentsDated(range.from(), range.until())) {
    // Payments tied to a reversal are left to `returnedPlanMoney`; taking them here too would
    // count them twice.
    if (entry->isDeleted || entry->reversalClientId) continue;
    const PhoneRecord* phone = data.shownPhone(entry->phoneClientId);
    if (!phone) continue;
    // A payment made from credit keeps its row, with 0 as the money in.
    const Rupees in = isUsedCredit(data, *entry, phone) ? 0 : entry->amount;
    found.push_back({std::move(entry), phone, in});
  }
  return found;
}

// Not limited to a range: the rows cover every date and carry their own in `when`.
std::vector<ReturnedMoney> returnedPlanMoney(const HubData& data) {
  Records<SaleReversal> reversals;
  QHash<QString, qsizetype> byId;
  for (const auto& reversal : data.reversals()) {
    if (reversal->isDeleted || (!data.shopId().isEmpty() && reversal->shopId != data.shopId())) continue;
    byId.insert(reversal->clientId, qsizetype(reversals.size()));
    reversals.push_back(reversal);
  }
  std::vector<ReturnedMoney> lines;
  if (reversals.empty()) return lines;

  const QString laterNote = "Plan returned later"_tr;
  std::vector<bool> paidLater(reversals.size(), false);
  const auto& byPhone = data.installmentsByPhone();
  QSet<QString> phonesSeen;
  for (const auto& reversal : reversals) {
    // A phone sold and returned twice has two reversals but one list of instalments, so it is
    // walked once, or its payments would be listed twice.
    if (phonesSeen.contains(reversal->phoneClientId)) continue;
    phonesSeen.insert(reversal->phoneClientId);
    const auto entries = byPhone.constFind(reversal->phoneClientId);
    if (entries == byPhone.cend()) continue;
    for (const InstallmentEntry* entry : *entries) {
      if (!entry->reversalClientId) continue;
      const auto at = byId.constFind(*entry->reversalClientId);
      if (at == byId.cend()) continue;
      // The payment goes to the reversal it names, which need not be the one the loop stands at.
      const SaleReversal& owner = *reversals[size_t(*at)];
      paidLater[size_t(*at)] = true;
      lines.push_back({.details = labelOf(owner),
                       .inAmt = isUsedCredit(data, *entry, nullptr) ? 0 : entry->amount,
                       .note = laterNote,
                       .party = owner.buyerName.value_or(QString()),
                       .type = u"Qist payment"_s,
                       .when = hubWhen(entry->paymentDate, entry->createdAt)});
    }
  }

  const QString returnedNote = "Sale returned"_tr;
  const QString creditNote = "Kept on the customer's account"_tr;
  const QString adjustedNote = "Settled outside Kelvaro"_tr;
  for (size_t at = 0; at < reversals.size(); ++at) {
    const SaleReversal& reversal = *reversals[at];
    // A settlement gets a row only where money came in before it: a sale without a plan, unless it
    // was adjusted or settled for less than 1, or a plan with a payment listed above.
    const bool taken = (!reversal.wasInstallment && reversal.settlementAmount >= 1 &&
                        reversal.settlement != settlement_kind::adjust) ||
                       (paidLater[at] && reversal.installmentPaid >= 1);
    if (!taken) continue;
    ReturnedMoney line{
        .details = labelOf(reversal), .party = reversal.buyerName.value_or(QString()), .when = reversal.reversedAt};
    const QString amount = u": PKR "_s + hubNumber(reversal.settlementAmount);
    if (reversal.settlement == settlement_kind::refund) {
      // Reached by plans, whose settlement may be 0; a credit or adjusted row is still made then.
      if (reversal.settlementAmount < 1) continue;
      line.type = u"Refund"_s;
      line.outAmt = reversal.settlementAmount;
      line.note = returnedNote;
    } else if (reversal.settlement == settlement_kind::credit) {
      // No money leaves here, so the amount stands only in the note.
      line.type = u"Held as credit"_s;
      line.note = creditNote + amount;
    } else {
      line.type = u"Adjusted"_s;
      line.note = adjustedNote + amount;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<ReturnedPurchase> returnedPurchases(const HubData& data) {
  const OptionalText& branch = data.branch();
  std::vector<ReturnedPurchase> found;
  for (const auto& entry : data.purchaseReturns()) {
    if (entry->isDeleted || (!data.shopId().isEmpty() && entry->shopId != data.shopId())) continue;
    const PhoneRecord* phone = data.storedPhone(entry->phoneClientId);
    // Only a deleted phone of the snapshot's shop, and of its branch when one is shown, is
    // attached. The return itself is listed either way, so readers must expect a null phone.
    if (phone && (!phone->isDeleted || (!data.shopId().isEmpty() && phone->shopId != data.shopId()))) phone = nullptr;
    if (phone && branch && !PhoneLocation::isAt(data.locations(), *phone, *branch)) phone = nullptr;
    found.push_back({phone, entry});
  }
  return found;
}

}  // namespace kelvaro
