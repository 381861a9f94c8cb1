/*
 * Opens receipts, invoices and phone labels over a plain window and inspects the sheet that
 * appears: its title, file name and page sizes. place() hands the openers the fixture's window,
 * prompts and views, and sheet() finds the result among the application's top-level widgets. An
 * opener may still be waiting while its sheet is up, so a sheet is closed and the events are run
 * before the next one opens or the fixture ends.
 */
#include "ui/documents/document_openers.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/interaction/system_actions.h"
#include "core/services/store_boxes.h"
#include "documents/stock/phone_labels_document.h"
#include "modules/sales/invoice_book.h"
#include "support/no_programs.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "ui/documents/document_sheet.h"
#include "ui/documents/window_document_views.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::NoPrograms;

class DocumentOpeners : public testing::Test {
protected:
  DocumentOpeners() {
    window.resize(1200, 800);
    window.show();
  }
  // A sheet still open is closed, and the events let its waiting opener run to its end.
  ~DocumentOpeners() override {
    if (auto* shown = sheet()) shown->reject();
    QTest::qWait(1);
    // Delivers the deferred deletes now, so widgets closed that way are gone before the window and
    // the shop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ui::DocumentPlace place() { return {.page = &window, .prompts = shop.prompts, .system = programs, .views = views}; }
  // Finds the visible sheet or gives null. A closed sheet may still be listed until its deferred
  // delete runs, hence the test for visibility.
  static ui::DocumentSheet* sheet() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* found = dynamic_cast<ui::DocumentSheet*>(widget); found && found->isVisible()) return found;
    }
    return nullptr;
  }
  // The size of the first page of the document of the sheet shown now.
  static QSizeF firstPage() {
    // Needs a sheet to be open. A document without pages gives an empty QSizeF, which fails the
    // size checks instead of reading past the end.
    const auto pages = sheet()->actions()->document().pages;
    return pages && !pages->pages.empty() ? pages->pages.front().size : QSizeF();
  }

  // `records`, `book` and `views` are built from the shop or the window, so those two must be
  // declared before them.
  test::ShopFixture shop;
  test::ShopRecords records{shop};
  InvoiceBook book{shop.dovra};
  QWidget window;
  NoPrograms programs;
  ui::WindowDocumentViews views{&window, shop.prompts};
};

TEST_F(DocumentOpeners, AnInvoiceOpensOnA4AndItsReceiptOnTheTillRoll) {
  records.phone(
      {.id = u"p1"_s, .sellDate = test::ShopFixture::startTime(), .sellPrice = 50'000, .imei = u"356789012345678"_s});
  const auto invoice = records.invoice(
      {.id = u"i1"_s, .number = u"INV-2026-0007"_s, .total = 50'000, .paid = {50'000}, .phones = {u"p1"_s}});

  ui::openInvoiceReceipt(place(), shop.dovra, book, *invoice);
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->windowTitle(), u"Receipt INV-2026-0007");
  EXPECT_EQ(sheet()->actions()->fileName(), u"Kelvaro_INV-2026-0007_receipt.pdf");
  EXPECT_TRUE(sheet()->actions()->format().growsWithContent);
  // Only the width is fixed on the roll; the height grows with the content and is not checked.
  EXPECT_NEAR(firstPage().width(), 226.77, 0.01);
  // The receipt's sheet must be gone before the invoice opens, or sheet() could return the wrong
  // one.
  sheet()->reject();
  QTest::qWait(1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  ui::openInvoicePdf(place(), shop.dovra, book, *invoice);
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(sheet()->windowTitle(), u"Invoice INV-2026-0007");
  EXPECT_EQ(sheet()->actions()->fileName(), u"Kelvaro_INV-2026-0007.pdf");
  EXPECT_EQ(firstPage(), documents::PageFormat::a4().size);
}

TEST_F(DocumentOpeners, LabelsAskFirstRememberTheAnswerAndNoPhonesOpenNothing) {
  // An empty list asks no question, so the opener can be waited for here without anyone to answer
  // a dialog.
  QCoro::waitFor(ui::openPhoneLabelsPdf(place(), &shop.dovra, {}));
  EXPECT_EQ(sheet(), nullptr);

  // The answer is queued before the opener runs and is given once the event loop turns with the
  // dialog up. Row 2 is the large size, and the last line edit takes the number of copies.
  QTimer::singleShot(0, [] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(widget);
      if (!dialog || !dialog->isVisible()) continue;
      dialog->findChild<QComboBox*>()->setCurrentIndex(2);
      dialog->findChildren<QLineEdit*>().last()->setText(u"2"_s);
      dialog->accept();
    }
  });
  const auto one = *records.phone({.id = u"p1"_s, .imei = u"356789012345678"_s});
  const auto two = *records.phone({.id = u"p2"_s, .imei = u"356789012345686"_s});
  // Not waited for: the opener goes on while the event loop runs, and the test waits for its sheet
  // instead.
  ui::openPhoneLabelsPdf(place(), &shop.dovra, {one, two});
  ASSERT_TRUE(QTest::qWaitFor([] { return sheet() != nullptr; }, 5000));
  EXPECT_EQ(sheet()->windowTitle(), u"Barcode Label");
  EXPECT_EQ(sheet()->actions()->fileName(), u"Labels_2.pdf");
  EXPECT_EQ(sheet()->actions()->document().pages->pages.size(), 4U) << "two copies of each of two phones";
  EXPECT_EQ(firstPage(), documents::labelSizePoints(documents::LabelSize::large));
  // Read back from the shop's settings box, where the answers have to be for the next time labels
  // are asked for.
  const auto stored = documents::PhoneLabelOptions::load(Settings(shop.dovra.box(boxes::settings)));
  EXPECT_EQ(stored.copies, 2);
  EXPECT_EQ(stored.size, documents::LabelSize::large);
}

}  // namespace
}  // namespace kelvaro
