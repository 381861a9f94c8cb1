/*
 * Lists, adds and edits the phone models kept in the store's `phoneModels` box. A draft's text
 * reaches a record through `fill`, for a new entry as for an edited one, and its typed rate
 * through `rateFrom`. `add` derives the box key from brand and model, while `save` needs the key
 * the entry already has. `figures` relies on the order that `entries` gives its list.
 */
#include "modules/products/model_catalog.h"

#include <algorithm>
#include <limits>

#include "data/record_id.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"
#include "platform/text.h"

namespace kelvaro {

ModelCatalog::ModelCatalog(DovraService& store, QString shopId) : store_(store), shopId_(std::move(shopId)) {}

std::optional<Rupees> ModelCatalog::rateFrom(QStringView typed) {
  Rupees value = 0;
  bool any = false;
  for (const QChar c : typed) {
    // Signs, points and separators are passed over: "Rs 1,250" gives 1250.
    if (c < u'0' || c > u'9') continue;
    any = true;
    const int digit = c.unicode() - u'0';
    // Tested before the multiplication, because the product itself could already overflow.
    if (value > (std::numeric_limits<Rupees>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (!any) return std::nullopt;
  return value;
}

std::vector<std::shared_ptr<const PhoneModelEntry>> ModelCatalog::entries(const QString& search) const {
  const QString needle = search.trimmed().toLower();
  std::vector<std::shared_ptr<const PhoneModelEntry>> listed;
  for (auto& entry : store_.box(boxes::phoneModels).records()) {
    if (entry->isDeleted) continue;
    if (!shopId_.isEmpty() && entry->shopId != shopId_) continue;
    if (!needle.isEmpty() && !entry->brand.toLower().contains(needle) && !entry->model.toLower().contains(needle))
      continue;
    listed.push_back(std::move(entry));
  }
  // Entries used equally often keep the order of the box.
  stableSort(listed, [](const auto& a, const auto& b) { return a->timesUsed > b->timesUsed; });
  return listed;
}

ModelFigures ModelCatalog::figures(const std::vector<std::shared_ptr<const PhoneModelEntry>>& listed) {
  ModelFigures figures{.models = qsizetype(listed.size())};
  // This is the most bought because `entries` has sorted the list; another order would give
  // another model.
  if (!listed.empty()) figures.mostBought = listed.front();
  figures.withRate =
      std::ranges::count_if(listed, [](const auto& entry) { return entry->defaultRate.value_or(0) > 0; });
  return figures;
}

namespace {

void fill(PhoneModelEntry& entry, const ModelDraft& draft) {
  entry.brand = draft.brand.trimmed();
  entry.model = draft.model.trimmed();
  entry.defaultRate = ModelCatalog::rateFrom(draft.rate);
  entry.ram = trimmedOrNone(draft.ram);
  entry.storage = trimmedOrNone(draft.storage);
  entry.isSynced = false;
  entry.updatedAt = Clock::now();
}

}  // namespace

ModelCatalog::Added ModelCatalog::add(const ModelDraft& draft) {
  if (draft.brand.trimmed().isEmpty() || draft.model.trimmed().isEmpty()) return Added::incomplete;
  Box<PhoneModelEntry>& box = store_.box(boxes::phoneModels);
  const QString key = PhoneModelEntry::keyFor(draft.brand, draft.model);
  // An entry marked deleted still holds its key and gives `exists` too.
  if (box.get(key)) return Added::exists;
  PhoneModelEntry entry;
  entry.clientId = newUuid();
  entry.shopId = shopId_;
  fill(entry, draft);
  // `fill` has just set `updatedAt`, so this must follow it.
  entry.createdAt = entry.updatedAt;
  box.put(key, std::move(entry));
  return Added::added;
}

bool ModelCatalog::save(const QString& key, const ModelDraft& draft) {
  // Read again: a purchase may have counted the model since it was shown.
  const auto stored = store_.box(boxes::phoneModels).get(key);
  if (!stored || stored->isDeleted) return false;
  // The stored record is shared and const, so a copy is changed; what the draft lacks, such as
  // `timesUsed`, carries over.
  PhoneModelEntry copy = *stored;
  fill(copy, draft);
  copy.isActive = draft.active;
  copy.save();
  return true;
}

}  // namespace kelvaro
