/*
 * Works out what customers still owe on their invoices, which collections paid them and what came
 * back, and cancels invoices of the current day. Records are grouped by customer key; within a
 * group, the returns first lower an invoice's due, then the customer's collections are spent on
 * the invoices oldest first, which yields either the remaining dues or the voucher parts. The
 * static functions work on records passed in, while the members fetch them from the store and hand
 * them on. Maps for a whole shop are kept in figures_, which figuresOf checks against the boxes'
 * revisions before a member reads them.
 */
#include "modules/sales/invoice_book.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/branches/branches.h"
#include "core/services/audit_log.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "data/automatic_voucher_id.h"
#include "data/models/party_type.h"
#include "data/party_key.h"
#include "data/record_indexes.h"
#include "l10n/app_trans.h"
#include "modules/accounting/voucher_numbers.h"
#include "modules/products/movement_value.h"
#include "platform/clock.h"
#include "platform/parallel.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

Box<Invoice>& invoicesIn(const DovraService& dovra) {
  return dovra.box(boxes::invoices);
}
Box<Voucher>& vouchersIn(const DovraService& dovra) {
  return dovra.box(boxes::vouchers);
}

// An empty shopId stands for every shop. The order of the arguments matters: a record with an
// empty shop matches only when shopId is empty too.
bool inShop(const QString& recordShop, const QString& shopId) {
  return shopId.isEmpty() || recordShop == shopId;
}

/// A sum of fractions held exactly, so that thirds of a bill's lines add up to what they are before the sum is
/// rounded once. Fractions whose common denominator would grow too large are added approximately.
class ExactSum {
public:
  /// Adds `numerator` ÷ `denominator`; the denominator is above 0.
  void add(__int128 numerator, __int128 denominator) {
    // Division truncates toward zero, so a negative remainder is moved up by one denominator and
    // the quotient down by one. -7 ÷ 2 first gives -3 and -1, then -4 and 1, which keeps the
    // fraction part from going below 0.
    __int128 quotient = numerator / denominator;
    __int128 remainder = numerator % denominator;
    if (remainder < 0) remainder += denominator, --quotient;
    whole_ += quotient;
    if (remainder == 0) return;
    // Comparing before multiplying keeps the common denominator at or below limit. Both scaled
    // numerators then stay below that denominator, so their sum cannot overflow.
    const __int128 common = denominator_ / gcd(denominator_, denominator);
    if (common > limit / denominator) {
      // Only the fraction goes to the approximate part; the quotient has already been added to
      // whole_ exactly.
      spilled_ += static_cast<long double>(remainder) / static_cast<long double>(denominator);
      return;
    }
    const __int128 lcm = common * denominator;
    // With 1/2 held and 2/3 added, the common denominator is 6 and the numerator 1·3 + 2·2 = 7;
    // the next lines carry 1 into whole_ and leave 1/6.
    numerator_ = numerator_ * (lcm / denominator_) + remainder * (lcm / denominator);
    denominator_ = lcm;
    whole_ += numerator_ / denominator_;
    numerator_ %= denominator_;
    // Reducing to lowest terms keeps the denominator small, so later additions stay exact for
    // longer. A zero numerator divides by the whole denominator and returns the fraction to 0/1.
    const __int128 divisor = numerator_ == 0 ? denominator_ : gcd(numerator_, denominator_);
    numerator_ /= divisor;
    denominator_ /= divisor;
  }

  /// To the nearest whole number, halves away from zero.
  Rupees rounded() const {
    // Spilled fractions are above 0, so the sum differs from 0 as soon as one was spilled. The
    // result is then approximate as a whole, though still rounded with halves away from zero.
    if (spilled_ != 0) {
      const long double value = static_cast<long double>(whole_) +
                                static_cast<long double>(numerator_) / static_cast<long double>(denominator_) +
                                spilled_;
      return Rupees(std::llroundl(value));
    }
    // The fraction is in [0, 1): a half rounds up from a whole at or above 0, down (away from zero) below it.
    const bool up = whole_ >= 0 ? 2 * numerator_ >= denominator_ : 2 * numerator_ > denominator_;
    // 2.5 is held as 2 and 1/2 and gives 3; -2.5 is held as -3 and 1/2, where the strict
    // comparison does not round up, so it gives -3.
    return Rupees(whole_ + (up ? 1 : 0));
  }

private:
  static constexpr __int128 limit = 1'000'000'000'000'000'000;

  // Euclid's method. The callers pass a denominator of at least 1 as one of the two numbers, so
  // the result is at least 1 and can be divided by.
  static __int128 gcd(__int128 a, __int128 b) {
    while (b != 0) a = std::exchange(b, a % b);
    return a < 0 ? -a : a;
  }

  // The sum is whole_ + numerator_ ÷ denominator_ + spilled_. Between calls the fraction is in [0,
  // 1) and in lowest terms, which add and rounded both depend on.
  __int128 whole_ = 0;
  __int128 numerator_ = 0;
  __int128 denominator_ = 1;
  long double spilled_ = 0;
};

