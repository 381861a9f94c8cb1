/*
 * Runs the hub's reports over one small shop whose sales, purchases, qist and expenses were added
 * up by hand, and compares the rows, totals and summary of each table with text written out here.
 * The fixture's constructor lays down the records; `build` finds a report by its id and runs it on
 * the shop's data, `figuresOf` turns the table into strings, and `expectEach` compares them.
 * Between builds the tests change the branch, the signed-in user, the clock or the query, but not
 * the records. A change to one record in the constructor therefore moves figures in many reports
 * at once.
 */
#include <set>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/branches/branches.h"
#include "data/models/contact_entry.h"
#include "modules/branches/expense_branch.h"
#include "modules/branches/phone_location.h"
#include "modules/reports/hub/hub_catalogue.h"
#include "support/hand_worked_shop.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

/// A table as it reads: each row's cells as shown, joined by " | ", then the totals row the same way, then each
/// summary pair as "label: value".
struct Figures {
  // Cells are compared as shown text, so a change in number format, date format or column order
  // fails here just as a wrong amount does. Column labels, titles and subtitles are not part of
  // it; a test that needs them asks the table itself.
  std::vector<QString> rows;
  // Empty for a table without a totals row, such as the profit and loss, the balance sheet or the
  // reorder list. A null QString equals an empty one, so an empty literal in the expected figures
  // matches the untouched field.
  QString totals;
  std::vector<QString> summary;
  // Compares the members in turn, and a vector compares element by element, so the order of rows
  // and of summary pairs counts: the same rows sorted another way are a failure.
  friend bool operator==(const Figures&, const Figures&) = default;
  // GoogleTest finds this by argument-dependent lookup when a comparison of two Figures fails,
  // which is why it is a friend of the type. Without it a mismatch would be printed as raw bytes,
  // and in a report of up to 27 rows nobody could tell which figure moved.
  friend void PrintTo(const Figures& figures, std::ostream* os) {
    for (const QString& row : figures.rows) *os << "\n  " << row.toStdString();
    *os << "\n  = " << figures.totals.toStdString();
    for (const QString& pair : figures.summary) *os << "\n  # " << pair.toStdString();
  }
};

// Blank cells keep their place between the separators, so the text shows which column a figure
// stands in. A hidden column takes its separator with it, which is how a missing cost column is
// told from an empty one.
QString joined(const std::vector<HubCell>& cells) {
  QStringList texts;
  // The hub's own text for a cell is used, so the expected figures carry its forms: 40,000 for an
  // amount, 05/03/2026 for a date, and nothing for a blank.
  for (const HubCell& cell : cells) texts << hubCellText(cell);
  return texts.join(u" | "_s);
}

// Reads the table through its public calls alone, so it works for a report whatever its columns. A
// table with no rows may still have totals and a summary, as the qist reports do for a branch
// without a plan.
Figures figuresOf(const HubTable& table) {
  Figures figures;
  for (int row = 0; row < table.rowCount(); ++row) figures.rows.push_back(joined(table.row(row)));
  // The totals are optional, and a table that has none must not have its `cells` read; the string
  // then stays empty.
  if (table.totals()) figures.totals = joined(table.totals()->cells);
  // The label goes in with the value, so a pair that is dropped shows up as well: a cashier's
  // daily report has nine pairs where the owner's has thirteen.
  for (const HubPair& pair : table.summary()) figures.summary.push_back(pair.label + u": "_s + pair.value);
  return figures;
}

/// One report's figures for one query; `party` only for the party statement.
struct Expected {
  // The id that `build` looks up in the catalogue. An id may stand in several entries: `statement`
  // has four, one for each party.
  QString report;
  // Written as the kind of party and the name in lower case, such as `supplier:zafar` or
  // `customer:bilal`; left empty, the query goes to the report as it is.
  QString party;
  HubQuery query;
  Figures figures;
};

