#include "core/expenses/deleted_expense_ids.h"

#include "core/services/dovra_service.h"
#include "data/box_names.h"

namespace kelvaro {
namespace {

const QString legacyKey = u"deleted_expense_ids"_s;

/// Each element of a stored list as its text; nothing for a value that is no list.
QStringList textsOf(const Value& value) {
  if (const auto* texts = value.getIf<QStringList>()) return *texts;
  QStringList texts;
  if (const auto* list = value.getIf<ValueList>()) {
    for (const Value& element : *list) {
      texts.push_back(element.is<QString>() ? element.as<QString>() : describe(element));
    }
  }
  return texts;
}

}  // namespace

QString DeletedExpenseIds::keyFor(const QString& shopId) {
  return legacyKey + u'_' + shopId;
}

QStringList DeletedExpenseIds::ids() const {
  const Box<Value>& settings = dovra_.box(boxes::settings);
  if (const auto own = settings.get(keyFor(shopId_))) return textsOf(*own);
  return textsOf(settings.get(legacyKey, Value()));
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
  Box<Value>& settings = dovra_.box(boxes::settings);
  dovra_.dovra().commit([&] {
    settings.put(keyFor(shopId_), ids);
    // The unnamed list now lives on under this shop's name; another shop must not take it up again.
    settings.remove(legacyKey);
  });
}

}  // namespace kelvaro
