/*
 * Lists a shop's invoices for a filter in two stages. snapshot gathers what no filter changes and
 * keeps it until the shop or the book's sources differ; compute copies those figures and adds the
 * places of the invoices that pass. Invoices are referred to by their place in the snapshot's
 * list, and the owes, letters, starts and days vectors run parallel to it. Days and sorted orders
 * are filled in later, on first need, inside the same snapshot, so they are dropped with it.
 */
#include "modules/sales/invoice_register.h"

#include <numeric>

#include "platform/letters.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

QString InvoiceRegister::customerLine(const Invoice& invoice) {
  QStringList parts;
  for (const OptionalText& part : {invoice.customerName, invoice.customerPhone}) {
    if (part && !part->trimmed().isEmpty()) parts.push_back(*part);
  }
  return parts.join(u" · "_s);
}

// The returned reference points into the cache and holds only until a call with another shop or
// changed sources replaces the snapshot.
const InvoiceRegister::Snapshot& InvoiceRegister::snapshot(const QString& shopId) const {
  auto sources = book_.sources();
  if (snapshot_ && snapshot_->shopId == shopId && snapshot_->sources == sources) return *snapshot_;

  Snapshot made{.shopId = shopId, .sources = std::move(sources)};
  InvoiceRegisterView& view = made.figures;
  // A rebuild makes a new list instead of changing the old one, so views handed out earlier keep
  // the invoices their places refer to.
  const auto live = std::make_shared<const Records<Invoice>>(book_.live(shopId));
  view.listed = live;
  view.liveCount = qsizetype(live->size());
  const DueMap due = book_.dueAll(shopId);
  made.owes.reserve(live->size());
  made.letters.reserve(live->size());
  made.starts.reserve(3 * live->size() + 1);
  made.text.reserve(qsizetype(live->size()) * 40);
  for (const Shared<Invoice>& invoice : *live) {
    view.billed += InvoiceBook::netTotal(*invoice, book_.returns());
    const Rupees owed = due.value(invoice->clientId);
    made.owes.push_back(owed > 0);
    if (owed > 0) {
      view.owed.insert(invoice->clientId, owed);
      view.owedTotal += owed;
    }
    quint64 letters = 0;
    // Three fields per invoice, in this fixed order, are packed into one string with nothing
    // between them. Field f of invoice i begins at starts[3 * i + f], so the name of invoice 1
    // begins at starts[4] and ends at starts[5].
    for (const QString& field : {invoice->number.toLower(), invoice->customerName.value_or(QString()).toLower(),
                                 orEmpty(invoice->customerPhone)}) {
      made.starts.push_back(made.text.size());
      made.text += field;
      letters |= lettersOf(field);
    }
    made.letters.push_back(letters);
  }
  // The closing end lets the last phone be measured like the other fields; two invoices give seven
  // entries.
  made.starts.push_back(made.text.size());
  snapshot_ = std::move(made);
  return *snapshot_;
}

const std::vector<qint64>& InvoiceRegister::daysOf(const Snapshot& snapshot) {
  // Empty days mean not worked out yet, and a list without invoices has nothing to work out.
  if (snapshot.days.empty() && !snapshot.figures.listed->empty()) {
    snapshot.days.reserve(snapshot.figures.listed->size());
    for (const Shared<Invoice>& invoice : *snapshot.figures.listed)
      snapshot.days.push_back(invoice->date.toLocal().date().toJulianDay());
  }
  return snapshot.days;
}

// The reference is into the snapshot's own vector, so it may dangle once another order is added;
// compute uses one order per call.
const std::vector<std::uint32_t>& InvoiceRegister::orderOf(const Snapshot& snapshot, ListSort sort) {
  for (const auto& [kind, order] : snapshot.orders) {
    if (kind == sort) return order;
  }
  const Records<Invoice>& live = *snapshot.figures.listed;
  std::vector<std::uint32_t> every(live.size());
  std::iota(every.begin(), every.end(), std::uint32_t(0));
  std::vector<std::uint32_t> order = sort.apply(
      every,
      [&live](std::uint32_t at) {
        // Bills without a customer name are sorted by their number, among the names of the others.
        const QString name = live[at]->customerName.value_or(QString()).trimmed();
        return name.isEmpty() ? live[at]->number : name;
      },
      [&live](std::uint32_t at) { return std::optional(live[at]->date); });
  return snapshot.orders.emplace_back(sort, std::move(order)).second;
}

InvoiceRegisterView InvoiceRegister::compute(const InvoiceFilter& filter, const QString& shopId) const {
  const Snapshot& now = snapshot(shopId);
  InvoiceRegisterView view = now.figures;
  const QString query = filter.search.trimmed().toLower();
  // With only one of the two dates set this stays null and the dates are ignored. Both end days
  // are included.
  const std::vector<qint64>* days = filter.from && filter.to ? &daysOf(now) : nullptr;
  const qint64 first = days ? filter.from->toJulianDay() : 0;
  const qint64 last = days ? filter.to->toJulianDay() : 0;
  // An invoice that lacks a letter of the search holds it nowhere; one letter alone is found by that alone. So the
  // texts are searched only for a longer search, and only through the invoices that the plain tests keep.
  const std::optional<quint64> wanted = lettersOfWord(query);
  const quint64 letters = wanted.value_or(0);
  const bool searchesText = !query.isEmpty() && !(wanted && query.size() == 1);
  const QStringView text(now.text);
  const auto holdsQuery = [&](size_t at) {
    // Searching field by field keeps a match from running over the end of one field into the next.
    for (size_t field = 3 * at; field < 3 * at + 3; ++field) {
      if (text.sliced(now.starts[field], now.starts[field + 1] - now.starts[field]).contains(query)) return true;
    }
    return false;
  };
  const auto keeps = [&](size_t at) {
    // The letter mask comes first because it is the cheapest test, and the text search last. With
    // no mask, letters is 0 and this passes everything. Setting both owedOnly and paidOnly keeps
    // nothing.
    if ((now.letters[at] & letters) != letters) return false;
    if (filter.owedOnly && !now.owes[at]) return false;
    if (filter.paidOnly && now.owes[at]) return false;
    if (days && ((*days)[at] < first || (*days)[at] > last)) return false;
    return !searchesText || holdsQuery(at);
  };
  const size_t count = view.listed->size();
  const bool keepsAll = letters == 0 && !searchesText && !filter.owedOnly && !filter.paidOnly && !days;
  // The snapshot's list already stands newest first, so this order needs no sort, only the places
  // 0, 1, 2 and on.
  if (filter.sort == ListSort::dateNewest && keepsAll) {
    view.shown.resize(count);
    std::iota(view.shown.begin(), view.shown.end(), std::uint32_t(0));
  } else if (filter.sort == ListSort::dateNewest) {
    view.shown.reserve(count);
    for (size_t at = 0; at < count; ++at) {
      if (keeps(at)) view.shown.push_back(std::uint32_t(at));
    }
  } else if (keepsAll) {
    view.shown = orderOf(now, filter.sort);
  } else {
    // The orders are stable, so what the filter keeps of one stands as a sort of the kept ones alone would put it.
    view.shown.reserve(count);
    for (const std::uint32_t at : orderOf(now, filter.sort)) {
      if (keeps(at)) view.shown.push_back(at);
    }
  }
  return view;
}

}  // namespace kelvaro
