#pragma once

#include <QString>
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

  /// Reads the book's cheques and works out the figures, at `today`.
  void reload(const ChequeBook& book, DateTime today);

  const ChequeFigures& figures() const { return figures_; }
  /// The cheques of the filter, in its order.
  Records<Cheque> rows(const Filter& filter) const;
  /// The subtitle of the printed list: the status, the search when there is one, and the order.
  static QString printSubtitle(const Filter& filter);
  /// "Pending", "Cleared", "Bounced" or "Cancelled".
  static QString statusLabel(const QString& status);

private:
  struct Entry {
    Shared<Cheque> cheque;
    QString searchText;
  };
  std::vector<Entry> entries_;
  ChequeFigures figures_;
};

}  // namespace kelvaro
