#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "data/models/invoice.h"
#include "data/models/voucher.h"
#include "store/box/box.h"

namespace kelvaro {
class DovraService;
}

namespace kelvaro::bench {

/// Fills the open store with a busy shop of `shopId` at the default size (--records=100000): 20,000 phones and
/// invoices, 60,000 vouchers, 40,000 stock movements and 5,000 customers, with the fields a real one fills. The same
/// records on every run.
void fillBusyShop(DovraService& dovra, const QString& shopId);
/// The same shop at the size of `records` in place of --records: five times the default for a huge one.
void fillBusyShop(DovraService& dovra, const QString& shopId, qsizetype records);

/// The id of the `n`th record of a kind ("phone", "invoice", "voucher" and so on) of the busy shop: a fixed id of the
/// shape of a UUID.
QString busyId(const char* kind, qsizetype n);
/// The busy shop's invoices, a fifth of --records, and its vouchers, three fifths, for a benchmark that needs those
/// alone.
std::vector<std::pair<BoxKey, Invoice>> busyInvoices(const QString& shopId);
std::vector<std::pair<BoxKey, Voucher>> busyVouchers(const QString& shopId);
std::vector<std::pair<BoxKey, Invoice>> busyInvoices(const QString& shopId, qsizetype records);
std::vector<std::pair<BoxKey, Voucher>> busyVouchers(const QString& shopId, qsizetype records);

}  // namespace kelvaro::bench