/// The live movements of the invoice's bill; none without a bill.
Records<StockMovement> liveBillMovements(const Invoice& invoice, const SalesReturns& returns) {
  if (!invoice.stockBillId) return {};
  Records<StockMovement> movements = returns.movementsOf(*invoice.stockBillId);
  // Deleted movements stay in the store with a flag, as voidInvoice leaves them, so they have to
  // be dropped here before anything is summed.
  std::erase_if(movements, [](const Shared<StockMovement>& movement) { return movement->isDeleted; });
  return movements;
}

QuantityMap quantitiesOf(const Records<StockMovement>& movements, const QString& kind) {
  QuantityMap quantities;
  for (const Shared<StockMovement>& movement : movements) {
    // Signs are dropped so that sold and returned quantities can be compared directly. Several
    // lines of one product are added together.
    if (movement->kind == kind) quantities[movement->productId] += std::abs(movement->quantity);
  }
  return quantities;
}

BillPrices pricesOf(const Records<StockMovement>& movements) {
  BillPrices prices;
  for (const Shared<StockMovement>& movement : movements) {
    if (movement->kind != movement_kind::sale) continue;
    // Lines of one product at different prices blend into an average: 2 units for 100 and 1 unit
    // for 80 are kept as 180 for 3, or 60 each.
    BillPrice& price = prices[movement->productId];
    price.amount += movement->total();
    price.quantity += std::abs(movement->quantity);
  }
  return prices;
}

// Values each returned product at its average price on the bill and rounds only the total. Three
// products, each with 1 of 3 units back from a line of 100, come to 100; rounding each one first
// would give 99.
Rupees valueOfReturned(const QuantityMap& returned, const BillPrices& prices) {
  ExactSum sum;
  for (const auto& [productId, quantity] : returned) {
    const auto price = prices.find(productId);
    // A product that came back without a sale line on the bill has no price here and adds nothing.
    // The check on the quantity also keeps the denominator above 0, as ExactSum requires.
    if (price == prices.end() || price->second.quantity == 0) continue;
    // The product is taken in 128 bits, so a large quantity times a large amount does not overflow
    // before the division.
    sum.add(__int128(quantity) * price->second.amount, price->second.quantity);
  }
  return sum.rounded();
}

/// The invoices that collections are applied to, oldest first: live, and with something left to pay at the sale.
Records<Invoice> candidatesOf(const Records<Invoice>& invoices) {
  Records<Invoice> candidates;
  for (const Shared<Invoice>& invoice : invoices) {
    // The test is on the due before returns. Returns may still cover the balance, so callers work
    // out owed for each candidate and must cope with 0 or less.
    if (!invoice->isCancelled && invoice->due() > 0) candidates.push_back(invoice);
  }
  // dueByInvoice and collectionsByInvoice both take this order, so they spend the money on the
  // same invoices. The sort is stable, so invoices of equal date stay in the order given.
  stableSort(candidates, [](const Shared<Invoice>& a, const Shared<Invoice>& b) { return a->date < b->date; });
  return candidates;
}

// The sequence of an invoice number, kept by the store as the highest of its group: the shop and the year, and every
// shop together and the year.
const QChar keySeparator = u'\x1f';

QString numberGroup(const std::optional<QString>& shopId, QStringView year) {
  // The leading letter keeps the group of a shop with an empty id apart from the group of all
  // shops together. The separators keep the end of the shop id from running into the year.
  return (shopId ? u"s"_s + *shopId : u"a"_s) + keySeparator + year.toString() + keySeparator;
}

