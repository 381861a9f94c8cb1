/*
 * Drives the pages for buying, editing and importing phones with real key presses and mouse
 * clicks, then checks what reached the phones box, the toasts and the navigator. The base fixture
 * signs an owner in and builds the forms; derived fixtures add the page under test and helpers to
 * fill it. Page tests open a page, type, press and then look. Some saves finish within the click,
 * while one that stops to ask about a duplicate goes on in the event loop, so its test waits for a
 * visible result. Fields are found by the accessible name and text a user meets, so a changed
 * label breaks the lookup.
 */
#include "desktop/khata/khata_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <any>
#include <deque>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/util/signal_wait.h"
#include "desktop/khata/add_purchase_page.h"
#include "desktop/khata/edit_phone_page.h"
#include "desktop/khata/import_screen.h"
#include "desktop/khata/shipment_page.h"
#include "modules/books/shop_books.h"
#include "modules/khata/phone_form_model.h"
#include "modules/khata/stock_import.h"
#include "modules/payables/payables.h"
#include "modules/products/form_fields.h"
#include "support/faulty_file_system.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/khata/shipment_views.h"
#include "ui/kit/button.h"
#include "ui/kit/chip.h"
#include "ui/kit/controls.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/header.h"
#include "ui/kit/suggest_field.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

const QString imeiA = u"490154203237518"_s;
const QString imeiB = u"356938035643809"_s;
const QString imeiC = u"352099001761481"_s;

using test::widgetsOf;

// Sets the single imei and leaves the imeis list empty; stored() fills the list from it. A test
// that needs several numbers sets imeis itself before storing.
PhoneRecord phoneOf(const QString& id, const QString& brand, const QString& model, const QString& imei = {}) {
  PhoneRecord phone;
  phone.clientId = id;
  phone.brand = brand;
  phone.model = model;
  phone.imei = imei;
  return phone;
}

// Remembers where the pages went.
class RecordingNavigator final : public AppNavigator {
public:
  // Completes at once with an empty answer, so a page awaiting the opened route carries on without
  // delay. Path and arguments are noted together, before the caller resumes.
  QCoro::Task<std::any> push(QString path, std::any args) override {
    pushed.push_back(path);
    arguments.push_back(std::move(args));
    co_return std::any{};
  }
  // Shares the arguments list with push, so arguments.back() belongs to whichever of the two came
  // last.
  void replace(const QString& path, std::any args) override {
    replaced.push_back(path);
    arguments.push_back(std::move(args));
  }
  // Adds a path without an argument, so the indexes of replaced and arguments need not match.
  void resetTo(const QString& path) override { replaced.push_back(path); }
  // Counts the request even when canPop makes it answer false.
  bool pop() override {
    ++pops;
    return canPop;
  }

  std::vector<QString> pushed;
  std::vector<QString> replaced;
  std::vector<std::any> arguments;
  int pops = 0;
  bool canPop = true;
};

// A duplicate phone dialog that answers as told: none closes it without a choice.
class AnsweringDialog final : public DuplicatePhoneDialog {
public:
  // Notes the question first, then uses up one prepared answer from the front. Once the queue is
  // empty the result is nullopt, the same as a dialog closed without a choice, so a surplus
  // question does not hang a test.
  QCoro::Task<std::optional<DuplicatePhoneAction>> ask(DuplicatePhoneQuestion question) override {
    asked.push_back(std::move(question));
    std::optional<DuplicatePhoneAction> answer;
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    co_return answer;
  }
  // A nullopt inside the queue is itself an answer: {nullopt, view} closes the first dialog and
  // chooses View on the second.
  std::deque<std::optional<DuplicatePhoneAction>> answers;
  std::vector<DuplicatePhoneQuestion> asked;
};

// A duplicate phone dialog that answers after a moment, as a person does.
class SlowDialog final : public DuplicatePhoneDialog {
public:
  // Counts before it suspends, so a second question asked during the 50 ms would show up at once.
  // The wait gives a test time to press the button again while the first save is still open.
  QCoro::Task<std::optional<DuplicatePhoneAction>> ask(DuplicatePhoneQuestion) override {
    ++asked;
    co_await sleepFor(std::chrono::milliseconds(50));
    co_return DuplicatePhoneAction::buyAgain;
  }
  int asked = 0;
};

// Member order matters here: forms use books, and installed refers to navigator, so each is
// declared after what it needs and destroyed before it. Pages held by derived fixtures go before
// any of these, while the forms they refer to still exist.
class StockForms : public testing::Test {
protected:
  // The body runs once every member is built, so the navigator is in place before a page can open.
  // The owner signs in first because books and forms are handed the session.
  explicit StockForms(FileSystem& files = FileSystem::system()) : shop(files) {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    books = std::make_unique<ShopBooks>(shop.dovra, &test::sessionOf(shop), branches, shop.prompts, sync);
    forms = std::make_unique<KhataForms>(shop.dovra, test::sessionOf(shop), *books, shop.prompts, sync);
  }

