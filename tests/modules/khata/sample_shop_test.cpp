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
#include "data/record_indexes.h"
#include "modules/accounting/cash_book_runner.h"
#include "modules/accounting/day_closing.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/products/stock_book.h"
#include "modules/sales/invoice_book.h"
#include "platform/credential_store.h"
#include "support/recording_prompts.h"
#include "support/recording_sync.h"
#include "support/temporary_folders.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class SampleShop : public testing::Test {
protected:
  static inline const DateTime start = DateTime::local(2026, 1, 5, 10, 0);

  static sample::SampleReport make(const QString& folder, unsigned seed) {
    return sample::makeSampleShop({.dataFolder = folder + u"/data"_s,
                                   .credentialsFile = folder + u"/credentials"_s,
                                   .size = sample::ShopSize::small,
                                   .seed = seed,
                                   .start = start});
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
  EXPECT_GT(made.qistPayments, 0);
  EXPECT_GT(made.collections, 0);
  EXPECT_GT(made.shipments, 0);
  EXPECT_GT(made.transfers, 0);
  EXPECT_GT(made.returns, 0);
  EXPECT_GT(made.expenses, 0);
  EXPECT_GT(made.vouchers, made.invoices);

  const auto credentials = fileCredentialStore(folder + u"/credentials"_s);
  EXPECT_TRUE(credentials->read(u"kvr_jwt_token"_s).value_or(QString()).startsWith(u"local_"_s)) << "not offline";
  Dovra root;
  DovraService dovra(root, *credentials);
  ASSERT_TRUE(dovra.initDovra(folder + u"/data"_s));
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

  // An invoice that nothing came back from still adds up to its lines.
  qsizetype whole = 0;
  for (const auto& invoice : dovra.box(boxes::invoices).records()) {
    if (!invoices.returnedPhoneIds(*invoice).isEmpty()) continue;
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
  runner.setShop(dovra.box(boxes::users).records().front()->shopId);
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

  // What the ledger says each customer owes is their invoices' dues and what their qist phones still have to come.
  const QString shopId = dovra.box(boxes::users).records().front()->shopId;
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
  const LedgerDirectory ledger = LedgerDirectory::build({
      .contacts = dovra.box(boxes::contacts).records(),
      .invoices = dovra.box(boxes::invoices).records(),
      .phones = dovra.box(boxes::phones).records(),
      .products = dovra.box(boxes::products).records(),
      .repairTickets = dovra.box(boxes::repairTickets).records(),
      .reversals = dovra.box(boxes::saleReversals).records(),
      .stockMovements = dovra.box(boxes::stockMovements).records(),
      .vouchers = dovra.box(boxes::vouchers).records(),
      .shopId = shopId,
  });
  Rupees owedInAll = 0;
  for (const LedgerPerson& customer : ledger.customers()) {
    EXPECT_EQ(customer.outstanding(), owed[customer.key()]) << customer.name().toStdString();
    owedInAll += customer.outstanding();
  }
  EXPECT_GT(owedInAll, 0);

  // The indexes equal a fresh scan.
  Box<PhoneRecord>& phones = dovra.box(boxes::phones);
  std::map<QString, std::set<BoxKey>> byImei;
  for (const auto& phone : phones.records()) {
    for (const QString& imei : phone->imeis) {
      if (!imei.isEmpty()) byImei[imei].insert(phone->clientId);
    }
  }
  const BoxIndex& imeiIndex = record_index::phonesByImei(phones);
  EXPECT_EQ(imeiIndex.size(), qsizetype(byImei.size()));
  for (const auto& [imei, keys] : byImei) EXPECT_EQ(imeiIndex.find(imei), keys);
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