/// The year text and the sequence of "INV-<year>-<sequence>"; none when the number has no such form or its
/// sequence is not a whole number above 0 of at most 18 digits.
std::optional<std::pair<QStringView, qint64>> sequenceOf(QStringView number) {
  if (!number.startsWith(u"INV-")) return std::nullopt;
  // The first dash after the prefix ends the year, which is not itself checked. "INV-2026-0042"
  // gives "2026" and 42; a further dash would land in the tail and fail the digit test.
  const qsizetype dash = number.indexOf(u'-', 4);
  if (dash < 0) return std::nullopt;
  const QStringView tail = number.sliced(dash + 1);
  if (tail.isEmpty() || tail.size() > 64 ||
      !std::ranges::all_of(tail, [](QChar c) { return c >= u'0' && c <= u'9'; })) {
    return std::nullopt;
  }
  bool ok = false;
  const qint64 sequence = tail.toLongLong(&ok);
  // The cap of 18 digits leaves room in a qint64 for nextNumber to add 1.
  if (!ok || sequence <= 0 || sequence > 999'999'999'999'999'999) return std::nullopt;
  // The year is a view into the number passed in, so it must not be kept longer than that text.
  return std::pair(number.sliced(4, dash - 4), sequence);
}

const HighestBoxIndex& invoiceNumbers(Box<Invoice>& invoices) {
  return invoices.addHighestIndex(
      u"invoices.number"_s, [](const Invoice& invoice, std::vector<GroupedNumber>& numbers) {
        // A number of another form joins no group. Cancellation is not looked at, so the number of
        // a cancelled invoice still counts as used.
        const auto sequence = sequenceOf(invoice.number);
        if (!sequence) return;
        // Nearly every invoice is of the shop and the year of the one before: their groups are shared rather than made
        // again for each, on each thread that fills the index.
        thread_local QString lastShop;
        thread_local QString lastYear;
        thread_local IndexKey ofShop;
        thread_local IndexKey ofEveryShop;
        thread_local bool made = false;
        // The flag forces the groups to be made for the first invoice on each thread. Without it,
        // "INV--5" in a shop with an empty id would equal the empty starting values and be filed
        // under empty keys.
        if (!std::exchange(made, true) || lastShop != invoice.shopId || lastYear != sequence->first) {
          lastShop = invoice.shopId;
          // The year is copied because the view points into the invoice's number, while this
          // variable lives on across invoices.
          lastYear = sequence->first.toString();
          ofShop = numberGroup(invoice.shopId, sequence->first);
          ofEveryShop = numberGroup(std::nullopt, sequence->first);
        }
        numbers.push_back({ofShop, sequence->second});
        numbers.push_back({ofEveryShop, sequence->second});
      });
}

/// The store, with every lookup that the book reads added to its boxes, filled side by side on several cores: on a
/// large shop they are most of the book's making, which comes at the program's start. The vouchers' numbers come
/// along, for the accounting book, which is always made over this one and would otherwise fill them alone after it.
DovraService& withLookups(DovraService& dovra) {
  Box<Invoice>& invoices = invoicesIn(dovra);
  Box<Voucher>& vouchers = vouchersIn(dovra);
  Box<SaleReversal>& reversals = dovra.box(boxes::saleReversals);
  Box<StockMovement>& movements = dovra.box(boxes::stockMovements);
  // Several of these tasks add an index to the same box at the same time, so a lookup added to the
  // list must allow that.
  const std::array<std::function<void()>, 7> makes = {
      [&] { invoiceNumbers(invoices); },
      [&] { VoucherNumbers::follow(vouchers); },
      [&] { record_index::vouchersByParty(vouchers); },
      [&] { record_index::invoicesByPhone(invoices); },
      [&] { record_index::invoicesByCustomer(invoices); },
      [&] { record_index::movementsByBill(movements); },
      [&] { record_index::reversalsByPhone(reversals); },
  };
  // The tasks refer to local variables, so all of them have to finish before this function
  // returns.
  forEachInParallel(makes.size(), [&](size_t at) { makes[at](); });
  return dovra;
}

}  // namespace

QSet<QString> InvoiceReturn::phoneIds() const {
  QSet<QString> ids;
  for (const Shared<SaleReversal>& reversal : reversals) ids.insert(reversal->phoneClientId);
  return ids;
}

// dovra_ is declared before returns_, so the lookups are in place before the returns reader is
// constructed.
InvoiceBook::InvoiceBook(DovraService& dovra) : dovra_(withLookups(dovra)), returns_(dovra) {}

// The arguments change places here: partyKeyOf takes the phone first, this function the name.
OptionalText InvoiceBook::customerKey(const OptionalText& name, const OptionalText& phone) {
  return partyKeyOf(phone, name);
}

// customerGroups, groupsOf and collectedOn all choose vouchers by this test, so the maps for a
// whole shop and the lookups for single customers count the same money.
bool InvoiceBook::isCollection(const Voucher& voucher) {
  return !voucher.isDeleted && voucher.type == voucher_type::receive && voucher.partyType == party_type::customer &&
         !voucher.phoneClientId && !AutomaticVoucherId::isAutomatic(voucher.clientId);
}

QuantityMap InvoiceBook::soldAccessories(const Invoice& invoice, const SalesReturns& returns) {
  return quantitiesOf(liveBillMovements(invoice, returns), movement_kind::sale);
}

QuantityMap InvoiceBook::returnedAccessories(const Invoice& invoice, const SalesReturns& returns) {
  return quantitiesOf(liveBillMovements(invoice, returns), movement_kind::returnIn);
}

BillPrices InvoiceBook::accessoryUnitPrices(const Invoice& invoice, const SalesReturns& returns) {
  return pricesOf(liveBillMovements(invoice, returns));
}

Rupees InvoiceBook::returnedAccessoryValue(const Invoice& invoice, const SalesReturns& returns) {
  const Records<StockMovement> movements = liveBillMovements(invoice, returns);
  const QuantityMap returned = quantitiesOf(movements, movement_kind::returnIn);
  // Most bills had nothing back: their prices need no working out.
  return returned.empty() ? 0 : valueOfReturned(returned, pricesOf(movements));
}

