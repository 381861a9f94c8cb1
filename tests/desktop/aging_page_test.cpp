/*
 * Drives the aging report with debts of known age and size, through the same search box, chips and
 * row actions a user has. The fixture sells and buys phones on credit, then builds the page over
 * the ledger directory with callbacks that record what would be sent or opened. The helpers type
 * and tap with real input events and settle the page, after which rows, figures and footer are
 * read. Tests share the fixed set of people, so many expectations depend on their ages, amounts
 * and row order.
 */
#include "desktop/reports/aging_page.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/util/whatsapp.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "support/recording_sync.h"
#include "support/settle.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/kit/layout.h"
#include "ui/kit/report_view.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

using test::settle;

/// The owner of "shop1": three customers on qist (Ziv Ridu 75 days ago, Khalid 10 days ago, Asad without a phone
/// 100 days ago) and a supplier owed on a phone bought on credit.
class AgingPageTest : public testing::Test {
protected:
  AgingPageTest() {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    // The ages count back from this moment, so each debt stays in its age bucket whatever day the
    // tests run.
    const DateTime now = Clock::now();
    const auto sold = [&](const QString& id, const QString& buyer, OptionalText phone, qint64 daysAgo, Rupees price) {
      records.phone({.id = id,
                     .sellDate = now.addDays(-daysAgo),
                     .sellPrice = price,
                     .buyer = buyer,
                     .buyerPhone = std::move(phone),
                     .qist = true,
                     .shopId = u"shop1"_s});
    };
    sold(u"p1"_s, u"Ziv Ridu"_s, u"0300-1112223"_s, 75, 30'000);
    sold(u"p2"_s, u"Khalid"_s, u"03214445556"_s, 10, 20'000);
    sold(u"p3"_s, u"Asad"_s, std::nullopt, 100, 5'000);
    // Recorded for "shop1" and then moved to "shop2" by the update below. Its 9,000 must stay out
    // of the rows and the total of 55,000.
    sold(u"elsewhere"_s, u"Other shop"_s, u"03330000000"_s, 10, 9'000);
    shop.box(boxes::phones).update(u"elsewhere"_s, [](PhoneRecord& phone) { phone.shopId = u"shop2"_s; });
    // The supplier's side: of a phone bought for 50,000 forty days ago, 15,000 is still owed.
    records.phone({.id = u"p4"_s,
                   .buyPrice = 50'000,
                   .buyDate = now.addDays(-40),
                   .seller = u"Ali Traders"_s,
                   .sellerPhone = u"03111111111"_s,
                   .credit = 15'000,
                   .shopId = u"shop1"_s});
    page = std::make_unique<AgingPage>(
        AgingPageSources{.dovra = shop.dovra,
                         .sync = sync,
                         .prompts = shop.prompts,
                         .directory = directory,
                         .shopId = u"shop1"_s,
                         .shopName = [] { return u"City Mobiles"_s; },
                         .sendWhatsApp =
                             [this](const OptionalText& phone, const QString& text) {
                               // Nothing is sent: the link is kept for the tests to read, and a
                               // phone that gives no link adds none. Full encoding keeps a space
                               // as %20, which the tests look for.
                               if (const auto link = WhatsApp::link(phone, text))
                                 links.push_back(link->toString(QUrl::FullyEncoded));
                               return true;
                             },
                         .openPerson = [this](const LedgerPerson& person) { opened = person.name(); },
                         .openDocument = [](documents::DocumentRequest) -> QCoro::Task<> { co_return; }});
    page->resize(1366, 900);
    page->show();
    settle();
  }

  // Names come in the order the table shows them, so the same helper checks both filtering and
  // sorting.
  QStringList names() const {
    QStringList found;
    const auto& table = page->table();
    for (int row = 0; row < table.rowCount(); ++row) found << table.rowAt(row).name;
    return found;
  }
  void type(const QString& text) {
    QLineEdit* search = page->view()->searchEdit();
    search->setFocus();
    search->selectAll();
    // Typing an empty text would send no key at all and leave the old search, so the selected text
    // is deleted with a backspace.
    if (text.isEmpty())
      QTest::keyClick(search, Qt::Key_Backspace);
    else
      QTest::keyClicks(search, text);
    settle();
  }
  void tap(const QString& label) {
    QAbstractButton* button = test::buttonOf(page.get(), label);
    // A missing button ends the helper here, before the click would use a null pointer.
    ASSERT_NE(button, nullptr) << label.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
  }
  QString figure(const QString& label) const { return ui::figureOn(*page, label); }

  test::ShopFixture shop;
  test::ShopRecords records{shop};
  test::RecordingSync sync;
  // Declared before the directory, which is built from it and so has to be destroyed first.
  Observable<QString> shopId{u"shop1"_s};
  LedgerDirectoryNotifier directory{shop.dovra, shopId};
  QStringList links;
  QString opened;
  std::unique_ptr<AgingPage> page;
};

TEST_F(AgingPageTest, SearchChipsAndSortOnlyNarrowAndOrderTheRows) {
  // The order at the start matches the falling amounts: 30,000, 20,000 and 5,000, which add up to
  // the 55,000 owed.
  EXPECT_EQ(names(), (QStringList{u"Ziv Ridu"_s, u"Khalid"_s, u"Asad"_s}));
  EXPECT_EQ(figure(u"Owed to you"_s), u"PKR 55,000"_s);
  // The sale of 75 days ago is the only one in this bucket.
  EXPECT_EQ(figure(u"61–90 days"_s), u"PKR 30,000"_s);

  // The search also looks at phone numbers; 0300 begins only Ziv Ridu's. The next one shows that
  // case does not matter in names.
  type(u"0300"_s);
  EXPECT_EQ(names(), QStringList{u"Ziv Ridu"_s});
  type(u"KHAL"_s);
  EXPECT_EQ(names(), QStringList{u"Khalid"_s});
  type(QString());
  EXPECT_EQ(names().size(), 3);

  // The age chips show their counts, filter, and let go on a second tap; the figures stay.
  tap(u"61–90 days"_s);
  EXPECT_EQ(names(), QStringList{u"Ziv Ridu"_s});
  // The footer totals the rows left by the filter, unlike the figures above, which keep the whole
  // sum.
  EXPECT_EQ(page->view()->footer().front(), u"Total · 1 customers"_s);
  EXPECT_EQ(page->view()->footer().back(), u"PKR 30,000"_s);
  EXPECT_EQ(figure(u"Owed to you"_s), u"PKR 55,000"_s);
  tap(u"61–90 days"_s);
  EXPECT_EQ(names().size(), 3);

  page->setSort(ListSort::nameAsc);
  EXPECT_EQ(names(), (QStringList{u"Asad"_s, u"Khalid"_s, u"Ziv Ridu"_s}));
  // Newest first goes by the date of the debt: 10, 75 and then 100 days ago.
  page->setSort(ListSort::dateNewest);
  EXPECT_EQ(names(), (QStringList{u"Khalid"_s, u"Ziv Ridu"_s, u"Asad"_s}));

  // The other side drops the age filter and keeps the search.
  tap(u"90+ days"_s);
  // Khalid's name contains "ali" too, but he is a customer and does not appear among the payables.
  // The supplier's debt is 40 days old, so a 90+ filter left in place would hide him.
  type(u"ali"_s);
  tap(u"Payables"_s);
  EXPECT_TRUE(page->payables());
  EXPECT_EQ(page->bucket(), std::nullopt);
  EXPECT_EQ(page->view()->searchEdit()->text(), u"ali"_s);
  EXPECT_EQ(names(), QStringList{u"Ali Traders"_s});
  EXPECT_EQ(figure(u"You owe"_s), u"PKR 15,000"_s);

  page->openRow(0);
  EXPECT_EQ(opened, u"Ali Traders"_s);
}

TEST_F(AgingPageTest, RemindSendsTheQistTextAndNeedsAPhone) {
  // The first row action is the reminder, run on row 1, Khalid. His number 03214445556 becomes
  // 923214445556 in the link: the leading 0 gives way to the country code 92.
  page->view()->table()->table()->rowActions().at(0).run(1);
  ASSERT_EQ(links.size(), 1);
  EXPECT_TRUE(links[0].startsWith(u"https://wa.me/923214445556?text=Assalam"_s)) << links[0].toStdString();
  EXPECT_TRUE(links[0].contains(u"City%20Mobiles"_s));

  // Row 2 is Asad, who has no phone: no link is added and a toast says why.
  page->view()->table()->table()->rowActions().at(0).run(2);
  EXPECT_EQ(links.size(), 1);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Remind on WhatsApp"_s);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"No phone number saved for this customer."_s);
}

TEST_F(AgingPageTest, PrintingNeedsTheRightToExportAndSomethingToPrint) {
  test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
  // The cashier may view reports but is given no right to export them.
  Access::remember(u"cashier"_s, QStringList{u"reports.view"_s});
  page->print();
  ASSERT_FALSE(shop.prompts.toasts.empty());
  EXPECT_EQ(shop.prompts.toasts.back().title, u"No access"_s);

  // The page was built for the owner and is not rebuilt, so print() has to look up the rights of
  // whoever is signed in when it runs.
  test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
  // No person matches this search, so the owner's print stops for want of rows, not of rights.
  type(u"nobody"_s);
  page->print();
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Nothing to print"_s);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Nobody matches."_s);
}

TEST_F(AgingPageTest, ANarrowTableShowsEveryBucketAndScrollsSideways) {
  ui::TableView& table = *page->view()->table()->table();
  // Collects the titles of the columns the table shows at its present width, in order, so a
  // dropped column appears as a difference in the list.
  const auto shown = [&table] {
    QStringList titles;
    for (int column = 0; column < int(table.columns().size()); ++column)
      if (table.shows(column)) titles << table.columns()[size_t(column)].title;
    return titles;
  };
  // The last column has no title but must be shown as well.
  const QStringList every{u"CUSTOMER"_s,   u"CURRENT"_s,  u"1–30 DAYS"_s, u"31–60 DAYS"_s,
                          u"61–90 DAYS"_s, u"90+ DAYS"_s, u"TOTAL"_s,     QString()};
  // About what the table gets in a window of 1024 px beside the full sidebar, and in a wide one.
  for (const int width : {700, 1300}) {
    page->resize(width, 640);
    settle();
    EXPECT_EQ(shown(), every) << width;
    // The table keeps at least 980 px even in a page of 700, so there it is wider than its space
    // and has to scroll.
    EXPECT_GE(table.width(), 980) << width;
  }
}

}  // namespace
}  // namespace kelvaro
