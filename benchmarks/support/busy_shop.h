#pragma once

#include <QString>

namespace kelvaro {
class DovraService;
}

namespace kelvaro::bench {

/// Fills the open store with a busy shop of `shopId` at the default size (--records=100000): 20,000 phones and
/// invoices, 60,000 vouchers, 40,000 stock movements and 5,000 customers, with the fields a real one fills. The same
/// records on every run.
void fillBusyShop(DovraService& dovra, const QString& shopId);

}  // namespace kelvaro::bench
