/*
 * Drives the desktop sales page as a user would, over a fixture shop that starts with two sales. A
 * test adds what further records it needs, calls open() with a role, works the search, the
 * dropdowns, the print button or a row's action, and then reads the page's row model, the shop's
 * boxes and the recorded toasts. Reversals run the whole way from the table's action through the
 * dialog to the stored record. Nothing is on the page until open() has made it.
 */
#include "desktop/sales/sales_page.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "desktop/app/app_documents.h"
#include "modules/khata/phone_actions.h"
#include "modules/sales/invoice_book.h"
#include "support/no_programs.h"
#include "support/recording_sync.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/documents/document_sheet.h"
#include "ui/documents/window_document_views.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/register_page.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

const QString shopId = u"shop1"_s;

// The members are built in the order they are declared, and the later ones take the earlier ones:
// the actions need the shop, the invoices and the sync. The page comes last so that it is
// destroyed first, while all it was given still exists.
class SalesPage : public testing::Test {
protected:
  void SetUp() override {
    // Sold for 2,000 less than it cost, which gives the profit test its loss. It is the only one
    // of the two with a buyer, so a search by name can single it out.
    records.phone({.id = u"a15"_s,
                   .buyPrice = 30'000,
                   .sellDate = test::ShopFixture::startTime().addDays(1),
                   .sellPrice = 28'000,
                   .buyer = u"Asad"_s,
                   .shopId = shopId});
    // Sold a day after the A15, so it is expected above it, in row 0. It is on qist and has no
    // instalment paid.
    records.phone({.id = u"y20"_s,
                   .sellDate = test::ShopFixture::startTime().addDays(2),
                   .sellPrice = 15'000,
                   .qist = true,
                   .brand = u"Vivo"_s,
                   .model = u"Y20"_s,
                   .shopId = shopId});
  }
  // The user is signed in before the page is made, so the page is built under that role.
  void open(const QString& role) {
    test::signIn(shop, test::userOf(u"u1"_s, role));
    page = std::make_unique<DesktopSalesPage>(shop.dovra, invoices, actions, shop.prompts);
    page->resize(1360, 900);
    page->show();
  }
  // Reads the phone column from the row model, top to bottom, so the order of the rows is checked
  // along with what they hold.
  QStringList phones() const {
    QStringList cells;
    for (int row = 0; row < page->rows().rowCount(); ++row)
      cells << page->rows().index(row, SalesRows::phone).data().toString();
    return cells;
  }
  // Finds a dropdown by its accessible name, whatever the case of the letters. Null means the page
  // has none of that name.
  ui::DropdownInput* dropdown(const QString& label) const {
    for (auto* found : test::widgetsOf<ui::DropdownInput>(page.get())) {
      if (found->combo()->accessibleName().compare(label, Qt::CaseInsensitive) == 0) return found;
    }
    return nullptr;
  }

