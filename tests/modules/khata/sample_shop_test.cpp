// The sample shop is made through the program's own operations; once made, its books must add up as any shop's do,
// and it must open from its own data folder and credentials.

#include "sample_shop/sample_shop.h"

#include <QHash>
#include <QSet>
#include <map>
#include <set>

#include <gmock/gmock.h>

#include "core/expenses/expense_list.h"
#include "core/services/dovra_service.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/cash_book.h"
#include "modules/accounting/cash_book_runner.h"
#include "modules/accounting/day_closing.h"
#include "modules/khata/phone_actions.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/products/movement_value.h"
#include "modules/products/stock_book.h"
#include "modules/sales/invoice_book.h"
#include "support/books_checks.h"
#include "support/recording_prompts.h"
#include "support/recording_sync.h"
#include "support/sanitizers.h"
#include "support/temporary_folders.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class SampleShop : public testing::Test {
protected:
  static inline const DateTime start = DateTime::local(2026, 1, 5, 10, 0);

  static sample::SampleReport make(const QString& folder, unsigned seed,
                                   sample::ShopSize size = sample::ShopSize::small) {
    return sample::makeSampleShop({.dataFolder = folder + u"/data"_s,
                                   .credentialsFile = folder + u"/credentials"_s,
                                   .size = size,
                                   .seed = seed,
                                   .start = start});
  }

  /// A believable shop never pays out cash it does not hold: every cash account of the shop holds 0 or more at the
  /// end of every day it traded.
  static void expectNoDrawerBelowZero(DovraService& dovra) {
    std::map<QString, std::map<qint64, Rupees>> movedByDay;
    qint64 lastDay = start.dayNumber();
    for (const Voucher& voucher : dovra.box(boxes::vouchers).values()) {
      if (voucher.isDeleted) continue;
      movedByDay[voucher.accountClientId.value_or(QString())][voucher.date.dayNumber()] += voucher.signedAmount();
      lastDay = std::max(lastDay, voucher.date.dayNumber());
    }
    int cashAccounts = 0;
    for (const Account& account : dovra.box(boxes::accounts).values()) {
      if (account.isDeleted || account.type != account_type::cash) continue;
      ++cashAccounts;
      const std::map<qint64, Rupees>& moved = movedByDay[account.clientId];
      Rupees held = account.openingBalance;
      for (const auto& [day, amount] : moved) {
        held += amount;
        EXPECT_GE(held, 0) << account.name.toStdString() << " at the end of day " << day - start.dayNumber();
        if (held < 0) return;
      }
      EXPECT_GE(account.openingBalance, 0) << account.name.toStdString();
    }
    EXPECT_GT(cashAccounts, 0);
    EXPECT_GT(lastDay, start.dayNumber());
  }

  test::TemporaryFolders folders;
};

