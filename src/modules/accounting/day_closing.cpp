/*
 * Works out what a day's cash drawer should hold, and records the count made against it.
 * `summarize` picks the live cash accounts, folds earlier vouchers into the opening and groups the
 * day's own by label; `close` then stores those figures beside the counted cash. The summary is
 * passed in ready-made, so vouchers written after it was made are not in the stored close.
 */
#include "modules/accounting/day_closing.h"

#include <QHash>
#include <QSet>

#include "core/services/audit_log.h"
#include "core/services/dovra_service.h"
#include "modules/accounting/cash_book.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {
namespace {

/// Sums by label, in the order the labels first came, then largest first.
class Lines {
public:
  void add(const QString& label, Rupees amount) {
    // The map holds positions rather than pointers, which stay right while the vector grows.
    // Adding Repairs 500, Cash sales 2000 and Repairs 300 leaves two lines, sorted as Cash sales
    // 2000 and Repairs 800.
    auto found = at_.constFind(label);
    if (found == at_.cend()) {
      found = at_.insert(label, lines_.size());
      lines_.push_back({label, 0});
    }
    lines_[*found].amount += amount;
  }

  // Callable on an rvalue only, because sorting makes the positions in `at_` wrong and the lines
  // are moved out: the object is used up.
  std::vector<DayLine> sorted() && {
    stableSort(lines_, [](const DayLine& a, const DayLine& b) { return a.amount > b.amount; });
    return std::move(lines_);
  }

private:
  QHash<QString, size_t> at_;
  std::vector<DayLine> lines_;
};

Rupees sumOf(const std::vector<DayLine>& lines) {
  Rupees total = 0;
  for (const DayLine& line : lines) total += line.amount;
  return total;
}

}  // namespace

Rupees DayCloseSummary::totalIn() const {
  return sumOf(inLines);
}

Rupees DayCloseSummary::totalOut() const {
  return sumOf(outLines);
}

QString DayClosing::labelOf(const Voucher& voucher) {
  using namespace cash_book_kind;
  const auto parsed = CashBook::parse(voucher.clientId);
  // A client id that does not parse gives an empty kind, which matches none of the tests below and
  // ends in one of the "Other" labels.
  const QString kind = parsed ? parsed->kind : QString();
  // The direction is settled first, so a payment of a kind listed under receipts, such as a sale,
  // ends in "Other payments".
  if (voucher.isReceive()) {
    if (kind == sale) return u"Cash sales"_s;
    if (kind == qist) return u"Instalments collected"_s;
    if (kind == repair) return u"Repairs"_s;
    if (kind == accessorySale) return u"Accessory sales"_s;
    if (kind == accessorySupplierReturn || kind == supplierReturn) return u"Supplier refunds"_s;
    if (kind == invoice) return u"Invoice sales"_s;
    return u"Other receipts"_s;
  }
  if (kind == purchase) return u"Phones bought"_s;
  if (kind == expense) return u"Expenses"_s;
  if (kind == refund) return u"Refunds paid"_s;
  if (kind == accessoryPurchase) return u"Accessories bought"_s;
  if (kind == accessoryRefund) return u"Accessory refunds"_s;
  return u"Other payments"_s;
}

DayCloseSummary DayClosing::summarize(const Records<Account>& accounts, DateTime day,
                                      const Records<Voucher>& vouchers) {
  DayCloseSummary summary{.day = day.toLocal().startOfDay()};
  const qint64 today = summary.day.dayNumber();
  QSet<QString> cash;
  for (const auto& account : accounts) {
    // Vouchers of a deleted cash account drop out as well, since its id does not enter the set.
    if (account->isDeleted || account->type != account_type::cash) continue;
    cash.insert(account->clientId);
    summary.opening += account->openingBalance;
  }
  Lines in;
  Lines out;
  for (const auto& voucher : vouchers) {
    if (voucher->isDeleted || !voucher->accountClientId || !cash.contains(*voucher->accountClientId)) continue;
    const qint64 dayOf = voucher->date.toLocal().dayNumber();
    if (dayOf < today) {
      // Signed, so earlier payments lower the opening: accounts opened with 1000 and earlier
      // vouchers of +400 and -150 give 1250. If the day then brings 900 in and 200 out, 1950 is
      // expected.
      summary.opening += voucher->signedAmount();
    } else if (dayOf == today) {
      (voucher->isReceive() ? in : out).add(labelOf(*voucher), voucher->amount);
    }
  }
  summary.inLines = std::move(in).sorted();
  summary.outLines = std::move(out).sorted();
  return summary;
}

Shared<DayClose> DayClosing::close(DovraService& dovra, const QString& shopId, const DayCloseSummary& summary,
                                   Rupees counted, const QString& note, const OptionalText& closedBy) {
  DayClose record;
  record.clientId = DayClose::idFor(shopId, summary.day);
  record.shopId = shopId;
  record.date = summary.day;
  record.openingCash = summary.opening;
  record.cashIn = summary.totalIn();
  record.cashOut = summary.totalOut();
  record.expectedCash = summary.expected();
  record.countedCash = counted;
  // Below zero when cash is missing, above when there is too much: 1900 counted against 1950
  // expected gives -50.
  record.difference = counted - record.expectedCash;
  record.note = trimmedOrNone(note);
  record.closedBy = closedBy;
  record.closedAt = Clock::now();
  const QString id = record.clientId;
  Box<DayClose>& closes = dovra.box(boxes::dayCloses);
  closes.put(id, record);

  QString text = u"Closed %1/%2/%3: expected %4, counted %5"_s.arg(summary.day.day())
                     .arg(summary.day.month())
                     .arg(summary.day.year())
                     .arg(record.expectedCash)
                     .arg(counted);
  if (record.difference != 0) text += u" (difference %1)"_s.arg(record.difference);
  // Logged after the put, so a store failure that throws leaves no entry.
  AuditLog::record(audit_action::dayClose, text, id);
  return closes.get(id);
}

Records<DayClose> DayClosing::recent(DovraService& dovra, const QString& shopId) {
  Records<DayClose> closes;
  for (const auto& close : recordsOf(dovra.box(boxes::dayCloses))) {
    if (!close->isDeleted && (shopId.isEmpty() || close->shopId == shopId)) closes.push_back(close);
  }
  stableSort(closes, [](const Shared<DayClose>& a, const Shared<DayClose>& b) { return a->date > b->date; });
  // Cut after sorting, so that the oldest closes are the ones dropped.
  if (closes.size() > 14) closes.resize(14);
  return closes;
}

}  // namespace kelvaro
