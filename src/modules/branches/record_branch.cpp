/*
 * Ties records of several kinds to a branch through tag rows, one `RecordBranch` constant for each
 * kind.
 */
#include "modules/branches/record_branch.h"

#include "core/interaction/sync_trigger.h"
#include "modules/branches/side_rows.h"

namespace kelvaro {

// Row ids are built from these prefixes, so they must differ from one another and stay as they
// are, or rows already stored would no longer be found.
const RecordBranch RecordBranch::vouchers{.kind = shop_extra_kind::voucherBranch, .prefix = u"vb"_s};
const RecordBranch RecordBranch::quotations{.kind = shop_extra_kind::quotationBranch, .prefix = u"qb"_s};
const RecordBranch RecordBranch::repairs{.kind = shop_extra_kind::repairBranch, .prefix = u"rb"_s};
const RecordBranch RecordBranch::loans{.kind = shop_extra_kind::loanBranch, .prefix = u"lb"_s};
const RecordBranch RecordBranch::cheques{.kind = shop_extra_kind::chequeBranch, .prefix = u"cb2"_s};

bool RecordBranch::stamp(DovraService& store, SyncTrigger& sync, const QString& shopId, const QString& recordId) const {
  const OptionalText branch = Branches::stamp(store);
  // Without a branch to stamp, no row is written and no sync is asked for; false tells the caller
  // so.
  if (!branch) return false;
  SideRows::putNew(store, SideRows::row(rowId(recordId), kind, shopId, *branch, recordId));
  sync.triggerSync();
  return true;
}

QHash<QString, QString> RecordBranch::map(DovraService& store) const {
  return SideRows::map(store, kind);
}

}  // namespace kelvaro