  // Takes a copy, completes it, writes it to the box and returns a second copy held in kept.
  // Changing the returned record does not change the shop; a test that wants another state sets it
  // before the call.
  PhoneRecord& stored(PhoneRecord phone) {
    phone.shopId = u"shop1"_s;
    phone.buyDate = Clock::now();
    // Fills the list only when it is empty, so a phone given three numbers keeps all three.
    if (phone.imeis.isEmpty() && !phone.imei.isEmpty()) phone.imeis = {phone.imei};
    shop.box(boxes::phones).put(phone.clientId, phone);
    kept.push_back(phone);
    return kept.back();
  }
  // Sold phones count too: one sold and one bought back make 2.
  qsizetype phoneCount() const { return qsizetype(shop.box(boxes::phones).records().size()); }
  // Signs in over the owner without rebuilding books or forms, so an already open page has to
  // notice the new user's rights when it is used.
  void signInCashier(const QStringList& rights) {
    test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
    Access::remember(u"cashier"_s, rights);
  }
  // Null means no visible field has that name, and tests use this to show that a field is gone.
  // isVisibleTo asks whether the field would show within the page, so a field in a hidden section
  // does not match.
  static QLineEdit* edit(const QWidget* page, const QString& label) {
    // What was just built is shown once the events have run.
    QCoreApplication::processEvents();
    for (QLineEdit* found : page->findChildren<QLineEdit*>()) {
      if (found->accessibleName() == label && found->isVisibleTo(page)) return found;
    }
    return nullptr;
  }
  // Does not run events first, so a button that has just been built may need processEvents before
  // it is looked up.
  static ui::PushButton* button(const QWidget* page, const QString& label) {
    for (auto* found : widgetsOf<ui::PushButton>(page)) {
      if (found->text() == label && found->isVisibleTo(page)) return found;
    }
    return nullptr;
  }
  // Unlike edit and button, takes the first match even if it is hidden.
  static ui::DropdownInput* dropdown(const QWidget* page, const QString& label) {
    for (auto* found : widgetsOf<ui::DropdownInput>(page)) {
      if (found->combo()->accessibleName() == label) return found;
    }
    return nullptr;
  }
  // Sends key events so that the field reports an edit as it does for a person; setText would not
  // emit textEdited. The old text is removed first, so typing an empty string leaves an empty
  // field. A null field fails the test but returns only from this helper, and the test body runs
  // on.
  static void type(QLineEdit* into, const QString& text) {
    ASSERT_NE(into, nullptr);
    into->selectAll();
    QTest::keyClick(into, Qt::Key_Backspace);
    QTest::keyClicks(into, text);
  }
  // Asks the condition before looking at the clock, so one that already holds returns without
  // running an event. Between checks it handles events for up to 20 ms, which lets timers and
  // suspended coroutines move on. The limit is in milliseconds, and running out returns false, so
  // callers wrap it in ASSERT_TRUE.
  static bool waitUntil(const std::function<bool()>& done, int limit = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > limit) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }
  // Null until something has been said, hence the ASSERT_NE before a title or message is read.
  const Toast* lastToast() const { return shop.prompts.toasts.empty() ? nullptr : &shop.prompts.toasts.back(); }

  test::ShopFixture shop;
  test::RecordingSync sync;
  Observable<BranchState> branches;
  std::unique_ptr<ShopBooks> books;
  std::unique_ptr<KhataForms> forms;
  RecordingNavigator navigator;
  AppNavigator::Installed installed{navigator};
  // A list, because references returned by stored() must survive later calls; a growing vector
  // would move its elements.
  std::list<PhoneRecord> kept;
};

// Opens the add page on the shared forms. Call open() before page(), fill() or pressAdd(), since
// they reach through frame, which is null until then.
class AddPhone : public StockForms {
protected:
  void open(const QString& type = DesktopAddProductPage::phoneType) {
    frame = std::make_unique<DesktopAddProductPage>(type, *forms);
    frame->resize(1300, 900);
    frame->show();
  }
  DesktopAddPhonePage& page() const { return *frame->phonePage(); }
  void fill(const QString& brand, const QString& model, const QString& imei, const QString& price) {
    type(page().brandField()->edit(), brand);
    type(page().modelField()->edit(), model);
    type(edit(&page(), u"IMEI"_s), imei);
    type(edit(&page(), u"BUY PRICE (PKR) *"_s), price);
  }
  // The click is handled before this returns, but a save that waits for a dialog is then still
  // under way.
  void pressAdd() const { QTest::mouseClick(page().saveButton(), Qt::LeftButton); }
  // Takes the first visible label with text from the page's headers, passing over hidden ones such
  // as the title of the type not chosen. Empty when there is none.
  QString headerTitle() const {
    QCoreApplication::processEvents();
    auto headers = widgetsOf<ui::PageHeader>(frame.get());
    for (auto* header : headers) {
      for (QLabel* label : header->findChildren<QLabel*>()) {
        if (label->isVisibleTo(frame.get()) && !label->text().isEmpty()) return label->text();
      }
    }
    return {};
  }

  std::unique_ptr<DesktopAddProductPage> frame;
};