// Gathers the phones first, then the accessories, adding to givenBack in both halves. Nothing here
// looks at isCancelled; callers leave cancelled invoices out where that matters.
InvoiceReturn InvoiceBook::returnOf(const Invoice& invoice, const SalesReturns& returns) {
  InvoiceReturn returned;
  // A phone listed twice counts once. Most bills hold a phone or two, where a look back is quicker than a set.
  const bool few = invoice.phoneIds.size() <= 8;
  QSet<QString> seen;
  for (qsizetype at = 0; at < invoice.phoneIds.size(); ++at) {
    const QString& phoneId = invoice.phoneIds[at];
    // For a short list, a first position before this one means the phone was already handled; for
    // a longer one the set answers the same question.
    if (few ? invoice.phoneIds.indexOf(phoneId) < at : seen.contains(phoneId)) continue;
    if (!few) seen.insert(phoneId);
    // A phone returned, sold again and returned again counts for each of its sales once.
    Shared<SaleReversal> earliest;
    for (Shared<SaleReversal>& reversal : returns.reversalsOf(phoneId)) {
      // A reversal from before this sale belongs to an earlier one. For a phone sold on the 1st,
      // returned on the 5th, sold again on the 10th and returned on the 12th, the first invoice
      // takes the 5th and the second the 12th.
      if (reversal->isDeleted || reversal->reversedAt < invoice.date) continue;
      if (!earliest || reversal->reversedAt < earliest->reversedAt) earliest = std::move(reversal);
    }
    if (!earliest) continue;
    returned.phoneValue += earliest->salePrice;
    // Under any other settlement the phone's value stays out of givenBack, so owed takes it off
    // the debt.
    if (earliest->settlement == settlement_kind::refund || earliest->settlement == settlement_kind::credit) {
      returned.givenBack += std::max<Rupees>(earliest->settlementAmount, 0);
    }
    returned.reversals.push_back(std::move(earliest));
  }

  const Records<StockMovement> movements = liveBillMovements(invoice, returns);
  bool anyBack = false;
  for (const Shared<StockMovement>& movement : movements) {
    if (movement->kind != movement_kind::returnIn) continue;
    anyBack = true;
    // The part of a return not kept on the customer's account was paid out.
    returned.givenBack += movementValue(*movement);
  }
  // Prices are worked out only when something came back; otherwise accessoryValue stays 0.
  if (anyBack) {
    returned.accessoryValue = valueOfReturned(quantitiesOf(movements, movement_kind::returnIn), pricesOf(movements));
  }
  return returned;
}

// Uses the same cut-off as returnOf, live and not before the sale, but only asks whether such a
// reversal exists. The two conditions must stay in step, since netTotal relies on both functions.
QSet<QString> InvoiceBook::returnedPhoneIds(const Invoice& invoice, const SalesReturns& returns) {
  QSet<QString> ids;
  for (const QString& phoneId : invoice.phoneIds) {
    const Records<SaleReversal> reversals = returns.reversalsOf(phoneId);
    if (std::ranges::any_of(reversals, [&](const Shared<SaleReversal>& reversal) {
          return !reversal->isDeleted && reversal->reversedAt >= invoice.date;
        })) {
      ids.insert(phoneId);
    }
  }
  return ids;
}

Rupees InvoiceBook::returnedValue(const Invoice& invoice, const SalesReturns& returns) {
  return returnOf(invoice, returns).value();
}

// With a due of 500 and goods worth 300 back, a refund of 100 leaves 500 - (300 - 100) = 300 owed,
// and a refund of the full 300 leaves 500. If more was given back than the goods were worth, the
// floor of 0 keeps the debt from rising.
Rupees InvoiceBook::owed(const Invoice& invoice, const SalesReturns& returns) {
  const InvoiceReturn returned = returnOf(invoice, returns);
  return invoice.due() - std::max<Rupees>(returned.value() - returned.givenBack, 0);
}

bool InvoiceBook::isFullyReturned(const Invoice& invoice, const SalesReturns& returns) {
  const Records<StockMovement> movements = liveBillMovements(invoice, returns);
  const QuantityMap sold = quantitiesOf(movements, movement_kind::sale);
  // Without this check the tests below would pass on empty lists, and an invoice with nothing to
  // trace would count as fully returned.
  if (invoice.phoneIds.isEmpty() && sold.empty()) return false;
  // Accessories were charged but no live sale line shows which ones, so their return cannot be
  // established.
  if (invoice.accessoriesTotal.value_or(0) >= 1 && sold.empty()) return false;
  const QSet<QString> returnedPhones = returnedPhoneIds(invoice, returns);
  if (!std::ranges::all_of(invoice.phoneIds, [&](const QString& id) { return returnedPhones.contains(id); })) {
    return false;
  }
  const QuantityMap returned = quantitiesOf(movements, movement_kind::returnIn);
  return std::ranges::all_of(sold, [&](const auto& line) {
    const auto back = returned.find(line.first);
    // A product missing from the returned map has had nothing back. Returning more than was sold
    // also counts as full.
    return back != returned.end() && back->second >= line.second;
  });
}

Rupees InvoiceBook::netTotal(const Invoice& invoice, const SalesReturns& returns) {
  // The returned value need not add up to the invoice total: a total of 1,050 over goods of 1,000
  // would otherwise leave 50 on an invoice that came back whole.
  if (isFullyReturned(invoice, returns)) return 0;
  return std::max<Rupees>(invoice.total - returnedValue(invoice, returns), 0);
}