TEST_F(SampleShop, OpensFromItsOwnFolderWithBooksThatAddUp) {
  const QString folder = folders.applicationSupport();
  const sample::SampleReport made = make(folder, 11);
  // Every kind of operation took place, so that a generator that stops reaching one is noticed.
  EXPECT_GT(made.phonesBought, 200);
  EXPECT_GT(made.invoices, 100);
  EXPECT_GT(made.checkouts, made.invoices) << "no one-phone qist sale";
  for (const auto& [kind, times] : {std::pair{"qist payment", made.qistPayments},
                                    {"collection", made.collections},
                                    {"shipment", made.shipments},
                                    {"transfer", made.transfers},
                                    {"phone transfer", made.phoneTransfers},
                                    {"transfer called back", made.cancelledTransfers},
                                    {"bill cancelled", made.cancellations},
                                    {"return", made.returns},
                                    {"accessory return", made.accessoryReturns},
                                    {"return to a supplier", made.supplierReturns},
                                    {"payment to a supplier", made.supplierPayments},
                                    {"expense", made.expenses}}) {
    EXPECT_GT(times, 0) << kind;
  }
  EXPECT_GT(made.vouchers, made.invoices);

  sample::OpenedShop opened(folder + u"/data"_s, folder + u"/credentials"_s);
  EXPECT_TRUE(opened.credentials().read(u"kvr_jwt_token"_s).value_or(QString()).startsWith(u"local_"_s))
      << "not offline";
  DovraService& dovra = opened.dovra();
  test::RecordingPrompts prompts;
  test::RecordingSync sync;
  StockBook stock(dovra, prompts, sync);
  InvoiceBook invoices(dovra);

  // Stock per product: the book's level is the sum of the movements, and never below nothing.
  const auto movements = dovra.box(boxes::stockMovements).values();
  for (const auto& product : dovra.box(boxes::products).records()) {
    const qint64 level = stock.stockOf(product->clientId);
    EXPECT_EQ(level, StockBook::stockOf(product->clientId, movements)) << product->name.toStdString();
    EXPECT_GE(level, 0) << product->name.toStdString();
  }

  // No IMEI is in stock twice; each qist phone's paid figure is its live payments.
  QSet<QString> inStock;
  QHash<QString, Rupees> paidOn;
  for (const auto& entry : dovra.box(boxes::installments).records()) {
    if (!entry->isDeleted && !entry->reversalClientId) paidOn[entry->phoneClientId] += entry->amount;
  }
  for (const auto& phone : dovra.box(boxes::phones).records()) {
    if (phone->isDeleted) continue;
    if (!phone->sellDate) {
      EXPECT_FALSE(inStock.contains(phone->imei)) << phone->imei.toStdString();
      inStock.insert(phone->imei);
    } else if (phone->isInstallment) {
      EXPECT_EQ(phone->installmentPaid, paidOn.value(phone->clientId)) << phone->clientId.toStdString();
    }
  }

  // An invoice that stands and that nothing came back from still adds up to its lines.
  qsizetype whole = 0;
  for (const auto& invoice : dovra.box(boxes::invoices).records()) {
    if (invoice->isCancelled || InvoiceBook::returnOf(*invoice, invoices.returns()).value() > 0) continue;
    Rupees lines = 0;
    for (const QString& id : invoice->phoneIds) lines += dovra.box(boxes::phones).get(id)->sellPrice.value_or(0);
    if (invoice->stockBillId) {
      for (const auto& movement : stock.movementsOfBill(*invoice->stockBillId))
        lines += movement->lineTotal.value_or(0);
    }
    EXPECT_EQ(lines, invoice->total) << invoice->number.toStdString();
    ++whole;
  }
  EXPECT_GT(whole, made.invoices / 2);

  // Voucher numbers are unique, and a second cash book pass finds nothing to do.
  std::set<QString> numbers;
  for (const auto& voucher : dovra.box(boxes::vouchers).records()) {
    if (voucher->isDeleted) continue;
    EXPECT_TRUE(numbers.insert(voucher->number).second) << voucher->number.toStdString();
  }
  const ExpenseList expenses(dovra.box(boxes::expenses));
  CashBookRunner runner(dovra, expenses, invoices, &sync);
  runner.setShop(opened.shopId());
  ASSERT_TRUE(runner.isEnabled());
  EXPECT_EQ(runner.runNow(), CashBookResult{});
  EXPECT_EQ(dovra.box(boxes::vouchers).length(), made.vouchers);

  // What the drawer should hold at the end of each day is what the next day opens with.
  const auto accounts = dovra.box(boxes::accounts).records();
  const auto vouchers = dovra.box(boxes::vouchers).records();
  Rupees moved = 0;
  for (DateTime day = start; day < start.addDays(100); day = day.addDays(1)) {
    const DayCloseSummary today = DayClosing::summarize(accounts, day, vouchers);
    EXPECT_EQ(today.expected(), DayClosing::summarize(accounts, day.addDays(1), vouchers).opening)
        << day.toIsoDate().toStdString();
    moved += today.totalIn() + today.totalOut();
  }
  EXPECT_GT(moved, 0);

  // The accounts together hold their opening balances and the money that the shop's records say came in or went out,
  // each rupee once.
  Rupees money = 0;
  for (const auto& invoice : dovra.box(boxes::invoices).records()) {
    if (!invoice->isCancelled) money += invoice->paid();
  }
  for (const auto& payment : dovra.box(boxes::installments).records()) {
    if (!payment->isDeleted) money += payment->amount;
  }
  for (const auto& phone : dovra.box(boxes::phones).records()) {
    if (!phone->tradeInInvoiceId) money -= PhoneActions::paidToSupplier(*phone);
  }
  for (const ExpenseEntry* expense : expenses.ofShop(opened.shopId())) money -= expense->amount;
  for (const auto& reversal : dovra.box(boxes::saleReversals).records()) {
    if (reversal->settlement == settlement_kind::refund) money -= reversal->settlementAmount;
  }
  for (const auto& entry : dovra.box(boxes::purchaseReturns).records()) {
    if (entry->settlement == return_settlement::refund) money += entry->settlementAmount;
  }
  QSet<QString> repairStatuses;
  for (const auto& ticket : dovra.box(boxes::repairTickets).records()) {
    repairStatuses.insert(ticket->status);
    if (!ticket->isDeleted && ticket->isPaid && ticket->deliveredAt) {
      money += ticket->finalCost.value_or(ticket->estimatedCost.value_or(0));
    }
  }
  EXPECT_EQ(repairStatuses.size(), 5) << "a repair ticket in every status";
  for (const auto& movement : dovra.box(boxes::stockMovements).records()) {
    if (movement->kind == movement_kind::purchase) money -= movementValue(*movement);
    if (movement->kind == movement_kind::returnIn) money -= movementValue(*movement);
  }
  Records<Voucher> live;
  for (const auto& voucher : vouchers) {
    if (voucher->isDeleted) continue;
    live.push_back(voucher);
    if (!CashBook::isAuto(*voucher))
      money += voucher->type == voucher_type::receive ? voucher->amount : -voucher->amount;
  }
  Records<Account> open;
  for (const auto& account : accounts) {
    if (!account->isDeleted) open.push_back(account);
  }
  const AccountingState books(open, live, AccountingState::allTypes, {});
  Rupees held = 0;
  for (const auto& account : open) held += books.balanceOf(*account) - account->openingBalance;
  EXPECT_EQ(held, money);
  // A shop for trying the program starts on its owner's money and keeps some of it: it never sells on money it
  // does not have.
  EXPECT_GT(books.cashOnHand(), 0);
  expectNoDrawerBelowZero(dovra);

  // What the ledger says each customer owes is their invoices' dues and what their qist phones still have to come.
  const QString shopId = opened.shopId();
  std::map<QString, Rupees> owed;
  const DueMap dues = invoices.dueAll(shopId);
  for (const auto& invoice : dovra.box(boxes::invoices).records()) {
    if (const auto key = InvoiceBook::customerKey(invoice->customerName, invoice->customerPhone)) {
      owed[*key] += dues.value(invoice->clientId);
    }
  }
  for (const auto& phone : dovra.box(boxes::phones).records()) {
    if (phone->isDeleted || !phone->sellDate || !phone->isInstallment) continue;
    if (const auto key = InvoiceBook::customerKey(phone->buyerName, phone->buyerPhone)) {
      owed[*key] += phone->installmentOutstanding();
    }
  }
  const LedgerDirectory ledger = opened.ledger();
  Rupees owedInAll = 0;
  for (const LedgerPerson& customer : ledger.customers()) {
    EXPECT_EQ(customer.outstanding(), owed[customer.key()]) << customer.name().toStdString();
    owedInAll += customer.outstanding();
  }
  EXPECT_GT(owedInAll, 0);

  test::expectStatementsAgree(ledger);
  test::expectIndexesFresh(dovra);
}