  /// Presses the row's "Reverse sale" as an assistive tool does, and returns the dialog it opens.
  ui::DialogFrame* reverse(int row) {
    ui::TableView* table = page->view()->table()->table();
    // The action's name says nothing of its row, so the row has to be current before the table's
    // children are searched by name.
    table->setCurrentRow(row);
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(table);
    for (int i = 0; i < shown->childCount(); ++i) {
      if (shown->child(i)->text(QAccessible::Name) == u"Reverse sale"_s)
        shown->child(i)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    // Lets the dialog open before it is looked for; of several frames under the page the last one
    // is taken.
    QCoreApplication::processEvents();
    const auto dialogs = test::widgetsOf<ui::DialogFrame>(page.get());
    return dialogs.empty() ? nullptr : dialogs.back();
  }
  // Gives -1 when no row has the label. Rows move as sales are added, so tests look a phone up
  // instead of fixing its row.
  int rowOf(const QString& label) const {
    for (int row = 0; row < page->rows().rowCount(); ++row)
      if (page->rows().index(row, SalesRows::phone).data().toString() == label) return row;
    return -1;
  }

  test::ShopFixture shop;
  test::ShopRecords records{shop};
  InvoiceBook invoices{shop.dovra};
  test::RecordingSync sync;
  PhoneActions actions{shop.dovra, invoices, shop.prompts, sync};
  std::unique_ptr<DesktopSalesPage> page;
};

TEST_F(SalesPage, TypingAndChoosingNarrowTheRowsAndClearBringsThemBack) {
  open(u"owner"_s);
  EXPECT_EQ(phones(), (QStringList{u"Vivo Y20"_s, u"Samsung A15"_s}));

  QLineEdit* search = page->findChild<QLineEdit*>();
  // Typed in small letters, it still has to find the buyer "Asad".
  QTest::keyClicks(search, u"asad"_s);
  EXPECT_EQ(phones(), QStringList{u"Samsung A15"_s});
  EXPECT_FALSE(page->view()->clearButton()->isHidden());

  QTest::mouseClick(page->view()->clearButton(), Qt::LeftButton);
  EXPECT_EQ(phones().size(), 2);
  EXPECT_TRUE(search->text().isEmpty());
  EXPECT_TRUE(page->view()->clearButton()->isHidden());

  ui::DropdownInput* payment = dropdown(u"Payment"_s);
  ASSERT_NE(payment, nullptr);
  // The entry is chosen by its stored value, not by its label, so the wording in the list can
  // change without breaking the test.
  payment->combo()->setCurrentIndex(payment->combo()->findData(u"qist"_s));
  EXPECT_EQ(phones(), QStringList{u"Vivo Y20"_s});
}

TEST_F(SalesPage, ALossShowsOnlyToWhoMaySeeBuyPricesAndANewSaleAppearsAtOnce) {
  open(u"owner"_s);
  // 28,000 less the 30,000 paid for the phone is -2,000. The A15 is in row 1, as the later sale of
  // the Y20 stands above it.
  EXPECT_EQ(page->rows().index(1, SalesRows::profit).data().toString(), u"PKR -2,000"_s);

  // Left to itself, open() would sign the next user in with the old page still alive, and would
  // destroy that page only once the new one was built.
  page.reset();
  open(u"staff"_s);
  EXPECT_EQ(page->rows().index(1, SalesRows::profit).data().toString(), u"—"_s);
  EXPECT_EQ(dropdown(u"Result"_s)->combo()->count(), 1) << "no profit or loss filter without the right";

  // Written straight to the shop with the page already open. The row may take a few turns of the
  // event loop to appear, so the count is retried until it is 3.
  records.phone({.id = u"new"_s,
                 .sellDate = test::ShopFixture::startTime().addDays(3),
                 .sellPrice = 1'000,
                 .model = u"A05"_s,
                 .shopId = shopId});
  QTRY_COMPARE(page->rows().rowCount(), 3);
}

TEST_F(SalesPage, PrintOffersTheSalesShownAndSaysSoWhenThereAreNone) {
  open(u"staff"_s);
  test::NoPrograms programs;
  ui::WindowDocumentViews views(page.get(), shop.prompts);
  AppDocumentsInstalled installed(programs, views);

  QAbstractButton* print = test::buttonOf(page.get(), u"Print / Download"_s);
  ASSERT_NE(print, nullptr);
  ui::DropdownInput* status = dropdown(u"Status"_s);
  // Neither of the two sales was returned, so this filter empties the list and printing has
  // nothing to offer.
  status->combo()->setCurrentIndex(status->combo()->findData(u"returned"_s));
  print->click();
  ASSERT_FALSE(shop.prompts.toasts.empty());
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Nothing to print"_s);
  EXPECT_EQ(test::shownTopLevel<ui::DocumentSheet>(), nullptr);

  // Clear also lifts the choice in the dropdown, so the same button now has two sales to print.
  page->view()->clearButton()->click();
  print->click();
  auto* sheet = test::shownTopLevel<ui::DocumentSheet>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->windowTitle(), u"Sales"_s);
  // The sheet is closed and its events handled while the views and programs it was opened through
  // still exist.
  sheet->reject();
  QCoreApplication::processEvents();
}

