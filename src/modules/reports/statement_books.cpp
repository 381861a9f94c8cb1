/*
 * Works out a shop's balances, stock, statement figures and balance sheet as of a day, or as of
 * now when none is given. `ShopStatementRecords::read` fills lists from the boxes and `books()`
 * lends them by reference, so the records must outlive the `StatementBooks`. `walk` then gathers
 * the cash, bank and stock that `statementsOf` and `sheetOf` share. The sheet takes its profit to
 * date from the statements, which therefore come first.
 */
#include "modules/reports/statement_books.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <ranges>

#include "core/expenses/expense_list.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/products/stock_book.h"
#include "modules/reports/profit_by_category.h"
#include "platform/clock.h"
#include "platform/parallel.h"

namespace kelvaro {

// Compares whole calendar days, so a record of 23:50 counts for its day even when `day` itself
// carries 09:00.
bool StatementBooks::upTo(DateTime time, std::optional<DateTime> day) {
  return !day || time.dayNumber() <= day->dayNumber();
}

Rupees StatementBooks::cashAndBank(std::optional<DateTime> day, const OptionalText& onlyType) const {
  QHash<QString, bool> wanted;
  Rupees balance = 0;
  for (const auto& account : accounts) {
    // Accounts arrive unfiltered, so deleted ones and those of other shops drop out here. Their
    // vouchers go with them, as a voucher counts only through an account in `wanted`.
    if (account->isDeleted || (!shopId.isEmpty() && account->shopId != shopId)) continue;
    const bool counted = onlyType ? account->type == *onlyType
                                  : account->type == account_type::cash || account->type == account_type::bank;
    if (!counted) continue;
    wanted.insert(account->clientId, true);
    balance += account->openingBalance;
  }
  for (const auto& voucher : vouchers) {
    if (!voucher->accountClientId || !wanted.contains(*voucher->accountClientId) || !upTo(voucher->date, day)) {
      continue;
    }
    // Any type other than receive is subtracted: an opening balance of 1,000, a receive of 500 and
    // another voucher of 200 give 1,300.
    balance += voucher->type == voucher_type::receive ? voucher->amount : -voucher->amount;
  }
  return balance;
}

Records<PhoneRecord> StatementBooks::phonesInStock(std::optional<DateTime> day) const {
  Records<PhoneRecord> inStock;
  for (const auto& phone : phones) {
    // A phone bought on the 3rd and sold on the 10th is in stock as of the 9th but not as of the
    // 10th. With no day both tests pass, so a sell date alone takes it out.
    if (upTo(phone->buyDate, day) && !(phone->sellDate && upTo(*phone->sellDate, day))) inStock.push_back(phone);
  }
  return inStock;
}

std::vector<StockLevel> StatementBooks::levels(std::optional<DateTime> day) const {
  // The explicit reference return type matters: without it the lambda would return a copy of each
  // movement.
  return StockBook::levels(
      products, movements | std::views::filter([day](const auto& movement) { return upTo(movement->date, day); }) |
                    std::views::transform([](const auto& movement) -> const StockMovement& { return *movement; }));
}

StatementBooks::Walked StatementBooks::walk(std::optional<DateTime> day) const {
  // Cash and bank in one walk of the vouchers: each account's type, then each voucher added to its side.
  QHash<QString, bool> isBank;
  Walked walked;
  for (const auto& account : accounts) {
    if (account->isDeleted || (!shopId.isEmpty() && account->shopId != shopId)) continue;
    const bool bank = account->type == account_type::bank;
    // An account of another type never enters `isBank`, so the lookup below also skips its
    // vouchers.
    if (!bank && account->type != account_type::cash) continue;
    isBank.insert(account->clientId, bank);
    (bank ? walked.bank : walked.cash) += account->openingBalance;
  }
  // The vouchers are the largest list: shared out among the cores in batches, each summed apart, then added up.
  constexpr size_t batch = 4096;
  struct Sums {
    Rupees cash = 0;
    Rupees bank = 0;
  };
  // Rounds up so that a partly filled last batch has its own sum: 10,000 vouchers make 3 batches,
  // the last from 8,192 to 9,999. No vouchers make none.
  std::vector<Sums> sums((vouchers.size() + batch - 1) / batch);
  forEachInParallel(sums.size(), [&](size_t at) {
    // Each batch writes only to its own element and the vector is not resized meanwhile, so no
    // lock is needed.
    Sums& sum = sums[at];
    for (size_t i = at * batch; i < std::min(vouchers.size(), (at + 1) * batch); ++i) {
      const Voucher& voucher = *vouchers[i];
      if (!voucher.accountClientId || !upTo(voucher.date, day)) continue;
      // `constFind` only reads. A non-const `find` may detach the hash, which would write to it
      // while other cores look things up.
      const auto found = std::as_const(isBank).constFind(*voucher.accountClientId);
      if (found == isBank.cend()) continue;
      (*found ? sum.bank : sum.cash) += voucher.type == voucher_type::receive ? voucher.amount : -voucher.amount;
    }
  });
  for (const Sums& sum : sums) {
    walked.cash += sum.cash;
    walked.bank += sum.bank;
  }
  walked.inStock = phonesInStock(day);
  walked.levels = levels(day);
  return walked;
}

FinancialStatements StatementBooks::statementsOf(std::optional<DateTime> day, const Walked& walked) const {
  // The statements need cash and bank only as one sum; the sheet takes them apart from `walked`.
  FinancialInputs inputs{.cashAndBank = walked.cash + walked.bank};
  for (const LedgerPerson& customer : directory.customers()) {
    inputs.receivables += customer.outstanding();
    inputs.customerCredit += customer.creditAvailable();
  }
  for (const LedgerPerson& supplier : directory.suppliers()) inputs.payables += supplier.outstanding();
  for (const auto& phone : walked.inStock) inputs.inventory += phone->buyPrice;
  for (const StockLevel& level : walked.levels) {
    // A level of zero or below adds nothing: -2 units at a cost of 100 count as 0, not as -200.
    if (level.quantity >= 1) inputs.inventory += level.quantity * level.product->costPrice;
  }
  for (const auto& phone : phones) {
    if (!phone->sellDate || !upTo(*phone->sellDate, day)) continue;
    // A sold phone without a sell price adds 0 to sales but its full buy price to the cost, so it
    // lowers the profit.
    inputs.sales += phone->sellPrice.value_or(0);
    inputs.costOfSales += phone->buyPrice;
  }
  // Every sale and return up to the day, also of a product removed since: its past sales stay in the books.
  for (const auto& movement : movements) {
    const bool sale = movement->kind == movement_kind::sale;
    if ((!sale && movement->kind != movement_kind::returnIn) || !upTo(movement->date, day)) continue;
    // The sign comes from the kind alone, hence the `abs` on the quantity below. A sale of 3 units
    // costing 200 each with a total of 900 adds 900 and 600; a return of one with a total of 300
    // takes off 300 and 200.
    const qint64 sign = sale ? 1 : -1;
    inputs.sales += sign * movement->total();
    inputs.costOfSales += sign * std::abs(movement->quantity) * movement->unitCost;
  }
  for (const ExpenseEntry& entry : expenses) {
    if (upTo(entry.date, day)) inputs.expenses += entry.amount;
  }
  return FinancialStatements(inputs);
}

BalanceSheet StatementBooks::sheetOf(std::optional<DateTime> day, Walked walked,
                                     const FinancialStatements& statements) const {
  std::optional<ProfitByCategory> today;
  if (!day) {
    // Read once, so that every record is held against the same day even if midnight passes during
    // the work.
    const DateTime now = Clock::now();
    today = ProfitByCategory::forPeriod([&](DateTime time) { return time.isSameDay(now); }, invoices, movements, phones,
                                        shopId);
  }
  return BalanceSheet::fromBooks({.cash = walked.cash,
                                  .bank = walked.bank,
                                  .customers = &directory.customers(),
                                  .suppliers = &directory.suppliers(),
                                  .profitToDate = statements.netProfit(),
                                  .phones = std::move(walked.inStock),
                                  .levels = std::move(walked.levels),
                                  .today = today});
}

FinancialStatements StatementBooks::statements(std::optional<DateTime> day) const {
  return statementsOf(day, walk(day));
}

// Walks the books again; `position` spares that when both results are wanted.
BalanceSheet StatementBooks::balanceSheet(std::optional<DateTime> day, const FinancialStatements& statements) const {
  return sheetOf(day, walk(day), statements);
}

StatementBooks::Position StatementBooks::position(std::optional<DateTime> day) const {
  Walked walked = walk(day);
  const FinancialStatements statements = statementsOf(day, walked);
  // `walked` is moved only here, because `statementsOf` still reads its phones and levels.
  return {.statements = statements, .sheet = sheetOf(day, std::move(walked), statements)};
}

ShopStatementRecords ShopStatementRecords::read(DovraService& store, const QString& shopId, const ExpenseList& expenses,
                                                std::shared_ptr<const LedgerDirectory> directory) {
  const auto ofShop = [&](const QString& recordShop) { return shopId.isEmpty() || recordShop == shopId; };
  ShopStatementRecords records{.shopId = shopId, .directory = std::move(directory)};
  // Each box read once, its records kept where the read put them; the large boxes on several cores at once, as
  // handing out a record touches it.
  const auto live = [&](const auto& box, auto& into) {
    // Nothing is read until the job runs. It holds references to the box, the target list and
    // `ofShop`, so these must still exist then.
    return std::function<void()>([&box, &into, &ofShop] {
      into = box.records();
      std::erase_if(into, [&](const auto& record) { return record->isDeleted || !ofShop(record->shopId); });
    });
  };
  // Keeps deleted records and those of other shops; for accounts, `walk` and `cashAndBank` do the
  // filtering later.
  const auto all = [](const auto& box, auto& into) {
    return std::function<void()>([&box, &into] { into = box.records(); });
  };
  // The largest boxes first, so that the last one read is a small one.
  const std::array reads = {
      live(store.box(boxes::vouchers), records.vouchers),
      // Cancelling a bill marks its movements deleted: they count nowhere, not even in today's profit.
      live(store.box(boxes::stockMovements), records.movements),
      live(store.box(boxes::phones), records.phones),
      all(store.box(boxes::invoices), records.invoices),
      live(store.box(boxes::products), records.products),
      all(store.box(boxes::accounts), records.accounts),
  };
  // Each job fills a different list of `records`, so the jobs never write to the same one.
  forEachInParallel(reads.size(), [&](size_t at) { reads[at](); });
  for (const ExpenseEntry* entry : expenses.ofShop(shopId)) records.expenses.push_back(*entry);
  return records;
}

// The expenses and the directory are not emptied here; they stay in `records` until its owner lets
// go of them.
void releaseInParallel(ShopStatementRecords&& records) {
  emptyInParallel(records.vouchers, records.movements, records.phones, records.invoices, records.products,
                  records.accounts);
}

// Dereferences `directory`, which must not be null.
StatementBooks ShopStatementRecords::books() const {
  return {.shopId = shopId,
          .accounts = accounts,
          .vouchers = vouchers,
          .directory = *directory,
          .phones = phones,
          .products = products,
          .movements = movements,
          .expenses = expenses,
          .invoices = invoices};
}

}  // namespace kelvaro