TEST_F(SampleShop, TheBusyShopPaysOutNoCashItDoesNotHold) {
  // Minutes in a debug build; under the sanitizers it would outlast the test's time limit.
  if (test::underAddressSanitizer()) GTEST_SKIP() << "the busy shop is checked by the debug build";
  const QString folder = folders.applicationSupport();
  const sample::SampleReport made = make(folder, 5, sample::ShopSize::busy);
  EXPECT_GT(made.phonesBought, 20'000) << "the busy shop keeps its size";
  EXPECT_GT(made.invoices, 20'000);
  sample::OpenedShop opened(folder + u"/data"_s, folder + u"/credentials"_s);
  expectNoDrawerBelowZero(opened.dovra());
}

TEST_F(SampleShop, IsTheSameShopFromTheSameSeed) {
  const sample::SampleReport first = make(folders.applicationSupport() + u"/a"_s, 3);
  const sample::SampleReport again = make(folders.applicationSupport() + u"/b"_s, 3);
  EXPECT_EQ(first.phonesBought, again.phonesBought);
  EXPECT_EQ(first.invoices, again.invoices);
  EXPECT_EQ(first.qistPayments, again.qistPayments);
  EXPECT_EQ(first.vouchers, again.vouchers);
  EXPECT_EQ(first.stockMovements, again.stockMovements);
}

}  // namespace
}  // namespace kelvaro
