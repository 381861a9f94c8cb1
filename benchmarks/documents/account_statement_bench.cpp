// The statement of a busy drawer: about a year of its vouchers at 20,000, five years at 100,000.
#include <benchmark/benchmark.h>

#include "documents/accounting/account_statement_document.h"
#include "support/ratios.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;
using namespace kelvaro::documents;

/// The drawer with `count` vouchers in both directions, newest first, as the books hold them.
AccountingState drawerOf(qsizetype count, Account& drawer) {
  drawer.clientId = u"drawer"_s;
  drawer.shopId = u"shop-1"_s;
  drawer.name = u"Cash Drawer"_s;
  drawer.openingBalance = 25'000;
  const DateTime last = DateTime::local(2026, 6, 18, 19);
  Records<Voucher> vouchers;
  vouchers.reserve(static_cast<size_t>(count));
  // Counting down puts the newest voucher first: n = count - 1 is dated exactly `last`, and n = 0
  // is the oldest.
  for (qsizetype n = count - 1; n >= 0; --n) {
    auto voucher = std::make_shared<Voucher>();
    voucher->clientId = u"voucher-%1"_s.arg(n);
    voucher->shopId = drawer.shopId;
    voucher->accountClientId = drawer.clientId;
    voucher->accountName = drawer.name;
    // Multiples of 3 are payments and the rest receipts, so two vouchers in three bring money in.
    voucher->type = n % 3 ? voucher_type::receive : voucher_type::payment;
    voucher->number = (voucher->isReceive() ? u"CRV-%1"_s : u"CPV-%1"_s).arg(n, 6, 10, QLatin1Char('0'));
    // Amounts run from 500 to 25,499: n = 1,000 gives 37,000 % 25,000 = 12,000, so 12,500.
    voucher->amount = 500 + (n * 37) % 25'000;
    // Vouchers lie 25 minutes apart, so 20,000 of them reach back 499,975 minutes, about 347 days.
    voucher->date = last + std::chrono::minutes(-(count - 1 - n) * 25);
    voucher->description = voucher->isReceive() ? u"Qist received"_s : u"Supplier payment"_s;
    // Every fourth voucher keeps an empty party name, so the statement has lines of both kinds.
    if (n % 4) voucher->partyName = voucher->isReceive() ? u"Muhammad Bilal"_s : u"Ahmed Traders"_s;
    vouchers.push_back(std::move(voucher));
  }
  // The state gets its own copy of the account, so it must be made after the fields above are set.
  return AccountingState({std::make_shared<const Account>(drawer)}, std::move(vouchers), AccountingState::allTypes, {});
}

void accountStatement(benchmark::State& state) {
  // Filled by `drawerOf`, outside the timed loop, so making the vouchers is not measured.
  Account drawer;
  const AccountingState books = drawerOf(state.range(0), drawer);
  const ShopBlock shop{.name = u"City Mobiles"_s, .phone = u"0300 1234567"_s, .city = u"Lahore"_s};
  for (auto _ : state) benchmark::DoNotOptimize(buildAccountStatementPdf(books, drawer, shop, QDate(2026, 6, 18)));
}

BENCHMARK(accountStatement)
    ->Name("documents/account_statement")
    ->Arg(20'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Five times the vouchers may take up to six times as long, which leaves a fifth over linear
// growth.
const bool budgets = budgetAtEnd("documents/account_statement/20000", 3) &&
                     compareAtEnd("documents/account_statement/100000", "documents/account_statement/20000", 6);

}  // namespace
}  // namespace kelvaro::bench
