/*
 * Holds the shop's saved quotations in a published list that pages read, and writes changes to the
 * box behind it. A reload builds the list from the box by shop, deletion mark and branch, then
 * sorts it. Saving and deleting check the permission, write to the box first and then publish an
 * altered copy of the list, so neither needs a reload. Search works on the published list alone,
 * and line counts are cached by quotation id.
 */
#include "modules/quotation/quotation_service.h"

#include <algorithm>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "data/record_id.h"
#include "modules/branches/record_branch.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {

QuotationService::QuotationService(DovraService& dovra, AuthService& session, UserPrompts& prompts, SyncTrigger& sync)
    : dovra_(dovra), session_(session), prompts_(prompts), sync_(sync) {}

void QuotationService::onInit() {
  AppService::onInit();
  followShop();
  shopChanges_ = session_.shopId().changed().connect([this] { followShop(); });
}

void QuotationService::followShop() {
  const QString& shopId = session_.shopId().value();
  // The remembered shop is none before the first load, which differs even from an empty shop id,
  // so the first call loads in any case.
  if (loadedFor_ == shopId) return;
  loadedFor_ = shopId;
  reloadSaved();
}

// Does not look at the shop remembered by followShop, so a change of branch within one shop still
// takes effect.
void QuotationService::reloadSaved() {
  const QString& shopId = session_.shopId().value();
  Records<SavedQuotation> mine;
  for (Shared<SavedQuotation> quotation : dovra_.box(boxes::savedQuotations).records()) {
    if (quotation->shopId == shopId && !quotation->isDeleted) mine.push_back(std::move(quotation));
  }
  // The branch tag is kept under the quotation's id and not in the record, hence the function that
  // hands over the id.
  Records<SavedQuotation> shown =
      RecordBranch::quotations.scoped(dovra_, mine, [](const auto& quotation) { return quotation->clientId; });
  stableSort(shown, [](const auto& a, const auto& b) { return a->createdAt > b->createdAt; });
  saved_.set(std::move(shown));
}

Shared<SavedQuotation> QuotationService::saveLines(std::span<const SavedQuotationItem> lines,
                                                   const QString& customerName, const QString& customerPhone,
                                                   const OptionalText& notes, qint64 days, bool manual) {
  // The permission is asked first, so a refused user gets the toast even when there are no lines.
  if (Access::deny(permission::quotationsCreate, prompts_) || lines.empty()) return nullptr;

  SavedQuotation quotation;
  quotation.clientId = newUuid();
  quotation.shopId = session_.shopId().value();
  quotation.customerName = trimmedOrNone(customerName);
  quotation.customerPhone = trimmedOrNone(customerPhone);
  quotation.notes = trimmedOrNone(notes);
  quotation.itemsJson = SavedQuotation::encodeItems(lines);
  for (const SavedQuotationItem& line : lines) quotation.total += line.price * line.qty;
  quotation.createdAt = Clock::now();
  if (days >= 1) quotation.expiresAt = quotation.createdAt.addDays(days);
  quotation.isManual = manual;

  // The id is copied because the commit moves the quotation into the box, and it is needed
  // afterwards to read the record back. For the same reason the stamp, which reads the shop id,
  // must come before the put.
  const QString id = quotation.clientId;
  Box<SavedQuotation>& box = dovra_.box(boxes::savedQuotations);
  dovra_.dovra().commit([&] {
    RecordBranch::quotations.stamp(dovra_, sync_, quotation.shopId, id);
    box.put(id, std::move(quotation));
  });
  Shared<SavedQuotation> stored = box.get(id);
  // Putting the new record in front keeps the newest first without another sort, as its creation
  // time was only just taken.
  Records<SavedQuotation> shown{stored};
  shown.insert(shown.end(), saved_.value().begin(), saved_.value().end());
  saved_.set(std::move(shown));
  return stored;
}

bool QuotationService::deleteSaved(const QString& quotationId) {
  if (Access::deny(permission::quotationsDelete, prompts_)) return false;
  // The record stays in the box with its mark set, and reloadSaved passes over it from then on.
  const bool found = dovra_.box(boxes::savedQuotations).update(quotationId, [](SavedQuotation& quotation) {
    quotation.isDeleted = true;
  });
  if (!found) return false;
  Records<SavedQuotation> shown = saved_.value();
  std::erase_if(shown, [&](const auto& quotation) { return quotation->clientId == quotationId; });
  saved_.set(std::move(shown));
  return true;
}

Records<SavedQuotation> QuotationService::filteredSaved() const {
  const QString query = savedSearch_.value().trimmed().toLower();
  if (query.isEmpty()) return saved_.value();
  Records<SavedQuotation> found;
  for (const auto& quotation : saved_.value()) {
    // A missing name or phone counts as empty text and cannot match, since the query is not empty
    // here. Any part may match: " ALI " finds "Khalid".
    if (orEmpty(quotation->customerName).toLower().contains(query) ||
        orEmpty(quotation->customerPhone).toLower().contains(query)) {
      found.push_back(quotation);
    }
  }
  return found;
}

int QuotationService::itemCount(const SavedQuotation& quotation) const {
  if (const auto counted = itemCounts_.constFind(quotation.clientId); counted != itemCounts_.cend()) return *counted;
  int count = 0;
  try {
    const auto items = quotation.items();
    count =
        int(std::ranges::count_if(items, [](const auto& item) { return item.kind != quotation_item_kind::adjust; }));
  } catch (const std::exception&) {
    count = 0;
  }
  // A count of 0 from unreadable lines is remembered too, so they are not parsed again. Entries
  // are not dropped on a reload, so code that changed a saved quotation's lines would have to
  // remove its entry.
  itemCounts_.insert(quotation.clientId, count);
  return count;
}

}  // namespace kelvaro
