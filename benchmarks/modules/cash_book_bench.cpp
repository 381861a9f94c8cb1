/*
 * Times the cash book over generated money records: the first pass that writes the vouchers, later
 * passes with and without an edited sale, and the accounts state read from those vouchers. The
 * first pass needs a shop that has not been posted, so it gets a new one in its loop. The other
 * three share one shop that has already had its first pass, and each finds the vouchers as the
 * benchmarks before it left them. Changes are made with the clock stopped, so only the pass or the
 * read that follows is measured.
 */
#include <memory>

#include <benchmark/benchmark.h>

#include "core/expenses/expense_list.h"
#include "core/interaction/sync_trigger.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/cash_book_reconciler.h"
#include "modules/accounting/cash_book_settings.h"
#include "modules/accounting/invoice_returns.h"
#include "modules/sales/invoice_book.h"
#include "platform/credential_store.h"
#include "support/options.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

// Answers the questions about returns by passing them to an invoice book of its own over the same
// store, so the reconciler and the accounts see the reversals held in the boxes.
class BookReturns final : public InvoiceReturns {
public:
  explicit BookReturns(DovraService& dovra) : book_(dovra) {}
  QSet<QString> returnedPhoneIds(const Invoice& invoice) const override { return book_.returnedPhoneIds(invoice); }
  std::shared_ptr<const Invoice> invoiceOf(const SaleReversal& reversal) const override {
    return book_.invoiceOf(reversal);
  }

private:
  InvoiceBook book_;
};

// Pads to eight digits, so numbered(u"ph:", 5) is "ph:00000005". The links between phones, bills
// and reversals below rest on building the same id again from a number.
QString numbered(QStringView prefix, qsizetype n) {
  return prefix.toString() + u"%1"_s.arg(qlonglong(n), 8, 10, QLatin1Char('0'));
}

