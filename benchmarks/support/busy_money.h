#pragma once

#include <QString>

#include "data/models/account.h"
#include "platform/date_time.h"

namespace kelvaro {
class DovraService;
}

namespace kelvaro::bench {

/// The busy shop's money, filled in after `fillBusyShop` of the same size: a cash drawer, a bank and two wallets, the
/// shop's vouchers (three fifths of `records`) spread over them in both directions up to `busyMoneyToday`, a fifth of
/// them automatic ones of several kinds and a few transfers among them; `records` / 20 expenses, `records` / 5
/// activity events and `records` * 3 / 1,000 closed days before that day. The same records on every run.
void fillBusyMoney(DovraService& dovra, const QString& shopId, qsizetype records);

/// The evening of the busy shop's last day, on which its latest vouchers stand: a benchmark sets its clock there.
DateTime busyMoneyToday();

/// The ids of the busy shop's four accounts.
QString busyDrawerId();
QString busyBankId();

}  // namespace kelvaro::bench
