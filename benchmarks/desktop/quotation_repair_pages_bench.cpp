/*
 * Times the opening of the quotations, repairs, warranty and Today pages, the answer to a typed
 * key, and the building of two printed documents. A single filled QuoteShop is kept between
 * benchmarks and replaced when another record count is asked for; the pages are made on its
 * services, with callbacks that open nothing, and go before it does. What a run changes in the
 * shop's boxes or notifiers is therefore still there for the next run. The functions ending in On
 * do the measuring, onBusy and onHuge give them a shop size, and the budgets find their benchmarks
 * by name alone.
 */
#include <QApplication>
#include <QLineEdit>
#include <QThreadPool>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include "core/branches/branch_notifier.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "data/models/audit_event.h"
#include "data/models/product.h"
#include "data/models/repair_ticket.h"
#include "data/models/saved_quotation.h"
#include "desktop/dashboard/dashboard_service.h"
#include "desktop/quotations/manual_quotation_page.h"
#include "desktop/quotations/quotations_page.h"
#include "desktop/repairs/repairs_page.h"
#include "desktop/today/today_screen.h"
#include "desktop/warranty/warranty_page.h"
#include "documents/builder/document.h"
#include "documents/repairs/repair_slip_document.h"
#include "modules/books/shop_books.h"
#include "modules/khata/pos_inbox.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/quotation/quotation_service.h"
#include "modules/repairs/repairs_notifier.h"
#include "modules/reports/hub/hub_data.h"
#include "modules/warranty/warranty_book.h"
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

// The records filled in below carry this id and QuoteShop hands the same one to BusyStore, so both
// sets belong to one shop.
const QString shopId = u"shop-1"_s;

