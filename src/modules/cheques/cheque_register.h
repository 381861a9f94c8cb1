#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/util/list_sort.h"
#include "data/models/cheque.h"
#include "data/records.h"

namespace kelvaro {

class ChequeBook;

/// The register's key figures, over every cheque whatever the filters. "Soon" counts a pending cheque dated on or
/// before the seventh calendar day after today, at any hour of it.
struct ChequeFigures {
  Rupees toBank = 0;
  Rupees toBankSoon = 0;
  Rupees toPay = 0;
  Rupees toPaySoon = 0;
  int count = 0;
};

/// What the cheques page shows of the book: the cheques read once per change of what it holds, and the rows of the
/// page's filters, which filter that list without reading the book again.
class ChequeRegister {
public:
  /// Which cheques are shown: by direction, status (none for every status), search text and order (none for the
  /// earliest cheque date first).
  struct Filter {
    QString direction = cheque_direction::received;
    std::optional<QString> status = cheque_status::pending;
    QString search;
    std::optional<ListSort> sort;
  };

  /// The cheques of a filter, as places in the list read at the last reload, which they keep whole however often
  /// the register reads the book again; and the sum of their amounts.
  class Rows {
  public:
    qsizetype size() const { return qsizetype(at_.size()); }
    bool empty() const { return at_.empty(); }
    const Shared<Cheque>& operator[](qsizetype row) const { return (*cheques_)[size_t(at_[size_t(row)])]; }
    Rupees total() const { return total_; }

  private:
    friend class ChequeRegister;
    std::shared_ptr<const Records<Cheque>> cheques_ = std::make_shared<const Records<Cheque>>();
    std::vector<qsizetype> at_;
    Rupees total_ = 0;
  };

  /// Reads the book's cheques and works out the figures, at `today`.
  void reload(const ChequeBook& book, DateTime today);

  const ChequeFigures& figures() const { return figures_; }
  /// The cheques of the filter, in its order. A key in the search scans one text of every cheque's name, bank and
  /// number, laid out end to end, and reads no cheque but those it keeps.
  Rows find(const Filter& filter) const;
  /// The same cheques as a list of their own.
  Records<Cheque> rows(const Filter& filter) const;
  /// The subtitle of the printed list: the status, the search when there is one, and the order.
  static QString printSubtitle(const Filter& filter);
  /// "Pending", "Cleared", "Bounced" or "Cancelled".
  static QString statusLabel(const QString& status);

private:
  /// The place of `value` in `values`, added at the end when it is not there yet.
  static int codeOf(std::vector<QString>& values, const QString& value);
  /// The place of `value` in `values`; none when no cheque has it.
  static std::optional<int> findCode(const std::vector<QString>& values, const QString& value);

  // Every cheque in date order, and beside each at the same place what the filters compare.
  std::shared_ptr<const Records<Cheque>> cheques_ = std::make_shared<const Records<Cheque>>();
  std::vector<int> directionOf_;
  std::vector<int> statusOf_;
  std::vector<Rupees> amounts_;
  /// Each cheque's name, bank and number in lower case, each ended by a line break; `starts_` holds where each
  /// begins, and one more entry for the end.
  QString searchText_;
  std::vector<qsizetype> starts_;
  std::vector<QString> directions_;
  std::vector<QString> statuses_;
  ChequeFigures figures_;
};

}  // namespace kelvaro