TEST_F(AddPhone, APhoneTypedInIsBoughtNamedAsStoredAndTheRegisterOpens) {
  open();
  EXPECT_EQ(page().summaryLines(), (QStringList{u"No device yet"_s, u"IMEI not entered yet"_s, u"—"_s, u"Good"_s}));
  // The stray spaces and the thousands comma are deliberate: the stored brand must be trimmed and
  // the price read as 20000.
  fill(u" Samsung "_s, u"A15 "_s, imeiA, u"20,000"_s);
  type(edit(&page(), u"EXTRA COST — FREIGHT / LANDING (PKR)"_s), u"500"_s);
  type(edit(&page(), u"DISCOUNT FROM SUPPLIER (PKR)"_s), u"1500"_s);
  // 20,000 plus 500 freight less 1,500 discount is 19,000, shown here as PKR 19K and stored as the
  // buy price below.
  EXPECT_EQ(page().summaryLines(), (QStringList{u"Samsung A15"_s, u"1 device"_s, u"PKR 19K"_s, u"Good"_s}))
      << "the summary follows the extra cost and the supplier's discount as they are typed";

  pressAdd();
  // Waits for the navigation, after which the record and the toast must both be there to check.
  ASSERT_TRUE(waitUntil([&] { return !navigator.pushed.empty(); }));
  ASSERT_EQ(phoneCount(), 1);
  const auto phone = shop.box(boxes::phones).records().front();
  EXPECT_EQ(phone->brand, u"Samsung");
  EXPECT_EQ(phone->buyPrice, 19'000);
  EXPECT_EQ(phone->imei, imeiA);
  ASSERT_NE(lastToast(), nullptr);
  EXPECT_EQ(lastToast()->title, u"Added");
  EXPECT_EQ(lastToast()->message, u"Samsung A15 added to Khata.");
  EXPECT_EQ(navigator.pushed, std::vector<QString>{route::khataPurchases});
  EXPECT_EQ(page().brandField()->edit()->text(), u" Samsung ") << "a save does not clear the form";
}

TEST_F(AddPhone, WithoutBrandOrRightNothingIsWritten) {
  open();
  type(page().modelField()->edit(), u"A15"_s);
  pressAdd();
  QCoreApplication::processEvents();
  EXPECT_EQ(page().brandField()->input()->error(), u"Required");
  EXPECT_EQ(page().modelField()->input()->error(), u"");
  EXPECT_EQ(phoneCount(), 0);

  // The same page stays open while the user changes, so the right must be checked at the press and
  // not just when the page was built.
  signInCashier({u"khata.view"_s});
  fill(u"Samsung"_s, u"A15"_s, imeiA, u"20000"_s);
  pressAdd();
  QCoreApplication::processEvents();
  EXPECT_EQ(phoneCount(), 0);
  ASSERT_NE(lastToast(), nullptr);
  EXPECT_EQ(lastToast()->title, u"No access");
  EXPECT_TRUE(navigator.pushed.empty());
  // A refused save has to hand the button back, or the user could not try again.
  EXPECT_TRUE(page().saveButton()->isEnabled() && !page().saveButton()->isLoading());
}

TEST_F(AddPhone, AnImeiInStockIsNotBoughtTwice) {
  const PhoneRecord& mine = stored(phoneOf(u"p1"_s, u"Vivo"_s, u"Y17s"_s, imeiA));
  auto answering = std::make_unique<AnsweringDialog>();
  AnsweringDialog& dialog = *answering;
  forms->installDuplicateDialog(std::move(answering));
  // The first press meets a dialog closed without a choice, the second one answered with View.
  dialog.answers = {std::nullopt, DuplicatePhoneAction::view};
  open();
  fill(u"Vivo"_s, u"Y17s"_s, imeiA, u"30000"_s);
  pressAdd();
  // The question alone is not enough to wait for, as it is noted while the save is still running.
  // Once the button stops loading, the save has ended and the counts below are final.
  ASSERT_TRUE(waitUntil([&] { return !dialog.asked.empty() && !page().saveButton()->isLoading(); }));
  EXPECT_EQ(dialog.asked.front().record->clientId, mine.clientId);
  EXPECT_FALSE(dialog.asked.front().isSold());
  EXPECT_EQ(phoneCount(), 1);
  EXPECT_TRUE(navigator.pushed.empty()) << "a dialog closed without a choice goes nowhere";

  pressAdd();
  ASSERT_TRUE(waitUntil([&] { return !navigator.pushed.empty(); }));
  EXPECT_EQ(navigator.pushed, std::vector<QString>{route::khataDetail}) << "View Phone opens the phone on record";
  // any_cast throws unless the route was given exactly a PhoneRecord, so this checks the
  // argument's type as well as the phone.
  EXPECT_EQ(std::any_cast<PhoneRecord>(navigator.arguments.back()).clientId, mine.clientId);
  EXPECT_EQ(phoneCount(), 1);
  for (const Toast& toast : shop.prompts.toasts) EXPECT_NE(toast.title, u"Added");
  EXPECT_FALSE(page().saveButton()->isLoading());
}

TEST_F(AddPhone, ADoublePressWhileTheImeiIsAskedAboutBuysOnce) {
  PhoneRecord sold = phoneOf(u"p1"_s, u"Vivo"_s, u"Y17s"_s, imeiA);
  // The sale date and price make this a sold phone whose IMEI may be bought again; without them it
  // would be a phone in stock, as in the test before.
  sold.sellDate = Clock::now();
  sold.sellPrice = 35'000;
  stored(sold);
  auto slow = std::make_unique<SlowDialog>();
  SlowDialog& dialog = *slow;
  forms->installDuplicateDialog(std::move(slow));
  open();
  fill(u"Vivo"_s, u"Y17s"_s, imeiA, u"30000"_s);
  pressAdd();
  // Read before any event runs, so the press itself must have put the button into its saving
  // state. That state is what the second press meets.
  EXPECT_EQ(page().saveButton()->text(), u"Saving…");
  pressAdd();
  ASSERT_TRUE(waitUntil([&] { return !navigator.pushed.empty(); }));
  EXPECT_EQ(dialog.asked, 1);
  // One record was there and one is added; a second purchase would make 3.
  EXPECT_EQ(phoneCount(), 2) << "the sold phone and the one bought back";
  EXPECT_EQ(page().saveButton()->text(), u"Add to khata");
}

TEST_F(AddPhone, ChoosingShipmentKeepsWhatWasTypedAndHidingFieldsTakesThemAway) {
  open();
  fill(u"Samsung"_s, u"A15"_s, QString(), u"20000"_s);
  EXPECT_EQ(headerTitle(), u"Add Purchase");
  // Switching to a shipment and back must leave one shared form untouched, which the typed brand
  // and price show afterwards.
  frame->setType(DesktopAddProductPage::shipmentType);
  EXPECT_EQ(headerTitle(), u"Add shipment");
  EXPECT_TRUE(page().form().shipmentMode.value());
  frame->setType(DesktopAddProductPage::phoneType);
  EXPECT_EQ(page().brandField()->edit()->text(), u"Samsung");
  EXPECT_EQ(edit(&page(), u"BUY PRICE (PKR) *"_s)->text(), u"20000");

  ASSERT_NE(edit(&page(), u"SUPPLIER PHONE"_s), nullptr);
  QTest::mouseClick(button(frame.get(), u"Fields"_s), Qt::LeftButton);
  ui::DialogFrame* settings = nullptr;
  // The settings open as a window of their own, so they are looked for among the top-level widgets
  // instead of under the frame.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* found = dynamic_cast<ui::DialogFrame*>(top); found && found->isVisible()) settings = found;
  }
  ASSERT_NE(settings, nullptr);
  for (auto* toggle : widgetsOf<ui::Switch>(settings)) {
    if (toggle->accessibleName() == u"Supplier name, phone and CNIC" || toggle->accessibleName() == u"Bought on credit")
      toggle->click();
  }
  QTest::mouseClick(settings->confirmButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(edit(&page(), u"SUPPLIER PHONE"_s), nullptr);
  for (QCheckBox* box : page().findChildren<QCheckBox*>()) {
    // Only visible boxes are checked, since one from before the rebuild may still be among the
    // children.
    if (box->isVisibleTo(&page())) EXPECT_NE(box->text(), u"Bought on credit");
  }
  EXPECT_EQ(page().brandField()->edit()->text(), u"Samsung") << "the form outlives the rebuild";
  // The choice is stored for this shop and this form, under field keys rather than the labels on
  // the switches.
  EXPECT_EQ(FormFields::hidden(shop.dovra, u"shop1"_s, FormFields::phoneForm),
            (QStringList{u"supplier"_s, u"credit"_s}));
}

// Seven fixed digits and eight padded ones give fifteen: 9 becomes 356938000000009. Check digits
// are not worked out, so the tests rely on the shipment field taking numbers whose check digit
// does not fit.
QString imeiNumber(int n) {
  return u"3569380"_s + QString::number(n).rightJustified(8, u'0');
}

// The shipment view shown by an add page; earlier builds may still wait to go.
ShipmentPage* shipmentViewOf(const QWidget* frame) {
  QCoreApplication::processEvents();
  for (auto* view : widgetsOf<ShipmentPage>(frame)) {
    if (view->isVisibleTo(frame)) return view;
  }
  return nullptr;
}

// A barcode scanner: fifteen digits as fast as keys go, then Enter.
void scan(QLineEdit* field, const QString& imei) {
  // The field must empty itself after Enter, otherwise the next scan would be added to the end of
  // this one.
  QTest::keyClicks(field, imei);
  QTest::keyClick(field, Qt::Key_Return);
}

// Uses the frame and form of AddPhone in shipment mode. The units scanned live in
// page().form().shipment, while the view shows them.
class AddShipment : public AddPhone {
protected:
  ShipmentPage& openShipment(QSize size = {1400, 900}) {
    open(DesktopAddProductPage::shipmentType);
    frame->resize(size);
    ShipmentPage* view = shipmentViewOf(frame.get());
    // Throws because the ASSERT macros return void and cannot be used in a function that returns a
    // reference; the exception fails the test instead.
    if (!view) throw std::runtime_error("the shipment view is not shown");
    return *view;
  }
  // Fills what all phones of the shipment share; the IMEIs are scanned separately.
  void fillCommon(const ShipmentPage& view) {
    type(edit(&view, u"BRAND *"_s), u"Samsung"_s);
    type(edit(&view, u"MODEL *"_s), u"A15"_s);
    type(edit(&view, u"BUY PRICE PER PHONE (PKR) *"_s), u"20000"_s);
  }
  // The pointers lead into the prompts' own toasts, so read them before more can be added.
  std::vector<const Toast*> toastsTitled(const QString& title) const {
    std::vector<const Toast*> found;
    for (const Toast& toast : shop.prompts.toasts) {
      if (toast.title == title) found.push_back(&toast);
    }
    return found;
  }
};

TEST_F(AddShipment, TwoHundredScannedPhonesAreBoughtTogetherAndADoublePressBuysThemOnce) {
  ShipmentPage& view = openShipment();
  fillCommon(view);
  QLineEdit* imeis = view.chipCard()->field();
  imeis->setFocus();
  for (int n = 0; n < 200; ++n) scan(imeis, imeiNumber(n));
  ASSERT_EQ(page().form().shipment.units().size(), 200u);
  EXPECT_EQ(imeis->text(), QString());
  // 200 phones at 20,000 come to 4,000,000, which is 40 lac at 100,000 to the lac.
  EXPECT_EQ(view.table()->figureOf(u"Total cost"_s), u"PKR 40 Lac");

  ui::PushButton* save = view.table()->saveButton();
  ASSERT_TRUE(save->isEnabled());
  QTest::mouseClick(save, Qt::LeftButton);
  // Pressed again with no events run in between. One toast, one navigation and 200 records, not
  // 400, show that the second press bought nothing.
  QTest::mouseClick(save, Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(phoneCount(), 200);
  ASSERT_EQ(toastsTitled(u"Added"_s).size(), 1u);
  EXPECT_EQ(toastsTitled(u"Added"_s).front()->message, u"200 phones added to khata.");
  EXPECT_EQ(navigator.pushed, (std::vector<QString>{route::khataPurchases}));
  for (const auto& phone : shop.box(boxes::phones).records()) {
    EXPECT_EQ(phone->brand, u"Samsung");
    EXPECT_EQ(phone->buyPrice, 20'000);
  }
}

TEST_F(AddShipment, AnImeiInStockIsRefusedAtTheScanAndAtTheSave) {
  // The number in stock, 9, lies outside the 1 to 3 scanned later, so the refusal at the scan and
  // the one at the save have separate causes.
  stored(phoneOf(u"old"_s, u"Apple"_s, u"iPhone 12"_s, imeiNumber(9)));
  ShipmentPage& view = openShipment();
  fillCommon(view);
  QLineEdit* imeis = view.chipCard()->field();
  scan(imeis, imeiNumber(9));
  EXPECT_EQ(view.chipCard()->message(), u"Already in your stock: "_s + imeiNumber(9));
  EXPECT_TRUE(page().form().shipment.units().empty());
  EXPECT_FALSE(view.table()->saveButton()->isEnabled());

  for (int n = 1; n <= 3; ++n) scan(imeis, imeiNumber(n));
  // Bought on another till while this shipment was typed.
  stored(phoneOf(u"meanwhile"_s, u"Samsung"_s, u"A15"_s, imeiNumber(2)));
  // The scan accepted number 2 while it was still free, so the save has to compare with the stock
  // again.
  QTest::mouseClick(view.table()->saveButton(), Qt::LeftButton);
  ASSERT_NE(lastToast(), nullptr);
  EXPECT_EQ(lastToast()->title, u"Error");
  EXPECT_EQ(lastToast()->message, u"Already recorded on a phone: "_s + imeiNumber(2));
  // The two stored by the test itself; writing even one phone of the shipment would make 3.
  EXPECT_EQ(phoneCount(), 2) << "nothing of the shipment is written";
  EXPECT_EQ(page().form().shipment.units().size(), 3u);
  EXPECT_TRUE(view.table()->saveButton()->isEnabled());
  EXPECT_TRUE(navigator.pushed.empty());
}

TEST_F(AddShipment, TheTableStandsBesideTheCardsOnlyWhereThereIsRoom) {
  ShipmentPage& view = openShipment({1400, 900});
  EXPECT_TRUE(view.isSideBySide());
  frame->resize(1024, 640);
  // Lets the resize and the new layout take effect before the arrangement is read.
  QCoreApplication::processEvents();
  EXPECT_FALSE(view.isSideBySide());
  // In the stacked layout the table has this height even though the window is just 640 high.
  EXPECT_EQ(view.table()->height(), 560);
  // Scanned while stacked, so the row has to survive the move back beside the cards.
  scan(view.chipCard()->field(), imeiNumber(1));
  frame->resize(1400, 900);
  QCoreApplication::processEvents();
  EXPECT_TRUE(view.isSideBySide());
  EXPECT_EQ(view.table()->rowCount(), 1) << "the rows go with the table";
}

// The disk comes before the shop that stands on it.
struct FaultyDisk {
  test::FaultyFileSystem disk;
};

TEST_F(AddPhone, TickingCreditTakesTheDueDateFromTheSuppliersTerms) {
  const Payables payables(shop.dovra, sync, u"shop1"_s);
  // The terms are stored under the supplier's phone number, and the same number typed into the
  // form below is what finds them.
  payables.setCreditDays(u"0300-1112223"_s, 30, u"City Mobiles"_s, u"0300-1112223"_s);
  open();
  type(edit(&page(), u"SUPPLIER PHONE"_s), u"0300-1112223"_s);
  QCheckBox* credit = nullptr;
  for (QCheckBox* box : page().findChildren<QCheckBox*>()) {
    if (box->text() == u"Bought on credit" && box->isVisibleTo(&page())) credit = box;
  }
  ASSERT_NE(credit, nullptr);
  EXPECT_EQ(edit(&page(), u"DUE DATE"_s), nullptr) << "the owed amount and due date wait for the tick";
  // A check box reacts to clicks on its mark and text, not across its whole width, so a click in
  // the middle of a wide one could miss. Six pixels in from the left lands on the mark.
  QTest::mouseClick(credit, Qt::LeftButton, {}, QPoint(6, credit->height() / 2));
  EXPECT_TRUE(page().form().onCredit.value());
  ASSERT_NE(edit(&page(), u"DUE DATE"_s), nullptr);
  // Thirty days of credit counted from the test's current day; the fixed text holds only while
  // Clock gives the same day on each run.
  EXPECT_EQ(edit(&page(), u"DUE DATE"_s)->text(), u"08/04/2026");
}

// Bases are built in the order written, so the disk exists before StockForms passes it to the
// shop, and it is destroyed after the shop. As a member of this class it would be built too late.
class DiskFails : protected FaultyDisk, public StockForms {
protected:
  DiskFails() : StockForms(disk) {}
};

TEST_F(DiskFails, AFailedWriteSaysSoAndKeepsWhatWasTyped) {
  // Local to the test, so the page is gone before the fixture takes down the forms it refers to.
  DesktopAddProductPage frame(DesktopAddProductPage::phoneType, *forms);
  frame.resize(1300, 900);
  frame.show();
  DesktopAddPhonePage& page = *frame.phonePage();
  type(page.brandField()->edit(), u"Samsung"_s);
  type(page.modelField()->edit(), u"A15"_s);
  type(edit(&page, u"BUY PRICE (PKR) *"_s), u"20000"_s);
  // The fault is set after typing and limited to phones, so that opening the page and filling it
  // cannot trip it.
  disk.onlyOn(u"phones"_s);
  disk.failAt(1);
  QTest::mouseClick(page.saveButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return lastToast() != nullptr; }));
  EXPECT_EQ(lastToast()->title, u"Error");
  EXPECT_EQ(lastToast()->message, u"Something went wrong. Please try again.");
  EXPECT_TRUE(navigator.pushed.empty());
  EXPECT_EQ(page.brandField()->edit()->text(), u"Samsung");
  EXPECT_FALSE(page.saveButton()->isLoading());
  EXPECT_TRUE(page.saveButton()->isEnabled());
}

TEST_F(DiskFails, AShipmentThatCannotBeWrittenIsKeptToTryAgain) {
  DesktopAddProductPage frame(DesktopAddProductPage::shipmentType, *forms);
  frame.resize(1400, 900);
  frame.show();
  ShipmentPage* view = shipmentViewOf(&frame);
  ASSERT_NE(view, nullptr);
  type(edit(view, u"BRAND *"_s), u"Samsung"_s);
  type(edit(view, u"MODEL *"_s), u"A15"_s);
  type(edit(view, u"BUY PRICE PER PHONE (PKR) *"_s), u"20000"_s);
  for (int n = 1; n <= 3; ++n) scan(view->chipCard()->field(), imeiNumber(n));
  disk.onlyOn(u"phones"_s);
  disk.failAt(2);
  QTest::mouseClick(view->table()->saveButton(), Qt::LeftButton);
  ASSERT_NE(lastToast(), nullptr);
  EXPECT_EQ(lastToast()->title, u"Error");
  EXPECT_EQ(lastToast()->message, u"Something went wrong. Please try again.");
  // Whatever was done before the fault struck must not leave one or two phones behind.
  EXPECT_EQ(phoneCount(), 0) << "a shipment is bought whole or not at all";
  EXPECT_EQ(frame.phonePage()->form().shipment.units().size(), 3u);
  EXPECT_EQ(frame.phonePage()->form().brand.value(), u"Samsung");
  EXPECT_TRUE(view->table()->saveButton()->isEnabled());
  EXPECT_FALSE(view->table()->saveButton()->isLoading());
  EXPECT_TRUE(navigator.pushed.empty());
}

// The card stands directly on a PhoneFormModel with no page or save around it; the fixture lends
// its typing and lookup helpers.
class DetailsCard : public StockForms {};

TEST_F(DetailsCard, BatteryBandTintsTheFieldAndWarnsBelowSeventyFive) {
  PhoneFormModel form;
  ui::PhoneDetailsCard card(form);
  card.show();
  // 74 and 75 pin the edge of the warning, which holds below 75 and not at it. 0 is below 75 too,
  // yet it counts like an empty field: no tint and no warning.
  const std::vector<std::tuple<QString, QColor, bool>> cases = {
      {u"74"_s, QColor(ui::colour::error), true},
      {u"75"_s, QColor(ui::colour::caution), false},
      {u"85"_s, QColor(ui::colour::success), false},
      {u"0"_s, QColor(), false},
      {u""_s, QColor(), false},
  };
  // One card serves all cases in turn, so the 0 after 85 also shows that an earlier tint is
  // cleared.
  for (const auto& [typed, tint, warns] : cases) {
    type(card.battery()->edit(), typed);
    EXPECT_EQ(card.battery()->box()->tint(), tint) << typed.toStdString();
    EXPECT_EQ(card.warnsOfBattery(), warns) << typed.toStdString();
  }
}

TEST_F(DetailsCard, NoChoiceStoresEmptyAndChecksReplaceTheSet) {
  PhoneFormModel form;
  // Set before the card is built, to show that the card starts from what the model holds.
  form.ptaStatus.set(u"pta"_s);
  ui::PhoneDetailsCard card(form);
  card.show();
  ui::DropdownInput* pta = dropdown(&card, u"PTA / NETWORK STATUS"_s);
  ASSERT_NE(pta, nullptr);
  EXPECT_EQ(pta->combo()->currentText(), u"PTA approved");
  pta->combo()->setCurrentIndex(0);
  EXPECT_EQ(form.ptaStatus.value(), u"") << "\"Not recorded\" keeps no status";

  // Looks the chip up afresh for each press, after running events, because a change may have
  // replaced the chips and an older pointer would then be stale.
  const auto chip = [&](const QString& label) -> QAbstractButton* {
    QCoreApplication::processEvents();
    for (auto* found : widgetsOf<ui::ChipView>(&card)) {
      if (found->text() == label && found->isVisibleTo(&card)) return found;
    }
    return nullptr;
  };
  QTest::mouseClick(chip(u"Buttons OK"_s), Qt::LeftButton);
  QCoreApplication::processEvents();
  QTest::mouseClick(chip(u"SIM / network OK"_s), Qt::LeftButton);
  QCoreApplication::processEvents();
  // The model keeps keys, not the chips' labels. Pressing the same chips again below takes each
  // key out until the list is empty.
  EXPECT_EQ(form.inspection.value(), (QStringList{u"buttons"_s, u"sim"_s}));
  QTest::mouseClick(chip(u"Buttons OK"_s), Qt::LeftButton);
  QCoreApplication::processEvents();
  QTest::mouseClick(chip(u"SIM / network OK"_s), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.inspection.value().isEmpty());
}

class EditPhone : public StockForms {
protected:
  // Replaces any page opened before, so one test can open several ids in turn.
  void open(const QString& id) {
    page = std::make_unique<DesktopEditPhonePage>(id, *forms);
    page->resize(1100, 900);
    page->show();
  }
  std::unique_ptr<DesktopEditPhonePage> page;
};

TEST_F(EditPhone, AnUnknownOrDeletedPhoneIsNotShown) {
  PhoneRecord gone = phoneOf(u"p1"_s, u"Vivo"_s, u"Y17s"_s);
  gone.isDeleted = true;
  stored(gone);
  // The first id is in no record; the second is in the box but marked deleted, so finding a record
  // is not enough to show it.
  for (const QString& id : {u"nope"_s, u"p1"_s}) {
    open(id);
    EXPECT_EQ(page->form(), nullptr);
    bool said = false;
    for (QLabel* label : page->findChildren<QLabel*>()) said = said || label->text() == u"No phone selected";
    EXPECT_TRUE(said) << id.toStdString();
  }
}

TEST_F(EditPhone, SavesTheFirstTwoImeisAndAnOddConditionUntouched) {
  PhoneRecord phone = phoneOf(u"p1"_s, u"Vivo"_s, u"Y17s"_s, imeiA);
  // The form has fields for two numbers, and the save writes back just those: of A, B and C, A and
  // B remain.
  phone.imeis = {imeiA, imeiB, imeiC};
  phone.condition = u"Refurbished"_s;
  phone.category = u"Flagships"_s;
  stored(phone);
  open(u"p1"_s);
  EXPECT_EQ(edit(page.get(), u"IMEI 2 (Optional — Dual SIM)"_s)->text(), imeiB);
  EXPECT_EQ(dropdown(page.get(), u"CATEGORY"_s)->combo()->currentText(), u"Flagships")
      << "a category the shop no longer lists shows as it is";
  type(edit(page.get(), u"Model"_s), u"Y17s Pro"_s);
  QTest::mouseClick(page->saveButton(), Qt::LeftButton);

  // Read without waiting, as this save has to finish within the click.
  const auto saved = shop.box(boxes::phones).get(u"p1"_s);
  EXPECT_EQ(saved->imeis, (QStringList{imeiA, imeiB}));
  EXPECT_EQ(saved->condition, u"Refurbished");
  EXPECT_EQ(saved->categoryName(), u"Flagships");
  ASSERT_NE(lastToast(), nullptr);
  EXPECT_EQ(lastToast()->title, u"Updated");
  EXPECT_EQ(lastToast()->message, u"Vivo Y17s Pro updated successfully.") << "named as saved";
  EXPECT_EQ(navigator.pops, 1);
}

TEST_F(EditPhone, AnImeiOfAnotherPhoneInStockIsRefusedAndKeepsTheForm) {
  stored(phoneOf(u"p1"_s, u"Vivo"_s, u"Y17s"_s, imeiA));
  stored(phoneOf(u"p2"_s, u"Tecno"_s, u"Spark"_s, imeiB));
  open(u"p2"_s);
  type(edit(page.get(), u"IMEI 1 (Required)"_s), imeiA);
  QTest::mouseClick(page->saveButton(), Qt::LeftButton);
  // The record keeps its old number while the field below still shows the refused one, so the user
  // can correct it.
  EXPECT_EQ(shop.box(boxes::phones).get(u"p2"_s)->imei, imeiB);
  ASSERT_NE(lastToast(), nullptr);
  EXPECT_EQ(lastToast()->title, u"Duplicate IMEI");
  EXPECT_EQ(lastToast()->message, u"IMEI "_s + imeiA + u" is already registered."_s);
  EXPECT_EQ(navigator.pops, 0);
  EXPECT_EQ(edit(page.get(), u"IMEI 1 (Required)"_s)->text(), imeiA);
  EXPECT_FALSE(page->saveButton()->isLoading());
}

// The page works on importer, so importer is declared first and outlives it.
class ImportStock : public StockForms {
protected:
  void open() {
    importer = std::make_unique<StockImport>(shop.dovra, test::sessionOf(shop), shop.prompts, sync);
    page = std::make_unique<ImportScreen>(*importer, shop.prompts);
    page->resize(1000, 900);
    page->show();
  }
  // Writes the text to a real file, queues its path as the answer to the file prompt, then presses
  // the button that asks for it. Closing the file first makes sure that all of it is on disk.
  // After the reading ends, events run once more so that the page shows the result.
  void choose(const QByteArray& csv) {
    const QString path = shop.folders.applicationSupport() + u"/stock.csv"_s;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(csv);
    file.close();
    shop.prompts.fileAnswers = {path};
    QTest::mouseClick(page->fileButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !importer->isBusy(); }));
    QCoreApplication::processEvents();
  }
  std::unique_ptr<StockImport> importer;
  std::unique_ptr<ImportScreen> page;
};

