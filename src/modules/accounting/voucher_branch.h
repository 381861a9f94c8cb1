#pragma once

#include <QHash>
#include <QString>
#include <optional>

#include "core/services/dovra_service.h"
#include "data/models/voucher.h"
#include "data/records.h"

namespace kelvaro {

class InvoiceReturns;

/// Which vouchers belong to the branch shown. A voucher has no branch of its own: a manual one carries the tag it
/// was stamped with when added, and an automatic one follows the record it was posted from, read by its id: an
/// invoice or a stock movement by its branch, a phone by where it is now (so a phone's purchase moves with the
/// phone), an expense or a repair by its tag. A voucher whose source says nothing of a branch shows in every branch;
/// one without a tag, or whose source is gone, counts as the main branch's, as the table of kinds says.
class VoucherBranch {
public:
  /// `invoiceReturns` tells for which invoice a returned phone's reversal counts. Both must outlive this.
  VoucherBranch(DovraService& store, const InvoiceReturns& invoiceReturns);

  /// The vouchers of the current branch, in their order; all of them while no branch is current. The tags are read
  /// once per call.
  Records<Voucher> scoped(Records<Voucher> vouchers) const;

private:
  struct Tags {
    QHash<QString, QString> vouchers;
    QHash<QString, QString> expenses;
    QHash<QString, QString> repairs;
    QHash<QString, QString> phones;
  };

  /// The branch the voucher belongs to, where none and empty are the main branch; none at all when it shows in
  /// every branch.
  std::optional<OptionalText> branchOf(const Voucher& voucher, const Tags& tags) const;
  std::optional<OptionalText> locationOf(const OptionalText& phoneId, const Tags& tags) const;

  DovraService& store_;
  const InvoiceReturns& invoiceReturns_;
};

}  // namespace kelvaro
