/*
 * Lays the book's cheques out as parallel arrays, so that filtering compares small codes and one
 * text instead of the records. reload fills them in date order, with the same place meaning the
 * same cheque in each, and has to run again before a change in the book shows. find walks the
 * arrays and returns places in the shared list, and rows copies those out. A reload puts a new
 * list in place of the old one, which earlier results go on holding.
 */
#include "modules/cheques/cheque_register.h"

#include <algorithm>

#include "modules/cheques/cheque_book.h"
#include "platform/stable_sort.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

// A code is a place in the list: with one value stored, a second, different one gets code 1, and
// later cheques with either value reuse its code.
int ChequeRegister::codeOf(std::vector<QString>& values, const QString& value) {
  if (const auto found = findCode(values, value)) return *found;
  values.push_back(value);
  return int(values.size()) - 1;
}

std::optional<int> ChequeRegister::findCode(const std::vector<QString>& values, const QString& value) {
  const auto found = std::ranges::find(values, value);
  if (found == values.end()) return std::nullopt;
  return int(found - values.begin());
}

void ChequeRegister::reload(const ChequeBook& book, DateTime today) {
  figures_ = {};
  Records<Cheque> cheques = book.all();
  // Stable, so cheques of the same date keep the order in which the book gave them.
  stableSort(cheques.begin(), cheques.end(),
             [](const Shared<Cheque>& a, const Shared<Cheque>& b) { return a->chequeDate < b->chequeDate; });
  // With today as day 100 the limit is 107: a cheque of day 107 is soon and one of day 108 is not.
  // There is no lower limit, so a pending cheque whose date has passed counts as soon too.
  const qint64 lastSoonDay = today.dayNumber() + 7;
  directionOf_.clear();
  statusOf_.clear();
  amounts_.clear();
  starts_.clear();
  searchText_.clear();
  // Emptied together with the codes above, which are places in these lists and mean nothing
  // without them.
  directions_.clear();
  statuses_.clear();
  directionOf_.reserve(cheques.size());
  statusOf_.reserve(cheques.size());
  amounts_.reserve(cheques.size());
  starts_.reserve(cheques.size() + 1);
  for (const Shared<Cheque>& cheque : cheques) {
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
    directionOf_.push_back(codeOf(directions_, cheque->direction));
    statusOf_.push_back(codeOf(statuses_, cheque->status));
    amounts_.push_back(cheque->amount);
    starts_.push_back(searchText_.size());
    searchText_ += (orEmpty(cheque->partyName) + u' ' + orEmpty(cheque->bank) + u' ' + cheque->number).toLower();
    searchText_ += u'\n';
  }
  // Texts of 10 and 12 characters, each with its line break, give the starts 0, 11 and 24. This
  // last entry lets find work out the end of the last part like any other.
  starts_.push_back(searchText_.size());
  cheques_ = std::make_shared<const Records<Cheque>>(std::move(cheques));
}

ChequeRegister::Rows ChequeRegister::find(const Filter& filter) const {
  Rows shown;
  shown.cheques_ = cheques_;
  const std::optional<int> direction = findCode(directions_, filter.direction);
  // Here -1 stands for every status, while none means that no cheque has the wanted status, so the
  // result is empty.
  const std::optional<int> status = filter.status ? findCode(statuses_, *filter.status) : std::optional<int>(-1);
  if (!direction || !status) return shown;
  const auto keeps = [&](qsizetype at) {
    return directionOf_[size_t(at)] == *direction && (*status < 0 || statusOf_[size_t(at)] == *status);
  };
  const qsizetype count = qsizetype(amounts_.size());
  const QString search = filter.search.trimmed().toLower();
  if (search.isEmpty()) {
    for (qsizetype at = 0; at < count; ++at) {
      if (keeps(at)) shown.at_.push_back(at);
    }
  } else {
    // Each match in the text falls in one cheque's part; a match that runs past its end into the next part is none.
    qsizetype at = 0;
    for (qsizetype from = searchText_.indexOf(search); from >= 0 && at < count;) {
      // With the starts 0, 11 and 24, a match at 15 finds 24 as the first start beyond it, and one
      // place back is cheque 1, whose text ends at 23. Matches only move forward, so the search
      // can begin at the current place.
      at = qsizetype(std::upper_bound(starts_.begin() + at, starts_.end(), from) - starts_.begin()) - 1;
      const qsizetype end = starts_[size_t(at) + 1] - 1;
      if (from + search.size() <= end) {
        if (keeps(at)) shown.at_.push_back(at);
        // Going straight to the next part lists a cheque once however often it matches. After the
        // last cheque this reads the extra entry of starts_, and the loop ends.
        ++at;
        from = searchText_.indexOf(search, starts_[size_t(at)]);
      } else {
        from = searchText_.indexOf(search, from + 1);
      }
    }
  }
  for (const qsizetype at : shown.at_) shown.total_ += amounts_[size_t(at)];
  if (filter.sort) {
    const Records<Cheque>& cheques = *cheques_;
    // Sorts the places, not the cheques, so the shared list stays in date order. A cheque with a
    // blank party name is sorted by its number instead.
    shown.at_ = filter.sort->apply(
        shown.at_,
        [&cheques](qsizetype at) {
          const Cheque& cheque = *cheques[size_t(at)];
          const QString name = orEmpty(cheque.partyName).trimmed();
          return name.isEmpty() ? cheque.number : name;
        },
        [&cheques](qsizetype at) { return std::optional<DateTime>(cheques[size_t(at)]->chequeDate); });
  }
  return shown;
}

Records<Cheque> ChequeRegister::rows(const Filter& filter) const {
  const Rows shown = find(filter);
  Records<Cheque> rows;
  rows.reserve(size_t(shown.size()));
  for (qsizetype row = 0; row < shown.size(); ++row) rows.push_back(shown[row]);
  return rows;
}

QString ChequeRegister::statusLabel(const QString& status) {
  if (status == cheque_status::cleared) return "Cleared"_tr;
  if (status == cheque_status::bounced) return "Bounced"_tr;
  if (status == cheque_status::cancelled) return "Cancelled"_tr;
  // Any status other than the three above reads as pending.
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
