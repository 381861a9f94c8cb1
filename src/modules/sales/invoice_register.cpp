#include "modules/sales/invoice_register.h"

#include "platform/letters.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

/// `number` and `name` are the invoice's, lower-cased; `owes` whether something is still owed on it.
bool passes(const Invoice& invoice, const QString& number, const QString& name, bool owes, const InvoiceFilter& filter,
            const QString& query) {
  if (filter.owedOnly && !owes) return false;
  if (filter.paidOnly && owes) return false;
  if (filter.from && filter.to) {
    const QDate day = invoice.date.toLocal().date();
    if (day < *filter.from || day > *filter.to) return false;
  }
  if (query.isEmpty()) return true;
  return number.contains(query) || name.contains(query) ||
         (invoice.customerPhone && invoice.customerPhone->contains(query));
}

}  // namespace

QString InvoiceRegister::customerLine(const Invoice& invoice) {
  QStringList parts;
  for (const OptionalText& part : {invoice.customerName, invoice.customerPhone}) {
    if (part && !part->trimmed().isEmpty()) parts.push_back(*part);
  }
  return parts.join(u" · "_s);
}

const InvoiceRegister::Snapshot& InvoiceRegister::snapshot(const QString& shopId) const {
  auto sources = book_.sources();
  if (snapshot_ && snapshot_->shopId == shopId && snapshot_->sources == sources) return *snapshot_;

  Snapshot made{.shopId = shopId, .sources = std::move(sources)};
  InvoiceRegisterView& view = made.figures;
  made.live = book_.live(shopId);
  view.liveCount = qsizetype(made.live.size());
  const DueMap due = book_.dueAll(shopId);
  made.numbers.reserve(made.live.size());
  made.names.reserve(made.live.size());
  made.owes.reserve(made.live.size());
  made.letters.reserve(made.live.size());
  for (const Shared<Invoice>& invoice : made.live) {
    view.billed += InvoiceBook::netTotal(*invoice, book_.returns());
    const Rupees owed = due.value(invoice->clientId);
    made.owes.push_back(owed > 0);
    if (owed > 0) {
      view.owed.insert(invoice->clientId, owed);
      view.owedTotal += owed;
    }
    made.numbers.push_back(invoice->number.toLower());
    made.names.push_back(invoice->customerName.value_or(QString()).toLower());
    made.letters.push_back(lettersOf(made.numbers.back()) | lettersOf(made.names.back()) |
                           lettersOf(orEmpty(invoice->customerPhone)));
  }
  snapshot_ = std::move(made);
  return *snapshot_;
}

InvoiceRegisterView InvoiceRegister::compute(const InvoiceFilter& filter, const QString& shopId) const {
  const Snapshot& now = snapshot(shopId);
  InvoiceRegisterView view = now.figures;
  const QString query = filter.search.trimmed().toLower();
  view.shown.reserve(now.live.size());
  // An invoice that lacks a letter of the search holds it nowhere; one letter alone is found by that alone.
  const std::optional<quint64> wanted = lettersOfWord(query);
  for (size_t index = 0; index < now.live.size(); ++index) {
    const Shared<Invoice>& invoice = now.live[index];
    if (wanted && !query.isEmpty()) {
      if ((now.letters[index] & *wanted) != *wanted) continue;
      if (query.size() == 1) {
        if (passes(*invoice, {}, {}, now.owes[index], filter, {})) view.shown.push_back(invoice);
        continue;
      }
    }
    if (passes(*invoice, now.numbers[index], now.names[index], now.owes[index], filter, query))
      view.shown.push_back(invoice);
  }
  if (filter.sort != ListSort::dateNewest) {
    view.shown = filter.sort.apply(
        view.shown,
        [](const Shared<Invoice>& invoice) {
          const QString name = invoice->customerName.value_or(QString()).trimmed();
          return name.isEmpty() ? invoice->number : name;
        },
        [](const Shared<Invoice>& invoice) { return std::optional(invoice->date); });
  }
  return view;
}

}  // namespace kelvaro
