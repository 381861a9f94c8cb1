#include <QApplication>
#include <QLineEdit>
#include <memory>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include "core/services/dovra_service.h"
#include "data/models/account.h"
#include "data/models/cheque.h"
#include "data/models/installment_entry.h"
#include "data/models/loan_entry.h"
#include "data/models/party_type.h"
#include "data/models/pay_plan_item.h"
#include "desktop/cheques/cheques_page.h"
#include "desktop/installments/edit_qist_page.h"
#include "desktop/installments/installment_detail_page.h"
#include "desktop/loans/loans_page.h"
#include "desktop/payables/due_rows.h"
#include "desktop/payables/payables_page.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/payment_accounts.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/sales/invoice_book.h"
#include "platform/clock.h"
#include "support/busy_shop.h"
#include "support/busy_store.h"
#include "support/options.h"
#include "support/page_paint.h"
#include "support/ratios.h"
#include "support/sample_shops.h"
#include "ui/kit/register_page.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

// One id for the store, for the cheques, plan rows, account and loans filled below, and for the
// page sources, so that the pages are made for the same shop as the rows.
const QString shopId = u"shop-1"_s;

// Pads k with zeros to seven digits after the prefix, so 7 gives 03450000007. Phones bought on
// credit and supplier plan rows both take their number from here, which gives a supplier the same
// number in both.
QString supplierPhone(qsizetype k) {
  return u"0345%1"_s.arg(qlonglong(k), 7, 10, QLatin1Char('0'));
}

/// The phone whose qist plan the qist pages open: sold on qist with twelve payments.
const QString qistPhone = busyId("phone", 1);

