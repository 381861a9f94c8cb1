/*
 * Checks the list and sums that InvoiceRegister::compute gives for a filter, over three standing
 * bills, a cancelled one and a collection. SetUp writes these through ShopRecords, the register
 * reads them through an InvoiceBook, and shown() turns a view into client ids in row order, so one
 * comparison covers both which bills are found and how they are sorted. The last test reuses the
 * fixture's register from filter to filter and holds it against one newly built on the same book.
 */
#include "modules/sales/invoice_register.h"

#include <gmock/gmock.h>

#include "support/shop_records.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;

DateTime day(int days) {
  return ShopFixture::startTime().addDays(days);
}

class InvoiceRegisterTest : public testing::Test {
protected:
  void SetUp() override {
    records.invoice(
        {.id = u"ziv"_s, .number = u"INV-2026-0001"_s, .date = day(-2), .customer = u"Ziv"_s, .total = 1'000});
    records.invoice({.id = u"amna"_s,
                     .number = u"INV-2026-0002"_s,
                     .date = day(-1),
                     .customer = u"Amna"_s,
                     .customerPhone = u"0300"_s,
                     .total = 2'000});
    // With no customer this is a walk-in bill. It is given no date either, and the default one has
    // to fall after day(-1) for it to lead the newest-first list.
    records.invoice({.id = u"walkin"_s, .number = u"INV-2026-0003"_s, .total = 500});
    records.invoice(
        {.id = u"void"_s, .number = u"INV-2026-0004"_s, .customer = u"Ziv"_s, .total = 9'000, .cancelled = true});
    // Ziv's live bill of 1'000 less this 400 leaves the 600 expected as owed.
    records.collection(400, u"Ziv"_s);
  }

  std::vector<QString> shown(const InvoiceFilter& filter) const {
    std::vector<QString> ids;
    const InvoiceRegisterView view = invoices.compute(filter, test::testShopId);
    for (size_t row = 0; row < view.shown.size(); ++row) ids.push_back(view.invoiceAt(row).clientId);
    return ids;
  }

  // Members are built in this order and destroyed in reverse, so the store must come first and the
  // register last: each later one holds on to an earlier one.
  ShopFixture shop;
  test::ShopRecords records{shop};
  InvoiceBook book{shop.dovra};
  InvoiceRegister invoices{book};
};

TEST_F(InvoiceRegisterTest, OwedComesFromTheShopsBooksAndCancelledBillsStayOut) {
  const InvoiceRegisterView view = invoices.compute({}, test::testShopId);
  EXPECT_EQ(view.liveCount, 3);
  // 1'000 + 2'000 + 500; the cancelled 9'000 would show here at once if it were counted.
  EXPECT_EQ(view.billed, 3'500);
  EXPECT_EQ(view.owed.value(u"ziv"_s), 600);
  EXPECT_EQ(view.owed.value(u"amna"_s), 2'000);
  EXPECT_FALSE(view.owed.contains(u"walkin"_s));  // a walk-in bill is never owed
  EXPECT_EQ(view.owedTotal, 2'600);
}

TEST_F(InvoiceRegisterTest, FiltersAndSorts) {
  struct Case {
    const char* what;
    InvoiceFilter filter;
    std::vector<QString> ids;
  };
  // The search drops outer spaces and ignores case. The digit 3 finds walkin by its number,
  // INV-2026-0003, and amna by the phone 0300, while "iz" finds nothing because Ziv holds both
  // letters but not in that order. Sorted by name, the walk-in stands under "INV-2026-0003",
  // between Amna and Ziv.
  const std::vector<Case> cases = {
      {"newest first", {}, {u"walkin"_s, u"amna"_s, u"ziv"_s}},
      {"owed only", {.owedOnly = true}, {u"amna"_s, u"ziv"_s}},
      {"paid only", {.paidOnly = true}, {u"walkin"_s}},
      {"number", {.search = u" inv-2026-0002"_s}, {u"amna"_s}},
      {"phone", {.search = u"0300"_s}, {u"amna"_s}},
      {"a letter of a name", {.search = u"Z"_s}, {u"ziv"_s}},
      {"a digit of a number or a phone", {.search = u"3"_s}, {u"walkin"_s, u"amna"_s}},
      {"a digit, owed only", {.search = u"3"_s, .owedOnly = true}, {u"amna"_s}},
      {"its letters, but not the word", {.search = u"iz"_s}, {}},
      {"a name in capitals", {.search = u"AMNA"_s}, {u"amna"_s}},
      {"one bound is no range", {.from = day(-1).date()}, {u"walkin"_s, u"amna"_s, u"ziv"_s}},
      {"range", {.from = day(-2).date(), .to = day(-1).date()}, {u"amna"_s, u"ziv"_s}},
      {"by name, number for a walk-in", {.sort = ListSort::nameAsc}, {u"amna"_s, u"walkin"_s, u"ziv"_s}},
  };
  for (const Case& test : cases) EXPECT_EQ(shown(test.filter), test.ids) << test.what;
}

// The register keeps its texts, days and orders between calls: whatever it was asked before, each filter finds what a
// register made for it alone finds, and after a sale the new bill is in, while a view kept from before still shows
// the bills it had.
TEST_F(InvoiceRegisterTest, ANarrowedListWidenedAgainIsTheOneMadeAfresh) {
  // The order of the turns matters: "z" is narrowed to "zi", then the search is dropped while the
  // sort stays, so rows left out by one turn have to return in the next.
  const std::vector<InvoiceFilter> turns = {
      {.search = u"z"_s},
      {.search = u"zi"_s, .sort = ListSort::nameAsc},
      {.sort = ListSort::nameAsc},
      {.search = u"inv"_s, .owedOnly = true, .sort = ListSort::dateOldest},
      {.search = u"inv"_s, .from = day(-2).date(), .to = day(-1).date(), .sort = ListSort::nameDesc},
      {.from = day(-1).date(), .to = day(0).date()},
      {},
  };
  const auto same = [](const InvoiceRegisterView& kept, const InvoiceRegisterView& afresh) {
    std::vector<QString> keptIds;
    std::vector<QString> afreshIds;
    for (size_t row = 0; row < kept.shown.size(); ++row) keptIds.push_back(kept.invoiceAt(row).clientId);
    for (size_t row = 0; row < afresh.shown.size(); ++row) afreshIds.push_back(afresh.invoiceAt(row).clientId);
    EXPECT_EQ(keptIds, afreshIds);
    EXPECT_EQ(kept.liveCount, afresh.liveCount);
    EXPECT_EQ(kept.billed, afresh.billed);
    EXPECT_EQ(kept.owedTotal, afresh.owedTotal);
    EXPECT_EQ(kept.owed, afresh.owed);
  };
  for (const InvoiceFilter& filter : turns) {
    SCOPED_TRACE(filter.search.toStdString() + " sorted " + filter.sort.toString().toStdString());
    same(invoices.compute(filter, test::testShopId), InvoiceRegister(book).compute(filter, test::testShopId));
  }

  const InvoiceRegisterView before = invoices.compute({}, test::testShopId);
  records.invoice({.id = u"zara"_s, .number = u"INV-2026-0005"_s, .customer = u"Zara"_s, .total = 700});
  for (const InvoiceFilter& filter : turns) {
    SCOPED_TRACE(filter.search.toStdString() + " after a sale");
    same(invoices.compute(filter, test::testShopId), InvoiceRegister(book).compute(filter, test::testShopId));
  }
  // Zara's bill has the default date, so it comes before Ziv's of day(-2).
  EXPECT_EQ(shown({.search = u"z"_s}), (std::vector<QString>{u"zara"_s, u"ziv"_s}));
  // Stops the test here on a wrong size, since the next line reads row 0.
  ASSERT_EQ(before.shown.size(), 3u);
  EXPECT_EQ(before.invoiceAt(0).clientId, u"walkin"_s) << "a view kept keeps its own bills";
}

}  // namespace
}  // namespace kelvaro