TEST_F(SalesPage, ReversingASaleAsksWhereThePaidMoneyGoesAndPutsItsRowInPlace) {
  // Of the 50,000 the buyer settled 10,000 with credit, so 40,000 is the money that was paid and
  // the most a refund may give back.
  records.phone({.id = u"s24"_s,
                 .sellDate = test::ShopFixture::startTime().addDays(3),
                 .sellPrice = 50'000,
                 .buyer = u"Bilal"_s,
                 .creditApplied = 10'000,
                 .model = u"S24"_s,
                 .shopId = shopId});
  open(u"owner"_s);
  ui::DialogFrame* dialog = reverse(rowOf(u"Samsung S24"_s));
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->confirmButton()->isEnabled()) << "the paid 40,000 must go somewhere first";
  QLineEdit* amount = nullptr;
  // The field is known only by the text it starts with: 50,000 less 10,000 of credit, written
  // without a separator.
  for (auto* edit : dialog->findChildren<QLineEdit*>())
    if (edit->text() == u"40000"_s) amount = edit;
  ASSERT_NE(amount, nullptr) << "the amount starts at what was paid, less the credit used";

  QTest::mouseClick(test::buttonOf(dialog, u"Refund in cash"_s), Qt::LeftButton);
  ASSERT_TRUE(dialog->confirmButton()->isEnabled());
  // Selecting first makes the typing replace the 40000. The 99,999 is more than was paid, and the
  // stored settlement has to come out at 40,000.
  amount->selectAll();
  QTest::keyClicks(amount, u"99999"_s);
  QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
  QCoreApplication::processEvents();

  const auto reversals = shop.box(boxes::saleReversals).records();
  ASSERT_EQ(reversals.size(), 1U);
  EXPECT_EQ(reversals.front()->settlement, settlement_kind::refund);
  EXPECT_EQ(reversals.front()->settlementAmount, 40'000) << "no more than was paid is handed back";
  // A phone without a sale date is in stock again.
  EXPECT_FALSE(shop.box(boxes::phones).get(u"s24"_s)->sellDate);
  // A closed dialog may still be a child of the page for a while, so a hidden one counts as closed
  // too.
  EXPECT_TRUE(test::widgetsOf<ui::DialogFrame>(page.get()).empty() ||
              !test::widgetsOf<ui::DialogFrame>(page.get()).back()->isVisible());
  ASSERT_FALSE(shop.prompts.toasts.empty());
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Returned"_s);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Samsung S24 put back in stock."_s);
  const int row = rowOf(u"Samsung S24"_s);
  // The phone keeps a row after the sale is undone, but the row no longer points to a sale.
  ASSERT_GE(row, 0);
  EXPECT_EQ(page->rows().rowAt(row).sale, nullptr) << "the sale's row became its reversal's";
}

TEST_F(SalesPage, AReversalWithNothingPaidAsksNoSettlementAndARefusalKeepsTheDialogOpen) {
  open(u"owner"_s);
  // The qist sale with no instalment paid: nothing to settle, so Reverse is ready at once.
  ui::DialogFrame* dialog = reverse(rowOf(u"Vivo Y20"_s));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(test::buttonOf(dialog, u"Refund in cash"_s), nullptr);
  EXPECT_TRUE(dialog->confirmButton()->isEnabled());

  // The user changes while the dialog is open, to one who may only view sales. The refusal
  // therefore has to come from a check made at the moment of confirming, not from one made when
  // the dialog opened.
  test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
  Access::remember(u"cashier"_s, QStringList{u"sales.view"_s});
  QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->confirmButton()->isEnabled());
  ASSERT_FALSE(shop.prompts.toasts.empty());
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Your role does not allow this. Ask the shop owner."_s);
  // A refused reversal leaves no record behind, and the dialog stays usable for another attempt.
  EXPECT_EQ(shop.box(boxes::saleReversals).length(), 0);

  // The same dialog is confirmed again, now by the owner, and goes through without being reopened.
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  const auto reversals = shop.box(boxes::saleReversals).records();
  ASSERT_EQ(reversals.size(), 1U);
  // With nothing to hand back, the record still names a settlement, an adjustment of 0.
  EXPECT_EQ(reversals.front()->settlement, settlement_kind::adjust);
  EXPECT_EQ(reversals.front()->settlementAmount, 0);
}

}  // namespace
}  // namespace kelvaro