// Only the remaining dues are wanted here, so the collections are pooled into one sum and their
// order plays no part.
DueMap InvoiceBook::dueByInvoice(const Records<Invoice>& invoices, const Records<Voucher>& collections,
                                 const SalesReturns& returns) {
  Rupees pool = 0;
  for (const Shared<Voucher>& voucher : collections) pool += voucher->amount;

  DueMap due;
  for (const Shared<Invoice>& invoice : candidatesOf(invoices)) {
    const Rupees owing = owed(*invoice, returns);
    // An invoice covered by its returns takes nothing from the pool, and a surplus from its
    // returns does not pass to other invoices. The check also ensures that the upper bound of the
    // clamp below is above 0.
    if (owing <= 0) continue;
    // A pool of 700 against 500 and then 400 pays the first invoice in full, which leaves it out
    // of the map, and puts 200 on the second, which stays with 200 due.
    const Rupees take = std::clamp<Rupees>(pool, 0, owing);
    pool -= take;
    if (owing - take > 0) due.insert(invoice->clientId, owing - take);
  }
  return due;
}

CollectionsMap InvoiceBook::collectionsByInvoice(const Records<Invoice>& invoices, const Records<Voucher>& collections,
                                                 const SalesReturns& returns) {
  Records<Voucher> vouchers = collections;
  stableSort(vouchers, [](const Shared<Voucher>& a, const Shared<Voucher>& b) { return a->date < b->date; });
  // left[i] is what remains of vouchers[i], so the vouchers must be sorted before this is filled
  // and not reordered afterwards.
  std::vector<Rupees> left;
  left.reserve(vouchers.size());
  for (const Shared<Voucher>& voucher : vouchers) left.push_back(voucher->amount);

  CollectionsMap paid;
  size_t first = 0;  // Vouchers before it are spent.
  for (const Shared<Invoice>& invoice : candidatesOf(invoices)) {
    Rupees remaining = owed(*invoice, returns);
    for (size_t i = first; i < vouchers.size() && remaining >= 1; ++i) {
      // Vouchers of 300 and 400 against invoices owing 500 and 400: the first invoice gets 300 and
      // 200, the second the last 200 of the second voucher. One voucher can therefore appear under
      // several invoices.
      const Rupees part = std::min(left[i], remaining);
      if (part <= 0) continue;
      left[i] -= part;
      remaining -= part;
      paid[invoice->clientId].push_back({.amount = part, .voucher = vouchers[i]});
    }
    while (first < vouchers.size() && left[first] <= 0) ++first;
  }
  return paid;
}

// Subtracts the dues as they stood at the sale, not what owed gives. Collections of 1,000 with 200
// used and dues of 500 leave 300. The floor of 0 is applied only at the end, so the order of the
// steps does not matter.
Rupees InvoiceBook::advance(const Records<Invoice>& invoices, const Records<Voucher>& collections, Rupees used) {
  Rupees left = -used;
  for (const Shared<Voucher>& voucher : collections) left += voucher->amount;
  for (const Shared<Invoice>& invoice : invoices) {
    if (!invoice->isCancelled) left -= invoice->due();
  }
  return std::max<Rupees>(left, 0);
}

OptionalText InvoiceBook::whyNotVoid(const Invoice& invoice) {
  if (invoice.isCancelled) return "This invoice is already cancelled."_tr;
  // The test is the local calendar day, not a span of 24 hours: an invoice made at 23:50 can no
  // longer be cancelled at 00:10.
  if (invoice.date.toLocal().isSameDay(Clock::now())) return std::nullopt;
  return "Only today's invoices can be cancelled. Use a sale return for older ones."_tr;
}

QString InvoiceBook::nextNumber(const QString& shopId, DateTime date) const {
  const QString year = QString::number(date.toLocal().year());
  const QString prefix = numberGroup(shopId.isEmpty() ? std::nullopt : std::optional(shopId), year);
  // A shop and year without numbered invoices has no highest value, so the first sequence is 1.
  const qint64 highest = invoiceNumbers(invoicesIn(dovra_)).highest(prefix).value_or(0);
  // Padding never shortens, so 9999 is followed by 10000. Nothing is reserved: until an invoice
  // with this number is stored, another call gives the same one.
  return u"INV-"_s + year + u"-"_s + QString::number(highest + 1).rightJustified(4, u'0');
}

Records<Invoice> InvoiceBook::live(const QString& shopId) const {
  return live(shopId, Branches::currentId(dovra_));
}

Records<Invoice> InvoiceBook::live(const QString& shopId, const OptionalText& branchId) const {
  Records<Invoice> invoices;
  for (Shared<Invoice>& invoice : recordsOf(invoicesIn(dovra_))) {
    if (invoice->isCancelled || !inShop(invoice->shopId, shopId)) continue;
    if (!Branches::matches(invoice->branchId, branchId)) continue;
    invoices.push_back(std::move(invoice));
  }
  stableSort(invoices, [](const Shared<Invoice>& a, const Shared<Invoice>& b) { return a->date > b->date; });
  return invoices;
}

std::pair<BoxRevisions, OptionalText> InvoiceBook::sources() const {
  return {BoxRevisions{&invoicesIn(dovra_), &vouchersIn(dovra_), &dovra_.box(boxes::saleReversals),
                       &dovra_.box(boxes::stockMovements)},
          Branches::currentId(dovra_)};
}

