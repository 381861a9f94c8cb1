/*
 * Keeps the register in two stages: load() takes the shop's undeleted returns out of the box and
 * sorts them newest first, then apply() narrows that list to what is shown and notifies. The
 * filter setters run only the second stage, so a new search does not read the box again. Changes
 * of the box go through the debouncer and start over from load(), with the filters kept.
 */
#include "modules/khata/purchase_return_controller.h"

#include <algorithm>

#include "core/services/dovra_service.h"
#include "modules/khata/phone_search.h"
#include "platform/stable_sort.h"

namespace kelvaro {

PurchaseReturnController::PurchaseReturnController(DovraService& dovra, const Observable<QString>& shopId)
    : dovra_(dovra), shopId_(shopId) {
  load();
  watching_.push_back(dovra_.box(boxes::purchaseReturns).changed().connect([this](std::span<const BoxEvent>) {
    debouncer_.call([this] { load(); });
  }));
}

void PurchaseReturnController::load() {
  const QString shopId = shopId_.value();
  loaded_.clear();
  for (Shared<PurchaseReturnEntry> entry : dovra_.box(boxes::purchaseReturns).records()) {
    if (!entry->isDeleted && (shopId.isEmpty() || entry->shopId == shopId)) loaded_.push_back(std::move(entry));
  }
  stableSort(loaded_.begin(), loaded_.end(),
             [](const auto& a, const auto& b) { return a->returnedAt > b->returnedAt; });
  apply();
}

// Days are compared as local day numbers with both ends included, so one day given as both from
// and to shows that whole day's returns.
void PurchaseReturnController::apply() {
  const std::optional<qint64> fromDay = from_ ? std::optional(from_->toLocal().dayNumber()) : std::nullopt;
  const std::optional<qint64> toDay = to_ ? std::optional(to_->toLocal().dayNumber()) : std::nullopt;
  shown_.clear();
  for (const Shared<PurchaseReturnEntry>& entry : loaded_) {
    const qint64 day = entry->returnedAt.toLocal().dayNumber();
    if ((fromDay && day < *fromDay) || (toDay && day > *toDay)) continue;
    if (!search_.isEmpty()) {
      // The blanks keep the end of one field from running into the start of the next.
      const QString text = QStringList{orEmpty(entry->phoneLabel), orEmpty(entry->sellerName),
                                       orEmpty(entry->sellerPhone), orEmpty(entry->reason)}
                               .join(u' ');
      if (!PhoneSearch::textMatches(text, search_)) continue;
    }
    shown_.push_back(entry);
  }
  changed_.notify();
}

void PurchaseReturnController::setSearch(const QString& text) {
  search_ = text;
  apply();
}

void PurchaseReturnController::setDateRange(std::optional<DateTime> from, std::optional<DateTime> to) {
  from_ = from;
  to_ = to;
  apply();
}

void PurchaseReturnController::clearFilters() {
  search_.clear();
  from_.reset();
  to_.reset();
  apply();
}

// Summed over the filtered list, so the total moves with the search and the days.
Rupees PurchaseReturnController::totalValueReturned() const {
  Rupees total = 0;
  for (const Shared<PurchaseReturnEntry>& entry : shown_) total += entry->buyPrice;
  return total;
}

}  // namespace kelvaro
