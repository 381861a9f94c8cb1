#include "core/expenses/deleted_expense_ids.h"

#include "core/services/dovra_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"

namespace kelvaro {

QString DeletedExpenseIds::keyFor(const QString& shopId) {
  return setting::deletedExpenseIdsOf(shopId).name;
}

QStringList DeletedExpenseIds::ids() const {
  const Settings settings(dovra_.box(boxes::settings));
  const auto own = setting::deletedExpenseIdsOf(shopId_);
  return settings.contains(own.name) ? settings.get(own) : settings.get(setting::deletedExpenseIds);
}

void DeletedExpenseIds::add(const QString& id) {
  QStringList listed = ids();
  if (!listed.contains(id)) listed.push_back(id);
  write(listed);
}

void DeletedExpenseIds::remove(const QStringList& confirmed) {
  QStringList listed = ids();
  listed.removeIf([&](const QString& id) { return confirmed.contains(id); });
  write(listed);
}

void DeletedExpenseIds::write(const QStringList& ids) {
  Settings settings(dovra_.box(boxes::settings));
  dovra_.dovra().commit([&] {
    settings.put(setting::deletedExpenseIdsOf(shopId_), ids);
    // The unnamed list lives on under this shop's name now; another shop must not take it up again.
    settings.remove(setting::deletedExpenseIds.name);
  });
}

}  // namespace kelvaro
