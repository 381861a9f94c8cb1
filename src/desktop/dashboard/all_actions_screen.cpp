/*
 * Lays out a fixed launcher of titled card sections and gathers the phones for a price list. The
 * constructor describes the sections as plain data, `sectionOf` turns each into a heading with a
 * grid, and the scaffold stacks them in the order written. Pressing a card runs its stored
 * function, which goes through the callbacks in `sources_`; the screen does no navigation of its
 * own. Only `priceList` reads the store, and it does so at the press, not when the screen is
 * built.
 */
#include "desktop/dashboard/all_actions_screen.h"

#include <QGridLayout>
#include <QLabel>

#include "core/interaction/user_prompts.h"
#include "core/navigation/routes.h"
#include "core/services/dovra_service.h"
#include "documents/stock/price_list_document.h"
#include "l10n/app_trans.h"
#include "ui/kit/action_card.h"
#include "ui/kit/layout.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// Filled by position in the constructor, so the order of the fields matters. `title` and `hint`
// are both strings, and swapping them would still compile.
struct Card {
  ui::Icon icon;
  QRgb accent;
  QString title;
  QString hint;
  std::function<void()> run;
};

// Lives only while the constructor runs; the built cards keep their own copies of the functions.
struct Section {
  QString title;
  std::vector<Card> cards;
};

/// Two cards to a row; an odd last card leaves the second half of its row empty.
QWidget* sectionOf(const Section& section) {
  using namespace ui;
  // Both columns get the same stretch, so cards are equally wide and a lone last card doesn't
  // spread over the row.
  auto* grid = new QWidget;
  auto* cells = new QGridLayout(grid);
  cells->setContentsMargins({});
  cells->setSpacing(8);
  cells->setColumnStretch(0, 1);
  cells->setColumnStretch(1, 1);
  for (size_t i = 0; i < section.cards.size(); ++i) {
    // Cards fill the grid row by row: index 3 goes to row 1, column 1, and index 4, the last of a
    // five-card section, to row 2, column 0.
    const Card& card = section.cards[i];
    cells->addWidget(
        ActionCard{
            .icon = card.icon, .accent = card.accent, .title = card.title, .hint = card.hint, .onPress = card.run}
            .build(),
        int(i / 2), int(i % 2));
  }
  return Column{Text{.text = section.title, .size = 15, .weight = Weight::bold}.build(), grid}.gap(10).build();
}

}  // namespace

