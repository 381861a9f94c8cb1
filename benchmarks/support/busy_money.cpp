/*
 * Fills a shop's boxes with accounts, vouchers, expenses, activity events and closed days,
 * computed from running numbers so that every run gets the same records. `fillBusyMoney` drives
 * it: `moneyVouchers` builds the vouchers and reports which plain ones of `fillBusyShop` they
 * displace, and `spreadOver` dates the vouchers, expenses and events. It has to run after
 * `fillBusyShop`, which would otherwise put the displaced vouchers back.
 */
#include "support/busy_money.h"

#include <array>
#include <vector>

#include "core/services/dovra_service.h"
#include "data/models/audit_event.h"
#include "data/models/day_close.h"
#include "data/models/expense_entry.h"
#include "data/models/voucher.h"
#include "modules/accounting/cash_book.h"
#include "support/busy_shop.h"

namespace kelvaro::bench {

using namespace Qt::StringLiterals;

namespace {

/// The days the money of the busy shop is spread over, ending on `busyMoneyToday`.
constexpr qsizetype spanDays = 900;

struct BusyAccount {
  QString id;
  QString name;
  QString type;
  Rupees opening;
};

// The order matters: `accountOf`, the transfers, `busyDrawerId` and `busyBankId` pick accounts by
// position, drawer first and bank second.
const std::array<BusyAccount, 4>& busyAccounts() {
  static const std::array<BusyAccount, 4> accounts{{
      {busyId("account", 0), u"Cash Drawer"_s, account_type::cash, 25'000},
      {busyId("account", 1), u"Meezan Bank"_s, account_type::bank, 400'000},
      {busyId("account", 2), u"Easypaisa"_s, account_type::bank, 0},
      {busyId("account", 3), u"JazzCash"_s, account_type::bank, 0},
  }};
  return accounts;
}

DateTime firstDay() {
  // One day less than the span, so that today itself is its 900th day.
  return busyMoneyToday().startOfDay().addDays(-(spanDays - 1));
}

/// The `n`th of `count` records spread evenly over the span, oldest first, at some time of the shop's day.
DateTime spreadOver(qsizetype n, qsizetype count, qsizetype minutesPast) {
  // Multiplied before dividing, to keep the spread even: of 3,000 records, number 1,000 falls on
  // day 300 and the last, 2,999, on day 899, which is today. A count of zero never gets here, as
  // the callers' loops then do not run.
  const qsizetype day = n * spanDays / count;
  // The time of day runs from 10:00 to 19:59, however large `minutesPast` grows.
  return firstDay().addDays(day) + std::chrono::minutes(10 * 60 + minutesPast % 600);
}

/// Half the vouchers stand in the drawer, a quarter in the bank and an eighth in each wallet.
const BusyAccount& accountOf(qsizetype n) {
  static constexpr std::array<int, 8> pattern{0, 1, 0, 2, 0, 1, 0, 3};
  return busyAccounts()[static_cast<size_t>(pattern[static_cast<size_t>(n % 8)])];
}

// Returns `count` vouchers followed by the two legs of each transfer, and adds to `replaced` the
// keys of the plain vouchers whose place an automatic one takes.
std::vector<std::pair<BoxKey, Voucher>> moneyVouchers(const QString& shopId, qsizetype count,
                                                      std::vector<BoxKey>& replaced) {
  static const std::array<QString, 4> autoKinds{cash_book_kind::invoice, cash_book_kind::qist, cash_book_kind::purchase,
                                                cash_book_kind::expense};
  std::vector<std::pair<BoxKey, Voucher>> vouchers;
  vouchers.reserve(static_cast<size_t>(count));
  qsizetype receipts = 0;
  qsizetype payments = 0;
  for (qsizetype n = 0; n < count; ++n) {
    const BusyAccount& account = accountOf(n);
    Voucher voucher;
    voucher.shopId = shopId;
    voucher.accountClientId = account.id;
    voucher.accountName = account.name;
    voucher.amount = 500 + (n * 37) % 25'000;
    voucher.date = voucher.updatedAt = voucher.createdAt = spreadOver(n, count, n * 7);
    const bool automatic = n % 5 == 0;
    if (automatic) {
      // The kind advances with each automatic voucher: 0 is an invoice, 5 a qist, 10 a purchase,
      // 15 an expense, and 20 an invoice again. Together with the pattern in `accountOf`, this
      // puts automatic invoices and purchases in the drawer, qists in the bank and expenses in the
      // wallets.
      const QString& kind = autoKinds[static_cast<size_t>((n / 5) % autoKinds.size())];
      const bool in = kind == cash_book_kind::invoice || kind == cash_book_kind::qist;
      voucher.type = in ? voucher_type::receive : voucher_type::payment;
      const QString method = account.type == account_type::cash ? u"cash"_s : u"bank"_s;
      // The id is worked out from the kind, the source, the amount and the method, so the amount
      // and account must be settled before this line.
      voucher.clientId = CashBook::idOf(kind, busyId(kind.toLatin1().constData(), n), voucher.amount, method);
      voucher.description = kind == cash_book_kind::invoice    ? u"Invoice INV-2025-%1"_s.arg(n)
                            : kind == cash_book_kind::qist     ? u"Qist received"_s
                            : kind == cash_book_kind::purchase ? u"Phone bought: Galaxy A54 5G"_s
                                                               : u"Expense: Electricity"_s;
      // This voucher has an id of its own, so putting it does not overwrite the plain voucher with
      // the same number; that one has to be removed by key. The other branch reuses the plain id
      // and simply overwrites.
      replaced.push_back(busyId("voucher", n));
    } else {
      voucher.clientId = busyId("voucher", n);
      // Remainders 1 and 3 are receipts, 2 and 4 payments. As the automatic kinds are also half in
      // and half out, every 20 vouchers hold ten of each.
      voucher.type = n % 5 == 1 || n % 5 == 3 ? voucher_type::receive : voucher_type::payment;
      static constexpr std::array<const char*, 4> paid{"Shop rent", "Supplier payment", "Salary", "Tea and meals"};
      voucher.description = voucher.isReceive() ? u"Qist received"_s : QString::fromLatin1(paid[size_t(n % 4)]);
    }
    if (voucher.isReceive()) {
      // Receipts and payments are counted apart, each series starting at 1 without gaps. The
      // transfers below carry both counts on, so their numbers follow the last voucher's even
      // where their dates are earlier.
      voucher.number = u"CRV-%1"_s.arg(qlonglong(++receipts), 6, 10, QLatin1Char('0'));
      voucher.partyName = u"Muhammad Bilal"_s;
      // The same numbering as `buyerPhoneOf` in busy_shop.cpp, so these receipts carry the phone
      // numbers of the busy shop's buyers.
      voucher.partyPhone = u"0321%1"_s.arg(qlonglong(n % 5'000), 7, 10, QLatin1Char('0'));
      voucher.partyType = u"customer"_s;
    } else {
      voucher.number = u"CPV-%1"_s.arg(qlonglong(++payments), 6, 10, QLatin1Char('0'));
      voucher.partyName = u"Ahmed Traders"_s;
      voucher.partyType = u"supplier"_s;
    }
    // The pair builds its key before its value, so the id is still in place when it is read.
    vouchers.emplace_back(voucher.clientId, std::move(voucher));
  }
  // Now and then the day's cash goes to the bank: a payment out of the drawer and a receipt into the bank.
  for (qsizetype n = 0; n < count / 200; ++n) {
    // 600 vouchers give three transfers, on days 0, 300 and 600, each at 19:50.
    const DateTime when = spreadOver(n, count / 200, 590);
    // Both legs share the amount and the time, so a transfer leaves the shop's total money
    // unchanged.
    for (const bool out : {true, false}) {
      Voucher leg;
      leg.clientId = busyId(out ? "transfer-out" : "transfer-in", n);
      leg.shopId = shopId;
      const BusyAccount& account = busyAccounts()[out ? 0 : 1];
      leg.accountClientId = account.id;
      leg.accountName = account.name;
      leg.type = out ? voucher_type::payment : voucher_type::receive;
      leg.amount = 20'000;
      leg.date = leg.updatedAt = leg.createdAt = when;
      leg.description = out ? u"Transfer to Meezan Bank — deposit"_s : u"Transfer from Cash Drawer — deposit"_s;
      leg.number = out ? u"CPV-%1"_s.arg(qlonglong(++payments), 6, 10, QLatin1Char('0'))
                       : u"CRV-%1"_s.arg(qlonglong(++receipts), 6, 10, QLatin1Char('0'));
      vouchers.emplace_back(leg.clientId, std::move(leg));
    }
  }
  return vouchers;
}

}  // namespace

DateTime busyMoneyToday() {
  return DateTime::local(2026, 6, 18, 19);
}

QString busyDrawerId() {
  return busyAccounts()[0].id;
}
QString busyBankId() {
  return busyAccounts()[1].id;
}

void fillBusyMoney(DovraService& dovra, const QString& shopId, qsizetype records) {
  std::vector<std::pair<BoxKey, Account>> accounts;
  for (const BusyAccount& made : busyAccounts()) {
    Account account;
    account.clientId = made.id;
    account.shopId = shopId;
    account.name = made.name;
    account.type = made.type;
    account.openingBalance = made.opening;
    account.createdAt = account.updatedAt = firstDay();
    accounts.emplace_back(account.clientId, std::move(account));
  }
  dovra.box(boxes::accounts).putAll(std::move(accounts));

  std::vector<BoxKey> replaced;
  auto vouchers = moneyVouchers(shopId, records * 3 / 5, replaced);
  dovra.box(boxes::vouchers).removeAll(replaced);
  dovra.box(boxes::vouchers).putAll(std::move(vouchers));

  static constexpr std::array<const char*, 5> categories{"Rent", "Electricity", "Salaries", "Tea & Meals", "Transport"};
  const qsizetype expenseCount = records / 20;
  std::vector<std::pair<BoxKey, Value>> expenses;
  for (qsizetype n = 0; n < expenseCount; ++n) {
    ExpenseEntry expense;
    expense.id = busyId("expense", n);
    expense.shopId = shopId;
    expense.amount = 200 + (n * 53) % 15'000;
    expense.category = QString::fromLatin1(categories[static_cast<size_t>(n % 5)]);
    if (n % 3) expense.description = u"Paid in cash, slip %1"_s.arg(n);
    expense.date = spreadOver(n, expenseCount, n * 13);
    expense.isSynced = true;
    // Expenses are stored as plain maps wrapped in a `Value`, unlike the typed records put into
    // the other boxes here.
    expenses.emplace_back(expense.id, Value(expense.toMap()));
  }
  dovra.box(boxes::expenses).putAll(std::move(expenses));

  static constexpr std::array<const char*, 5> actions{"voucher.edit", "voucher.cancel", "invoice.create",
                                                      "product.edit", "approval.granted"};
  const qsizetype eventCount = records / 5;
  std::vector<std::pair<BoxKey, AuditEvent>> events;
  for (qsizetype n = 0; n < eventCount; ++n) {
    AuditEvent event;
    event.clientId = busyId("audit", n);
    event.shopId = shopId;
    event.at = spreadOver(n, eventCount, n * 11);
    event.userName = n % 3 ? u"Owner"_s : u"Kashif (cashier)"_s;
    event.action = QString::fromLatin1(actions[static_cast<size_t>(n % 5)]);
    event.summary = u"Voucher CPV-%1 changed, amount %2"_s.arg(n, 6, 10, QLatin1Char('0')).arg(500 + n % 9'000);
    event.entityId = busyId("voucher", n);
    events.emplace_back(event.clientId, std::move(event));
  }
  dovra.box(boxes::auditEvents).putAll(std::move(events));

  // Three closed days per thousand records: 100,000 records give 300, and fewer than 334 give
  // none.
  const qsizetype closedDays = records * 3 / 1'000;
  std::vector<std::pair<BoxKey, DayClose>> closes;
  // Counts back from yesterday, leaving today open.
  for (qsizetype n = 1; n <= closedDays; ++n) {
    DayClose close;
    close.shopId = shopId;
    close.date = busyMoneyToday().startOfDay().addDays(-n);
    close.clientId = DayClose::idFor(shopId, close.date);
    close.openingCash = 25'000;
    close.cashIn = 60'000 + n % 7 * 1'000;
    close.cashOut = 35'000;
    // Every fourth day comes up 250 short. For n = 4, 25,000 + 64,000 - 35,000 makes 54,000
    // expected, 53,750 counted and a difference of -250.
    close.expectedCash = close.openingCash + close.cashIn - close.cashOut;
    close.countedCash = close.expectedCash - (n % 4 == 0 ? 250 : 0);
    close.difference = close.countedCash - close.expectedCash;
    close.closedBy = u"Owner"_s;
    close.closedAt = close.date + std::chrono::hours(21);
    closes.emplace_back(close.clientId, std::move(close));
  }
  dovra.box(boxes::dayCloses).putAll(std::move(closes));
}

}  // namespace kelvaro::bench
