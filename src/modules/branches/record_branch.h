#pragma once

#include <QHash>
#include <QString>
#include <ranges>
#include <vector>

#include "core/branches/branches.h"
#include "core/services/dovra_service.h"

namespace kelvaro {

class SyncTrigger;

/// The branch of a kind of record that has no branch field (manual vouchers, quotations, repairs, loans, cheques),
/// kept as a tag row "prefix:record id" of "shop_extras" whose key is the branch id. A record without a tag belongs
/// to the main branch, which is never written as a tag.
struct RecordBranch {
  /// One of the kinds' constants, held by reference: the kinds are made as the program loads, on Windows perhaps
  /// after the branches of the kinds.
  const QString& kind;
  QString prefix;

  static const RecordBranch vouchers;
  static const RecordBranch quotations;
  static const RecordBranch repairs;
  static const RecordBranch loans;
  static const RecordBranch cheques;

  QString rowId(const QString& recordId) const { return prefix + u':' + recordId; }

  /// Tags a new record with the current branch and asks for a sync; writes nothing for the main branch and while
  /// all branches are shown. Returns whether it wrote.
  bool stamp(DovraService& store, SyncTrigger& sync, const QString& shopId, const QString& recordId) const;
  /// From record id to branch id, for the records that have a live tag.
  QHash<QString, QString> map(DovraService& store) const;

  /// The records of the current branch, in their order; all of them when none is current. `idOf` gives a record's
  /// id.
  template <std::ranges::input_range Records, class IdOf>
  auto scoped(DovraService& store, Records&& records, IdOf idOf) const {
    using Record = std::ranges::range_value_t<Records>;
    std::vector<Record> kept;
    const OptionalText current = Branches::currentId(store);
    if (!current) {
      for (auto&& record : records) kept.push_back(record);
      return kept;
    }
    const QHash<QString, QString> branches = map(store);
    for (auto&& record : records) {
      if (Branches::matches(branches.value(idOf(record)), current)) kept.push_back(record);
    }
    return kept;
  }
};

}  // namespace kelvaro