TEST_F(ImportStock, BadRowsAreListedWithTheirReasonsAndOnlyReadyRowsAreWritten) {
  stored(phoneOf(u"p1"_s, u"Vivo"_s, u"Y17s"_s, imeiA));
  open();
  // The header is row 1, so the phones are rows 2 to 6. Row 3 has no brand, row 4 repeats the IMEI
  // in stock and row 5 has a price that is no number; rows 2 and 6 are ready.
  choose(
      "Brand,Model,IMEI,Purchase Price\n"
      "Samsung,A15," +
      imeiB.toLatin1() +
      ",20000\n"
      ",A05,,15000\n"
      "Tecno,Spark," +
      imeiA.toLatin1() +
      ",18000\n"
      "Infinix,Hot 40,,abc\n"
      "Oppo,A18,,22000\n");
  EXPECT_EQ(page->fileButton()->text(), u"stock.csv");
  ASSERT_EQ(page->skippedRows().rowCount(), 3);
  EXPECT_EQ(page->skippedRows().item(0)->text(), u"Row 3 · A05");
  EXPECT_EQ(page->skippedRows().item(0, 1)->text(), u"Brand is required");
  EXPECT_EQ(page->skippedRows().item(1, 1)->text(), u"IMEI already in your khata");
  ASSERT_EQ(page->readyRows().rowCount(), 2);
  // The second ready row is the Oppo from row 6: a missing IMEI is pointed out but does not hold
  // the phone back.
  EXPECT_TRUE(page->readyRows().item(1)->data(ui::TableRole::secondLine).toString().startsWith(u"No IMEI · "));
  ASSERT_NE(page->importButton(), nullptr);
  EXPECT_EQ(page->importButton()->text(), u"Import 2 phones");

  QTest::mouseClick(page->importButton(), Qt::LeftButton);
  // One phone in stock and two imported; the three skipped rows add nothing.
  EXPECT_EQ(phoneCount(), 3);
  ASSERT_NE(lastToast(), nullptr);
  EXPECT_EQ(lastToast()->message, u"2 phones added to your khata.");
  EXPECT_EQ(navigator.pops, 1) << "the page closes after the import";
}

// With no phone rows the page shows an error and has no import button at all, not a disabled one,
// which is why the button is checked for null.
TEST_F(ImportStock, AFileWithOnlyItsHeaderOffersNoImport) {
  open();
  choose("Brand,Model,IMEI,Purchase Price\n");
  EXPECT_EQ(page->error(), u"No rows found. Check the file has a header row and at least one phone.");
  EXPECT_EQ(page->importButton(), nullptr);
  EXPECT_EQ(page->readyRows().rowCount(), 0);
}

}  // namespace
}  // namespace kelvaro