/// The money records of a busy shop at the default size (--records=100000), over the last 900 days: 20,000 phones,
/// of which 5,000 are sold for cash and 10,000 on as many invoices, 2,000 on qist with 10,000 instalments; 20,000
/// invoices; 40,000 accessory movements; 5,000 expenses; 1,000 returns.
struct CashShop {
  CashShop() {
    expenses.emplace(dovra.box(boxes::expenses));
    returns.emplace(dovra);
    const qsizetype records = recordCount();
    const DateTime start = DateTime::local(2024, 1, 1, 11);
    // Days wrap after 900, so record 905 falls on day 5 again. No date made from it is earlier
    // than start.
    const auto dayOf = [&](qsizetype n) { return start.addDays(n % 900); };

    std::vector<std::pair<BoxKey, PhoneRecord>> phones;
    std::vector<std::pair<BoxKey, Invoice>> invoices;
    std::vector<std::pair<BoxKey, InstallmentEntry>> instalments;
    for (qsizetype n = 0; n < records / 5; ++n) {
      PhoneRecord phone;
      phone.clientId = numbered(u"ph:", n);
      phone.shopId = shopId;
      phone.brand = u"Samsung"_s;
      phone.model = u"A15"_s;
      phone.buyDate = dayOf(n);
      phone.buyPrice = 30'000;
      phone.purchaseCreditAmount = n % 3 == 0 ? std::optional<Rupees>(10'000) : std::nullopt;
      phone.sellerName = u"City Mobiles"_s;
      // Three phones in four are sold. An even n never leaves 3 here, so each phone given an
      // invoice below has a sale date and a price.
      if (n % 4 != 3) {
        phone.sellDate = dayOf(n).addDays(2);
        phone.sellPrice = 36'000;
        phone.paymentMethod = n % 2 ? u"cash"_s : u"bank"_s;
        phone.buyerName = u"Customer %1"_s.arg(n % 5'000);
        // Phones 11, 31 and 51 are unsold and never reach this line, so the flag is set to true
        // where n % 20 is 1: phones 1, 21, 41 and so on. They are odd and therefore have no
        // invoice.
        phone.isInstallment = n % 10 == 1;
      }
      if (n % 2 == 0) {
        Invoice invoice;
        invoice.clientId = numbered(u"in:", n);
        invoice.shopId = shopId;
        invoice.number = numbered(u"INV-", n);
        invoice.date = dayOf(n).addDays(2);
        invoice.phoneIds = {phone.clientId};
        invoice.payMethods = {u"cash"_s, u"bank"_s};
        // The two parts add up to the 36,000 of the total and of the phone's price, so the invoice
        // is paid in full by two methods.
        invoice.payAmounts = {20'000, 16'000};
        invoice.total = 36'000;
        invoices.emplace_back(invoice.clientId, std::move(invoice));
      }
      if (phone.isInstallment) {
        for (int month = 0; month < 5; ++month) {
          InstallmentEntry payment;
          // Five ids are set aside for each phone, so they cannot meet: phone 21 takes 105 to 109.
          // The five payments bring in 30,000 of the 36,000 price.
          payment.clientId = numbered(u"qi:", n * 5 + month);
          payment.phoneClientId = phone.clientId;
          payment.paymentDate = dayOf(n).addDays(30 * month);
          payment.amount = 6'000;
          payment.paymentMethod = u"cash"_s;
          instalments.emplace_back(payment.clientId, std::move(payment));
        }
      }
      phones.emplace_back(phone.clientId, std::move(phone));
    }
    for (qsizetype n = 0; n < records / 10; ++n) {
      Invoice invoice;
      invoice.clientId = numbered(u"ia:", n);
      invoice.shopId = shopId;
      invoice.number = numbered(u"INV-A", n);
      invoice.date = dayOf(n);
      // Ties the invoice to its accessories by bill id alone, as it names no phone. Movements 14
      // and 15 both carry bill 7 and so belong to invoice 7; the bills of the later half of the
      // movements have no invoice.
      invoice.stockBillId = numbered(u"bill:", n);
      invoice.payMethods = {u"cash"_s};
      invoice.payAmounts = {3'000};
      invoices.emplace_back(invoice.clientId, std::move(invoice));
    }
    std::vector<std::pair<BoxKey, StockMovement>> movements;
    for (qsizetype n = 0; n < records * 2 / 5; ++n) {
      StockMovement movement;
      movement.clientId = numbered(u"sm:", n);
      movement.shopId = shopId;
      movement.productId = numbered(u"pr:", n % 2'000);
      movement.date = dayOf(n);
      // The purchase test comes first and wins where both match: 68 divides by 4 and by 17 and is
      // a purchase, while 34 is a return. Sales take one piece out as -1, and the other two kinds
      // bring three in.
      movement.kind = n % 4 == 0    ? movement_kind::purchase
                      : n % 17 == 0 ? movement_kind::returnIn
                                    : movement_kind::sale;
      movement.quantity = movement.kind == movement_kind::sale ? -1 : 3;
      movement.unitPrice = 1'500;
      movement.billId = numbered(u"bill:", n / 2);
      movements.emplace_back(movement.clientId, std::move(movement));
    }
    std::vector<std::pair<BoxKey, SaleReversal>> reversals;
    for (qsizetype n = 0; n < records / 100; ++n) {
      SaleReversal reversal;
      reversal.clientId = numbered(u"rv:", n);
      reversal.shopId = shopId;
      // Picks phones 1, 5, 9 and so on, which are all sold for cash without an invoice. The return
      // comes three days after the sale and refunds 30,000 of the 36,000.
      reversal.phoneClientId = numbered(u"ph:", n * 4 + 1);
      reversal.reversedAt = dayOf(n * 4 + 1).addDays(5);
      reversal.settlement = settlement_kind::refund;
      reversal.settlementAmount = 30'000;
      reversal.salePrice = 36'000;
      reversals.emplace_back(reversal.clientId, std::move(reversal));
    }
    std::vector<std::pair<BoxKey, Value>> spent;
    for (qsizetype n = 0; n < records / 20; ++n) {
      ExpenseEntry expense = ExpenseEntry::create(shopId, 500 + n % 700, u"Rent"_s, std::nullopt, dayOf(n));
      // Expenses go into their box as plain values and not as typed records, so each is turned
      // into a map and stored under its own id.
      spent.emplace_back(expense.id, expense.toMap());
    }
    dovra.box(boxes::phones).putAll(std::move(phones));
    dovra.box(boxes::invoices).putAll(std::move(invoices));
    dovra.box(boxes::installments).putAll(std::move(instalments));
    dovra.box(boxes::stockMovements).putAll(std::move(movements));
    dovra.box(boxes::saleReversals).putAll(std::move(reversals));
    dovra.box(boxes::expenses).putAll(std::move(spent));
    CashBookSettings(dovra).enable(shopId, start);
  }

  // A new reconciler is made for each pass, so what one pass leaves for the next is held by the
  // shop and its store, not by the reconciler.
  CashBookResult pass() { return CashBookReconciler(dovra, *expenses, *returns, shopId).reconcile(&sync); }

  const QString shopId = u"shop-1"_s;
  NoSync sync;
  // The store comes before the reference into it, and the expense list and the returns come after
  // both, so they are destroyed while the store still stands.
  BenchStore store;
  DovraService& dovra = store.dovra;
  std::optional<ExpenseList> expenses;
  std::optional<BookReturns> returns;
};

/// A shop whose cash book has run once.
CashShop& postedShop() {
  // Let go when another file makes its shops, as it lets go of theirs first.
  static std::unique_ptr<CashShop> shop;
  keepShopsOf(&shop, [] { shop.reset(); });
  // The first pass belongs to the making of the shop, so a shop made again after being let go is
  // posted again too. Callers fetch the shop before their loops, which keeps this work out of
  // their times.
  if (!shop) {
    shop = std::make_unique<CashShop>();
    shop->pass();
  }
  return *shop;
}

// Turning the cash book on over the whole history: every voucher made, numbered and written in one commit.
void firstPass(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto shop = std::make_unique<CashShop>();
    state.ResumeTiming();
    benchmark::DoNotOptimize(shop->pass().created);
    // The shop is destroyed with the clock stopped; left to the end of the scope, its release
    // would be counted in the pass.
    state.PauseTiming();
    shop.reset();
    state.ResumeTiming();
  }
}

// What each quiet spell after a change of a watched box costs when the change moves no money.
void passThatChangesNothing(benchmark::State& state) {
  CashShop& shop = postedShop();
  for (auto _ : state) benchmark::DoNotOptimize(shop.pass().changes());
}

// A sale edited: its old receipt cancelled and a new one numbered and written.
void passAfterASaleIsEdited(benchmark::State& state) {
  CashShop& shop = postedShop();
  Rupees price = 40'000;
  // Phone 5 is odd, so it was sold for cash and has no invoice. Within a run each iteration sets a
  // price the one before did not, 40,001 and then 40,002, which gives the pass an edit to answer.
  const QString phone = numbered(u"ph:", 5);
  for (auto _ : state) {
    state.PauseTiming();
    shop.dovra.box(boxes::phones).update(phone, [&](PhoneRecord& record) { record.sellPrice = ++price; });
    state.ResumeTiming();
    benchmark::DoNotOptimize(shop.pass().changes());
  }
}

// The accounts page after any change of a voucher: the shop's vouchers gathered, ordered and summed per account.
void accountingStateAfterAChange(benchmark::State& state) {
  CashShop& shop = postedShop();
  const Observable<QString> shopId{shop.shopId};
  NoPrompts prompts;
  const AccountingNotifier accounting(shop.dovra, shopId, prompts, shop.sync, *shop.returns);
  // The generated records hold no vouchers, so this key is one that the pass in postedShop wrote.
  const QString voucher = (*shop.dovra.box(boxes::vouchers).keys().begin()).text();
  for (auto _ : state) {
    state.PauseTiming();
    // Flipping the flag changes the stored voucher but none of its money, so the state is worked
    // out again while the sums stay the same.
    shop.dovra.box(boxes::vouchers).update(voucher, [](Voucher& changed) { changed.isSynced = !changed.isSynced; });
    state.ResumeTiming();
    benchmark::DoNotOptimize(accounting.state().cashOnHand());
  }
}

// Fixed at one iteration, as the library would otherwise repeat the untimed building of a whole
// shop until it had enough measured time.
BENCHMARK(firstPass)->Name("modules/cash_book_first_pass")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(passThatChangesNothing)->Name("modules/cash_book_pass_unchanged")->Unit(benchmark::kMillisecond);
BENCHMARK(passAfterASaleIsEdited)->Name("modules/cash_book_pass_one_sale_edited")->Unit(benchmark::kMillisecond);
BENCHMARK(accountingStateAfterAChange)->Name("modules/accounting_state_after_a_change")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvaro::bench
