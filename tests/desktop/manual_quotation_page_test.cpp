/*
 * Drives the manual quotation page as a user would, against a shop fixture and a real quotation
 * service, and checks what ends up on screen and in the saved quotations. The fixture stores four
 * phones and builds the page with callbacks that record opened documents and count closings. Tests
 * add lines from the phone picker or by typing, then save and compare the page's lines, the stored
 * quotation, the toasts and those two records. Events are run after each step whose effect may
 * arrive through Qt's event loop.
 */
#include "desktop/quotations/manual_quotation_page.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "data/box_names.h"
#include "modules/quotation/quotation_service.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "support/widget_search.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// The owner of "shop1" signed in, with a phone in stock, one sold, one deleted and one of another shop kept on
/// this computer.
class ManualQuotationPage : public testing::Test {
protected:
  ManualQuotationPage() {
    // Signing in comes first because the service built next is given the session of this shop.
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    // Ownership of the service passes to Services; the pointer kept here only reads results back.
    quotations =
        &Services::put(std::make_unique<QuotationService>(shop.dovra, test::sessionOf(shop), shop.prompts, sync));
    store(phone(u"in-stock"_s, u"Samsung"_s, u"A15"_s, [](PhoneRecord& p) { p.retailPrice = 45'000; }));
    store(phone(u"sold"_s, u"Vivo"_s, u"Y20"_s, [](PhoneRecord& p) {
      p.sellDate = DateTime::local(2026, 3, 5);
      p.sellPrice = 30'000;
      p.retailPrice = 33'000;
    }));
    store(phone(u"deleted"_s, u"Nokia"_s, u"G21"_s, [](PhoneRecord& p) { p.isDeleted = true; }));
    store(phone(u"elsewhere"_s, u"Oppo"_s, u"A57"_s, [](PhoneRecord& p) { p.shopId = u"shop2"_s; }));
    page = std::make_unique<ManualQuotationScreen>(ManualQuotationSources{
        .quotations = *quotations,
        .prompts = shop.prompts,
        .candidates = [](const QString&) { return std::vector<ui::PartyOption>{}; },
        .customers = [] { return std::vector<ui::PartyOption>{{.name = u"Sara"_s, .phone = u"0300 1112223"_s}}; },
        .dovra = shop.dovra,
        .openDocument =
            [this](SavedQuotation quotation) {
              // The task finishes at once, so a save that waits for the document can go on to
              // close the page. Its lambda captures nothing, since the closure is a temporary and
              // the quotation has already been moved into the list.
              documents.push_back(std::move(quotation));
              return []() -> QCoro::Task<> { co_return; }();
            },
        .close = [this] { ++closed; }});
    page->resize(1024, 640);
    page->show();
    QCoreApplication::processEvents();
  }
  ~ManualQuotationPage() override {
    // The page goes while the shop, the sync and the lists its callbacks write to are still alive,
    // and events it left behind are run before those go too.
    page.reset();
    QCoreApplication::processEvents();
  }
  // Builds a phone of "shop1" with common defaults, then lets `change` have the last word, which
  // is how "elsewhere" moves to "shop2". The last IMEI digit is the length of the id, so
  // "in-stock" ends in 8 and "sold" in 4; ids of equal length would share an IMEI.
  template <class Change>
  static PhoneRecord phone(const QString& id, const QString& brand, const QString& model, Change change) {
    PhoneRecord phone;
    phone.clientId = id;
    phone.shopId = u"shop1"_s;
    phone.buyDate = DateTime::local(2026, 3, 1);
    phone.brand = brand;
    phone.model = model;
    phone.imei = u"35693803564380"_s + QString::number(id.size() % 10);
    phone.ram = u"4GB"_s;
    phone.storage = u"64GB"_s;
    change(phone);
    return phone;
  }
  void store(const PhoneRecord& phone) { shop.box(boxes::phones).put(phone.clientId, phone); }
  // Fills the name, price and quantity and adds the line; the details field is left as it stands,
  // so a test that wants details sets them before calling.
  void typeItem(const QString& name, const QString& price, const QString& qty) {
    page->item()->setText(name);
    page->price()->setText(price);
    page->qty()->setText(qty);
    page->addByHand();
  }
  /// Types into a picker's search as a user does, replacing what it holds.
  static void search(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    // The backspace is what empties the field when `text` is empty, because typing no keys would
    // leave the selected text in place.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }
  void save() {
    page->save();
    QCoreApplication::processEvents();
  }

  test::ShopFixture shop;
  test::RecordingSync sync;
  QuotationService* quotations = nullptr;
  std::vector<SavedQuotation> documents;
  int closed = 0;
  std::unique_ptr<ManualQuotationScreen> page;
};

TEST_F(ManualQuotationPage, ThePickerOffersThisShopsLivePhonesInStockFirstAtTheirPrices) {
  PhonePicker* picker = page->pickPhone();
  QCoreApplication::processEvents();
  // Four phones are stored, but the deleted one and the one of "shop2" must not be offered.
  ASSERT_EQ(picker->rows().rowCount(), 2);
  EXPECT_EQ(picker->rows().rowAt(0)->clientId, u"in-stock"_s);
  EXPECT_EQ(picker->rows().rowAt(1)->clientId, u"sold"_s);

  // Outer spaces and letter case must not matter, and the words may span brand and model.
  search(picker->search(), u"  VIVO y"_s);
  ASSERT_EQ(picker->rows().rowCount(), 1);
  search(picker->search(), u"64gb"_s);
  // Both offered phones have 64GB, so it is the stock filter that brings the list down to one.
  picker->setWhich(PhonePickerRows::Which::stock);
  ASSERT_EQ(picker->rows().rowCount(), 1);
  EXPECT_EQ(picker->rows().rowAt(0)->clientId, u"in-stock"_s);
  search(picker->search(), u"oppo"_s);
  picker->setWhich(PhonePickerRows::Which::all);
  EXPECT_EQ(picker->rows().rowCount(), 0);

  search(picker->search(), {});
  picker->setWhich(PhonePickerRows::Which::sold);
  picker->choose(0);
  QCoreApplication::processEvents();
  ASSERT_EQ(page->lines().size(), 1u);
  EXPECT_EQ(page->lines()[0].title, u"Vivo Y20"_s);
  // A sold phone is quoted at its sell price of 30,000, not at its retail price of 33,000.
  EXPECT_EQ(page->lines()[0].price, u"30000"_s);
  EXPECT_TRUE(page->lines()[0].fromStock);
}

TEST_F(ManualQuotationPage, TypedAndPickedLinesSaveAsOneManualQuotationWhoseTotalIsTheirSum) {
  PhonePicker* picker = page->pickPhone();
  picker->choose(0);
  QCoreApplication::processEvents();
  typeItem(u"  Back cover "_s, u"500"_s, u"3"_s);
  // Raises the picked phone from one to two, so the count is 2 + 3 = 5 and the total 90,000 +
  // 1,500 = 91,500.
  page->stepLine(0, 1);
  page->setDays(30);
  page->notes()->setPlainText(u"Cash only"_s);
  ASSERT_EQ(page->itemCount(), 5);
  EXPECT_EQ(page->total(), 2 * 45'000 + 3 * 500);

  save();
  ASSERT_EQ(quotations->saved().value().size(), 1u);
  const SavedQuotation& saved = *quotations->saved().value().front();
  EXPECT_TRUE(saved.isManual);
  EXPECT_EQ(saved.total, 91'500);
  // No customer was entered, and the name is saved as absent rather than as an empty text.
  EXPECT_FALSE(saved.customerName);
  EXPECT_EQ(saved.notes, OptionalText(u"Cash only"_s));
  ASSERT_TRUE(saved.expiresAt);
  const std::vector<SavedQuotationItem> items = saved.items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].id, u"in-stock"_s);
  EXPECT_EQ(items[0].model, u"Samsung A15"_s);
  EXPECT_EQ(items[0].qty, 2);
  // A typed line has no phone behind it, so its id is empty, while a picked line keeps the phone's
  // id. Both are saved with the phone kind and their whole title in the model, leaving the brand
  // empty.
  EXPECT_EQ(items[1].id, QString());
  EXPECT_EQ(items[1].model, u"Back cover"_s);
  for (const SavedQuotationItem& item : items) {
    EXPECT_EQ(item.kind, quotation_item_kind::phone);
    EXPECT_TRUE(item.brand.isEmpty());
  }
  EXPECT_EQ(shop.prompts.toastTitles(), std::vector<QString>{u"Quotation saved"_s});
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_EQ(documents[0].clientId, saved.clientId);
  EXPECT_EQ(closed, 1);
}

TEST_F(ManualQuotationPage, ATypedLineShowsItsNameAndDetailsWhole) {
  // The page is not rebuilt between widths, so the second pass adds a second line with the same
  // texts; the search below takes the first visible label that matches.
  for (const int width : {1366, 1024}) {
    page->resize(width, 700);
    page->details()->setText(u"Tempered glass, 9H"_s);
    typeItem(u"Screen guard"_s, u"500"_s, u"2"_s);
    QCoreApplication::processEvents();
    for (const QString& text : {u"Screen guard"_s, u"Tempered glass, 9H"_s}) {
      const auto labels = page->findChildren<QLabel*>();
      const auto shown =
          std::ranges::find_if(labels, [&](const QLabel* l) { return l->isVisible() && l->text() == text; });
      ASSERT_NE(shown, labels.end()) << text.toStdString();
      // A label narrower than its text's advance in its own font would cut the text off.
      EXPECT_GE((*shown)->width(), (*shown)->fontMetrics().horizontalAdvance(text))
          << text.toStdString() << " at " << width;
    }
    EXPECT_EQ(test::narrowLabels(page.get()), QStringList()) << width;
  }
}

TEST_F(ManualQuotationPage, AnItemWithoutANameOrALineWithoutAPriceStopsWithNothingSaved) {
  // Saving with no lines gives the first of the three toasts; the blank name and the line without
  // a price give the other two, in that order.
  save();
  typeItem(u"  "_s, u"500"_s, u"1"_s);
  EXPECT_TRUE(page->lines().empty());
  // A missing price does not keep a line out; it is only refused on saving. Quantities are held
  // within 1 to 999, so 0 becomes 1, 5000 becomes 999, and stepping down from 1 stays at 1.
  typeItem(u"Charger"_s, {}, u"0"_s);
  typeItem(u"Cable"_s, u"300"_s, u"5000"_s);
  ASSERT_EQ(page->lines().size(), 2u);
  EXPECT_EQ(page->lines()[0].qty, 1);
  EXPECT_EQ(page->lines()[1].qty, 999);
  page->stepLine(0, -1);
  EXPECT_EQ(page->lines()[0].qty, 1);
  save();

  EXPECT_EQ(shop.prompts.toastTitles(),
            (std::vector<QString>{u"Nothing to quote"_s, u"Item name needed"_s, u"Price missing"_s}));
  EXPECT_TRUE(quotations->saved().value().empty());
  EXPECT_TRUE(documents.empty());
  EXPECT_EQ(closed, 0);
  // A refused save keeps the lines, so the user can correct them.
  EXPECT_EQ(page->lines().size(), 2u);
}

TEST_F(ManualQuotationPage, ACustomerPickedFillsTheNameAndPhone) {
  CustomerPicker* picker = page->pickCustomer();
  // The digits come from the middle of the phone number, so the search must look at more than the
  // name.
  search(picker->search(), u"1112"_s);
  ASSERT_EQ(picker->rows().rowCount(), 1);
  picker->choose(0);
  QCoreApplication::processEvents();
  EXPECT_EQ(page->name()->edit()->text(), u"Sara"_s);
  EXPECT_EQ(page->phone()->text(), u"0300 1112223"_s);
}

}  // namespace
}  // namespace kelvaro