// The shop worked out by hand (see the fixture), and more: Sana's qist is 15,000 a month for three months from
// 6 April (her address on file); an "Old case" sold to Ali on 5 March for 800 (cost 500) and removed since; and the
// branch Saddar, where a Tecno Spark bought on 4 March for 12,000 from Umar was sold today at 9:00 for 14,000 to Hina,
// and 1,000 was spent on tea today.
class HandWorkedReports : public test::HandWorkedShop {
protected:
  // The base fixture is built first, so `records`, `cash`, `shop` and `sync` are ready here, and
  // each test gets a fresh shop with these additions. The figures below depend on the amounts and
  // days written here: raising the price of the Old case by 100, for one, moves the sales, the
  // profit, the day book's money in and the split of capital in the balance sheet.
  HandWorkedReports() {
    // The product must exist under this id before it is removed below, and its name still matters:
    // the profit by item goes on naming it, while the daily report shows only the quantity.
    records.product(u"old"_s, u"Old case"_s);
    // A negative quantity is a sale: one unit leaves at 800 against a cost of 500, for a profit of
    // 300. The cost is given on the movement itself, and this profit still stands in the reports
    // after the product is removed.
    records.movement(
        {.product = u"old"_s, .quantity = -1, .unitPrice = 800, .unitCost = 500, .party = u"Ali"_s, .date = on(5)});
    // Only a flag is set; the record stays in its box and its sale keeps counting. The stock and
    // stock detail reports leave the product out, so no row there shows the unit that went out.
    shop.box(boxes::products).update(u"old"_s, [](Product& product) { product.isDeleted = true; });

    // Cases cost 200 each and chargers 900.
    shop.box(boxes::products).update(u"case"_s, [](Product& product) { product.costPrice = 200; });
    // In the expected figures two cases cost 400 of their 1,000 and the charger 900 of its 1,500,
    // a profit of 600 on each line, and the seven cases left are worth 1,400.
    shop.box(boxes::products).update(u"charger"_s, [](Product& product) { product.costPrice = 900; });
    // Sana's qist runs 15,000 a month for three months, due on the 6th; her address is on file.
    shop.box(boxes::phones).update(u"p2"_s, [](PhoneRecord& phone) {
      // Three times 15,000 is 45,000, exactly what is left of the 60,000 after the 10,000 down and
      // the 5,000 of 8 March. If the monthly amount or the count changes alone, the plan no longer
      // matches the debt, and the amounts to collect have to be worked out again.
      phone.installmentPerMonth = 15'000;
      phone.installmentCount = 3;
      // The day of the month sets the due dates: the first falls on 6 April and, once that day has
      // passed, the next one shown is 6 May.
      phone.installmentDayOfMonth = 6;
    });
    ContactEntry sana;
    sana.clientId = u"c-sana"_s;
    sana.shopId = test::testShopId;
    // This must be the name on her phone sale, for the name is all that joins the contact to the
    // plan; under another name the register would have nothing for the address column.
    sana.name = u"Sana"_s;
    sana.address = u"Street 5, Saddar"_s;
    shop.box(boxes::contacts).put(sana.clientId, sana);

    // The branch has to exist before anything is placed in it or it is selected. The id is kept,
    // for a test selects the branch by it later.
    saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
    // This phone is paid in full on both sides, so it adds 12,000 to money out and 14,000 to money
    // in and leaves no debt. Sold at 9:00 today, it is also the only thing that earns in the
    // balance sheet's profit of today, 2,000, and the only sale that shows a time.
    records.phone({.id = u"p5"_s,
                   .buyPrice = 12'000,
                   .buyDate = on(4),
                   .seller = u"Umar"_s,
                   .sellDate = on(9, 9),
                   .sellPrice = 14'000,
                   .buyer = u"Hina"_s,
                   .brand = u"Tecno"_s,
                   .model = u"Spark"_s,
                   .imei = u"555"_s});
    // Placed by its id, once it is recorded. This is what makes the phone Saddar's; its purchase
    // and its sale are the only ones that the branch has.
    PhoneLocation::place(shop.dovra, test::testShopId, u"p5"_s, saddar);
    // `stamp` gets no branch among its arguments, so Saddar is made the current one around the
    // call. The expense itself is written first, as the argument is worked out before `stamp`
    // runs. The tea has to count as Saddar's, or the branch would have no expense at all.
    Branches::select(shop.dovra, saddar);
    ExpenseBranch::stamp(shop.dovra, sync, test::testShopId, cash.expense(1'000, u"Tea"_s, std::nullopt, on(9, 9)));
    // Back to no current branch, which is how each test starts: the reports then cover the whole
    // shop. A selection left standing here would turn the figures of the first test into Saddar's
    // alone.
    Branches::select(shop.dovra, std::nullopt);
  }

  // Takes the builder from the catalogue instead of calling a report function by name, so the
  // catalogue entry is tested along with the report. `data()` is asked for at each call, so the
  // report is built under the branch, user or clock set just before.
  HubTable build(const QString& id, HubQuery query) {
    const HubReport* report = HubReports::find(id);
    if (!report) {
      // A function that returns a value cannot use ASSERT, which returns nothing, so the failure
      // is recorded here and an empty table goes back. The message names the unknown id, and the
      // null pointer is not followed.
      ADD_FAILURE() << "no report " << id.toStdString();
      return {};
    }
    return report->builder(*data(), query);
  }

  // Uses EXPECT, so one wrong report does not hide those after it, and a run shows all the figures
  // that a change has moved. It does not check that the list is complete; `expectAll` does.
  void expectEach(const std::vector<Expected>& expected) {
    for (const Expected& report : expected) {
      // Names the report and the party in the failure message, for all the comparisons come from
      // the same line below and the four statements share an id.
      SCOPED_TRACE((report.report + u' ' + report.party).toStdString());
      HubQuery query = report.query;
      // The query is a copy, so the party can be set on it without touching the entry. Where no
      // party is named, the report gets the query as written.
      if (!report.party.isEmpty()) query.party = report.party;
      EXPECT_EQ(figuresOf(build(report.report, query)), report.figures);
    }
  }

  /// `expectEach`, and every report has its figures.
  void expectAll(const std::vector<Expected>& expected) {
    expectEach(expected);
    // A set, for the four statements count once: thirty entries give 27 ids. `build` already fails
    // on an id the catalogue lacks, so equal counts mean that no report is left out, and a new
    // report in the catalogue fails the test until its figures are worked out and added.
    std::set<QString> reports;
    for (const Expected& report : expected) reports.insert(report.report);
    EXPECT_EQ(reports.size(), HubReports::all().size()) << "every report has its figures";
  }

  // Sana's first instalment falls on 6 April, outside `week`, so the collection report needs a
  // range of its own to have something due.
  const HubQuery april{.from = DateTime::local(2026, 4, 1), .to = DateTime::local(2026, 4, 30)};
  QString saddar;
};

// The reports check each other as well as the list. Sales of 146,300 less a cost of 102,700 give
// 43,600 in the daily report, the sales report, the profit and loss, and the profits by category,
// bill, party and item. Take the expenses of 4,000 away and 39,600 is both the net profit and the
// profit to date in the balance sheet. When one of these moves alone, that report is the place to
// look; when all move together, look at the records.
TEST_F(HandWorkedReports, EveryReportGivesTheFiguresWorkedOutByHand) {
  // Entries follow the order of `Expected`: id, party, query, figures. Two ideas of money run
  // through the list. The daily report, the sales and the profits count what was sold at its full
  // price, 60,000 for Sana's qist, while the money columns of the day book and of `alltx` count
  // what changed hands, 10,000 and 5,000 of it. Sales thus come to 146,300 and money in to
  // 107,800. Rows that begin with three spaces are the indented lines of the balance sheet.
  const std::vector<Expected> expected{
      // Sales 146,300: phones 46,000 + 60,000 + 25,000 + 14,000 and accessories 1,000 + 1,500 + 800 less the
      // returns 500 and 1,500. Purchases: five phones for 107,000 and ten cases for 2,000. Profit: the phones
      // 6,000 + 30,000 + 5,000 + 2,000 and the accessories 600 + 600 + 300 - 300 - 600. The removed Old case has no
      // name left; the Tea is Saddar's.
      {u"daily"_s,
       {},
       week,
       {.rows = {u"01/03/2026 |  | Purchase | Samsung A15 · 111 | Zafar |  | 40,000 |  |  | "_s,
                 u"02/03/2026 |  | Purchase | Samsung A15 · 222 | Zafar |  | 30,000 |  |  | "_s,
                 u"03/03/2026 |  | Purchase | Samsung A15 · 333 | Umar |  | 20,000 |  |  | "_s,
                 u"04/03/2026 |  | Purchase | Tecno Spark · 555 | Umar |  | 12,000 |  |  | "_s,
                 u"04/03/2026 |  | Purchase | Case × 10 | Umar |  | 2,000 |  |  | "_s,
                 u"05/03/2026 |  | Sale | Samsung A15 · 111 | Ali | 46,000 |  |  | 6,000 | "_s,
                 u"05/03/2026 |  | Sale |  × 1 | Ali | 800 |  |  | 300 | "_s,
                 u"06/03/2026 |  | Qist sale | Samsung A15 · 222 | Sana | 60,000 |  |  | 30,000 | "_s,
                 u"07/03/2026 |  | Sale | Samsung A15 · 333 | Bilal | 25,000 |  |  | 5,000 | "_s,
                 u"07/03/2026 |  | Sale | Case × 2 | Bilal | 1,000 |  |  | 600 | "_s,
                 u"07/03/2026 |  | Sale | Charger × 1 | Bilal | 1,500 |  |  | 600 | "_s,
                 u"07/03/2026 |  | Purchase | Samsung A15 · 444 | Bilal |  | 5,000 |  |  | "_s,
                 u"08/03/2026 |  | Sale return | Case × 1 | Bilal | -500 |  |  | -300 | "_s,
                 u"08/03/2026 |  | Sale return | Charger × 1 | Bilal | -1,500 |  |  | -600 | "_s,
                 u"08/03/2026 |  | Expense | Rent |  |  |  | 3,000 |  | "_s,
                 u"09/03/2026 | 9:00 AM | Sale | Tecno Spark · 555 | Hina | 14,000 |  |  | 2,000 | "_s,
                 u"09/03/2026 | 9:00 AM | Expense | Tea |  |  |  | 1,000 |  | "_s},
        .totals = u" |  | Total |  |  | 146,300 | 109,000 | 4,000 | 43,600 | "_s,
        .summary = {u"Sales: PKR 146,300"_s, u"Phone sales: PKR 145,000"_s, u"Accessory sales: PKR 1,300"_s,
                    u"Purchases: PKR 109,000"_s, u"Phone purchases: PKR 107,000"_s, u"Accessory purchases: PKR 2,000"_s,
                    u"PROFIT: PKR 43,600"_s, u"Phone profit: PKR 43,000"_s, u"Accessory profit: PKR 600"_s,
                    u"Expenses: PKR 4,000"_s, u"Net profit: PKR 39,600"_s, u"Items sold: 6"_s, u"Items bought: 15"_s}}},
      // Only the money that moved: Ali's sale less his 1,000 of store credit, Zafar's phone less the 20,000 owed, the
      // invoice's phone up to the 15,000 paid and the 5,000 trade-in (its accessories bring nothing more), the case
      // refund but not the charger set against the bill, the cases bought and sent back on credit not at all; the phone
      // returned to Umar keeps its purchase and brings its refund; each instalment of Sana's qist.
      {u"daybook"_s,
       {},
       week,
       {.rows = {u"01/03/2026 |  | Purchase | Samsung A15 | Zafar |  | 40,000 | 111"_s,
                 u"02/03/2026 |  | Purchase | Samsung A15 | Zafar |  | 10,000 | Bought on credit"_s,
                 u"02/03/2026 |  | Purchase | Samsung A15 | Umar |  | 8,000 | "_s,
                 u"03/03/2026 |  | Purchase | Samsung A15 | Umar |  | 20,000 | 333"_s,
                 u"04/03/2026 |  | Purchase | Tecno Spark | Umar |  | 12,000 | 555"_s,
                 u"04/03/2026 |  | Purchase | Case × 10 | Umar |  |  | Bought on credit"_s,
                 u"05/03/2026 |  | Sale | Samsung A15 | Ali | 45,000 |  | 111"_s,
                 u"05/03/2026 |  | Sale |  × 1 | Ali | 800 |  | "_s,
                 u"06/03/2026 |  | Qist sale | Samsung A15 | Sana |  |  | 222"_s,
                 u"06/03/2026 |  | Qist payment | Samsung A15 | Sana | 10,000 |  | "_s,
                 u"07/03/2026 |  | Sale | Samsung A15 | Bilal | 20,000 |  | 333"_s,
                 u"07/03/2026 |  | Purchase | Samsung A15 | Bilal |  | 5,000 | 444"_s,
                 u"07/03/2026 |  | Sale | Case × 2 | Bilal |  |  | "_s,
                 u"07/03/2026 |  | Sale | Charger × 1 | Bilal |  |  | "_s,
                 u"08/03/2026 |  | Purchase return | Case × 2 | Umar |  |  | "_s,
                 u"08/03/2026 |  | Sale return | Case × 1 | Bilal |  | 500 | "_s,
                 u"08/03/2026 |  | Sale return | Charger × 1 | Bilal |  |  | "_s,
                 u"08/03/2026 |  | Qist payment | Samsung A15 | Sana | 5,000 |  | Second"_s,
                 u"08/03/2026 |  | Purchase return | Samsung A15 | Umar | 8,000 |  | "_s,
                 u"08/03/2026 |  | Expense | Rent |  |  | 3,000 | "_s,
                 u"09/03/2026 |  | Receipt | CRV-1 | Bilal | 5,000 |  | "_s,
                 u"09/03/2026 |  | Payment | V-10 | Zafar |  | 10,000 | "_s,
                 u"09/03/2026 | 9:00 AM | Sale | Tecno Spark | Hina | 14,000 |  | 555"_s,
                 u"09/03/2026 | 9:00 AM | Expense | Tea |  |  | 1,000 | "_s},
        .totals = u" |  | Total |  |  | 107,800 | 109,500 | "_s,
        .summary = {u"Money in: PKR 107,800"_s, u"Money out: PKR 109,500"_s, u"Net: PKR -1,700"_s}}},
      {u"sales"_s,
       {},
       week,
       {.rows = {u"05/03/2026 |  | Cash | Ali | Samsung A15 · 111 | 1 | 46,000 | 40,000 | 6,000 | "_s,
                 u"05/03/2026 |  | Accessory | Ali |  | 1 | 800 | 500 | 300 | "_s,
                 u"06/03/2026 |  | Qist | Sana | Samsung A15 · 222 | 1 | 60,000 | 30,000 | 30,000 | "_s,
                 u"07/03/2026 |  | Cash | Bilal | Samsung A15 · 333 | 1 | 25,000 | 20,000 | 5,000 | "_s,
                 u"07/03/2026 |  | Accessory | Bilal | Case | 2 | 1,000 | 400 | 600 | "_s,
                 u"07/03/2026 |  | Accessory | Bilal | Charger | 1 | 1,500 | 900 | 600 | "_s,
                 u"08/03/2026 |  | Accessory return | Bilal | Case | -1 | -500 | -200 | -300 | "_s,
                 u"08/03/2026 |  | Accessory return | Bilal | Charger | -1 | -1,500 | -900 | -600 | "_s,
                 u"09/03/2026 | 9:00 AM | Cash | Hina | Tecno Spark · 555 | 1 | 14,000 | 12,000 | 2,000 | "_s},
        .totals = u" |  | Total |  |  | 6 | 146,300 | 102,700 | 43,600 | "_s,
        .summary = {u"Sales: PKR 146,300"_s, u"Phone sales: PKR 145,000"_s, u"Accessory sales: PKR 1,300"_s,
                    u"Items: 6"_s, u"PROFIT: PKR 43,600"_s}}},
      // Still owed is the credit at purchase: 20,000 on Zafar's second phone and all 2,000 of Umar's cases.
      {u"purchases"_s,
       {},
       week,
       {.rows = {u"01/03/2026 |  | Phone | Zafar | Samsung A15 · 111 | 1 | 40,000 | 40,000 | 0"_s,
                 u"02/03/2026 |  | Phone | Zafar | Samsung A15 · 222 | 1 | 30,000 | 10,000 | 20,000"_s,
                 u"03/03/2026 |  | Phone | Umar | Samsung A15 · 333 | 1 | 20,000 | 20,000 | 0"_s,
                 u"04/03/2026 |  | Phone | Umar | Tecno Spark · 555 | 1 | 12,000 | 12,000 | 0"_s,
                 u"04/03/2026 |  | Accessory | Umar | Case | 10 | 2,000 | 0 | 2,000"_s,
                 u"07/03/2026 |  | Phone | Bilal | Samsung A15 · 444 | 1 | 5,000 | 5,000 | 0"_s},
        .totals = u" |  | Total |  |  | 15 | 109,000 | 87,000 | 22,000"_s,
        .summary = {u"Purchases: PKR 109,000"_s, u"Phone purchases: PKR 107,000"_s, u"Accessory purchases: PKR 2,000"_s,
                    u"Paid: PKR 87,000"_s, u"Still owed: PKR 22,000"_s}}},
      // The same money as the day book; Total keeps the whole price of a qist sale, a credit purchase and a line.
      {u"alltx"_s,
       {},
       week,
       {.rows = {u"01/03/2026 |  | Purchase | Samsung A15 · 111 | Zafar | 40,000 |  | 40,000"_s,
                 u"02/03/2026 |  | Purchase | Samsung A15 · 222 | Zafar | 30,000 |  | 10,000"_s,
                 u"02/03/2026 |  | Purchase | Samsung A15 ·  | Umar | 8,000 |  | 8,000"_s,
                 u"03/03/2026 |  | Purchase | Samsung A15 · 333 | Umar | 20,000 |  | 20,000"_s,
                 u"04/03/2026 |  | Purchase | Tecno Spark · 555 | Umar | 12,000 |  | 12,000"_s,
                 u"04/03/2026 |  | Purchase | Case × 10 | Umar | 2,000 |  | "_s,
                 u"05/03/2026 |  | Sale | Samsung A15 · 111 | Ali | 46,000 | 45,000 | "_s,
                 u"05/03/2026 |  | Sale |  × 1 | Ali | 800 | 800 | "_s,
                 u"06/03/2026 |  | Qist sale | Samsung A15 · 222 | Sana | 60,000 |  | "_s,
                 u"06/03/2026 |  | Qist payment | Samsung A15 | Sana | 10,000 | 10,000 | "_s,
                 u"07/03/2026 |  | Sale | Samsung A15 · 333 | Bilal | 25,000 | 20,000 | "_s,
                 u"07/03/2026 |  | Purchase | Samsung A15 · 444 | Bilal | 5,000 |  | 5,000"_s,
                 u"07/03/2026 |  | Sale | Case × 2 | Bilal | 1,000 |  | "_s,
                 u"07/03/2026 |  | Sale | Charger × 1 | Bilal | 1,500 |  | "_s,
                 u"08/03/2026 |  | Purchase return | Case × 2 | Umar | 400 |  | "_s,
                 u"08/03/2026 |  | Sale return | Case × 1 | Bilal | 500 |  | 500"_s,
                 u"08/03/2026 |  | Sale return | Charger × 1 | Bilal |  |  | "_s,
                 u"08/03/2026 |  | Qist payment | Samsung A15 | Sana | 5,000 | 5,000 | "_s,
                 u"08/03/2026 |  | Purchase return | Samsung A15 | Umar | 8,000 | 8,000 | "_s,
                 u"08/03/2026 |  | Expense | Rent |  | 3,000 |  | 3,000"_s,
                 u"09/03/2026 |  | Receipt | CRV-1 | Bilal | 5,000 | 5,000 | "_s,
                 u"09/03/2026 |  | Payment | V-10 | Zafar | 10,000 |  | 10,000"_s,
                 u"09/03/2026 | 9:00 AM | Sale | Tecno Spark · 555 | Hina | 14,000 | 14,000 | "_s,
                 u"09/03/2026 | 9:00 AM | Expense | Tea |  | 1,000 |  | 1,000"_s},
        .totals = u"Total |  |  |  |  |  | 107,800 | 109,500"_s,
        .summary = {u"Transactions: 24"_s, u"Money in: PKR 107,800"_s, u"Money out: PKR 109,500"_s,
                    u"Net: PKR -1,700"_s}}},
      {u"pnl"_s,
       {},
       week,
       {.rows = {u"Phone sales | 145,000"_s, u"Accessory sales | 1,300"_s, u"Total sales | 146,300"_s,
                 u"Cost of what was sold | -102,700"_s, u"Gross profit | 43,600"_s, u"Expense: Rent | -3,000"_s,
                 u"Expense: Tea | -1,000"_s, u"Total expenses | -4,000"_s, u"Net profit | 39,600"_s},
        .totals = u""_s,
        .summary = {u"Total sales: PKR 146,300"_s, u"Gross profit: PKR 43,600"_s, u"Net profit: PKR 39,600"_s}}},
      // The invoice's bill is unpaid by (27,500 - 15,000 - 5,000) / 27,500: of its case 273 of 1,000 (cost 109 of 400)
      // and of its charger 409 of 1,500 (cost 245 of 900) are udhaar, each line counting its units on both sides. The
      // returns and the Old case are cash.
      {u"catprofit"_s,
       {},
       week,
       {.rows = {u"Accessories sold for cash | 2 | 618 | 346 | 272"_s,
                 u"Accessories sold on udhaar | 3 | 682 | 354 | 328"_s,
                 u"Qist (instalment) sales | 1 | 60,000 | 30,000 | 30,000"_s, u"Key mobile sales | 0 | 0 | 0 | 0"_s,
                 u"New mobile sales | 3 | 85,000 | 72,000 | 13,000"_s, u"Old mobile sales | 0 | 0 | 0 | 0"_s},
        .totals = u"Total |  | 146,300 | 102,700 | 43,600"_s,
        .summary = {u"Profit: PKR 43,600"_s, u"Sale amount: PKR 146,300"_s}}},
      // The invoice less what came back to its bill (500 + 1,500), at the cost of what stayed: 20,000 + 400 + 900
      // less 200 and 900. The other sales are bills of their own.
      {u"billprofit"_s,
       {},
       week,
       {.rows = {u"05/03/2026 |  | — | Ali | 1 | 46,000 | 40,000 | 6,000"_s,
                 u"05/03/2026 |  | — | Ali | 1 | 800 | 500 | 300"_s,
                 u"06/03/2026 |  | — | Sana | 1 | 60,000 | 30,000 | 30,000"_s,
                 u"07/03/2026 |  | INV-2026-0001 | Bilal | 2 | 25,500 | 20,200 | 5,300"_s,
                 u"09/03/2026 | 9:00 AM | — | Hina | 1 | 14,000 | 12,000 | 2,000"_s},
        .totals = u"Total |  |  |  | 6 | 146,300 | 102,700 | 43,600"_s,
        .summary = {u"Total sale amount: PKR 146,300"_s, u"Total profit: PKR 43,600"_s, u"Bills: 5"_s}}},
      // The cash book is off: the collection and the payment to Zafar are the only vouchers.
      {u"cashflow"_s,
       {},
       week,
       {.rows = {u"09/03/2026 | 5,000 | 10,000 | -5,000 | -5,000"_s},
        .totals = u"Total | 5,000 | 10,000 | -5,000 | "_s,
        .summary = {u"Money in: PKR 5,000"_s, u"Money out: PKR 10,000"_s, u"Net: PKR -5,000"_s}}},
      // Receivables: Sana's 45,000 and Bilal's 1,000 (27,500 less 15,000, the 5,000 trade-in, 5,000 collected and the
      // charger's 1,500 set against it). Inventory: the trade-in phone 5,000 and seven cases at 200. Payables: Zafar
      // 10,000, Umar 2,000 - 400. Sales and their cost as in the profit and loss, the removed case among them.
      {u"trial"_s,
       {},
       week,
       {.rows = {u"Cash & bank |  | "_s, u"Receivables (customers) | 46,000 | "_s, u"Inventory | 6,400 | "_s,
                 u"Cost of sales | 102,700 | "_s, u"Expenses | 4,000 | "_s, u"Payables (suppliers) |  | 11,600"_s,
                 u"Customer credit |  | "_s, u"Sales |  | 146,300"_s,
                 u"Owner's capital & other (balancing) |  | 1,200"_s},
        .totals = u"Total | 159,100 | 159,100"_s,
        .summary = {u"Debit: PKR 159,100"_s, u"Credit: PKR 159,100"_s}}},
      // Profit to date 146,300 - 102,700 - 4,000; today's profit is the Tecno sold this morning.
      {u"balance"_s,
       {},
       week,
       {.rows = {u"Money in hand |  | "_s,
                 u"   Cash |  | 0"_s,
                 u"   Bank |  | 0"_s,
                 u"Stock |  | "_s,
                 u"   Accessories | 7 | 1,400"_s,
                 u"   New mobile | 1 | 5,000"_s,
                 u"   Key mobile | 0 | 0"_s,
                 u"   Old mobile | 0 | 0"_s,
                 u"Udhaar to collect |  | "_s,
                 u"   Mobile udhaar and qist | 1 | 45,000"_s,
                 u"   Accessories udhaar | 1 | 1,000"_s,
                 u"Total assets |  | 52,400"_s,
                 u"What you owe |  | "_s,
                 u"   To give: customers | 0 | 0"_s,
                 u"   To give: suppliers | 2 | 11,600"_s,
                 u"Total owed |  | 11,600"_s,
                 u"Capital |  | "_s,
                 u"   Profit to date |  | 39,600"_s,
                 u"   Owner's capital & other |  | 1,200"_s,
                 u"Total capital |  | 40,800"_s,
                 u"Today's profit |  | 2,000"_s,
                 u"   Accessories sold for cash | 0 | 0"_s,
                 u"   Accessories sold on udhaar | 0 | 0"_s,
                 u"   Qist (instalment) sales | 0 | 0"_s,
                 u"   Key mobile sales | 0 | 0"_s,
                 u"   New mobile sales | 1 | 2,000"_s,
                 u"   Old mobile sales | 0 | 0"_s},
        .totals = u""_s,
        .summary = {u"Total assets: PKR 52,400"_s, u"Total owed: PKR 11,600"_s, u"Total capital: PKR 40,800"_s}}},
      // April: Sana's first instalment of 15,000 falls on the 6th; nothing is late yet.
      {u"qistcollect"_s,
       {},
       april,
       {.rows = {u"Sana |  | Samsung A15 | 06/04/2026 | 15,000 | 0 | 15,000 | 45,000"_s},
        .totals = u"Total |  |  |  | 15,000 | 0 | 15,000 | 45,000"_s,
        .summary = {u"Still owed: PKR 45,000"_s, u"To collect: PKR 15,000"_s, u"Due in these dates: PKR 15,000"_s,
                    u"Late: PKR 0"_s, u"Received: PKR 0"_s, u"Customers: 1"_s}}},
      // Sana's address is found by her name, as she left no phone number.
      {u"qistregister"_s,
       {},
       week,
       {.rows = {u"1 | Sana |  | Street 5, Saddar | Samsung A15 | 60,000 | 15,000 | 45,000 | 06/04/2026"_s},
        .totals = u" | Total |  |  |  | 60,000 | 15,000 | 45,000 | "_s,
        .summary = {u"Running plans: 1"_s, u"This month: PKR 15,000"_s, u"Still owed: PKR 45,000"_s}}},
      // The down payment and the second instalment; nothing is due or collected today.
      {u"qistreceived"_s,
       {},
       week,
       {.rows = {u"06/03/2026 |  | Sana | Samsung A15 | 10,000 | Cash | "_s,
                 u"08/03/2026 |  | Sana | Samsung A15 | 5,000 | Cash | Second"_s},
        .totals = u" |  | Total |  | 15,000 |  | "_s,
        .summary = {u"Received: PKR 15,000"_s, u"Payments: 2"_s, u"To collect today: PKR 0"_s, u"Due today: PKR 0"_s,
                    u"Late: PKR 0"_s, u"Collected today: PKR 0"_s}}},
      // Zafar's balance runs from the first purchase; Umar's cases sent back read "Purchase" and the summary takes his
      // purchases net of them. Bilal's trade-in is not money he paid.
      {u"statement"_s,
       u"supplier:zafar"_s,
       week,
       {.rows = {u"01/03/2026 | Purchase | Samsung A15 | 40,000 | 40,000 | 0"_s,
                 u"02/03/2026 | Purchase | Samsung A15 | 30,000 | 10,000 | 20,000"_s,
                 u"09/03/2026 | Payment | Payment V-10 |  | 10,000 | 10,000"_s},
        .totals = u" | Total |  | 70,000 | 60,000 | 10,000"_s,
        .summary = {u"Total purchased: PKR 70,000"_s, u"Paid: PKR 60,000"_s, u"Balance due: PKR 10,000"_s}}},
      {u"statement"_s,
       u"supplier:umar"_s,
       week,
       {.rows = {u"03/03/2026 | Purchase | Samsung A15 | 20,000 | 20,000 | 0"_s,
                 u"04/03/2026 | Purchase | Tecno Spark | 12,000 | 12,000 | 0"_s,
                 u"04/03/2026 | Purchase | 10 × Case | 2,000 |  | 2,000"_s,
                 u"08/03/2026 | Purchase | Returned 2 × Case |  | 400 | 1,600"_s},
        .totals = u" | Total |  | 34,000 | 32,400 | 1,600"_s,
        .summary = {u"Total purchased: PKR 33,600"_s, u"Paid: PKR 32,000"_s, u"Balance due: PKR 1,600"_s}}},
      {u"statement"_s,
       u"customer:bilal"_s,
       week,
       {.rows = {u"07/03/2026 | Invoice INV-2026-0001 |  | Cash | 15,000 | "_s,
                 u"09/03/2026 | Payment received |  |  | 5,000 | "_s},
        .totals = u"Total |  |  |  | 20,000 | 0"_s,
        .summary = {u"Received: PKR 20,000"_s, u"Balance due: PKR 1,000"_s}}},
      {u"statement"_s,
       u"customer:sana"_s,
       week,
       {.rows = {u"06/03/2026 | Installment | Samsung A15 | Cash | 10,000 | "_s,
                 u"08/03/2026 | Second | Samsung A15 | Cash | 5,000 | "_s},
        .totals = u"Total |  |  |  | 15,000 | 0"_s,
        .summary = {u"Received: PKR 15,000"_s, u"Balance due: PKR 45,000"_s}}},
      // Bilal: the phone and the bill's accessories less the two that came back.
      {u"partypnl"_s,
       {},
       week,
       {.rows = {u"Sana |  | 1 | 60,000 | 30,000 | 30,000"_s, u"Ali |  | 2 | 46,800 | 40,500 | 6,300"_s,
                 u"Bilal |  | 2 | 25,500 | 20,200 | 5,300"_s, u"Hina |  | 1 | 14,000 | 12,000 | 2,000"_s},
        .totals = u"Total |  | 6 | 146,300 | 102,700 | 43,600"_s,
        .summary = {u"Parties: 4"_s, u"Sales: PKR 146,300"_s, u"Total profit: PKR 43,600"_s}}},
      {u"partysale"_s,
       {},
       week,
       {.rows = {u"Zafar |  | 0 | 0 | 2 | 70,000"_s, u"Sana |  | 1 | 60,000 | 0 | 0"_s,
                 u"Ali |  | 2 | 46,800 | 0 | 0"_s, u"Umar |  | 0 | 0 | 10 | 33,600"_s,
                 u"Bilal |  | 2 | 25,500 | 1 | 5,000"_s, u"Hina |  | 1 | 14,000 | 0 | 0"_s},
        .totals = u"Total |  | 6 | 146,300 | 13 | 108,600"_s,
        .summary = {u"Parties: 6"_s, u"Sales: PKR 146,300"_s, u"Purchases: PKR 108,600"_s}}},
      // Instalments are no activity of their own: Sana's last is her sale.
      {u"receivables"_s,
       {},
       week,
       {.rows = {u"Sana |  | 06/03/2026 | 45,000"_s, u"Bilal |  | 09/03/2026 | 1,000"_s},
        .totals = u"Total |  |  | 46,000"_s,
        .summary = {u"Customers: 2"_s, u"To collect: PKR 46,000"_s}}},
      {u"payables"_s,
       {},
       week,
       {.rows = {u"Zafar |  | 70,000 | 60,000 | 10,000"_s, u"Umar |  | 33,600 | 32,000 | 1,600"_s},
        .totals = u"Total |  | 103,600 | 92,000 | 11,600"_s,
        .summary = {u"Suppliers: 2"_s, u"You owe: PKR 11,600"_s}}},
      // The trade-in phone is the one phone left; seven cases (10 bought, 2 sold, 2 sent back, 1 returned).
      {u"stock"_s,
       {},
       week,
       {.rows = {u"Samsung A15 | Phone | 1 | 5,000 | 5,000"_s, u"Case | Other | 7 | 200 | 1,400"_s,
                 u"Charger | Other | 0 | 900 | 0"_s},
        .totals = u"Total |  | 8 |  | 6,400"_s,
        .summary = {u"Items in stock: 8"_s, u"Stock value: PKR 6,400"_s}}},
      {u"serial"_s,
       {},
       week,
       {.rows = {u"444 | Samsung A15 | In stock | 07/03/2026 | Bilal | 5,000 |  |  |  | "_s,
                 u"555 | Tecno Spark | Sold | 04/03/2026 | Umar | 12,000 | 09/03/2026 | Hina | 14,000 | 2,000"_s,
                 u"333 | Samsung A15 | Sold | 03/03/2026 | Umar | 20,000 | 07/03/2026 | Bilal | 25,000 | 5,000"_s,
                 u"222 | Samsung A15 | Qist | 02/03/2026 | Zafar | 30,000 | 06/03/2026 | Sana | 60,000 | 30,000"_s,
                 u"111 | Samsung A15 | Sold | 01/03/2026 | Zafar | 40,000 | 05/03/2026 | Ali | 46,000 | 6,000"_s},
        .totals = u"Total |  |  |  |  | 107,000 |  |  | 145,000 | 43,000"_s,
        .summary = {u"Phones: 5"_s, u"In stock: 1"_s, u"Sold: 4"_s}}},
      // The removed case keeps its sale; the charger came back and earned nothing.
      {u"itempnl"_s,
       {},
       week,
       {.rows = {u"Samsung A15 | Phone | General | 3 | 131,000 | 90,000 | 41,000 | 31%"_s,
                 u"Tecno Spark | Phone | General | 1 | 14,000 | 12,000 | 2,000 | 14%"_s,
                 u"Old case | Accessory | Other | 1 | 800 | 500 | 300 | 38%"_s,
                 u"Case | Accessory | Other | 1 | 500 | 200 | 300 | 60%"_s,
                 u"Charger | Accessory | Other | 0 | 0 | 0 | 0 | "_s},
        .totals = u"Total |  |  | 6 | 146,300 | 102,700 | 43,600 | "_s,
        .summary = {u"Items: 5"_s, u"Sales: PKR 146,300"_s, u"Total profit: PKR 43,600"_s}}},
      {u"bestsellers"_s,
       {},
       week,
       {.rows = {u"1 | Samsung A15 | Samsung | 3 | 131,000 | 41,000 | 31% | 4 | 95,000 | 1"_s,
                 u"2 | Tecno Spark | Tecno | 1 | 14,000 | 2,000 | 14% | 1 | 12,000 | 0"_s},
        .totals = u" | Total |  | 4 | 145,000 | 43,000 |  | 5 | 107,000 | 1"_s,
        .summary = {u"Most sold: Samsung A15 (3)"_s, u"Most profitable: Samsung A15 (PKR 41,000)"_s,
                    u"Most bought: Samsung A15 (4)"_s}}},
      // Cases have no reorder level, so only the charger, none on hand, is listed.
      {u"lowstock"_s,
       {},
       week,
       {.rows = {u"Charger |  | 0 | 0 | Out of stock"_s}, .totals = u""_s, .summary = {u"To reorder: 1"_s}}},
      {u"stockdetail"_s,
       {},
       week,
       {.rows = {u"Samsung A15 | Phone |  | 0 | 4 | 3 | 1 | 5,000"_s, u"Tecno Spark | Phone |  | 0 | 1 | 1 | 0 | 0"_s,
                 u"Case | Accessory | Other | 0 | 11 | 4 | 7 | 1,400"_s,
                 u"Charger | Accessory | Other | 0 | 1 | 1 | 0 | 0"_s},
        .totals = u"Total |  |  | 0 | 17 | 9 | 8 | 6,400"_s,
        .summary = {u"Items: 4"_s, u"Closing qty: 8"_s, u"Closing value: PKR 6,400"_s}}},
      {u"expenses"_s,
       {},
       week,
       {.rows = {u"08/03/2026 |  | Rent |  | 3,000"_s, u"09/03/2026 | 9:00 AM | Tea |  | 1,000"_s},
        .totals = u"Total |  |  |  | 4,000"_s,
        .summary = {u"Expenses: 2"_s, u"Total: PKR 4,000"_s}}},
      // Tea is Saddar's; with no branch current both are counted.
      {u"expensecat"_s,
       {},
       week,
       {.rows = {u"Rent | 1 | 3,000 | 75%"_s, u"Tea | 1 | 1,000 | 25%"_s},
        .totals = u"Total | 2 | 4,000 | "_s,
        .summary = {u"Total: PKR 4,000"_s}}},
  };
  // Calls `expectAll` and not `expectEach`, as this is the one list that must cover the catalogue.
  // The debts tie several reports together: the 46,000 of the receivables is debited in the trial
  // balance and counted among the assets in the balance sheet, and the 11,600 owed to Zafar and
  // Umar stands in the payables and again in both. The owner's amount closes the gap: 46,000 +
  // 6,400 + 102,700 + 4,000 is 159,100, and taking off 11,600 and 146,300 leaves 1,200.
  expectAll(expected);
}

// With Saddar current its phones, stock and expenses are all there is, while money, vouchers and people are of
// every branch: the collection and Zafar's payment, the refund for the phone sent back to Umar, and every customer
// and supplier with what they owe.
TEST_F(HandWorkedReports, WithABranchCurrentEachReportHoldsThatBranchAlone) {
  // Money, vouchers and people are of every branch: these read as with every branch shown.
  const std::vector<std::pair<QString, QString>> everyBranch{{u"cashflow"_s, {}},
                                                             {u"statement"_s, u"supplier:zafar"_s},
                                                             {u"statement"_s, u"supplier:umar"_s},
                                                             {u"statement"_s, u"customer:bilal"_s},
                                                             {u"statement"_s, u"customer:sana"_s},
                                                             {u"receivables"_s, {}},
                                                             {u"payables"_s, {}}};
  // Builds a report for the branch that is current when it is called, so the same lambda gives the
  // figures before and after Saddar is selected, and the two can differ by nothing but the branch.
  const auto figuresFor = [&](const QString& report, const QString& party) {
    HubQuery query = week;
    if (!party.isEmpty()) query.party = party;
    return figuresOf(build(report, query));
  };
  // Has to be filled before the branch is selected: taken afterwards, both sides of the last
  // comparison would be built under Saddar and the check would prove nothing. The index ties each
  // entry to its report in `everyBranch`.
  std::vector<Figures> shownEverywhere;
  for (const auto& [report, party] : everyBranch) shownEverywhere.push_back(figuresFor(report, party));

  // From here on the reports are built with Saddar current. The selection is not undone, as the
  // shop belongs to this test alone.
  Branches::select(shop.dovra, saddar);
  // These 23 reports and the four ids in `everyBranch` make up the 27, but nothing counts them
  // here, so a new report has to be added to one of the lists by hand. Some mix both kinds of
  // figure. The day book takes in 14,000 for the Tecno and also the 8,000 from Umar and the 5,000
  // from Bilal, 27,000 in all. The trial balance sets Saddar's 12,000 of cost and 1,000 of tea
  // beside all 46,000 of receivables, so the balancing amount grows to 59,000 - 11,600 - 14,000 =
  // 33,400.
  expectEach({
      {u"daily"_s,
       {},
       week,
       {.rows = {u"04/03/2026 |  | Purchase | Tecno Spark · 555 | Umar |  | 12,000 |  |  | "_s,
                 u"09/03/2026 | 9:00 AM | Sale | Tecno Spark · 555 | Hina | 14,000 |  |  | 2,000 | "_s,
                 u"09/03/2026 | 9:00 AM | Expense | Tea |  |  |  | 1,000 |  | "_s},
        .totals = u" |  | Total |  |  | 14,000 | 12,000 | 1,000 | 2,000 | "_s,
        .summary = {u"Sales: PKR 14,000"_s, u"Phone sales: PKR 14,000"_s, u"Accessory sales: PKR 0"_s,
                    u"Purchases: PKR 12,000"_s, u"Phone purchases: PKR 12,000"_s, u"Accessory purchases: PKR 0"_s,
                    u"PROFIT: PKR 2,000"_s, u"Phone profit: PKR 2,000"_s, u"Accessory profit: PKR 0"_s,
                    u"Expenses: PKR 1,000"_s, u"Net profit: PKR 1,000"_s, u"Items sold: 1"_s, u"Items bought: 1"_s}}},
      // The Tecno bought and sold, the tea, and what is money of every branch.
      {u"daybook"_s,
       {},
       week,
       {.rows = {u"04/03/2026 |  | Purchase | Tecno Spark | Umar |  | 12,000 | 555"_s,
                 u"08/03/2026 |  | Purchase return | Samsung A15 | Umar | 8,000 |  | "_s,
                 u"09/03/2026 |  | Receipt | CRV-1 | Bilal | 5,000 |  | "_s,
                 u"09/03/2026 |  | Payment | V-10 | Zafar |  | 10,000 | "_s,
                 u"09/03/2026 | 9:00 AM | Sale | Tecno Spark | Hina | 14,000 |  | 555"_s,
                 u"09/03/2026 | 9:00 AM | Expense | Tea |  |  | 1,000 | "_s},
        .totals = u" |  | Total |  |  | 27,000 | 23,000 | "_s,
        .summary = {u"Money in: PKR 27,000"_s, u"Money out: PKR 23,000"_s, u"Net: PKR 4,000"_s}}},
      {u"sales"_s,
       {},
       week,
       {.rows = {u"09/03/2026 | 9:00 AM | Cash | Hina | Tecno Spark · 555 | 1 | 14,000 | 12,000 | 2,000 | "_s},
        .totals = u" |  | Total |  |  | 1 | 14,000 | 12,000 | 2,000 | "_s,
        .summary = {u"Sales: PKR 14,000"_s, u"Phone sales: PKR 14,000"_s, u"Accessory sales: PKR 0"_s, u"Items: 1"_s,
                    u"PROFIT: PKR 2,000"_s}}},
      {u"purchases"_s,
       {},
       week,
       {.rows = {u"04/03/2026 |  | Phone | Umar | Tecno Spark · 555 | 1 | 12,000 | 12,000 | 0"_s},
        .totals = u" |  | Total |  |  | 1 | 12,000 | 12,000 | 0"_s,
        .summary = {u"Purchases: PKR 12,000"_s, u"Phone purchases: PKR 12,000"_s, u"Accessory purchases: PKR 0"_s,
                    u"Paid: PKR 12,000"_s, u"Still owed: PKR 0"_s}}},
      {u"alltx"_s,
       {},
       week,
       {.rows = {u"04/03/2026 |  | Purchase | Tecno Spark · 555 | Umar | 12,000 |  | 12,000"_s,
                 u"08/03/2026 |  | Purchase return | Samsung A15 | Umar | 8,000 | 8,000 | "_s,
                 u"09/03/2026 |  | Receipt | CRV-1 | Bilal | 5,000 | 5,000 | "_s,
                 u"09/03/2026 |  | Payment | V-10 | Zafar | 10,000 |  | 10,000"_s,
                 u"09/03/2026 | 9:00 AM | Sale | Tecno Spark · 555 | Hina | 14,000 | 14,000 | "_s,
                 u"09/03/2026 | 9:00 AM | Expense | Tea |  | 1,000 |  | 1,000"_s},
        .totals = u"Total |  |  |  |  |  | 27,000 | 23,000"_s,
        .summary = {u"Transactions: 6"_s, u"Money in: PKR 27,000"_s, u"Money out: PKR 23,000"_s, u"Net: PKR 4,000"_s}}},
      {u"pnl"_s,
       {},
       week,
       {.rows = {u"Phone sales | 14,000"_s, u"Accessory sales | 0"_s, u"Total sales | 14,000"_s,
                 u"Cost of what was sold | -12,000"_s, u"Gross profit | 2,000"_s, u"Expense: Tea | -1,000"_s,
                 u"Total expenses | -1,000"_s, u"Net profit | 1,000"_s},
        .totals = u""_s,
        .summary = {u"Total sales: PKR 14,000"_s, u"Gross profit: PKR 2,000"_s, u"Net profit: PKR 1,000"_s}}},
      {u"catprofit"_s,
       {},
       week,
       {.rows = {u"Accessories sold for cash | 0 | 0 | 0 | 0"_s, u"Accessories sold on udhaar | 0 | 0 | 0 | 0"_s,
                 u"Qist (instalment) sales | 0 | 0 | 0 | 0"_s, u"Key mobile sales | 0 | 0 | 0 | 0"_s,
                 u"New mobile sales | 1 | 14,000 | 12,000 | 2,000"_s, u"Old mobile sales | 0 | 0 | 0 | 0"_s},
        .totals = u"Total |  | 14,000 | 12,000 | 2,000"_s,
        .summary = {u"Profit: PKR 2,000"_s, u"Sale amount: PKR 14,000"_s}}},
      {u"billprofit"_s,
       {},
       week,
       {.rows = {u"09/03/2026 | 9:00 AM | — | Hina | 1 | 14,000 | 12,000 | 2,000"_s},
        .totals = u"Total |  |  |  | 1 | 14,000 | 12,000 | 2,000"_s,
        .summary = {u"Total sale amount: PKR 14,000"_s, u"Total profit: PKR 2,000"_s, u"Bills: 1"_s}}},
      // Saddar's sale, cost and tea against every customer's and supplier's debts; it holds no stock.
      {u"trial"_s,
       {},
       week,
       {.rows = {u"Cash & bank |  | "_s, u"Receivables (customers) | 46,000 | "_s, u"Inventory |  | "_s,
                 u"Cost of sales | 12,000 | "_s, u"Expenses | 1,000 | "_s, u"Payables (suppliers) |  | 11,600"_s,
                 u"Customer credit |  | "_s, u"Sales |  | 14,000"_s,
                 u"Owner's capital & other (balancing) |  | 33,400"_s},
        .totals = u"Total | 59,000 | 59,000"_s,
        .summary = {u"Debit: PKR 59,000"_s, u"Credit: PKR 59,000"_s}}},
      {u"balance"_s,
       {},
       week,
       {.rows = {u"Money in hand |  | "_s,
                 u"   Cash |  | 0"_s,
                 u"   Bank |  | 0"_s,
                 u"Stock |  | "_s,
                 u"   Accessories | 0 | 0"_s,
                 u"   New mobile | 0 | 0"_s,
                 u"   Key mobile | 0 | 0"_s,
                 u"   Old mobile | 0 | 0"_s,
                 u"Udhaar to collect |  | "_s,
                 u"   Mobile udhaar and qist | 1 | 45,000"_s,
                 u"   Accessories udhaar | 1 | 1,000"_s,
                 u"Total assets |  | 46,000"_s,
                 u"What you owe |  | "_s,
                 u"   To give: customers | 0 | 0"_s,
                 u"   To give: suppliers | 2 | 11,600"_s,
                 u"Total owed |  | 11,600"_s,
                 u"Capital |  | "_s,
                 u"   Profit to date |  | 1,000"_s,
                 u"   Owner's capital & other |  | 33,400"_s,
                 u"Total capital |  | 34,400"_s,
                 u"Today's profit |  | 2,000"_s,
                 u"   Accessories sold for cash | 0 | 0"_s,
                 u"   Accessories sold on udhaar | 0 | 0"_s,
                 u"   Qist (instalment) sales | 0 | 0"_s,
                 u"   Key mobile sales | 0 | 0"_s,
                 u"   New mobile sales | 1 | 2,000"_s,
                 u"   Old mobile sales | 0 | 0"_s},
        .totals = u""_s,
        .summary = {u"Total assets: PKR 46,000"_s, u"Total owed: PKR 11,600"_s, u"Total capital: PKR 34,400"_s}}},
      {u"qistcollect"_s,
       {},
       april,
       {.rows = {},
        .totals = u"Total |  |  |  | 0 | 0 | 0 | 0"_s,
        .summary = {u"Still owed: PKR 0"_s, u"To collect: PKR 0"_s, u"Due in these dates: PKR 0"_s, u"Late: PKR 0"_s,
                    u"Received: PKR 0"_s, u"Customers: 0"_s}}},
      {u"qistregister"_s,
       {},
       week,
       {.rows = {},
        .totals = u" | Total |  |  |  | 0 | 0 | 0 | "_s,
        .summary = {u"Running plans: 0"_s, u"This month: PKR 0"_s, u"Still owed: PKR 0"_s}}},
      {u"qistreceived"_s,
       {},
       week,
       {.rows = {},
        .totals = u" |  | Total |  | 0 |  | "_s,
        .summary = {u"Received: PKR 0"_s, u"Payments: 0"_s, u"To collect today: PKR 0"_s, u"Due today: PKR 0"_s,
                    u"Late: PKR 0"_s, u"Collected today: PKR 0"_s}}},
      {u"partypnl"_s,
       {},
       week,
       {.rows = {u"Hina |  | 1 | 14,000 | 12,000 | 2,000"_s},
        .totals = u"Total |  | 1 | 14,000 | 12,000 | 2,000"_s,
        .summary = {u"Parties: 1"_s, u"Sales: PKR 14,000"_s, u"Total profit: PKR 2,000"_s}}},
      {u"partysale"_s,
       {},
       week,
       {.rows = {u"Hina |  | 1 | 14,000 | 0 | 0"_s, u"Umar |  | 0 | 0 | 1 | 12,000"_s},
        .totals = u"Total |  | 1 | 14,000 | 1 | 12,000"_s,
        .summary = {u"Parties: 2"_s, u"Sales: PKR 14,000"_s, u"Purchases: PKR 12,000"_s}}},
      {u"stock"_s,
       {},
       week,
       {.rows = {u"Case | Other | 0 | 200 | 0"_s, u"Charger | Other | 0 | 900 | 0"_s},
        .totals = u"Total |  | 0 |  | 0"_s,
        .summary = {u"Items in stock: 0"_s, u"Stock value: PKR 0"_s}}},
      {u"serial"_s,
       {},
       week,
       {.rows = {u"555 | Tecno Spark | Sold | 04/03/2026 | Umar | 12,000 | 09/03/2026 | Hina | 14,000 | 2,000"_s},
        .totals = u"Total |  |  |  |  | 12,000 |  |  | 14,000 | 2,000"_s,
        .summary = {u"Phones: 1"_s, u"In stock: 0"_s, u"Sold: 1"_s}}},
      {u"itempnl"_s,
       {},
       week,
       {.rows = {u"Tecno Spark | Phone | General | 1 | 14,000 | 12,000 | 2,000 | 14%"_s},
        .totals = u"Total |  |  | 1 | 14,000 | 12,000 | 2,000 | "_s,
        .summary = {u"Items: 1"_s, u"Sales: PKR 14,000"_s, u"Total profit: PKR 2,000"_s}}},
      {u"bestsellers"_s,
       {},
       week,
       {.rows = {u"1 | Tecno Spark | Tecno | 1 | 14,000 | 2,000 | 14% | 1 | 12,000 | 0"_s},
        .totals = u" | Total |  | 1 | 14,000 | 2,000 |  | 1 | 12,000 | 0"_s,
        .summary = {u"Most sold: Tecno Spark (1)"_s, u"Most profitable: Tecno Spark (PKR 2,000)"_s,
                    u"Most bought: Tecno Spark (1)"_s}}},
      // No case or charger was ever at Saddar.
      {u"lowstock"_s,
       {},
       week,
       {.rows = {u"Case |  | 0 | 0 | Out of stock"_s, u"Charger |  | 0 | 0 | Out of stock"_s},
        .totals = u""_s,
        .summary = {u"To reorder: 2"_s}}},
      {u"stockdetail"_s,
       {},
       week,
       {.rows = {u"Tecno Spark | Phone |  | 0 | 1 | 1 | 0 | 0"_s},
        .totals = u"Total |  |  | 0 | 1 | 1 | 0 | 0"_s,
        .summary = {u"Items: 1"_s, u"Closing qty: 0"_s, u"Closing value: PKR 0"_s}}},
      {u"expenses"_s,
       {},
       week,
       {.rows = {u"09/03/2026 | 9:00 AM | Tea |  | 1,000"_s},
        .totals = u"Total |  |  |  | 1,000"_s,
        .summary = {u"Expenses: 1"_s, u"Total: PKR 1,000"_s}}},
      {u"expensecat"_s,
       {},
       week,
       {.rows = {u"Tea | 1 | 1,000 | 100%"_s},
        .totals = u"Total | 1 | 1,000 | "_s,
        .summary = {u"Total: PKR 1,000"_s}}},
  });
  // These seven are compared with what they gave before the selection, not with written figures;
  // the first test holds the written ones. A cash flow or a statement that began to follow the
  // branch would fail here.
  for (size_t i = 0; i < everyBranch.size(); ++i) {
    SCOPED_TRACE((everyBranch[i].first + u' ' + everyBranch[i].second).toStdString());
    EXPECT_EQ(figuresFor(everyBranch[i].first, everyBranch[i].second), shownEverywhere[i]);
  }
}

// A cost can reach a user in three ways: by a whole report, by a column, or by a total or summary
// pair. The test looks at the list of offered reports, then at the five that lose something, then
// at the fourteen that must read exactly as before.
TEST_F(HandWorkedReports, WhoMayNotSeeBuyingPricesGetsNineteenReportsWithoutACost) {
  // Taken before the cashier signs in, in the order of `HubReports::all()`. Afterwards the same
  // builders leave the costs out, and there would be nothing to compare with.
  std::vector<Figures> owners;
  for (const HubReport& report : HubReports::all()) owners.push_back(figuresOf(build(report.id, week)));
  // The user changes and the records do not, so a difference in the figures from here on comes
  // from what this user may see.
  test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
  // `reports.view` is the one right given, so the reports open but the right to see buying prices
  // is missing.
  Access::remember(u"cashier"_s, QStringList{u"reports.view"_s});

  QStringList offered;
  // What is visible depends on who is signed in, so this is asked only after the sign-in and the
  // grant.
  for (const HubReport& report : HubReports::visible()) offered << report.id;
  // The order counts, as lists are compared item by item. Of the 27 reports eight are gone: the
  // profit and loss, the trial balance, the balance sheet, the profits by category, bill, party
  // and item, and the best sellers. Each of these shows the owner a cost or a profit, and is
  // withheld whole instead of being thinned out.
  EXPECT_EQ(offered, (QStringList{u"daily"_s, u"daybook"_s, u"sales"_s, u"purchases"_s, u"alltx"_s, u"cashflow"_s,
                                  u"qistcollect"_s, u"qistregister"_s, u"qistreceived"_s, u"statement"_s,
                                  u"partysale"_s, u"receivables"_s, u"payables"_s, u"stock"_s, u"serial"_s,
                                  u"lowstock"_s, u"stockdetail"_s, u"expenses"_s, u"expensecat"_s}));

  // The reports that show a cost to the owner, without it: no cost, value or profit column, total or pair.
  const std::vector<Expected> withoutCosts{
      {u"daily"_s,
       {},
       week,
       {.rows = {u"01/03/2026 |  | Purchase | Samsung A15 · 111 | Zafar |  | 40,000 |  | "_s,
                 u"02/03/2026 |  | Purchase | Samsung A15 · 222 | Zafar |  | 30,000 |  | "_s,
                 u"03/03/2026 |  | Purchase | Samsung A15 · 333 | Umar |  | 20,000 |  | "_s,
                 u"04/03/2026 |  | Purchase | Tecno Spark · 555 | Umar |  | 12,000 |  | "_s,
                 u"04/03/2026 |  | Purchase | Case × 10 | Umar |  | 2,000 |  | "_s,
                 u"05/03/2026 |  | Sale | Samsung A15 · 111 | Ali | 46,000 |  |  | "_s,
                 u"05/03/2026 |  | Sale |  × 1 | Ali | 800 |  |  | "_s,
                 u"06/03/2026 |  | Qist sale | Samsung A15 · 222 | Sana | 60,000 |  |  | "_s,
                 u"07/03/2026 |  | Sale | Samsung A15 · 333 | Bilal | 25,000 |  |  | "_s,
                 u"07/03/2026 |  | Sale | Case × 2 | Bilal | 1,000 |  |  | "_s,
                 u"07/03/2026 |  | Sale | Charger × 1 | Bilal | 1,500 |  |  | "_s,
                 u"07/03/2026 |  | Purchase | Samsung A15 · 444 | Bilal |  | 5,000 |  | "_s,
                 u"08/03/2026 |  | Sale return | Case × 1 | Bilal | -500 |  |  | "_s,
                 u"08/03/2026 |  | Sale return | Charger × 1 | Bilal | -1,500 |  |  | "_s,
                 u"08/03/2026 |  | Expense | Rent |  |  |  | 3,000 | "_s,
                 u"09/03/2026 | 9:00 AM | Sale | Tecno Spark · 555 | Hina | 14,000 |  |  | "_s,
                 u"09/03/2026 | 9:00 AM | Expense | Tea |  |  |  | 1,000 | "_s},
        .totals = u" |  | Total |  |  | 146,300 | 109,000 | 4,000 | "_s,
        .summary = {u"Sales: PKR 146,300"_s, u"Phone sales: PKR 145,000"_s, u"Accessory sales: PKR 1,300"_s,
                    u"Purchases: PKR 109,000"_s, u"Phone purchases: PKR 107,000"_s, u"Accessory purchases: PKR 2,000"_s,
                    u"Expenses: PKR 4,000"_s, u"Items sold: 6"_s, u"Items bought: 15"_s}}},
      {u"sales"_s,
       {},
       week,
       {.rows = {u"05/03/2026 |  | Cash | Ali | Samsung A15 · 111 | 1 | 46,000 | "_s,
                 u"05/03/2026 |  | Accessory | Ali |  | 1 | 800 | "_s,
                 u"06/03/2026 |  | Qist | Sana | Samsung A15 · 222 | 1 | 60,000 | "_s,
                 u"07/03/2026 |  | Cash | Bilal | Samsung A15 · 333 | 1 | 25,000 | "_s,
                 u"07/03/2026 |  | Accessory | Bilal | Case | 2 | 1,000 | "_s,
                 u"07/03/2026 |  | Accessory | Bilal | Charger | 1 | 1,500 | "_s,
                 u"08/03/2026 |  | Accessory return | Bilal | Case | -1 | -500 | "_s,
                 u"08/03/2026 |  | Accessory return | Bilal | Charger | -1 | -1,500 | "_s,
                 u"09/03/2026 | 9:00 AM | Cash | Hina | Tecno Spark · 555 | 1 | 14,000 | "_s},
        .totals = u" |  | Total |  |  | 6 | 146,300 | "_s,
        .summary = {u"Sales: PKR 146,300"_s, u"Phone sales: PKR 145,000"_s, u"Accessory sales: PKR 1,300"_s,
                    u"Items: 6"_s}}},
      {u"stock"_s,
       {},
       week,
       {.rows = {u"Samsung A15 | Phone | 1"_s, u"Case | Other | 7"_s, u"Charger | Other | 0"_s},
        .totals = u"Total |  | 8"_s,
        .summary = {u"Items in stock: 8"_s}}},
      {u"serial"_s,
       {},
       week,
       {.rows = {u"444 | Samsung A15 | In stock | 07/03/2026 | Bilal |  |  | "_s,
                 u"555 | Tecno Spark | Sold | 04/03/2026 | Umar | 09/03/2026 | Hina | 14,000"_s,
                 u"333 | Samsung A15 | Sold | 03/03/2026 | Umar | 07/03/2026 | Bilal | 25,000"_s,
                 u"222 | Samsung A15 | Qist | 02/03/2026 | Zafar | 06/03/2026 | Sana | 60,000"_s,
                 u"111 | Samsung A15 | Sold | 01/03/2026 | Zafar | 05/03/2026 | Ali | 46,000"_s},
        .totals = u"Total |  |  |  |  |  |  | 145,000"_s,
        .summary = {u"Phones: 5"_s, u"In stock: 1"_s, u"Sold: 4"_s}}},
      {u"stockdetail"_s,
       {},
       week,
       {.rows = {u"Samsung A15 | Phone |  | 0 | 4 | 3 | 1"_s, u"Tecno Spark | Phone |  | 0 | 1 | 1 | 0"_s,
                 u"Case | Accessory | Other | 0 | 11 | 4 | 7"_s, u"Charger | Accessory | Other | 0 | 1 | 1 | 0"_s},
        .totals = u"Total |  |  | 0 | 17 | 9 | 8"_s,
        .summary = {u"Items: 4"_s, u"Closing qty: 8"_s}}},
  };
  // These five stay but lose columns. The serial list drops the buying price and the profit, so
  // its rows go from ten cells to eight; the daily report drops the profit column and four summary
  // pairs, PROFIT, Phone profit, Accessory profit and Net profit, while its purchases stay. The
  // totals row shrinks along with the rows, or its amounts would stand under the wrong columns.
  expectEach(withoutCosts);
  // The others are as the owner sees them.
  const auto all = HubReports::all();
  // Goes by index, as `owners[i]` belongs to the report at place i in the catalogue; this rests on
  // `all()` giving the same order whoever is signed in.
  for (size_t i = 0; i < all.size(); ++i) {
    if (!offered.contains(all[i].id)) continue;
    // The five listed above differ from the owner's and are already checked, which leaves fourteen
    // to compare.
    if (std::ranges::any_of(withoutCosts, [&](const Expected& report) { return report.report == all[i].id; })) continue;
    SCOPED_TRACE(all[i].id.toStdString());
    // A purchase list, a day book or a payables table that lost a column or a row to the missing
    // right would fail here.
    EXPECT_EQ(figuresOf(build(all[i].id, week)), owners[i]);
  }
}

// Past midnight the week's figures stand; only what is today's moves on to Tuesday.
TEST_F(HandWorkedReports, AfterMidnightTheWeekStandsAndTodayIsTheNewDay) {
  // The range is a single day, and the title depends on it: it reads as today's only while the
  // clock stands on that day.
  const HubQuery monday{.from = on(9), .to = on(9)};
  // Kept as a table, not as figures, for the title is wanted too. It has to be built before the
  // clock moves.
  const HubTable mondayBeforeMidnight = build(u"daily"_s, monday);
  EXPECT_EQ(mondayBeforeMidnight.title(), u"Today's report"_s);
  // The week's reports are taken under Monday's clock, in catalogue order. The statement is among
  // them without a party; what it then shows only has to be the same on both days.
  std::vector<Figures> before;
  for (const HubReport& report : HubReports::all()) before.push_back(figuresOf(build(report.id, week)));

  // Five past midnight on Tuesday: no record is added, only the clock moves. A report that kept
  // yesterday as today, or that stretched the week up to the present moment, would give itself
  // away below.
  shop.clock.set(on(10, 0, 5));
  const auto all = HubReports::all();
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(all[i].id.toStdString());
    Figures expected = before[i];
    // The balance sheet is the one report whose figures for the week change overnight. The
    // instalments received have amounts for today as well, but these are 0 on both days, as
    // nothing was due or collected on the 9th or the 10th, so they need no exception.
    if (all[i].id == u"balance"_s) {
      // Today's profit was the Tecno sold on Monday morning.
      ASSERT_EQ(expected.rows.size(), 27u);
      // Rows are found by place, counted from zero: 20 is the heading with the day's sum and 25
      // the line for new mobiles. The size check above ends the test before an index could run
      // past the end; a row that moved without changing the count would show as a mismatch below.
      expected.rows[20] = u"Today's profit |  | 0"_s;
      // The profit to date and the assets stay as they were, since the sale has not gone; it has
      // only stopped being today's.
      expected.rows[25] = u"   New mobile sales | 0 | 0"_s;
    }
    EXPECT_EQ(figuresOf(build(all[i].id, week)), expected);
  }
  // An empty query has no date of its own, so the register is dated by the clock, and the subtitle
  // shows that it has moved to the new day.
  EXPECT_EQ(build(u"qistregister"_s, {}).subtitle(), u"As on 10/03/2026"_s);

  // The same query as before midnight. The heading changes with the clock, but the figures must
  // not.
  const HubTable mondayAfter = build(u"daily"_s, monday);
  EXPECT_EQ(mondayAfter.title(), u"Daily report"_s);
  EXPECT_EQ(figuresOf(mondayAfter), figuresOf(mondayBeforeMidnight));
  // The new day takes over the heading that Monday had, and its table is empty, since nothing is
  // recorded on the 10th.
  const HubTable tuesday = build(u"daily"_s, {.from = on(10), .to = on(10)});
  EXPECT_EQ(tuesday.title(), u"Today's report"_s);
  EXPECT_TRUE(tuesday.isEmpty());
}

// As of Friday 6 March: Zafar's two phones were sold, so the A15 bought from Umar and the Tecno were in stock,
// with the ten cases bought; the profit to date is that of the two phones and the Old case (106,800 - 70,500), while
// udhaar and what is owed are as they stand today. Over 5 to 7 March the three A15 held at the start were sold and
// the trade-in came in; the invoice took the charger before any was in stock.
TEST_F(HandWorkedReports, AnEarlierDayValuesStockAndProfitAsTheyStoodThen) {
  // With `asOf` the balance sheet has 20 rows in place of 27, as the part on today's profit is
  // left out. Its sums follow: phones for 32,000, cases for 2,000 and 46,000 of udhaar are 80,000;
  // less 11,600 owed that is 68,400, of which 36,300 is profit, since neither rent nor tea had
  // been spent yet, and 32,100 balances. In the stock detail a row is opening plus in less out:
  // the A15 is 3 + 1 - 3 = 1. The charger closes at -1 but is valued at 0, not at -900.
  expectEach({
      {u"balance"_s,
       {},
       {.asOf = on(6)},
       {.rows = {u"Money in hand |  | "_s,
                 u"   Cash |  | 0"_s,
                 u"   Bank |  | 0"_s,
                 u"Stock |  | "_s,
                 u"   Accessories | 10 | 2,000"_s,
                 u"   New mobile | 2 | 32,000"_s,
                 u"   Key mobile | 0 | 0"_s,
                 u"   Old mobile | 0 | 0"_s,
                 u"Udhaar to collect |  | "_s,
                 u"   Mobile udhaar and qist | 1 | 45,000"_s,
                 u"   Accessories udhaar | 1 | 1,000"_s,
                 u"Total assets |  | 80,000"_s,
                 u"What you owe |  | "_s,
                 u"   To give: customers | 0 | 0"_s,
                 u"   To give: suppliers | 2 | 11,600"_s,
                 u"Total owed |  | 11,600"_s,
                 u"Capital |  | "_s,
                 u"   Profit to date |  | 36,300"_s,
                 u"   Owner's capital & other |  | 32,100"_s,
                 u"Total capital |  | 68,400"_s},
        .totals = u""_s,
        .summary = {u"Total assets: PKR 80,000"_s, u"Total owed: PKR 11,600"_s, u"Total capital: PKR 68,400"_s}}},
      {u"stock"_s,
       {},
       {.asOf = on(6)},
       {.rows = {u"Samsung A15 | Phone | 1 | 20,000 | 20,000"_s, u"Tecno Spark | Phone | 1 | 12,000 | 12,000"_s,
                 u"Case | Other | 10 | 200 | 2,000"_s, u"Charger | Other | 0 | 900 | 0"_s},
        .totals = u"Total |  | 12 |  | 34,000"_s,
        .summary = {u"Items in stock: 12"_s, u"Stock value: PKR 34,000"_s}}},
      {u"stockdetail"_s,
       {},
       {.from = on(5), .to = on(7)},
       {.rows = {u"Samsung A15 | Phone |  | 3 | 1 | 3 | 1 | 5,000"_s,
                 u"Tecno Spark | Phone |  | 1 | 0 | 0 | 1 | 12,000"_s,
                 u"Case | Accessory | Other | 10 | 0 | 2 | 8 | 1,600"_s,
                 u"Charger | Accessory | Other | 0 | 0 | 1 | -1 | 0"_s},
        .totals = u"Total |  |  | 14 | 1 | 6 | 9 | 18,600"_s,
        .summary = {u"Items: 4"_s, u"Closing qty: 9"_s, u"Closing value: PKR 18,600"_s}}},
  });
}

// On 10 April Sana has paid nothing since March: the instalment of 6 April is late, not due in a week that began
// on that day, and the next falls on 6 May.
TEST_F(HandWorkedReports, AnInstalmentLeftUnpaidIsLateOnceItsDayHasPassed) {
  // A month on, with the records still those of March. The clock has to be moved before the
  // reports are built, for what is late and what is due are reckoned from it.
  shop.clock.set(DateTime::local(2026, 4, 10, 10));
  // An instalment is counted once, as due or as late. The 6th lies in the range from 6 to 12
  // April, yet its 15,000 stands under late and the amount due is 0, so what there is to collect
  // is 0 + 15,000 and not 30,000. What is still owed does not grow with lateness: it remains three
  // times 15,000. The payments received follow their own range, `week`, while the amounts for
  // today in the same table go by the clock: 15,000 to collect, all of it late.
  expectEach({
      {u"qistcollect"_s,
       {},
       {.from = DateTime::local(2026, 4, 6), .to = DateTime::local(2026, 4, 12)},
       {.rows = {u"Sana |  | Samsung A15 | 06/05/2026 | 0 | 15,000 | 15,000 | 45,000"_s},
        .totals = u"Total |  |  |  | 0 | 15,000 | 15,000 | 45,000"_s,
        .summary = {u"Still owed: PKR 45,000"_s, u"To collect: PKR 15,000"_s, u"Due in these dates: PKR 0"_s,
                    u"Late: PKR 15,000"_s, u"Received: PKR 0"_s, u"Customers: 1"_s}}},
      {u"qistregister"_s,
       {},
       {},
       {.rows = {u"1 | Sana |  | Street 5, Saddar | Samsung A15 | 60,000 | 15,000 | 45,000 | 06/05/2026"_s},
        .totals = u" | Total |  |  |  | 60,000 | 15,000 | 45,000 | "_s,
        .summary = {u"Running plans: 1"_s, u"This month: PKR 15,000"_s, u"Still owed: PKR 45,000"_s}}},
      {u"qistreceived"_s,
       {},
       week,
       {.rows = {u"06/03/2026 |  | Sana | Samsung A15 | 10,000 | Cash | "_s,
                 u"08/03/2026 |  | Sana | Samsung A15 | 5,000 | Cash | Second"_s},
        .totals = u" |  | Total |  | 15,000 |  | "_s,
        .summary = {u"Received: PKR 15,000"_s, u"Payments: 2"_s, u"To collect today: PKR 15,000"_s,
                    u"Due today: PKR 0"_s, u"Late: PKR 15,000"_s, u"Collected today: PKR 0"_s}}},
  });
}

}  // namespace
}  // namespace kelvaro
