/*
 * Remembers which sales were on invoices that have been removed, and tells whether a phone's
 * present sale is one of them. `rowsFor` builds the rows from the invoices and writes nothing
 * itself, so it must run while the invoices and their phones can still be read. Later `of` gathers
 * the stored rows through `read`, and `covers` compares a phone with what was gathered.
 */
#include "modules/accounting/cleared_sales.h"

#include <algorithm>

#include "core/services/dovra_service.h"
#include "data/box_names.h"
#include "data/models/invoice.h"
#include "data/models/phone_record.h"
#include "data/models/sale_reversal.h"
#include "data/models/shop_extra.h"
#include "data/record_indexes.h"
#include "modules/branches/side_rows.h"

namespace kelvaro {
namespace {

const QString phoneKey = u"phone"_s;
const QString billKey = u"bill"_s;

}  // namespace

std::optional<std::pair<QString, std::optional<DateTime>>> ClearedSales::read(const ShopExtra& row) {
  if (row.isDeleted || row.kind != kind || !row.refId || row.refId->isEmpty()) {
    return std::nullopt;
  }
  // A phone row without a date falls through to nothing, as it could not say which sale it stands
  // for.
  if (row.key == phoneKey && row.date) return std::pair{*row.refId, row.date};
  if (row.key == billKey) return std::pair{*row.refId, std::optional<DateTime>()};
  return std::nullopt;
}

ClearedSales::Held ClearedSales::of(DovraService& dovra, const QString& shopId) {
  Held held;
  for (const auto& row : SideRows::ofKind(dovra, kind, shopId)) {
    const auto sale = read(*row);
    if (!sale) continue;
    // The presence of a time is what tells a phone from a bill here, which is why `read` gives a
    // bill none.
    if (sale->second) {
      held.phones.insert(sale->first, *sale->second);
    } else {
      held.bills.insert(sale->first);
    }
  }
  return held;
}

bool ClearedSales::covers(const PhoneRecord& phone, const std::optional<DateTime>& saleAt) {
  // The times must match exactly. A phone cleared with a sale at 10:00 and sold again at 15:00 is
  // not covered, nor is one that has no sale date now.
  return saleAt && phone.sellDate && *phone.sellDate == *saleAt;
}

bool ClearedSales::covers(const PhoneRecord& phone, const Held& held) {
  const auto found = held.phones.constFind(phone.clientId);
  // The wrap selects the overload above, so both forms answer by the same rule.
  return found != held.phones.cend() && covers(phone, std::optional<DateTime>(*found));
}

// The invoices are not filtered by `shopId`, which is merely stamped on the rows; the caller
// passes those of that shop.
std::vector<ShopExtra> ClearedSales::rowsFor(DovraService& dovra, const QString& shopId,
                                             const std::vector<const Invoice*>& invoices, bool withPhones,
                                             bool withBills) {
  std::vector<ShopExtra> rows;
  Box<PhoneRecord>& phones = dovra.box(boxes::phones);
  Box<SaleReversal>& reversals = dovra.box(boxes::saleReversals);
  for (const Invoice* invoice : invoices) {
    if (invoice->isCancelled) continue;
    if (withBills && invoice->stockBillId && !invoice->stockBillId->isEmpty()) {
      rows.push_back(SideRows::row(idFor(*invoice->stockBillId), kind, shopId, billKey, invoice->stockBillId));
    }
    if (!withPhones) continue;
    for (const QString& id : invoice->phoneIds) {
      const auto phone = phones.get(id);
      // Phones sold on instalments are left out, as are those deleted, missing or without a sale
      // date.
      if (!phone || phone->isDeleted || !phone->sellDate || phone->isInstallment) continue;
      const auto found = record_index::reversalsByPhone(reversals).find(id);
      const bool cameBack = std::ranges::any_of(found, [&](const BoxKey& key) {
        const auto reversal = reversals.get(key);
        // A return at the invoice's own time counts as well. With an invoice of 10 March, a return
        // on 12 March means the phone gets no row, even if it was sold again on the 15th; a return
        // on 5 March belongs to an earlier sale and is ignored.
        return reversal && !reversal->isDeleted && reversal->reversedAt >= invoice->date;
      });
      if (cameBack) continue;
      ShopExtra row = SideRows::row(idFor(id), kind, shopId, phoneKey, id);
      // The phone's own sale time, not the invoice's date, since `covers` compares it with
      // `sellDate`.
      row.date = phone->sellDate;
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

}  // namespace kelvaro