AllActionsScreen::AllActionsScreen(AllActionsSources sources, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)) {
  using namespace ui;
  // Makes the press handler for a route. The route is moved into the handler, which outlives this
  // constructor, while `sources_` is reached through the screen at the press.
  const auto go = [this](QString route) { return [this, route = std::move(route)] { sources_.open(route); }; };
  // Titles are translated here once, as the screen is built. A route may stand behind more than
  // one card: selling among the quick actions and the list of phones both open the khata, while
  // the counter's selling card opens the point of sale.
  const std::vector<Section> sections{
      {"quickActions"_tr,
       {{Icon::phone, colour::primary, "quickActionAddPhone"_tr, "actionAddPhoneHint"_tr, go(route::khataAdd)},
        {Icon::cart, colour::success, "quickActionSell"_tr, "actionNewSaleHint"_tr, go(route::khata)},
        {Icon::wallet, colour::error, "quickActionExpense"_tr, "actionAddExpenseHint"_tr, go(route::expenses)},
        {Icon::build, colour::warning, "quickActionRepair"_tr, "actionRepairHint"_tr, go(route::repairs)}}},
      {"inventorySect"_tr,
       {{Icon::layers, colour::primary, "khataAllPhones"_tr, "actionAllPhonesHint"_tr, go(route::khata)},
        {Icon::upload, colour::secondary, "importStock"_tr, "actionImportStockHint"_tr, go(route::khataImport)},
        {Icon::quote, colour::caution, "quotationTitle"_tr, "actionQuotationHint"_tr, go(route::quotation)},
        {Icon::people, colour::deepBlue, "ledger"_tr, "analysisHubLedgerHint"_tr, go(route::reportsLedgerCustomers)}}},
      {"Counter"_tr,
       {{Icon::cart, colour::success, "navPos"_tr, "Sell phones and accessories, split payments, trade-ins"_tr,
         go(route::pos)},
        {Icon::headphones, colour::secondary, "navAccessories"_tr,
         "Chargers, cables, cases — stock, prices, barcodes"_tr, go(route::khataAccessories)},
        {Icon::receipt, colour::primary, "navInvoices"_tr, "Every bill, what is still owed, receipts"_tr,
         go(route::salesInvoices)},
        {Icon::money, colour::warning, "pageDayClose"_tr, "Count the drawer at the end of the day"_tr,
         go(route::accountsDayClose)},
        {Icon::share, colour::deepBlue, "Share day summary"_tr,
         "Today's sales, profit and what is owed, as a message"_tr, [this] { sources_.shareDaySummary(); }},
        {Icon::tag, colour::caution, "priceListTitle"_tr, "A price list of what is in stock, to print or send"_tr,
         [this] { priceList(); }}}},
      {"financeSect"_tr,
       {{Icon::wallet, colour::error, "expenses"_tr, "actionExpensesHint"_tr, go(route::expenses)},
        {Icon::bank, colour::primary, "chartOfAccounts"_tr, "actionAccountsHint"_tr, go(route::accounts)},
        {Icon::receipt, colour::success, "vouchers"_tr, "actionVouchersHint"_tr, go(route::vouchers)},
        {Icon::people, colour::caution, "Loans"_tr, "Money lent to people and money borrowed"_tr,
         go(route::accountsLoans)},
        {Icon::event, colour::secondary, "analysisHubInstallments"_tr, "analysisHubInstallmentsHint"_tr,
         go(route::reportsAging)}}},
      {"reportsSect"_tr,
       {{Icon::trendingUp, colour::primary, "reports"_tr, "actionReportsHint"_tr, go(route::reports)},
        {Icon::hourglass, colour::warning, "stockInsights"_tr, "analysisHubStockAgingHint"_tr,
         go(route::reportsStockInsights)},
        {Icon::trendingDown, colour::success, "analysisHubProfitLoss"_tr, "analysisHubProfitLossHint"_tr,
         go(route::reportsProfitLoss)}}},
      {"businessSect"_tr,
       {{Icon::person, colour::primary, "staffManagement"_tr, "actionStaffHint"_tr, go(route::settingsStaff)},
        {Icon::upload, colour::secondary, "backupSyncTitle"_tr, "actionBackupHint"_tr, go(route::settingsBackup)},
        {Icon::chat, colour::caution, "customerDemands"_tr, "actionComplaintsHint"_tr, go(route::settingsComplaints)},
        {Icon::settings, colour::slate, "settings"_tr, "actionSettingsHint"_tr, go(route::settings)}}},
  };
  std::vector<Item> children;
  // The order of `sections` is the order on the page.
  for (const Section& section : sections) children.emplace_back(sectionOf(section));
  PageScaffold{.title = "allActionsTitle"_tr,
               .subtitle = "allActionsSubtitle"_tr,
               .icon = Icon::grid,
               .children = std::move(children)}
      .attachTo(this, true);
}

void AllActionsScreen::priceList() {
  std::vector<PhoneRecord> inStock;
  for (const PhoneRecord& phone : sources_.dovra.box(boxes::phones).values()) {
    // Leaves out deleted phones, those with a sale date, and those of another shop. For shop A, an
    // unsold phone of A passes and an unsold one of B doesn't; with an empty shop id both do.
    if (phone.isDeleted || phone.sellDate || (!sources_.shopId.isEmpty() && phone.shopId != sources_.shopId)) continue;
    inStock.push_back(phone);
  }
  // Used only as a test of whether the list would hold anything. Without it, a stock with no phone
  // fit for the list would open an empty document.
  if (documents::priceListPhones(inStock).empty()) {
    sources_.prompts.info("No priced phones"_tr,
                          "Add a retail price to your phones (Edit phone) to put them on a price list."_tr);
    return;
  }
  // The callback gets the whole stock gathered above, not the narrower list just tested, so
  // choosing the phones to print is left to the receiver. The vector isn't needed here any more
  // and is moved.
  sources_.openPriceList(std::move(inStock));
}

}  // namespace kelvaro