// The branch is left out of the comparison, unlike in sources, because the due and collection maps
// take in invoices of every branch.
InvoiceBook::Figures& InvoiceBook::figuresOf(const QString& shopId) const {
  const BoxRevisions now{&invoicesIn(dovra_), &vouchersIn(dovra_), &dovra_.box(boxes::saleReversals),
                         &dovra_.box(boxes::stockMovements)};
  // Assigning a fresh value empties both maps together. One shop is held at a time, so asking for
  // two shops in turn works the maps out anew each time. No lock guards figures_, so the members
  // that reach it must not run at the same time.
  if (figures_.shopId != shopId || figures_.revisions != now) figures_ = {.shopId = shopId, .revisions = now};
  return figures_;
}

ReturnsInRecords InvoiceBook::everyReturn() const {
  // Read in one pass each: cheaper than looking up every invoice's phones and bill in the boxes.
  return ReturnsInRecords(recordsOf(dovra_.box(boxes::saleReversals)), recordsOf(dovra_.box(boxes::stockMovements)));
}

QHash<QString, InvoiceBook::CustomerGroup> InvoiceBook::customerGroups(const Records<Invoice>& invoices,
                                                                       const Records<Voucher>& vouchers,
                                                                       const QString& shopId) {
  QHash<QString, CustomerGroup> groups;
  // Only this shop's receipts pay this shop's invoices. They are few among the vouchers, which are looked through
  // in stretches on other threads while the invoices are grouped.
  constexpr size_t stretch = 16384;
  // Rounds up to whole stretches: 40,000 vouchers make 3 and none make 0. The entries point into
  // vouchers, which must stay unchanged until they are joined below.
  std::vector<std::vector<std::pair<QString, const Shared<Voucher>*>>> collected((vouchers.size() + stretch - 1) /
                                                                                 stretch);
  // One task writes only groups and the other only collected, so neither needs a lock; they meet
  // in the loop after both are done.
  bothInParallel(
      [&] {
        for (const Shared<Invoice>& invoice : invoices) {
          if (invoice->isCancelled || !inShop(invoice->shopId, shopId)) continue;
          if (const OptionalText key = customerKey(invoice->customerName, invoice->customerPhone)) {
            groups[*key].invoices.push_back(invoice);
          }
        }
      },
      [&] {
        forEachInParallel(collected.size(), [&](size_t part) {
          const size_t end = std::min(vouchers.size(), (part + 1) * stretch);
          for (size_t at = part * stretch; at < end; ++at) {
            const Voucher& voucher = *vouchers[at];
            if (!isCollection(voucher) || !inShop(voucher.shopId, shopId)) continue;
            if (OptionalText key = customerKey(voucher.partyName, voucher.partyPhone)) {
              // Each stretch has its own list, made beforehand, so the threads never add to the
              // same one.
              collected[part].emplace_back(std::move(*key), &vouchers[at]);
            }
          }
        });
      });
  // Reading the stretches in order restores the order of the vouchers, which decides between
  // receipts of equal date.
  for (const auto& part : collected) {
    for (const auto& [key, voucher] : part) {
      // Looks up without inserting, so a customer with receipts but no live invoice gets no group.
      if (const auto group = groups.find(key); group != groups.end()) group->collections.push_back(*voucher);
    }
  }
  return groups;
}

QHash<QString, InvoiceBook::CustomerGroup> InvoiceBook::groupsOf(const QString& shopId,
                                                                 const QStringList& invoiceIds) const {
  Box<Invoice>& invoiceBox = invoicesIn(dovra_);
  Box<Voucher>& voucherBox = vouchersIn(dovra_);
  QHash<QString, CustomerGroup> groups;
  for (const QString& id : invoiceIds) {
    const Shared<Invoice> named = invoiceBox.get(id);
    if (!named) continue;
    const OptionalText key = customerKey(named->customerName, named->customerPhone);
    // Walk-in sales have no key, and a second invoice of a customer already handled adds nothing
    // new. The named invoice only points to its customer; whether it belongs in the group is
    // decided by the filter below.
    if (!key || groups.contains(*key)) continue;
    CustomerGroup& group = groups[*key];
    // Both indexes give their records in key order, as a walk of the boxes meets them.
    for (Shared<Invoice>& invoice : recordsAt(invoiceBox, record_index::invoicesByCustomer(invoiceBox).find(*key))) {
      if (!invoice->isCancelled && inShop(invoice->shopId, shopId)) group.invoices.push_back(std::move(invoice));
    }
    // With no live invoice there is nothing to pay, so the vouchers are not looked up. The empty
    // group stays and marks the customer as done.
    if (group.invoices.empty()) continue;
    for (Shared<Voucher>& voucher : recordsAt(voucherBox, record_index::vouchersByParty(voucherBox).find(*key))) {
      if (isCollection(*voucher) && inShop(voucher->shopId, shopId)) group.collections.push_back(std::move(voucher));
    }
  }
  return groups;
}

