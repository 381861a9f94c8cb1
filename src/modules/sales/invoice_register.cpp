#include "modules/sales/invoice_register.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

/// `number` and `name` are the invoice's, lower-cased.
bool passes(const Invoice& invoice, const QString& number, const QString& name, const InvoiceFilter& filter,
            const DueMap& owed, const QString& query) {
  const bool owes = owed.contains(invoice.clientId);
  if (filter.owedOnly && !owes) return false;
  if (filter.paidOnly && owes) return false;
  if (filter.from && filter.to) {
    const QDate day = invoice.date.toLocal().date();
    if (day < *filter.from || day > *filter.to) return false;
  }
  if (query.isEmpty()) return true;
  return number.contains(query) || name.contains(query) || invoice.customerPhone.value_or(QString()).contains(query);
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
  view.live = book_.live(shopId);
  const DueMap due = book_.dueAll(shopId);
  made.numbers.reserve(view.live.size());
  made.names.reserve(view.live.size());
  for (const Shared<Invoice>& invoice : view.live) {
    view.billed += InvoiceBook::netTotal(*invoice, book_.returns());
    const Rupees owed = due.value(invoice->clientId);
    if (owed > 0) {
      view.owed.insert(invoice->clientId, owed);
      view.owedTotal += owed;
    }
    made.numbers.push_back(invoice->number.toLower());
    made.names.push_back(invoice->customerName.value_or(QString()).toLower());
  }
  snapshot_ = std::move(made);
  return *snapshot_;
}

InvoiceRegisterView InvoiceRegister::compute(const InvoiceFilter& filter, const QString& shopId) const {
  const Snapshot& now = snapshot(shopId);
  InvoiceRegisterView view = now.figures;
  const QString query = filter.search.trimmed().toLower();
  for (size_t index = 0; index < view.live.size(); ++index) {
    const Shared<Invoice>& invoice = view.live[index];
    if (passes(*invoice, now.numbers[index], now.names[index], filter, view.owed, query)) view.shown.push_back(invoice);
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
