#include "modules/sales/invoice_register.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

bool passes(const Invoice& invoice, const InvoiceFilter& filter, const DueMap& owed, const QString& query) {
  const bool owes = owed.contains(invoice.clientId);
  if (filter.owedOnly && !owes) return false;
  if (filter.paidOnly && owes) return false;
  if (filter.from && filter.to) {
    const QDate day = invoice.date.toLocal().date();
    if (day < *filter.from || day > *filter.to) return false;
  }
  if (query.isEmpty()) return true;
  return invoice.number.toLower().contains(query) ||
         invoice.customerName.value_or(QString()).toLower().contains(query) ||
         invoice.customerPhone.value_or(QString()).contains(query);
}

}  // namespace

QString InvoiceRegister::customerLine(const Invoice& invoice) {
  QStringList parts;
  for (const OptionalText& part : {invoice.customerName, invoice.customerPhone}) {
    if (part && !part->trimmed().isEmpty()) parts.push_back(*part);
  }
  return parts.join(u" · "_s);
}

InvoiceRegisterView InvoiceRegister::compute(const InvoiceFilter& filter, const QString& shopId) const {
  InvoiceRegisterView view;
  view.live = book_.live(shopId);
  const DueMap due = book_.dueAll(shopId);
  for (const Shared<Invoice>& invoice : view.live) {
    view.billed += InvoiceBook::netTotal(*invoice, book_.returns());
    const Rupees owed = due.value(invoice->clientId);
    if (owed > 0) {
      view.owed.insert(invoice->clientId, owed);
      view.owedTotal += owed;
    }
  }
  const QString query = filter.search.trimmed().toLower();
  for (const Shared<Invoice>& invoice : view.live) {
    if (passes(*invoice, filter, view.owed, query)) view.shown.push_back(invoice);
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