/// What the quotations, repairs, warranty and Today pages read, added to the busy shop in its own fill so that the
/// other benchmarks' shops stay as they are: 4,000 repair tickets in every status, 2,000 quotations of three lines,
/// open and expired, made at the till and by hand, warranty days on every sold phone and on a third of the 300
/// products, and one audit event per invoice, one in fifty of them of a kind that Today shows as an alert; five times
/// as many in the huge shop.
void fillQuotesAndRepairs(DovraService& dovra, qsizetype records) {
  // Whole-number division: 100,000 records give 1 and 500,000 give 5, while 40,000 give 0, which
  // is raised to 1 so that a small run still has tickets and quotations.
  const qsizetype scale = std::max<qsizetype>(1, records / 100'000);
  // Read once, so that the dates below are whole days or minutes from the same moment however long
  // the fill takes.
  const DateTime now = Clock::now();
  const QString statuses[] = {repair_status::received, repair_status::inProgress, repair_status::completed,
                              repair_status::delivered, repair_status::cancelled};
  // As many brands as statuses, and both are picked by n % 5, so a status goes with one brand
  // throughout: the delivered tickets are the Oppo ones.
  const QString brands[] = {u"Samsung"_s, u"Apple"_s, u"Vivo"_s, u"Oppo"_s, u"Infinix"_s};
  std::vector<std::pair<BoxKey, RepairTicket>> tickets;
  for (qsizetype n = 0; n < 4'000 * scale; ++n) {
    RepairTicket ticket;
    ticket.clientId = busyId("repair", n);
    ticket.shopId = shopId;
    // Name and phone share one remainder, so a customer keeps the same number on each of their
    // tickets. With scale 1, tickets 42 and 942 are both Customer 42 on 03000000042.
    ticket.customerName = u"Customer %1"_s.arg(n % (900 * scale));
    ticket.customerPhone = u"0300%1"_s.arg(qlonglong(n % (900 * scale)), 7, 10, QLatin1Char('0'));
    // Worked out from the name and the phone, so it has to follow both.
    ticket.customerKey = RepairTicket::keyFor(ticket.customerName, ticket.customerPhone);
    ticket.deviceBrand = brands[n % 5];
    ticket.deviceModel = u"Model %1"_s.arg(n % 40);
    // Eight fixed digits and n padded to seven make 15: ticket 7 gets 356938030000007.
    ticket.deviceImei = u"35693803%1"_s.arg(qlonglong(n), 7, 10, QLatin1Char('0'));
    ticket.issueDescription = u"Screen cracked, touch not working"_s;
    ticket.status = statuses[n % 5];
    // Evaluated as (n % 30) * 100, so costs run from 1,500 to 4,400 in steps of 100.
    ticket.estimatedCost = 1'500 + n % 30 * 100;
    ticket.receivedDate = now.addDays(-(n % 400));
    // Delivered tickets have n % 5 == 3, and as 400 is a multiple of 5 their age in days also ends
    // in 3 or 8. The youngest was received three days ago and delivered one day ago, so no
    // delivery lies in the future.
    if (ticket.status == repair_status::delivered) {
      ticket.deliveredAt = ticket.receivedDate.addDays(2);
      ticket.isPaid = true;
    }
    ticket.createdAt = ticket.updatedAt = ticket.receivedDate;
    // The key is taken from the ticket before the ticket is moved, because a pair builds its first
    // member before its second. The other fills below rely on the same order.
    tickets.emplace_back(ticket.clientId, std::move(ticket));
  }
  dovra.box(boxes::repairTickets).putAll(std::move(tickets));

  std::vector<std::pair<BoxKey, SavedQuotation>> quotations;
  for (qsizetype n = 0; n < 2'000 * scale; ++n) {
    // The three lines add up to the total set below: 42,000 + 2 × 1,500 − 500 = 44,500. A change
    // to a price or quantity here needs the same change there, since nothing computes it.
    const std::vector<SavedQuotationItem> lines{
        {.kind = quotation_item_kind::phone,
         .id = busyId("phone", n),
         .brand = brands[n % 5],
         .model = u"A15"_s,
         .price = 42'000},
        {.kind = quotation_item_kind::product,
         .id = busyId("product", n % 100),
         .model = u"Charger"_s,
         .price = 1'500,
         .qty = 2},
        {.kind = quotation_item_kind::adjust, .model = u"Discount"_s, .price = -500}};
    SavedQuotation quotation;
    quotation.clientId = busyId("quotation", n);
    quotation.shopId = shopId;
    quotation.customerName = u"Customer %1"_s.arg(n % 700);
    quotation.customerPhone = u"0301%1"_s.arg(qlonglong(n % 700), 7, 10, QLatin1Char('0'));
    quotation.itemsJson = SavedQuotation::encodeItems(lines);
    quotation.total = 44'500;
    // Ages run from 0 to 59 days and a quotation lasts seven, so those of 0 to 6 days are still
    // open and the older ones have run out.
    quotation.createdAt = now.addDays(-(n % 60));
    quotation.expiresAt = quotation.createdAt.addDays(7);
    // One in four is made by hand. As 60 is a multiple of 4, their ages are 0, 4, 8 and so on, and
    // those of 0 and 4 days give the open list some manual quotations too.
    quotation.isManual = n % 4 == 0;
    quotations.emplace_back(quotation.clientId, std::move(quotation));
  }
  dovra.box(boxes::savedQuotations).putAll(std::move(quotations));

  // Changed copies are gathered first and written after the loop, so the box is not altered while
  // its values are being walked. Phones without a sell date are left as they were.
  std::vector<std::pair<BoxKey, PhoneRecord>> covered;
  for (const PhoneRecord& phone : dovra.box(boxes::phones).values()) {
    if (!phone.sellDate) continue;
    PhoneRecord withWarranty = phone;
    withWarranty.warrantyDays = 365;
    covered.emplace_back(withWarranty.clientId, std::move(withWarranty));
  }
  dovra.box(boxes::phones).putAll(std::move(covered));

  std::vector<std::pair<BoxKey, Product>> products;
  for (qsizetype n = 0; n < 300; ++n) {
    Product product;
    product.clientId = busyId("product", n);
    product.shopId = shopId;
    product.name = u"Charger %1"_s.arg(n);
    product.costPrice = 900;
    product.retailPrice = 1'500;
    product.createdAt = now.addDays(-1'000);
    // Products 0, 3, 6 and so on, 100 of the 300; the others keep no warranty days.
    if (n % 3 == 0) product.warrantyDays = 180;
    products.emplace_back(product.clientId, std::move(product));
  }
  dovra.box(boxes::products).putAll(std::move(products));

  std::vector<std::pair<BoxKey, AuditEvent>> events;
  // Counted from the filled box rather than from the scale, so the events keep step with the
  // invoices the shop really has.
  const qsizetype invoices = dovra.box(boxes::invoices).length();
  for (qsizetype n = 0; n < invoices; ++n) {
    AuditEvent event;
    event.clientId = busyId("audit", n);
    event.shopId = shopId;
    // One event a minute, ending a minute before the fill. The last 24 hours therefore hold about
    // 1,440 events in a shop with at least that many invoices, whatever its size; more invoices
    // only reach further back.
    event.at = now - std::chrono::minutes(invoices - n);
    event.userName = u"Owner"_s;
    event.action = n % 50 == 0 ? u"invoice.cancel"_s : u"invoice.create"_s;
    // Five is the least width: 7 becomes 00007, and numbers above 99,999 simply grow longer.
    event.summary = u"Invoice INV-2025-%1"_s.arg(qlonglong(n), 5, 10, QLatin1Char('0'));
    event.entityId = busyId("invoice", n);
    events.emplace_back(event.clientId, std::move(event));
  }
  dovra.box(boxes::auditEvents).putAll(std::move(events));
}

/// The busy shop with its tickets and quotations, its owner signed in, and the services the pages stand on.
struct QuoteShop : BusyStore {
  // BusyStore is built before this body runs, so its boxes are there to be added to, and the fill
  // comes before the services so that they start on the complete shop. The dashboard takes the
  // books and has to be made after them.
  explicit QuoteShop(qsizetype records) : BusyStore(shopId, records), records(records) {
    fillQuotesAndRepairs(dovra, records);
    AuthService& session = Services::find<AuthService>();
    quotations.emplace(dovra, session, prompts, sync);
    repairs.emplace(dovra, session, prompts, sync);
    books.emplace(dovra, &session, branches, prompts, sync);
    dashboard.emplace(*books, &session);
  }

  /// A phone sold again, as a sale at the till marks the boxes that the warranty book and Today read.
  void sellAgain() {
    // The same phone is written back under its own key with a new time, so repeated rounds mark
    // the box as changed without making the shop any larger.
    PhoneRecord phone = *dovra.box(boxes::phones).get(busyId("phone", 1));
    phone.updatedAt = Clock::now();
    dovra.box(boxes::phones).put(phone.clientId, phone);
  }

  qsizetype records;
  // Members are destroyed from the last to the first: the dashboard goes before the books it was
  // given, and the books before the branches.
  std::optional<QuotationService> quotations;
  std::optional<RepairsNotifier> repairs;
  PosInbox inbox;
  Observable<BranchState> branches;
  std::optional<ShopBooks> books;
  std::optional<DashboardService> dashboard;
};

// The reference holds only until a shop of another size is asked for, or until the shop is let go
// for another file's.
QuoteShop& quoteShop(qsizetype records = recordCount()) {
  static std::unique_ptr<QuoteShop> made;
  keepShopsOf(&made, [] { made.reset(); });
  if (!made || made->records != records) {
    // Let go before the next one is made; a plain assignment would build the new shop while the
    // old one still stood in memory.
    made.reset();
    made = std::make_unique<QuoteShop>(records);
  }
  return *made;
}

std::unique_ptr<QuotationScreen> quotationsPage(QuoteShop& shop) {
  return std::make_unique<QuotationScreen>(
      QuotationsPageSources{.quotations = *shop.quotations,
                            .inbox = shop.inbox,
                            .prompts = shop.prompts,
                            .open = [](const QString&) {},
                            .openDocument = [](SavedQuotation) -> QCoro::Task<> { co_return; }});
}

std::unique_ptr<DesktopRepairsPage> repairsPage(QuoteShop& shop) {
  return std::make_unique<DesktopRepairsPage>(
      RepairsPageSources{.repairs = *shop.repairs,
                         .prompts = shop.prompts,
                         .customers = [](const QString&) { return std::vector<ui::PartyOption>(); },
                         .openSlip = [](RepairTicket) -> QCoro::Task<> { co_return; }});
}

std::unique_ptr<DesktopWarrantyPage> warrantyPage(QuoteShop& shop, documents::DocumentOpener open = {}) {
  // Without an opener the page gets one that finishes at once; warrantyListOn passes its own to
  // get hold of the document.
  if (!open) open = [](documents::DocumentRequest) -> QCoro::Task<> { co_return; };
  return std::make_unique<DesktopWarrantyPage>(
      WarrantyPageSources{.dovra = shop.dovra,
                          .sync = shop.sync,
                          .book = [&shop]() -> const WarrantyBook& { return shop.books->warranty(); },
                          .prompts = shop.prompts,
                          .shopId = shopId,
                          .shopName = [] { return u"City Mobiles"_s; },
                          .sendWhatsApp = [](const OptionalText&, const QString&) { return true; },
                          .openDocument = std::move(open)});
}

std::unique_ptr<TodayScreen> todayPage(QuoteShop& shop) {
  return std::make_unique<TodayScreen>(TodaySources{.dashboard = *shop.dashboard,
                                                    .books = *shop.books,
                                                    .sync = shop.sync,
                                                    .prompts = shop.prompts,
                                                    .open = [](const QString&) {}});
}

// From making the page to its first painting.
void openQuotationsOn(QuoteShop& shop, benchmark::State& state) {
  // The page is a temporary that lives to the end of this statement, so taking it down again falls
  // within the round as well.
  for (auto _ : state) showAndPaint(*quotationsPage(shop));
}

void openRepairsOn(QuoteShop& shop, benchmark::State& state) {
  for (auto _ : state) showAndPaint(*repairsPage(shop));
}

// A key typed into the repairs' search, to the painted table.
void repairsKeystrokeOn(QuoteShop& shop, benchmark::State& state) {
  // Made and painted before the measuring starts, so that opening the page does not count towards
  // the keystrokes.
  const auto page = repairsPage(shop);
  showAndPaint(*page);
  QLineEdit* search = page->view()->searchEdit();
  typeInTurn(*search, *page, u"7"_s, state);
  // The repairs notifier outlives this page and serves later runs, so the search is left empty.
  search->clear();
}

// A key typed into the manual quotation's phone picker, which looks at every phone of the shop, to the painted sheet.
void pickerKeystrokeOn(QuoteShop& shop, benchmark::State& state) {
  ManualQuotationScreen page(
      ManualQuotationSources{.quotations = *shop.quotations,
                             .prompts = shop.prompts,
                             .candidates = [](const QString&) { return std::vector<ui::PartyOption>(); },
                             .customers = [] { return std::vector<ui::PartyOption>(); },
                             .dovra = shop.dovra,
                             .openDocument = [](SavedQuotation) -> QCoro::Task<> { co_return; },
                             .close = [] {}});
  showAndPaint(page);
  // The keys go to the picker and the painting waited for is the picker's, not that of the page
  // beneath it. Events still queued from opening it are handled before the first key.
  PhonePicker* picker = page.pickPhone();
  QApplication::processEvents();
  typeInTurn(*picker->search(), *picker, u"7"_s, state);
  picker->reject();
}

// Opening the warranty page after a sale since it was last shown, so that its list is made again, to the painting.
void openWarrantyOn(QuoteShop& shop, benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // Needed in each round: after a single sale before the loop, only the first round would have
    // the list to make again. The pause keeps the write itself out of the time.
    shop.sellAgain();
    state.ResumeTiming();
    showAndPaint(*warrantyPage(shop));
  }
}

// A key typed into the warranty page's search, which looks at every item, to the painted table.
void warrantyKeystrokeOn(QuoteShop& shop, benchmark::State& state) {
  const auto page = warrantyPage(shop);
  showAndPaint(*page);
  QLineEdit* search = page->view()->searchEdit();
  typeInTurn(*search, *page, u"7"_s, state);
  search->clear();
}

// Opening Today with the shared ledger and the report snapshot current, its own figures worked out afresh, to the
// page painted with today's daily report, which is made on the shared pool.
void openTodayOn(QuoteShop& shop, benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    shop.sellAgain();
    // Brought up to date after the sale and while the clock is stopped. Before the sale they would
    // be out of date again, and the page would be charged for making them.
    benchmark::DoNotOptimize(shop.books->directory().directory());
    benchmark::DoNotOptimize(shop.books->hub().load());
    state.ResumeTiming();
    const auto page = todayPage(shop);
    showAndPaint(*page);
    // The report needs all three steps: the wait lets the pool finish it, the event loop hands it
    // to the page, and the repaint draws it. The first painting above comes before it is certain
    // to be there.
    QThreadPool::globalInstance()->waitForDone();
    QApplication::processEvents();
    page->repaint();
  }
}

// The job slip of one ticket, to its bytes.
void repairSlipOn(QuoteShop& shop, benchmark::State& state) {
  // Ticket 7 exists at any scale, as at least 4,000 are made. It is a completed Vivo repair of
  // Customer 7, at 1,500 + 7 × 100 = 2,200.
  const auto ticket = shop.dovra.box(boxes::repairTickets).get(busyId("repair", 7));
  // After SkipWithError the loop below runs no rounds, so the empty ticket is not read.
  if (!ticket) state.SkipWithError("no ticket");
  const documents::ShopBlock block{.name = u"City Mobiles"_s, .phone = u"0300 1234567"_s, .city = u"Lahore"_s};
  for (auto _ : state) benchmark::DoNotOptimize(documents::buildRepairSlipPdf(*ticket, block));
}

// The printed list of the whole warranty book.
void warrantyListOn(QuoteShop& shop, benchmark::State& state) {
  // Declared before the page, so it outlives the page whose opener writes to it.
  documents::DocumentBuilder builder;
  const auto page = warrantyPage(shop, [&builder](documents::DocumentRequest request) {
    // The outer lambda is an ordinary function that stores the builder when called; the inner one,
    // called on the spot, only supplies a finished task. Nothing is built until the loop, which
    // then times the building alone.
    builder = std::move(request.builder);
    return []() -> QCoro::Task<> { co_return; }();
  });
  showAndPaint(*page);
  page->print();
  if (!builder) state.SkipWithError("nothing to print");
  for (auto _ : state) benchmark::DoNotOptimize(builder());
}

// The measuring function is a template argument, which makes each pairing a plain function of the
// state alone, the form that BENCHMARK registers.
template <void (*run)(QuoteShop&, benchmark::State&)>
void onBusy(benchmark::State& state) {
  run(quoteShop(), state);
}
template <void (*run)(QuoteShop&, benchmark::State&)>
void onHuge(benchmark::State& state) {
  run(quoteShop(recordCount() * 5), state);
}

BENCHMARK(onBusy<openQuotationsOn>)->Name("page/quotations/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onBusy<openRepairsOn>)->Name("page/repairs/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onBusy<repairsKeystrokeOn>)
    ->Name("page/repairs_keystroke/busy")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(onBusy<pickerKeystrokeOn>)
    ->Name("page/manual_quotation_picker_keystroke/busy")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(onBusy<openWarrantyOn>)->Name("page/warranty/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onBusy<warrantyKeystrokeOn>)
    ->Name("page/warranty_keystroke/busy")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(onBusy<openTodayOn>)->Name("page/today/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onBusy<repairSlipOn>)->Name("documents/repair_slip")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(onBusy<warrantyListOn>)->Name("documents/warranty_list/busy")->Unit(benchmark::kMillisecond)->Iterations(2);
// Registered after the busy ones, and benchmarks run in that order, so the shop is exchanged once.
// Mixing the sizes would fill a shop again at each change.
BENCHMARK(onHuge<openQuotationsOn>)->Name("page/quotations/huge")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(onHuge<repairsKeystrokeOn>)
    ->Name("page/repairs_keystroke/huge")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(onHuge<pickerKeystrokeOn>)
    ->Name("page/manual_quotation_picker_keystroke/huge")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(onHuge<openWarrantyOn>)->Name("page/warranty/huge")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(onHuge<warrantyKeystrokeOn>)
    ->Name("page/warranty_keystroke/huge")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(onHuge<openTodayOn>)->Name("page/today/huge")->Unit(benchmark::kMillisecond)->Iterations(3);

// Evaluated at start-up. The names must match the registered ones letter for letter, and because
// of && a call that returned false would keep those after it from being made. The huge shop has
// five times the records, which is what the last argument of each comparison is to be read
// against.
const bool budgets =
    budgetAtEnd("page/quotations/busy", 0.1) && budgetAtEnd("page/quotations/huge", 0.1) &&
    budgetAtEnd("page/repairs/busy", 0.1) && budgetAtEnd("page/repairs_keystroke/busy", 0.008) &&
    compareAtEnd("page/repairs_keystroke/huge", "page/repairs_keystroke/busy", 1.5) &&
    budgetAtEnd("page/manual_quotation_picker_keystroke/busy", 0.008) &&
    compareAtEnd("page/manual_quotation_picker_keystroke/huge", "page/manual_quotation_picker_keystroke/busy", 2) &&
    budgetAtEnd("page/warranty/busy", 0.1) && compareAtEnd("page/warranty/huge", "page/warranty/busy", 5) &&
    budgetAtEnd("page/warranty_keystroke/busy", 0.008) &&
    compareAtEnd("page/warranty_keystroke/huge", "page/warranty_keystroke/busy", 2) &&
    budgetAtEnd("page/today/busy", 0.1) && compareAtEnd("page/today/huge", "page/today/busy", 3) &&
    budgetAtEnd("documents/repair_slip", 0.03) && budgetAtEnd("documents/warranty_list/busy", 5);

}  // namespace
}  // namespace kelvaro::bench
