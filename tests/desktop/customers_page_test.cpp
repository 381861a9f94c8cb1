/*
 * Checks the page that lists customers or suppliers with their balances, from search and sorting
 * to printing, opening a ledger and adding a contact. The fixture fills a shop, and the page reads
 * it through a directory notifier and a reports controller that both stay alive beside it.
 * Printing ends in a callback that records the names it is given. The shop writes through a file
 * system that can fail on request, which lets one test follow a contact through a refused save, a
 * failed save and a good one.
 */
#include "desktop/reports/customers_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/auth_service.h"
#include "desktop/reports/contact_form.h"
#include "desktop/reports/contact_panel.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/reports/reports_controller.h"
#include "support/faulty_file_system.h"
#include "support/recording_navigator.h"
#include "support/recording_sync.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/kit/button.h"
#include "ui/kit/layout.h"
#include "ui/kit/share_bar.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;

// Runs what is queued, and what that queues in turn, for three rounds. Anything on a timer needs a
// real wait, as in the test of the hidden page.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

// Made before the shop that writes through it.
struct Disk {
  // Held in a base class because bases are constructed before the fixture's members and destroyed
  // after them, so the files outlive the shop.
  test::FaultyFileSystem files;
};

// The owner's shop with two customers, one owing 1,500 on qist and one without a phone, and a supplier owed 800.
class CustomersPage : public testing::Test, protected Disk {
protected:
  // Asif bought for 10,000 and has paid 8,500, which leaves the 1,500 he owes. The third phone has
  // no sale, so it brings in a supplier but no customer and adds nothing to the total sold.
  CustomersPage() {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    records.phone({.buyPrice = 8'000,
                   .sellDate = Clock::now().addDays(-2),
                   .sellPrice = 10'000,
                   .buyer = u"Asif Khan"_s,
                   .buyerPhone = u"0300 1234567"_s,
                   .qist = true,
                   .installmentPaid = 8'500});
    records.phone({.buyPrice = 4'000, .sellDate = Clock::now().addDays(-1), .sellPrice = 5'000, .buyer = u"Bilal"_s});
    records.phone({.buyPrice = 3'000, .seller = u"Madina Traders"_s, .credit = 800});
    host.resize(1366, 900);
    host.show();
  }

  // The page is a child of host, which deletes it. The side is fixed at construction, but the
  // page's own buttons can switch it later.
  void open(bool suppliers = false) {
    page = new DesktopCustomersPage({.store = shop.dovra,
                                     .directory = ledger,
                                     .reports = reports,
                                     .shopId = shopId,
                                     .sync = sync,
                                     .prompts = shop.prompts,
                                     .openDirectory =
                                         [this](QWidget&, std::vector<LedgerPerson> people, bool keepOrder) {
                                           // Cleared first, so printed holds the latest call alone
                                           // and a test can print twice.
                                           printed.clear();
                                           for (const LedgerPerson& person : people) printed << person.name();
                                           printedInOrder = keepOrder;
                                         }},
                                    suppliers, &host);
    page->resize(1366, 900);
    page->show();
    settle();
  }
  QStringList cells(int column, int role = Qt::DisplayRole) const {
    QStringList shown;
    const LedgerRows& rows = page->rows();
    for (int row = 0; row < rows.rowCount(); ++row) shown << rows.data(rows.index(row, column), role).toString();
    return shown;
  }
  /// Empties the field as a user does, by the keys.
  static void erase(QLineEdit* edit) {
    // Key presses make QLineEdit emit textEdited, which clear() does not, so a page listening to
    // either signal sees the change.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
  }
  // Adds to what the field already holds; call erase() or clear() first to start afresh.
  void type(QWidget* into, const QString& text) {
    into->setFocus();
    QTest::keyClicks(into, text);
  }

  ShopFixture shop{files};
  test::ShopRecords records{shop};
  Observable<QString> shopId{test::testShopId};
  // The order of these members matters: the notifier needs the shop and shopId, and the reports
  // controller needs the notifier and branches.
  LedgerDirectoryNotifier ledger{shop.dovra, shopId};
  Observable<BranchState> branches;
  ReportsController reports{shop.dovra, test::sessionOf(shop), ledger, branches};
  test::RecordingSync sync;
  QStringList printed;
  bool printedInOrder = false;
  // Declared after all that the page uses, so host takes the page down while those objects still
  // exist.
  QWidget host;
  DesktopCustomersPage* page = nullptr;
};

TEST_F(CustomersPage, ListsBalancesSearchesAndSwitchesSides) {
  open();
  EXPECT_EQ(cells(LedgerRows::name), (QStringList{u"Asif Khan"_s, u"Bilal"_s}));
  EXPECT_EQ(cells(LedgerRows::phone), (QStringList{u"0300 1234567"_s, u"—"_s}));
  // 10,000 less 8,500 reads as 1,500 Dr, a debt to the shop. Bilal's balance is nil and shows a
  // dash, not PKR 0.
  EXPECT_EQ(cells(LedgerRows::balance), (QStringList{u"PKR 1,500 Dr"_s, u"—"_s}));
  EXPECT_EQ(page->rows().data(page->rows().index(0, LedgerRows::balance), Qt::ForegroundRole).value<QColor>(),
            QColor(ui::colour::success));
  EXPECT_EQ(cells(LedgerRows::debit), (QStringList{u"PKR 1,500"_s, u"—"_s}));
  EXPECT_EQ(ui::figureOn(*page, u"Total Sold"_s), u"PKR 15,000"_s);
  EXPECT_EQ(ui::figureOn(*page, u"Debit (Receivable)"_s), u"PKR 1,500"_s);
  const auto best = test::widgetsOf<ui::RankedLine>(page);
  ASSERT_EQ(best.size(), 2U);
  EXPECT_EQ(best[0]->content().figure, u"PKR 10,000 · 1 phone"_s);

  // Bilal has no phone: "0" finds Asif alone; his name finds him.
  auto* search = page->searchField()->findChild<QLineEdit*>();
  type(search, u"0"_s);
  EXPECT_EQ(cells(LedgerRows::name), QStringList{u"Asif Khan"_s});
  erase(search);
  type(search, u"bil"_s);
  EXPECT_EQ(cells(LedgerRows::name), QStringList{u"Bilal"_s});
  // The field still holds "bil", so this searches for "bilx" and finds nobody.
  type(search, u"x"_s);
  EXPECT_EQ(page->rows().rowCount(), 0);
  EXPECT_TRUE(ui::figureOn(*page, u"Total Sold"_s).isEmpty()) << "no summary over nobody";

  // The suppliers keep the search; what the shop owes reads Cr in red.
  erase(search);
  // The search was emptied just before this because it carries over to the other side, where
  // "bilx" would hide the supplier as well.
  test::buttonOf(page, u"Suppliers"_s)->click();
  settle();
  EXPECT_TRUE(page->showsSuppliers());
  EXPECT_EQ(cells(LedgerRows::name), QStringList{u"Madina Traders"_s});
  EXPECT_EQ(cells(LedgerRows::balance), QStringList{u"PKR 800 Cr"_s});
  EXPECT_EQ(page->rows().data(page->rows().index(0, LedgerRows::balance), Qt::ForegroundRole).value<QColor>(),
            QColor(ui::colour::error));
  EXPECT_EQ(ui::figureOn(*page, u"Balance Due"_s), u"PKR 800"_s);
}

TEST_F(CustomersPage, ALedgerLeftBuildsNothingAfterASaleAndReadsTheDirectoryAgainWhenShown) {
  open();
  page->hide();
  // Counted once the page is hidden, so the builds made by opening it are left out.
  const int directoryBuilds = ledger.builds();
  const int figureBuilds = reports.builds();
  records.phone({.buyPrice = 1'000, .sellDate = Clock::now(), .sellPrice = 2'000, .buyer = u"Danish"_s});
  // A rebuild might be put off by a timer, which settle() would not wait for. The pause gives it
  // time to show up in the counts.
  QTest::qWait(400);
  settle();
  EXPECT_EQ(ledger.builds(), directoryBuilds);
  EXPECT_EQ(reports.builds(), figureBuilds);

  page->show();
  settle();
  // Showing the page costs exactly one build of the directory, and that build already has the sale
  // made meanwhile.
  EXPECT_EQ(ledger.builds(), directoryBuilds + 1);
  EXPECT_TRUE(cells(LedgerRows::name).contains(u"Danish"_s));
}

TEST_F(CustomersPage, UnderANameSortTheTableAndTheDirectoryFollowItAndTheBestPartiesDoNot) {
  // Zahid is last by name but first by sales, at 20,000 against 10,000 and 5,000, so the two
  // orders cannot be mistaken for each other.
  records.phone({.buyPrice = 1'000, .sellDate = Clock::now(), .sellPrice = 20'000, .buyer = u"Zahid"_s});
  open();
  test::buttonOf(page, u"Print / Download"_s)->click();
  EXPECT_EQ(printed, (QStringList{u"Zahid"_s, u"Asif Khan"_s, u"Bilal"_s}));
  // The flag tells the directory whether to keep the order it is handed. It is false until the
  // user picks a name sort.
  EXPECT_FALSE(printedInOrder);

  page->setSort(PeopleSort::nameAsc);
  EXPECT_EQ(cells(LedgerRows::name), (QStringList{u"Asif Khan"_s, u"Bilal"_s, u"Zahid"_s}));
  const auto best = test::widgetsOf<ui::RankedLine>(page);
  ASSERT_EQ(best.size(), 3U);
  // The ranking still goes by sales, so Zahid leads it while the table puts him last.
  EXPECT_EQ(best.front()->content().name, u"Zahid"_s);
  test::buttonOf(page, u"Print / Download"_s)->click();
  EXPECT_EQ(printed, (QStringList{u"Asif Khan"_s, u"Bilal"_s, u"Zahid"_s}));
  EXPECT_TRUE(printedInOrder);
}

TEST_F(CustomersPage, ARowOpensThePersonsLedger) {
  // Nothing is handed this object, so it works just by existing and must be made before the row is
  // activated.
  test::RecordingNavigator navigator;
  open();
  // Row 1 is Bilal, after Asif in row 0. He is selected by his key, which is his name in lower
  // case.
  page->table()->table()->activate(1);
  ASSERT_TRUE(reports.selectedPerson().value());
  EXPECT_EQ(reports.selectedPerson().value()->key, u"bilal"_s);
  EXPECT_EQ(navigator.paths(), QStringList{route::reportsLedgerPerson});
}

TEST_F(CustomersPage, AContactAddedThroughThePanelIsListedWithItsAbsentFields) {
  open();
  test::buttonOf(page, u"Add customer"_s)->click();
  settle();
  // Kept so that later checks can tell the same panel from a new one. A rebuilt panel would lose
  // the typed text.
  ContactPanel* panel = page->contactPanel();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->isCustomer());

  // A name of spaces is refused and keeps the panel.
  type(panel->form()->nameEdit(), u"   "_s);
  type(panel->form()->phoneEdit(), u"0311 5550000"_s);
  panel->saveButton()->click();
  settle();
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Name is required"_s);
  EXPECT_EQ(shop.box(boxes::contacts).length(), 0);
  ASSERT_EQ(page->contactPanel(), panel);

  // A failed write keeps what was typed and "Save" ready.
  panel->form()->nameEdit()->clear();
  type(panel->form()->nameEdit(), u" Chaudhry Traders "_s);
  // Only writes to the contacts fail, so the error comes from saving the contact and from nothing
  // else the page may store.
  files.onlyOn(u"contacts"_s);
  files.failAt(1);
  panel->saveButton()->click();
  settle();
  EXPECT_EQ(shop.box(boxes::contacts).length(), 0);
  ASSERT_EQ(page->contactPanel(), panel);
  EXPECT_TRUE(panel->saveButton()->isEnabled());
  EXPECT_FALSE(panel->saveButton()->isLoading());
  // The form keeps the name as typed, spaces included. They are trimmed only in the stored entry,
  // further down.
  EXPECT_EQ(panel->form()->fields().name, u" Chaudhry Traders "_s);

  // Turns the fault off, and the same press of Save then succeeds with nothing typed again.
  files.failAt(0);
  panel->saveButton()->click();
  settle();
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Contact saved"_s);
  EXPECT_FALSE(page->contactPanel());
  ASSERT_EQ(shop.box(boxes::contacts).length(), 1);
  const ContactEntry saved = shop.box(boxes::contacts).values().front();
  EXPECT_EQ(saved.name, u"Chaudhry Traders"_s);
  // Fields left empty are stored as absent, not as empty text.
  EXPECT_EQ(saved.cnic, std::nullopt);
  EXPECT_EQ(saved.notes, std::nullopt);
  // One request for three presses of Save: neither the refused name nor the failed write asked for
  // a sync.
  EXPECT_EQ(sync.requests, 1);
  // Once the directory is built again, the contact is listed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return cells(LedgerRows::name).contains(u"Chaudhry Traders"_s); }))
      << cells(LedgerRows::name).join(u',').toStdString();

  // Switching sides with the panel open shows an empty panel of the other side.
  test::buttonOf(page, u"Add customer"_s)->click();
  settle();
  type(page->contactPanel()->form()->nameEdit(), u"Half typed"_s);
  test::buttonOf(page, u"Suppliers"_s)->click();
  settle();
  ASSERT_TRUE(page->contactPanel());
  EXPECT_FALSE(page->contactPanel()->isCustomer());
  // The half-typed name is dropped with the old panel and not carried to the supplier. The count
  // at the end shows that it was not saved either.
  EXPECT_TRUE(page->contactPanel()->form()->fields().name.isEmpty());
  page->contactPanel()->cancelButton()->click();
  settle();
  EXPECT_FALSE(page->contactPanel());
  EXPECT_EQ(shop.box(boxes::contacts).length(), 1);
}

TEST_F(CustomersPage, WithoutTheRightsNeitherTheDirectoryNorAContactIsMade) {
  test::signIn(shop, test::userOf(u"u2"_s, u"staff"_s));
  Access::remember(u"u2"_s, QStringList{u"customers.view"_s});
  open();
  // Compared by difference, so toasts raised while the page was opening do not matter.
  const size_t before = shop.prompts.toasts.size();
  test::buttonOf(page, u"Print / Download"_s)->click();
  EXPECT_EQ(shop.prompts.toasts.size(), before + 1);
  EXPECT_TRUE(printed.isEmpty());
  test::buttonOf(page, u"Add customer"_s)->click();
  settle();
  // The panel opens without the right to add; it is the save that is refused. The panel then stays
  // open and nothing is written.
  type(page->contactPanel()->form()->nameEdit(), u"Asif"_s);
  page->contactPanel()->saveButton()->click();
  settle();
  EXPECT_EQ(shop.prompts.toasts.size(), before + 2);
  EXPECT_EQ(shop.box(boxes::contacts).length(), 0);
  EXPECT_TRUE(page->contactPanel());
  // Forgets the rights held for this user id, which would otherwise remain after the fixture is
  // gone.
  Access::remember(u"u2"_s, std::nullopt);
}

}  // namespace
}  // namespace kelvaro
