#include <benchmark/benchmark.h>

#include "core/interaction/sync_trigger.h"
#include "core/services/dovra_service.h"
#include "modules/installments/qist_day.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/payables/payables.h"
#include "modules/sales/invoice_book.h"
#include "platform/clock.h"
#include "platform/credential_store.h"
#include "support/options.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

QString numbered(const char* prefix, qsizetype n) {
  return QString::fromLatin1(prefix) + u"%1"_s.arg(qlonglong(n), 7, 10, QLatin1Char('0'));
}

/// The money that falls due in a busy shop at the default size (--records=100,000): 20,000 phones, a quarter of
/// them sold on qist over 12 months with three payments each; 2,000 invoices on a plan; a third of the phones
/// bought on credit from 200 suppliers, with a dated due day; 600 open plan rows.
struct PlansShop {
  PlansShop() {
    const qsizetype count = std::max<qsizetype>(recordCount() / 5, 40);
    const DateTime start = DateTime::local(2025, 1, 1, 11);
    std::vector<std::pair<BoxKey, PhoneRecord>> phones;
    std::vector<std::pair<BoxKey, InstallmentEntry>> payments;
    for (qsizetype n = 0; n < count; ++n) {
      PhoneRecord phone;
      phone.clientId = numbered("ph:", n);
      phone.shopId = u"shop-1"_s;
      phone.buyDate = start.addDays(n % 400);
      phone.buyPrice = 30'000;
      phone.sellerName = u"Supplier %1"_s.arg(n % 200);
      if (n % 3 == 0) {
        phone.purchaseCreditAmount = 10'000;
        phone.purchaseDueDate = phone.buyDate.addDays(30);
      }
      if (n % 4 == 0) {
        phone.sellDate = phone.buyDate.addDays(2);
        phone.sellPrice = 48'000;
        phone.buyerPhone = u"0300 %1"_s.arg(qlonglong(n % 5'000), 7, 10, QLatin1Char('0'));
        phone.isInstallment = true;
        phone.installmentPerMonth = 4'000;
        phone.installmentCount = 12;
        phone.installmentPaid = 12'000;
        for (int paid = 0; paid < 3; ++paid) {
          InstallmentEntry entry;
          entry.clientId = numbered(paid == 0 ? "ie:a" : paid == 1 ? "ie:b" : "ie:c", n);
          entry.phoneClientId = phone.clientId;
          entry.paymentDate = phone.sellDate->addDays(30 * paid);
          entry.amount = 4'000;
          payments.emplace_back(entry.clientId, std::move(entry));
        }
      }
      phones.emplace_back(phone.clientId, std::move(phone));
    }
    std::vector<std::pair<BoxKey, Invoice>> invoices;
    std::vector<std::pair<BoxKey, InvoicePlan>> plans;
    for (qsizetype n = 0; n < count / 10; ++n) {
      Invoice invoice;
      invoice.clientId = numbered("in:", n);
      invoice.shopId = u"shop-1"_s;
      invoice.date = start.addDays(n % 400);
      invoice.customerPhone = u"0311 %1"_s.arg(qlonglong(n % 1'000), 7, 10, QLatin1Char('0'));
      invoice.total = 60'000;
      InvoicePlan plan;
      plan.clientId = plan.invoiceId = invoice.clientId;
      plan.shopId = u"shop-1"_s;
      plan.startDate = invoice.date;
      plan.count = 10;
      plan.perMonth = 6'000;
      invoices.emplace_back(invoice.clientId, std::move(invoice));
      plans.emplace_back(plan.clientId, std::move(plan));
    }
    dovra.box(boxes::phones).putAll(std::move(phones));
    dovra.box(boxes::installments).putAll(std::move(payments));
    dovra.box(boxes::invoices).putAll(std::move(invoices));
    dovra.box(boxes::invoicePlans).putAll(std::move(plans));
    book.emplace(dovra);
    ledgers.emplace(dovra, shopId);
    Payables payables(dovra, sync, u"shop-1"_s);
    for (qsizetype n = 0; n < 200; ++n) {
      const auto made = payables.createPlan({.partyKey = u"customer %1"_s.arg(n),
                                             .partyType = u"customer"_s,
                                             .total = 9'000,
                                             .payments = 3,
                                             .firstDate = start.addDays(n)});
      if (!made) throw std::runtime_error("the measured plan was refused");
    }
  }

  NoSync sync;
  BenchStore store;
  DovraService& dovra = store.dovra;
  Observable<QString> shopId{u"shop-1"_s};
  std::optional<InvoiceBook> book;
  std::optional<LedgerDirectoryNotifier> ledgers;
};

PlansShop& shop() {
  // Let go when another file makes its shops, as it lets go of theirs first.
  static std::unique_ptr<PlansShop> shop;
  keepShopsOf(&shop, [] { shop.reset(); });
  if (!shop) shop = std::make_unique<PlansShop>();
  return *shop;
}

// What the phone list's qist strip and the Today page show: every plan's day, and what came in today.
void qistDay(benchmark::State& state) {
  PlansShop& plans = shop();
  const DateTime today = DateTime::local(2026, 3, 9, 10);
  plans.book->dueAll(u"shop-1"_s);
  for (auto _ : state) benchmark::DoNotOptimize(QistDay::of(plans.dovra, *plans.book, u"shop-1"_s, today).dueToday);
}

// The payments due page: plan rows and every supplier's dated credit purchases, with the rest of what is owed.
void paymentsDue(benchmark::State& state) {
  PlansShop& plans = shop();
  const Payables payables(plans.dovra, plans.sync, u"shop-1"_s);
  const auto directory = plans.ledgers->directory();
  const DateTime today = DateTime::local(2026, 3, 9, 10);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        Payables::withUnscheduled(payables.dueList(directory->suppliers()), directory->suppliers(), today).size());
  }
}

BENCHMARK(qistDay)->Name("modules/qist_day")->Unit(benchmark::kMillisecond);
BENCHMARK(paymentsDue)->Name("modules/payments_due")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvaro::bench
