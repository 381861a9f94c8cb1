#include "modules/cheques/cheque_register.h"

#include "modules/cheques/cheque_book.h"
#include "platform/stable_sort.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

void ChequeRegister::reload(const ChequeBook& book, DateTime today) {
  entries_.clear();
  figures_ = {};
  const qint64 lastSoonDay = today.dayNumber() + 7;
  for (Shared<Cheque>& cheque : book.all()) {
    ++figures_.count;
    if (cheque->isPending()) {
      const bool soon = cheque->chequeDate.dayNumber() <= lastSoonDay;
      if (cheque->isReceived()) {
        figures_.toBank += cheque->amount;
        if (soon) figures_.toBankSoon += cheque->amount;
      } else {
        figures_.toPay += cheque->amount;
        if (soon) figures_.toPaySoon += cheque->amount;
      }
    }
    QString text = orEmpty(cheque->partyName) + u' ' + orEmpty(cheque->bank) + u' ' + cheque->number;
    entries_.push_back({std::move(cheque), text.toLower()});
  }
  stableSort(entries_.begin(), entries_.end(),
             [](const Entry& a, const Entry& b) { return a.cheque->chequeDate < b.cheque->chequeDate; });
}

Records<Cheque> ChequeRegister::rows(const Filter& filter) const {
  const QString search = filter.search.trimmed().toLower();
  Records<Cheque> shown;
  for (const Entry& entry : entries_) {
    const Cheque& cheque = *entry.cheque;
    if (cheque.direction != filter.direction || (filter.status && cheque.status != *filter.status)) continue;
    if (!search.isEmpty() && !entry.searchText.contains(search)) continue;
    shown.push_back(entry.cheque);
  }
  if (!filter.sort) return shown;
  return filter.sort->apply(
      shown,
      [](const Shared<Cheque>& cheque) {
        const QString name = orEmpty(cheque->partyName).trimmed();
        return name.isEmpty() ? cheque->number : name;
      },
      [](const Shared<Cheque>& cheque) { return std::optional<DateTime>(cheque->chequeDate); });
}

QString ChequeRegister::statusLabel(const QString& status) {
  if (status == cheque_status::cleared) return "Cleared"_tr;
  if (status == cheque_status::bounced) return "Bounced"_tr;
  if (status == cheque_status::cancelled) return "Cancelled"_tr;
  return "Pending"_tr;
}

QString ChequeRegister::printSubtitle(const Filter& filter) {
  QStringList parts{filter.status ? statusLabel(*filter.status) : QString("All"_tr)};
  if (const QString search = filter.search.trimmed(); !search.isEmpty()) {
    parts << QString("Search"_tr) + u": \""_s + search + u'"';
  }
  const QString how = filter.sort ? QString(filter.sort->label()) : QString("Earliest cheque date first"_tr);
  return printedListSubtitle(std::move(parts), how);
}

}  // namespace kelvaro
