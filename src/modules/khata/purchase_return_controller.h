#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/util/debouncer.h"
#include "data/models/purchase_return_entry.h"
#include "data/records.h"
#include "platform/observable.h"
#include "platform/signal.h"

namespace kelvaro {

class DovraService;

/// The purchase-returns register: the shop's returns to suppliers, newest first, narrowed by a search text and a
/// range of days. It loads again 300 ms after the last change of its box. Nothing here writes.
class PurchaseReturnController {
public:
  /// Both must outlive the list. Loads at once.
  PurchaseReturnController(DovraService& dovra, const Observable<QString>& shopId);

  /// The returns shown: live ones of the session's shop (every shop's while none is chosen), filtered.
  const Records<PurchaseReturnEntry>& returns() const { return shown_; }
  const Signal<>& changed() const { return changed_; }

  const QString& searchQuery() const { return search_; }
  const std::optional<DateTime>& dateFrom() const { return from_; }
  const std::optional<DateTime>& dateTo() const { return to_; }

  /// Matches phone label, seller name, seller phone and reason by the phone search's word rule.
  void setSearch(const QString& text);
  /// Either end may be none; both are whole days.
  void setDateRange(std::optional<DateTime> from, std::optional<DateTime> to);
  void clearFilters();

  /// The buy prices of the returns shown.
  Rupees totalValueReturned() const;
  bool hasActiveFilter() const { return !search_.isEmpty() || from_ || to_; }

  /// Loads the box again at once.
  void load();

private:
  void apply();

  DovraService& dovra_;
  const Observable<QString>& shopId_;
  Records<PurchaseReturnEntry> loaded_;
  Records<PurchaseReturnEntry> shown_;
  QString search_;
  std::optional<DateTime> from_;
  std::optional<DateTime> to_;
  Signal<> changed_;
  Debouncer debouncer_;
  std::vector<Connection> watching_;
};

}  // namespace kelvaro
