// Over a shop made through the program's own operations, the money lists of the report hub move what the cash book
// moved: each day's net of all transactions and of the day book is that day's live receipts less payments.

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include "core/branches/branches.h"
#include "core/expenses/expense_list.h"
#include "core/services/dovra_service.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/reports/hub/transaction_reports.h"
#include "modules/sales/invoice_book.h"
#include "sample_shop/sample_shop.h"
#include "support/temporary_folders.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

QHash<qint64, qint64> netByDay(const HubTable& table, int in, int out) {
  QHash<qint64, qint64> net;
  for (int row = 0; row < table.rowCount(); ++row) {
    const qint64 day = std::get<DateTime>(table.cell(row, 0)).dayNumber();
    const auto amount = [&](int column) {
      const auto* value = std::get_if<qint64>(&table.cell(row, column));
      return value ? *value : 0;
    };
    net[day] += amount(in) - amount(out);
  }
  return net;
}

TEST(HubMoneyOverASeededShop, EachDaysNetIsWhatTheCashBookMoved) {
  test::TemporaryFolders folders;
  const QString folder = folders.applicationSupport();
  sample::makeSampleShop({.dataFolder = folder + u"/data"_s,
                          .credentialsFile = folder + u"/credentials"_s,
                          .size = sample::ShopSize::small,
                          .seed = 7,
                          .start = DateTime::local(2026, 1, 5, 10, 0)});
  sample::OpenedShop opened(folder + u"/data"_s, folder + u"/credentials"_s);
  DovraService& dovra = opened.dovra();
  Branches::select(dovra, std::nullopt);
  const Observable<QString> shopId{opened.shopId()};
  const ExpenseList expenses(dovra.box(boxes::expenses));
  LedgerDirectoryNotifier directory(dovra, shopId);
  InvoiceBook invoices(dovra);
  const auto data = HubData::load(dovra, shopId.value(), expenses, directory);

  QHash<qint64, qint64> moved;
  for (const auto& voucher : dovra.box(boxes::vouchers).records()) {
    if (voucher->isDeleted || voucher->shopId != shopId.value()) continue;
    moved[voucher->date.dayNumber()] += voucher->type == voucher_type::receive ? voucher->amount : -voucher->amount;
  }
  // A returned phone sale and a repair are no rows of these lists: their days are left out. A phone that came back
  // from an invoice leaves the invoice's day too, where the cash book keeps the whole payment.
  QSet<qint64> unplaced;
  for (const auto& reversal : dovra.box(boxes::saleReversals).records())
    unplaced.insert(reversal->reversedAt.dayNumber());
  for (const auto& invoice : dovra.box(boxes::invoices).records()) {
    if (!invoice->isCancelled && !invoices.returnedPhoneIds(*invoice).isEmpty())
      unplaced.insert(invoice->date.dayNumber());
  }
  for (const auto& ticket : dovra.box(boxes::repairTickets).records()) {
    if (ticket->deliveredAt) unplaced.insert(ticket->deliveredAt->dayNumber());
  }

  const auto all = netByDay(allTransactions(*data, {}), 6, 7);
  const auto book = netByDay(dayBook(*data, {}), 5, 6);
  // Every day that either side has, so that money the cash book never moved shows too.
  QSet<qint64> days;
  for (const QHash<qint64, qint64>* side : {&std::as_const(moved), &all, &book}) {
    for (auto day = side->cbegin(); day != side->cend(); ++day) days.insert(day.key());
  }
  int compared = 0;
  for (const qint64 day : days) {
    if (unplaced.contains(day)) continue;
    EXPECT_EQ(all.value(day), moved.value(day)) << "day " << day;
    EXPECT_EQ(book.value(day), moved.value(day)) << "day " << day;
    ++compared;
  }
  EXPECT_GT(compared, 50);
}

}  // namespace
}  // namespace kelvaro