/// What the qist, cheques, loans and payments due pages read, added to the busy shop in its own fill so that the
/// other benchmarks' shops stay as they are: a quarter of the sold phones on qist with their payments, a third of the
/// phones bought on credit from 200 suppliers with due dates, 600 open plan rows, 2,000 cheques, 1,000 loans with
/// 3,000 repayments and a cash account; five times as much in the huge shop.
void fillDues(DovraService& dovra, qsizetype records) {
  // Whole division with a floor of one: 100,000 records give 1, 500,000 give 5, and anything below
  // 200,000 still gets one full set of cheques, plans and loans. The phones follow records
  // directly and not this scale.
  const qsizetype scale = std::max<qsizetype>(1, records / 100'000);
  // Read once, so that the due dates below are offsets from the same moment and the mix of overdue
  // and coming rows is the same whichever day the benchmark runs.
  const DateTime now = Clock::now();
  const qsizetype phones = records / 5;
  std::vector<std::pair<BoxKey, PhoneRecord>> credit;
  for (qsizetype n = 0; n < phones; n += 3) {
    const auto stored = dovra.box(boxes::phones).get(busyId("phone", n));
    if (!stored) continue;
    // A copy is changed, not the stored record; the change reaches the box with putAll.
    PhoneRecord phone = *stored;
    // The step of 3 shares no factor with 200, so the numbers run through all 200 suppliers once
    // the shop has 600 phones or more.
    const qsizetype k = n % 200;
    phone.sellerName = u"Supplier %1"_s.arg(k);
    phone.sellerPhone = supplierPhone(k);
    phone.purchaseCreditAmount = phone.buyPrice / 3;
    // From 30 days ago to 57 days ahead, as n is a multiple of 3 here: phone 33 falls due in 3
    // days, phone 90 fell due 30 days ago.
    phone.purchaseDueDate = now.addDays(n % 90 - 30);
    // The pair builds its key before its record, so clientId is read before the move empties the
    // phone. The other lists below rely on the same order.
    credit.emplace_back(phone.clientId, std::move(phone));
  }
  // Has to come before the qist loop reads its phones. Phone 9, for one, is in both loops; read
  // earlier, it would be written back below without its supplier and credit.
  dovra.box(boxes::phones).putAll(std::move(credit));

  std::vector<std::pair<BoxKey, PhoneRecord>> onQist;
  std::vector<std::pair<BoxKey, InstallmentEntry>> payments;
  for (qsizetype n = 1; n < phones; n += 4) {
    const auto stored = dovra.box(boxes::phones).get(busyId("phone", n));
    // A plan needs a sale to date its payments from, so unsold phones are passed over.
    if (!stored || !stored->sellDate) continue;
    PhoneRecord phone = *stored;
    // The loop starts at phone 1, which is qistPhone, so the page benchmarks get a plan with
    // twelve payments while the others have three.
    const qsizetype paid = phone.clientId == qistPhone ? 12 : 3;
    // A twentieth of the price over 18 months covers nine tenths of it. At 60,000 that is 3,000 a
    // month, with 9,000 paid after three payments and 36,000 after twelve.
    const Rupees perMonth = *phone.sellPrice / 20;
    phone.isInstallment = true;
    phone.installmentCount = 18;
    phone.installmentPerMonth = perMonth;
    phone.installmentDayOfMonth = 10;
    // Must equal the sum of the payment entries made below, which are paid entries of perMonth
    // each.
    phone.installmentPaid = perMonth * paid;
    for (qsizetype k = 0; k < paid; ++k) {
      InstallmentEntry payment;
      // Twelve ids are set aside for each n, the most payments a plan gets here, so ids never
      // meet: phone 1 uses 12 to 23 and phone 5 uses 60 to 62.
      payment.clientId = busyId("qist", n * 12 + k);
      payment.phoneClientId = phone.clientId;
      // The first payment falls on the day of sale and the rest follow at 30-day steps.
      payment.paymentDate = phone.sellDate->addDays(30 * k);
      payment.amount = perMonth;
      payment.paymentMethod = u"cash"_s;
      payment.createdAt = payment.paymentDate;
      payments.emplace_back(payment.clientId, std::move(payment));
    }
    onQist.emplace_back(phone.clientId, std::move(phone));
  }
  dovra.box(boxes::phones).putAll(std::move(onQist));
  dovra.box(boxes::installments).putAll(std::move(payments));

  // Pending stands twice, so two cheques in five are pending. The cycle of five against the cycle
  // of three for direction gives both directions every status.
  const QString chequeStatuses[] = {cheque_status::pending, cheque_status::cleared, cheque_status::bounced,
                                    cheque_status::pending, cheque_status::cancelled};
  std::vector<std::pair<BoxKey, Cheque>> cheques;
  for (qsizetype n = 0; n < 2'000 * scale; ++n) {
    Cheque cheque;
    cheque.clientId = busyId("cheque", n);
    cheque.shopId = shopId;
    // Every third cheque is issued to a supplier, the rest are received from customers. Cheque 7
    // is received, bounced, for 32,000 and dated 53 days ago.
    cheque.direction = n % 3 == 0 ? cheque_direction::issued : cheque_direction::received;
    cheque.partyType = cheque.direction == cheque_direction::issued ? party_type::supplier : party_type::customer;
    cheque.number = u"%1"_s.arg(qlonglong(100'000 + n), 8, 10, QLatin1Char('0'));
    cheque.bank = n % 2 ? u"Meezan Bank"_s : u"HBL"_s;
    cheque.partyName = u"Party %1"_s.arg(n % (300 * scale));
    cheque.partyPhone = u"0311%1"_s.arg(qlonglong(n % (300 * scale)), 7, 10, QLatin1Char('0'));
    cheque.amount = 25'000 + n % 50 * 1'000;
    // Spreads the cheques from 60 days ago to 59 days ahead.
    cheque.chequeDate = now.addDays(n % 120 - 60);
    cheque.status = chequeStatuses[n % 5];
    cheque.createdAt = cheque.updatedAt = cheque.chequeDate.addDays(-3);
    cheques.emplace_back(cheque.clientId, std::move(cheque));
  }
  dovra.box(boxes::cheques).putAll(std::move(cheques));

  std::vector<std::pair<BoxKey, PayPlanItem>> plans;
  // Even plans belong to suppliers and odd ones to customers, three rows each, which makes 600
  // rows at scale 1.
  for (qsizetype p = 0; p < 200 * scale; ++p) {
    const bool supplier = p % 2 == 0;
    for (qsizetype seq = 1; seq <= 3; ++seq) {
      PayPlanItem row;
      // Since seq runs from 1 to 3, plan 0 takes ids 1 to 3 and plan 1 takes 4 to 6, with no gap
      // or overlap.
      row.clientId = busyId("plan", p * 3 + seq);
      row.shopId = shopId;
      row.kind = pay_plan_kind::instalment;
      row.partyType = supplier ? party_type::supplier : party_type::customer;
      // Supplier plans come back to the even numbers from 0 to 98, which also sell phones on
      // credit above, so such a supplier owes on both. Each customer plan has its own number, and
      // only that tells the customers apart, as they share one name.
      row.partyKey = supplier ? supplierPhone(p % 100) : u"0321%1"_s.arg(qlonglong(p), 7, 10, QLatin1Char('0'));
      row.partyName = supplier ? u"Supplier %1"_s.arg(p % 100) : u"Muhammad Bilal"_s;
      row.partyPhone = row.partyKey;
      row.planId = busyId("planid", p);
      row.seq = seq;
      row.amount = 5'000 + p;
      // The first row falls between 15 days ago and 4 days ahead, the second 15 to 34 days ahead
      // and the third 45 to 64.
      row.dueDate = now.addDays(seq * 30 - 45 + p % 20).startOfDay();
      row.createdAt = row.updatedAt = now;
      plans.emplace_back(row.clientId, std::move(row));
    }
  }
  dovra.box(boxes::payPlans).putAll(std::move(plans));

  // Made before the loans, which carry its id and name. The settle benchmark looks it up again by
  // the same id, so the two must change together.
  Account cash;
  cash.clientId = u"account-cash"_s;
  cash.shopId = shopId;
  cash.name = u"Cash in hand"_s;
  cash.type = account_type::cash;
  cash.openingBalance = 10'000'000;
  cash.createdAt = cash.updatedAt = now;
  dovra.box(boxes::accounts).put(cash.clientId, cash);

  std::vector<std::pair<BoxKey, LoanEntry>> loans;
  for (qsizetype n = 0; n < 1'000 * scale; ++n) {
    LoanEntry loan;
    loan.clientId = busyId("loan", n);
    loan.shopId = shopId;
    loan.number = u"LN-%1"_s.arg(qlonglong(n + 1), 4, 10, QLatin1Char('0'));
    loan.direction = n % 3 == 0 ? loan_direction::taken : loan_direction::given;
    loan.kind = loan_kind::principal;
    loan.partyName = u"Person %1"_s.arg(n % (400 * scale));
    loan.partyPhone = u"0333%1"_s.arg(qlonglong(n % (400 * scale)), 7, 10, QLatin1Char('0'));
    // From 40,000 to 59,000, so the three repayments of 5,000 always leave at least 25,000 unpaid.
    loan.amount = 40'000 + n % 20 * 1'000;
    // At least 10 days back, which keeps the last repayment, 3 days after the loan, in the past as
    // well.
    loan.date = now.addDays(-(n % 300) - 10);
    if (n % 2 == 0) loan.dueDate = now.addDays(n % 60 - 20);
    loan.accountClientId = cash.clientId;
    loan.accountName = cash.name;
    loan.createdAt = loan.updatedAt = loan.date;
    for (qsizetype r = 0; r < 3; ++r) {
      // Starts as a copy of the loan, which gives it the same party, direction and account; the
      // lines below change what sets a repayment apart.
      LoanEntry repayment = loan;
      repayment.clientId = busyId("repayment", n * 3 + r);
      repayment.number = u"LR-%1"_s.arg(qlonglong(n * 3 + r + 1), 4, 10, QLatin1Char('0'));
      repayment.kind = loan_kind::repayment;
      repayment.loanId = loan.clientId;
      repayment.amount = 5'000;
      // Loans with an even n have a due date, and the copy would otherwise carry it too.
      repayment.dueDate.reset();
      repayment.date = loan.date.addDays(r + 1);
      loans.emplace_back(repayment.clientId, std::move(repayment));
    }
    // Moved only after the repayments have been copied from it.
    loans.emplace_back(loan.clientId, std::move(loan));
  }
  dovra.box(boxes::loans).putAll(std::move(loans));
}

/// The busy shop with its dues, its owner signed in, and the books the two pages take.
struct DueShop : BusyStore {
  // The dues are written before the notifiers are made over the store. The invoices come before
  // accounting, which is made from them, and as members are destroyed in reverse, accounting also
  // goes first.
  explicit DueShop(qsizetype records) : BusyStore(shopId, records), records(records) {
    fillDues(dovra, records);
    invoices.emplace(dovra);
    accounting.emplace(dovra, shopIdValue, prompts, sync, *invoices);
    directory.emplace(dovra, shopIdValue);
  }

  // Kept so that dueShop can tell whether the shop it holds is of the size asked for.
  qsizetype records;
  Observable<QString> shopIdValue{shopId};
  std::optional<InvoiceBook> invoices;
  std::optional<AccountingNotifier> accounting;
  std::optional<LedgerDirectoryNotifier> directory;
};

// Holds one shop at a time and makes it on first use or when the size changes. The old one is let
// go before the new one is built, so the busy and huge shops are never in memory together. Any
// page made from the returned shop must be gone before a call with another size.
DueShop& dueShop(qsizetype records = recordCount()) {
  static std::unique_ptr<DueShop> made;
  keepShopsOf(&made, [] { made.reset(); });
  if (!made || made->records != records) {
    made.reset();
    made = std::make_unique<DueShop>(records);
  }
  return *made;
}

// The people list is empty, the message sender reports success without sending, and the document
// opener finishes at once, so only the page's own work over the store is timed.
std::unique_ptr<LoansScreen> loansPage(DueShop& shop) {
  return std::make_unique<LoansScreen>(
      LoansPageSources{.dovra = shop.dovra,
                       .sync = shop.sync,
                       .prompts = shop.prompts,
                       .accounting = *shop.accounting,
                       .directory = *shop.directory,
                       .shopId = shopId,
                       .people = [](const QString&) { return std::vector<ui::PartyOption>(); },
                       .sendWhatsApp = [](const OptionalText&, const QString&) { return true; },
                       .shopName = [] { return u"City Mobiles"_s; },
                       .openDocument = [](documents::DocumentRequest) -> QCoro::Task<> { co_return; }});
}

// Without an opener, documents are dropped by a task that ends at once. The list benchmark passes
// its own to get hold of the document's builder.
std::unique_ptr<PayablesScreen> payablesPage(DueShop& shop, documents::DocumentOpener open = {}) {
  if (!open) open = [](documents::DocumentRequest) -> QCoro::Task<> { co_return; };
  return std::make_unique<PayablesScreen>(PayablesPageSources{.dovra = shop.dovra,
                                                              .sync = shop.sync,
                                                              .prompts = shop.prompts,
                                                              .accounting = *shop.accounting,
                                                              .directory = *shop.directory,
                                                              .shopId = shopId,
                                                              .openDocument = std::move(open),
                                                              .openStatement = [](const LedgerPerson&) {}});
}

std::unique_ptr<ChequesScreen> chequesPage(DueShop& shop) {
  return std::make_unique<ChequesScreen>(
      ChequesPageSources{.dovra = shop.dovra,
                         .sync = shop.sync,
                         .prompts = shop.prompts,
                         .accounting = *shop.accounting,
                         .shopId = shopId,
                         .people = [](const QString&, bool) { return std::vector<ui::PartyOption>(); },
                         .openDocument = [](documents::DocumentRequest) -> QCoro::Task<> { co_return; }});
}

QistPageSources qistSources(DueShop& shop) {
  // Designated initialisers must follow the order in which the struct declares its fields, which
  // is why prompts stands before sync here and after it in the other sources.
  return {.dovra = shop.dovra,
          .prompts = shop.prompts,
          .sync = shop.sync,
          .accounts = ui::PaymentAccountField::sourcesFor(PaymentAccounts(shop.dovra), shopId, nullptr),
          .openDocument = [](documents::DocumentRequest) -> QCoro::Task<> { co_return; }};
}

// From making the qist page of a phone with twelve payments to its first painting.
void openQistDetailOn(DueShop& shop, benchmark::State& state) {
  // The page lives until the end of the statement, so its sources, its making and its destruction
  // are all inside the timing.
  for (auto _ : state) showAndPaint(*std::make_unique<DesktopInstallmentDetailPage>(qistSources(shop), qistPhone));
}

// The same for the page that edits that plan.
void openQistEditOn(DueShop& shop, benchmark::State& state) {
  for (auto _ : state) {
    showAndPaint(*std::make_unique<DesktopEditQistPage>(
        qistSources(shop), [](const QString&) { return std::vector<ui::PartyOption>(); }, qistPhone));
  }
}

// Makes, paints and destroys a new page on each pass.
void openChequesOn(DueShop& shop, benchmark::State& state) {
  for (auto _ : state) showAndPaint(*chequesPage(shop));
}

// A key typed into the cheques' search, to the painted table.
void chequesKeystrokeOn(DueShop& shop, benchmark::State& state) {
  // The page is opened and painted before the timing starts, so that only the typing is measured.
  const auto page = chequesPage(shop);
  showAndPaint(*page);
  QLineEdit* search = page->view()->searchEdit();
  typeInTurn(*search, *page, u"3"_s, state);
}

// From making the page to its first painting.
void openLoansOn(DueShop& shop, benchmark::State& state) {
  for (auto _ : state) showAndPaint(*loansPage(shop));
}

// From making the page to its first painting, the directory already built.
void openPayablesOn(DueShop& shop, benchmark::State& state) {
  benchmark::DoNotOptimize(shop.directory->directory());
  for (auto _ : state) showAndPaint(*payablesPage(shop));
}

// A key typed into the loans' search, to the painted cards.
void loansKeystrokeOn(DueShop& shop, benchmark::State& state) {
  const auto page = loansPage(shop);
  // Set before the first painting, so the switch to all loans is not part of a timed key.
  page->setShow(LoansScreen::Show::all);
  showAndPaint(*page);
  QLineEdit* search = page->view()->searchEdit();
  typeInTurn(*search, *page, u"3"_s, state);
}

// A range chip, to the painted table.
void payablesRangeOn(DueShop& shop, benchmark::State& state) {
  const auto page = payablesPage(shop);
  showAndPaint(*page);
  bool week = false;
  for (auto _ : state) {
    // Takes week first and then alternates, so each pass asks for another range than the pass
    // before it.
    page->setRange(week ? PayablesScreen::Range::all : PayablesScreen::Range::week);
    week = !week;
    // Unlike update, repaint paints a visible widget before it returns, which keeps the painting
    // inside the pass.
    page->repaint();
  }
}

// "Pay" on the first row, the cash account chosen, to the page painted again with the books made again.
void payablesSettleOn(DueShop& shop, benchmark::State& state) {
  const auto page = payablesPage(shop);
  showAndPaint(*page);
  const Shared<Account> cash = shop.dovra.box(boxes::accounts).get(u"account-cash"_s);
  const Payables payables(shop.dovra, shop.sync, shopId);
  for (auto _ : state) {
    // Read again on each pass, as a payment changes the boxes that the page's rows come from. The
    // row is a copy, so it does not depend on the page's list while the page makes it again.
    const DueRow row = page->rows().rowAt(0);
    if (!payables.settle(row, *cash, *shop.accounting)) state.SkipWithError("the payment was refused");
    // The page follows the boxes on the next turn of the event loop.
    QCoreApplication::processEvents();
    page->repaint();
  }
}

// The list document of every row.
void payablesListOn(DueShop& shop, benchmark::State& state) {
  // Declared before the page because the page's opener refers to it, and so outlives the page.
  documents::DocumentBuilder builder;
  // A plain lambda that stores the builder and then returns an empty task. The inner lambda
  // captures nothing, so its task needs nothing from the closure, which is gone once the call
  // ends.
  const auto page = payablesPage(shop, [&builder](documents::DocumentRequest request) {
    builder = std::move(request.builder);
    return []() -> QCoro::Task<> { co_return; }();
  });
  showAndPaint(*page);
  page->print();
  // Counts on print having called the opener by the time it returns. An error set before the loop
  // keeps the loop from running, so an empty builder is never called.
  if (!builder) state.SkipWithError("nothing to print");
  // Only the building of the document is timed, not the page or the print action.
  for (auto _ : state) benchmark::DoNotOptimize(builder());
}

// The function is a template argument, so each benchmark becomes a distinct function of the one
// signature the library takes. The shop is made before run reaches its loop, so filling it is not
// timed.
template <void (*run)(DueShop&, benchmark::State&)>
void onBusy(benchmark::State& state) {
  run(dueShop(), state);
}
template <void (*run)(DueShop&, benchmark::State&)>
void onHuge(benchmark::State& state) {
  // Five times the records: where the busy shop has 100,000, this one has 500,000, and scale in
  // fillDues goes from 1 to 5.
  run(dueShop(recordCount() * 5), state);
}

// Benchmarks run in the order registered unless told otherwise. With the busy ones together and
// the huge ones after them, the shop is built once for each size; mixing the two would rebuild it
// at every switch.
BENCHMARK(onBusy<openQistDetailOn>)->Name("page/qist_detail/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onBusy<openQistEditOn>)->Name("page/qist_edit/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onBusy<openChequesOn>)->Name("page/cheques/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onBusy<chequesKeystrokeOn>)
    ->Name("page/cheques_keystroke/busy")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(onBusy<openLoansOn>)->Name("page/loans/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onBusy<openPayablesOn>)->Name("page/payables/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onBusy<loansKeystrokeOn>)->Name("page/loans_keystroke/busy")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(onBusy<payablesRangeOn>)->Name("page/payables_range/busy")->Unit(benchmark::kMillisecond)->Iterations(20);
// The fixed count also limits how many payments are written to the shared shop. The list benchmark
// comes next and reads the shop with those payments in it.
BENCHMARK(onBusy<payablesSettleOn>)->Name("page/payables_settle/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onBusy<payablesListOn>)->Name("documents/payables_list/busy")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(onHuge<openQistDetailOn>)->Name("page/qist_detail/huge")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onHuge<openQistEditOn>)->Name("page/qist_edit/huge")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onHuge<openChequesOn>)->Name("page/cheques/huge")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onHuge<chequesKeystrokeOn>)
    ->Name("page/cheques_keystroke/huge")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(onHuge<openLoansOn>)->Name("page/loans/huge")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onHuge<openPayablesOn>)->Name("page/payables/huge")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onHuge<loansKeystrokeOn>)->Name("page/loans_keystroke/huge")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(onHuge<payablesRangeOn>)->Name("page/payables_range/huge")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(onHuge<payablesSettleOn>)->Name("page/payables_settle/huge")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onHuge<payablesListOn>)->Name("documents/payables_list/huge")->Unit(benchmark::kMillisecond)->Iterations(3);

// The constant exists so that these calls run at startup. They are joined by &&, so a call that
// returned false would keep the ones after it from being made. The names repeat those registered
// above and have to be changed along with them.
const bool budgets =
    budgetAtEnd("page/qist_detail/busy", 0.1) && compareAtEnd("page/qist_detail/huge", "page/qist_detail/busy", 1.5) &&
    budgetAtEnd("page/qist_edit/busy", 0.1) && compareAtEnd("page/qist_edit/huge", "page/qist_edit/busy", 1.5) &&
    budgetAtEnd("page/cheques/busy", 0.1) && compareAtEnd("page/cheques/huge", "page/cheques/busy", 6) &&
    budgetAtEnd("page/cheques_keystroke/busy", 0.008) &&
    compareAtEnd("page/cheques_keystroke/huge", "page/cheques_keystroke/busy", 1.5) &&
    budgetAtEnd("page/loans/busy", 0.1) && compareAtEnd("page/loans/huge", "page/loans/busy", 6) &&
    budgetAtEnd("page/payables/busy", 0.1) && compareAtEnd("page/payables/huge", "page/payables/busy", 6) &&
    budgetAtEnd("page/loans_keystroke/busy", 0.008) &&
    compareAtEnd("page/loans_keystroke/huge", "page/loans_keystroke/busy", 1.5) &&
    budgetAtEnd("page/payables_range/busy", 0.008) &&
    compareAtEnd("page/payables_range/huge", "page/payables_range/busy", 1.5) &&
    budgetAtEnd("page/payables_settle/busy", 0.25) &&
    compareAtEnd("page/payables_settle/huge", "page/payables_settle/busy", 6) &&
    budgetAtEnd("documents/payables_list/busy", 2) &&
    compareAtEnd("documents/payables_list/huge", "documents/payables_list/busy", 6);

}  // namespace
}  // namespace kelvaro::bench