DueMap InvoiceBook::dueOf(const QString& shopId, const QStringList& invoiceIds) const {
  // Uses the kept map only if it has already been made. The partial result below is not stored,
  // because dueAll would then take it for the whole shop.
  if (const Figures& figures = figuresOf(shopId); figures.due) return *figures.due;
  DueMap due;
  for (const CustomerGroup& group : groupsOf(shopId, invoiceIds)) {
    // An invoice has one customer key, so the maps of two customers share no invoice and joining
    // them overwrites nothing.
    due.insert(dueByInvoice(group.invoices, group.collections, returns_));
  }
  return due;
}

CollectionsMap InvoiceBook::collectionsOf(const QString& shopId, const QStringList& invoiceIds) const {
  if (const Figures& figures = figuresOf(shopId); figures.collections) return *figures.collections;
  CollectionsMap collections;
  for (const CustomerGroup& group : groupsOf(shopId, invoiceIds)) {
    collections.insert(collectionsByInvoice(group.invoices, group.collections, returns_));
  }
  return collections;
}

DueMap InvoiceBook::dueAll(const QString& shopId) const {
  Figures& figures = figuresOf(shopId);
  // The two maps are filled separately, so asking for the dues does not make the collections. The
  // returns are gathered only when the map has to be worked out.
  if (!figures.due) {
    figures.due = dueAll(recordsOf(invoicesIn(dovra_)), recordsOf(vouchersIn(dovra_)), everyReturn(), shopId);
  }
  return *figures.due;
}

CollectionsMap InvoiceBook::collectionsAll(const QString& shopId) const {
  Figures& figures = figuresOf(shopId);
  if (!figures.collections) {
    figures.collections =
        collectionsAll(recordsOf(invoicesIn(dovra_)), recordsOf(vouchersIn(dovra_)), everyReturn(), shopId);
  }
  return *figures.collections;
}

template <class Map>
Map InvoiceBook::byCustomer(const QHash<QString, CustomerGroup>& groups,
                            Map (*ofCustomer)(const Records<Invoice>&, const Records<Voucher>&, const SalesReturns&),
                            const SalesReturns& returns) {
  // A list of pointers gives the parallel loop access by position; the groups must not change
  // while it is in use.
  std::vector<const CustomerGroup*> each;
  each.reserve(size_t(groups.size()));
  for (const CustomerGroup& group : groups) each.push_back(&group);
  // Sized beforehand so that each task writes only its own slot. All of them read the same returns
  // at once, so that object must allow reading from several threads.
  std::vector<Map> made(each.size());
  forEachInParallel(each.size(),
                    [&](size_t at) { made[at] = ofCustomer(each[at]->invoices, each[at]->collections, returns); });
  Map joined;
  for (const Map& map : made) joined.insert(map);
  return joined;
}

DueMap InvoiceBook::dueAll(const Records<Invoice>& invoices, const Records<Voucher>& vouchers,
                           const SalesReturns& returns, const QString& shopId) {
  return byCustomer(customerGroups(invoices, vouchers, shopId), &dueByInvoice, returns);
}

CollectionsMap InvoiceBook::collectionsAll(const Records<Invoice>& invoices, const Records<Voucher>& vouchers,
                                           const SalesReturns& returns, const QString& shopId) {
  return byCustomer(customerGroups(invoices, vouchers, shopId), &collectionsByInvoice, returns);
}

std::pair<DueMap, CollectionsMap> InvoiceBook::dueAndCollectionsAll(const Records<Invoice>& invoices,
                                                                    const Records<Voucher>& vouchers,
                                                                    const SalesReturns& returns,
                                                                    const QString& shopId) {
  // Both halves only read this one grouping, and each writes its own member of the pair.
  const QHash<QString, CustomerGroup> groups = customerGroups(invoices, vouchers, shopId);
  std::pair<DueMap, CollectionsMap> both;
  bothInParallel([&] { both.first = byCustomer(groups, &dueByInvoice, returns); },
                 [&] { both.second = byCustomer(groups, &collectionsByInvoice, returns); });
  return both;
}

std::vector<Collected> InvoiceBook::collectedOn(const Invoice& invoice) const {
  const OptionalText key = customerKey(invoice.customerName, invoice.customerPhone);
  if (!key) return {};
  Box<Invoice>& invoiceBox = invoicesIn(dovra_);
  Records<Invoice> invoices = recordsAt(invoiceBox, record_index::invoicesByCustomer(invoiceBox).find(*key));
  // The shop must match exactly here; an empty shop does not stand for every shop. Cancelled
  // invoices may remain, since candidatesOf drops them.
  std::erase_if(invoices, [&](const Shared<Invoice>& other) { return other->shopId != invoice.shopId; });
  Box<Voucher>& voucherBox = vouchersIn(dovra_);
  Records<Voucher> collections = recordsAt(voucherBox, record_index::vouchersByParty(voucherBox).find(*key));
  std::erase_if(collections, [&](const Shared<Voucher>& voucher) {
    return !isCollection(*voucher) || voucher->shopId != invoice.shopId;
  });
  // The whole customer is worked out because older invoices take the money first, so the share of
  // this one cannot be found alone. An invoice that nothing reached gives an empty list.
  return collectionsByInvoice(invoices, collections, returns_).value(invoice.clientId);
}

Shared<Invoice> InvoiceBook::currentInvoiceOf(const QString& phoneId) const {
  Box<Invoice>& invoiceBox = invoicesIn(dovra_);
  Shared<Invoice> current;
  for (Shared<Invoice>& invoice : recordsAt(invoiceBox, record_index::invoicesByPhone(invoiceBox).find(phoneId))) {
    if (invoice->isCancelled || returnedPhoneIds(*invoice, returns_).contains(phoneId)) continue;
    // When two invoices have the same date, the one met first is kept.
    if (!current || invoice->date > current->date) current = std::move(invoice);
  }
  return current;
}

Shared<Invoice> InvoiceBook::invoiceOf(const SaleReversal& reversal) const {
  if (reversal.isDeleted) return nullptr;
  Box<Invoice>& invoiceBox = invoicesIn(dovra_);
  Shared<Invoice> counted;
  for (Shared<Invoice>& invoice :
       recordsAt(invoiceBox, record_index::invoicesByPhone(invoiceBox).find(reversal.phoneClientId))) {
    // Invoices no later than the one already found are passed over before the costlier returnOf.
    if (invoice->isCancelled || (counted && invoice->date <= counted->date)) continue;
    const InvoiceReturn returned = returnOf(*invoice, returns_);
    // The reversal must be the one that returnOf picked for the phone. If a phone is on invoices
    // of the 1st and the 10th with a single reversal on the 12th, it counts for both, and the
    // invoice of the 10th is given.
    if (std::ranges::any_of(returned.reversals,
                            [&](const Shared<SaleReversal>& other) { return other->clientId == reversal.clientId; })) {
      counted = std::move(invoice);
    }
  }
  return counted;
}

// All checks come before the commit, so a refusal changes no record. An unknown id is treated as a
// caller's error and throws, while a reason the user can act on is returned.
Result<> InvoiceBook::voidInvoice(const QString& invoiceId, UserPrompts& prompts) {
  if (Access::deny(permission::salesReverse, prompts)) return refuse(Access::deniedMessage());
  const Shared<Invoice> invoice = invoicesIn(dovra_).get(invoiceId);
  if (!invoice) throw std::invalid_argument("No invoice has the id " + invoiceId.toStdString());
  if (const OptionalText reason = whyNotVoid(*invoice)) return refuse(*reason);
  // Clearing the sale of a phone that came back, and may be sold again, would undo another sale.
  if (!returnedPhoneIds(*invoice).isEmpty()) {
    return refuse("A phone on this invoice has already been returned. Use a sale return for the rest."_tr);
  }

  const DateTime now = Clock::now();
  Box<PhoneRecord>& phones = dovra_.box(boxes::phones);
  // The phones, stock lines, trade-in and invoice change in one commit, so the goods are not put
  // back without the invoice being cancelled as well.
  dovra_.dovra().commit([&] {
    for (const QString& phoneId : invoice->phoneIds) {
      phones.update(phoneId, [&](PhoneRecord& phone) {
        phone.sellDate.reset();
        phone.sellPrice.reset();
        phone.buyerName.reset();
        phone.buyerPhone.reset();
        phone.buyerCnic.reset();
        phone.paymentMethod.reset();
        phone.paymentRef.reset();
        phone.isInstallment = false;
        phone.installmentPaid = 0;
        phone.installmentTotal.reset();
        phone.installmentCount.reset();
        phone.installmentPerMonth.reset();
        phone.installmentDayOfMonth.reset();
        phone.isSynced = false;
        phone.updatedAt = now;
      });
    }
    if (invoice->stockBillId) {
      Box<StockMovement>& movements = dovra_.box(boxes::stockMovements);
      for (const Shared<StockMovement>& movement : returns_.movementsOf(*invoice->stockBillId)) {
        // Flagging the sale lines as deleted is enough to take them out of the bill, since
        // liveBillMovements skips such lines. Lines already deleted are not written again.
        if (!movement->isDeleted) movements.update(movement->clientId, [](StockMovement& m) { m.isDeleted = true; });
      }
    }
    if (invoice->tradeInPhoneId) {
      const Shared<PhoneRecord> tradeIn = phones.get(*invoice->tradeInPhoneId);
      // A trade-in phone sold on since stays.
      if (tradeIn && !tradeIn->sellDate) {
        phones.update(*invoice->tradeInPhoneId, [&](PhoneRecord& phone) {
          phone.isDeleted = true;
          phone.isSynced = false;
          phone.updatedAt = now;
        });
      }
    }
    // This flag takes the invoice out of live, the customer groups and the dues, while its number
    // stays in use.
    invoicesIn(dovra_).update(invoiceId, [](Invoice& cancelled) { cancelled.isCancelled = true; });
  });

  // Recorded after the commit, so an exception thrown there leaves no entry for a cancelling that
  // did not happen. The number and total come from the record read at the start.
  AuditLog::record(audit_action::invoiceCancel,
                   u"Cancelled "_s + invoice->number + u" (PKR "_s + QString::number(invoice->total) + u")"_s,
                   invoice->clientId);
  return {};
}

}  // namespace kelvaro
