/*
 * Makes one chosen write fail while a desktop page is in use, then checks that the failure is told
 * as an error and that storage holds what it held before. Most fixtures build on
 * test::FailedWrite, which lends them the shop, the sync and the two helpers that arm a failure
 * and judge the toasts. A test first gets its page or dialog ready, then counts the toasts, arms
 * the failure, fires the action, lets the event loop settle and compares records. Arming comes
 * last before the action because an earlier write to the same box would use the failure up.
 * Several tests then repeat the action with nothing armed, to show that the page still works. The
 * sign-in tests talk to a server, so they wait for a toast or a navigation instead of settling.
 */
#include "core/interaction/failed_writes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

#include <gtest/gtest.h>

#include "core/branches/branch_access.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/loan_offer.h"
#include "core/navigation/routes.h"
#include "core/services/auth_service.h"
#include "core/services/owner_approval.h"
#include "core/settings/app_preferences.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "desktop/accounting/vouchers_page.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/auth/onboarding_pages.h"
#include "desktop/auth/sign_in_pages.h"
#include "desktop/cheques/cheques_page.h"
#include "desktop/products/product_form_page.h"
#include "desktop/quotations/quotation_rows.h"
#include "desktop/quotations/quotations_page.h"
#include "desktop/repairs/repair_rows.h"
#include "desktop/repairs/repairs_page.h"
#include "desktop/settings/desktop_settings_page.h"
#include "desktop/settings/invoice_style_picker.h"
#include "desktop/settings/message_templates_panel.h"
#include "desktop/settings/receipt_settings_screen.h"
#include "desktop/settings/reminders_screen.h"
#include "desktop/settings/shop_logo_card.h"
#include "desktop/staff/staff_page.h"
#include "l10n/app_localizer.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/khata/pos_inbox.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/products/form_fields.h"
#include "modules/products/product_catalog.h"
#include "modules/products/stock_book.h"
#include "modules/quotation/quotation_service.h"
#include "modules/repairs/repairs_notifier.h"
#include "modules/settings/message_templates.h"
#include "modules/settings/receipt_settings.h"
#include "modules/settings/shop_logo.h"
#include "modules/staff/roles_controller.h"
#include "modules/staff/staff_controller.h"
#include "support/dialog_closer.h"
#include "support/failed_write.h"
#include "support/finish.h"
#include "support/recording_navigator.h"
#include "support/server_shop.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "support/stored_invoice_returns.h"
#include "support/widget_search.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/controls.h"
#include "ui/kit/field.h"
#include "ui/kit/register_page.h"
#include "ui/kit/style_tiles.h"
#include "ui/kit/swatches.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Work run in one pass may queue more, which the next pass picks up. The count is fixed, so a page
// that keeps posting events cannot hang a test, but nothing here waits for a timer or a server.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

// tellingFailure turns an exception into an error toast and false, for a plain call and for a task
// alike. refusingFailure turns it into a failed Result and shows nothing. The toast count follows
// that: 0 after the success, 1 after the call, 2 after the task, and still 2 after both Results.
TEST(FailedWrites, AFailureThrownIsToldAndWhatTheActionReturnsStaysItsOwn) {
  test::RecordingPrompts prompts;
  EXPECT_TRUE(tellingFailure(prompts, [] {}));
  EXPECT_TRUE(prompts.toasts.empty());
  EXPECT_FALSE(tellingFailure(prompts, [] { throw std::runtime_error("The disk is full."); }));
  ASSERT_EQ(prompts.toasts.size(), 1u);
  EXPECT_EQ(prompts.toasts.back().kind, ToastKind::error);
  EXPECT_EQ(prompts.toasts.back().message, u"The disk is full."_s);

  // A task keeps what it throws until it is awaited.
  const auto failing = []() -> QCoro::Task<> {
    // The co_return below is never reached, but it makes the lambda a coroutine. Without it the
    // throw would leave failing() itself, before tellingFailure had a task to await.
    throw std::runtime_error("The disk is full.");
    co_return;
  };
  EXPECT_FALSE(test::finish(tellingFailure(prompts, failing())));
  EXPECT_EQ(prompts.toasts.size(), 2u);

  const Result<int> refused = refusingFailure([]() -> Result<int> { throw std::runtime_error("The disk is full."); });
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, u"The disk is full."_s);
  EXPECT_EQ(refusingFailure([]() -> Result<int> { return 7; }), Result<int>(7));
  EXPECT_EQ(prompts.toasts.size(), 2u) << "a refusal is the action's to tell";
}

using test::FailedWrite;

// The parameter is the caption of the button to press in the ticket's detail dialog.
class RepairsPageWrite : public FailedWrite, public testing::WithParamInterface<const char*> {
protected:
  RepairsPageWrite() {
    RepairTicket ticket;
    ticket.clientId = u"t-1"_s;
    ticket.shopId = u"shop1"_s;
    ticket.customerName = u"Sana"_s;
    ticket.issueDescription = u"Screen cracked"_s;
    ticket.status = repair_status::received;
    ticket.receivedDate = ticket.createdAt = ticket.updatedAt = Clock::now();
    // Stored under its own clientId, the key by which the test reads the ticket back.
    shop.box(boxes::repairTickets).put(ticket.clientId, ticket);
    // The customer lookup and the slip are stubs: one finds nobody, the other is a task that ends
    // at once. They let the page be built without the parts that would normally answer.
    page = std::make_unique<DesktopRepairsPage>(
        RepairsPageSources{.repairs = repairs,
                           .prompts = shop.prompts,
                           .customers = [](const QString&) { return std::vector<ui::PartyOption>(); },
                           .openSlip = [](RepairTicket) { return []() -> QCoro::Task<> { co_return; }(); }});
    page->resize(1300, 900);
    page->show();
    settle();
  }

  // Declared before the page, so it is destroyed after the page that refers to it.
  RepairsNotifier repairs{shop.dovra, test::sessionOf(shop), shop.prompts, sync};
  std::unique_ptr<DesktopRepairsPage> page;
};

// The same checks run for each button. Status, deletion mark and listed row are looked at together
// because the parameter decides which of them a successful click would have changed.
TEST_P(RepairsPageWrite, LeavesTheTicketAsItWas) {
  const Shared<RepairTicket> before = shop.box(boxes::repairTickets).get(u"t-1"_s);
  ui::DialogFrame* dialog = page->openDetail(0);
  QAbstractButton* button = test::buttonOf(dialog, QString::fromUtf8(GetParam()));
  ASSERT_TRUE(button);
  // Counted after the dialog is open, so that the toasts judged later are those of the click.
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"repair_tickets"_s);
  QTest::mouseClick(button, Qt::LeftButton);
  settle();
  expectToldAsFailedSince(toasts);
  const Shared<RepairTicket> after = shop.box(boxes::repairTickets).get(u"t-1"_s);
  EXPECT_EQ(after->status, before->status);
  EXPECT_FALSE(after->isDeleted);
  EXPECT_EQ(page->rows().rowCount(), 1);
}

// These are captions as the dialog shows them, so a reworded button stops its test at the
// assertion that the button exists.
INSTANTIATE_TEST_SUITE_P(, RepairsPageWrite, testing::Values("Start work", "Cancel ticket", "Delete"));

// The parameter names the box whose write fails. A save touches both boxes, so each is failed in
// turn.
class StaffPageWrite : public FailedWrite, public testing::WithParamInterface<const char*> {
protected:
  StaffPageWrite() {
    shop.box(boxes::users).put(u"cashier-1"_s, test::userOf(u"cashier-1"_s, u"cashier"_s));
    // The controller is a member and so was built before the cashier was stored above. It is asked
    // to load now, before the page lists the staff.
    staff->loadStaff();
    page = std::make_unique<DesktopStaffManagementPage>(staff, RolesController::get(shop.prompts), shop.prompts);
    page->resize(1300, 900);
    page->show();
    settle();
  }
  // The page goes first, and the events its going leaves behind are run here, while the controller
  // and the shop still exist.
  ~StaffPageWrite() override {
    page.reset();
    settle();
  }

  std::shared_ptr<StaffController> staff = std::make_shared<StaffController>(shop.prompts);
  std::unique_ptr<DesktopStaffManagementPage> page;
};

// The rights and the branches of one save are written together: a failure of either leaves both.
TEST_P(StaffPageWrite, SavingPermissionsLeavesTheRightsAndTheBranchesAsTheyWere) {
  QWidget* card = page->findChild<QWidget*>(u"staff-cashier-1"_s);
  ASSERT_TRUE(card);
  QAbstractButton* reports = test::buttonOf(card, "View reports"_tr);
  ASSERT_TRUE(reports);
  reports->click();
  settle();
  // The click changes the page's own copy of the rights. The stored user is read at the end, where
  // the right must still be off.
  ASSERT_TRUE(page->copyOf(u"cashier-1"_s)->flags.canViewReports);
  // Looked up again because the page may have built its cards anew after the click, which would
  // leave the earlier pointer dangling.
  card = page->findChild<QWidget*>(u"staff-cashier-1"_s);
  QAbstractButton* save = test::buttonOf(card, "Save permissions"_tr);
  ASSERT_TRUE(save);
  const size_t toasts = shop.prompts.toasts.size();
  const qint64 extras = shop.box(boxes::shopExtras).length();
  failNextWriteOf(QString::fromUtf8(GetParam()));
  save->click();
  settle();
  expectToldAsFailedSince(toasts);
  // The two checks complement each other. When shop_extras fails, this one shows that the rights
  // were not written alone; when users fails, the next shows that no branch record was added
  // alone.
  EXPECT_FALSE(shop.box(boxes::users).get(u"cashier-1"_s)->canViewReports);
  EXPECT_EQ(shop.box(boxes::shopExtras).length(), extras);
}

INSTANTIATE_TEST_SUITE_P(, StaffPageWrite, testing::Values("users", "shop_extras"));

class VouchersPageWrite : public FailedWrite {
protected:
  VouchersPageWrite() {
    Voucher rent;
    rent.clientId = u"v-rent"_s;
    rent.shopId = test::testShopId;
    rent.accountClientId = u"a-cash"_s;
    rent.accountName = u"Cash Drawer"_s;
    rent.number = u"CPV-000001"_s;
    rent.type = voucher_type::payment;
    rent.amount = 20'000;
    rent.date = rent.createdAt = Clock::now();
    shop.box(boxes::vouchers).put(rent.clientId, rent);
    page = std::make_unique<DesktopVouchersPage>(
        VoucherForm::Parts{.accounting = accounting, .ledgers = ledgers, .prompts = shop.prompts, .loans = loans});
    page->resize(1300, 800);
    page->show();
    settle();
  }

  // The members stand in the order they need each other: accounting takes returns and shopId, and
  // the page takes accounting, ledgers and loans. Destruction runs the other way, so the page goes
  // before what it refers to.
  test::StoredInvoiceReturns returns{shop.dovra};
  Observable<QString> shopId{test::testShopId};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, returns};
  LedgerDirectoryNotifier ledgers{shop.dovra, shopId};
  NoLoanOffer loans;
  std::unique_ptr<DesktopVouchersPage> page;
};

TEST_F(VouchersPageWrite, CancellingLeavesTheVoucherCounting) {
  ASSERT_EQ(page->rows().rowCount(), 1);
  const std::vector<ui::RowAction>& actions = page->view()->table()->table()->rowActions();
  // Keeps index 3 below in range, and stops the test if an action is added or removed and the
  // positions may have shifted.
  ASSERT_EQ(actions.size(), 4U);
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"vouchers"_s);
  // Runs the last of the four row actions on row 0 directly, without going through a menu or a
  // click.
  actions[3].run(0);
  settle();
  expectToldAsFailedSince(toasts);
  // Cancelling marks a voucher instead of removing its record, so the mark is what has to be
  // absent.
  EXPECT_FALSE(shop.box(boxes::vouchers).get(u"v-rent"_s)->isDeleted);
}

// Starts with no cheque stored, so an empty box after the failed save shows that nothing was
// added.
class ChequesPageWrite : public FailedWrite {
protected:
  ChequesPageWrite() {
    page = std::make_unique<ChequesScreen>(
        ChequesPageSources{.dovra = shop.dovra,
                           .sync = sync,
                           .prompts = shop.prompts,
                           .accounting = accounting,
                           .shopId = u"shop1"_s,
                           .people = [](const QString&, bool) { return std::vector<ui::PartyOption>(); },
                           .openDocument = [](documents::DocumentRequest) -> QCoro::Task<> { co_return; }});
    page->resize(1300, 900);
    page->show();
    settle();
  }
  // Finds a field by the text of its caption. Case is ignored, so a caption drawn in capitals
  // still matches. The answer is null when no caption fits, which the typing loop asserts against.
  QLineEdit* input(const QString& label) const {
    for (auto* field : page->findChildren<ui::TextInput*>()) {
      if (auto* caption = field->findChild<QLabel*>();
          caption && caption->text().compare(label, Qt::CaseInsensitive) == 0)
        return field->findChild<QLineEdit*>();
    }
    return nullptr;
  }

  test::StoredInvoiceReturns returns{shop.dovra};
  AccountingNotifier accounting{shop.dovra, test::sessionOf(shop).shopId(), shop.prompts, sync, returns};
  std::unique_ptr<ChequesScreen> page;
};

TEST_F(ChequesPageWrite, SavingKeepsWhatWasTypedAndAddsNoCheque) {
  for (const auto& [label, text] : {std::pair{u"Cheque number"_s, u"100200"_s}, std::pair{u"Bank"_s, u"HBL"_s},
                                    std::pair{u"Amount (PKR)"_s, u"25000"_s}}) {
    QLineEdit* edit = input(label);
    ASSERT_TRUE(edit) << label.toStdString();
    edit->setFocus();
    // Typed key by key, as a user would, so the field also sends the signals for edited text,
    // which setText alone does not.
    QTest::keyClicks(edit, text);
  }
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"cheques"_s);
  QTest::mouseClick(test::buttonOf(page.get(), u"Save cheque"_s), Qt::LeftButton);
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_TRUE(shop.box(boxes::cheques).isEmpty());
  // The form is cleared by a save that worked, not by one that failed. The field is looked up
  // afresh, so the check reads what the page shows now.
  EXPECT_EQ(input(u"Cheque number"_s)->text(), u"100200"_s);
}

class QuotationsPageWrite : public FailedWrite {
protected:
  QuotationsPageWrite() {
    const std::vector<SavedQuotationItem> lines{
        {.kind = quotation_item_kind::phone, .id = u"phone-1"_s, .model = u"A15"_s, .price = 42'000}};
    // Saved through the service before any failure is armed, so the page has one quotation to
    // list.
    quotations.saveLines(lines, u"Sara"_s, u"0300 1112223"_s, {}, 7);
    page = std::make_unique<QuotationScreen>(
        QuotationsPageSources{.quotations = quotations,
                              .inbox = inbox,
                              .prompts = shop.prompts,
                              .open = [](const QString&) {},
                              .openDocument = [](SavedQuotation) { return []() -> QCoro::Task<> { co_return; }(); }});
    page->resize(1300, 900);
    page->show();
    settle();
  }

  QuotationService quotations{shop.dovra, test::sessionOf(shop), shop.prompts, sync};
  PosInbox inbox;
  std::unique_ptr<QuotationScreen> page;
};

TEST_F(QuotationsPageWrite, DeletingLeavesTheQuotationListed) {
  ASSERT_EQ(page->rows().rowCount(), 1);
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"saved_quotations"_s);
  // Asks the page itself to remove row 0. The record must stay unmarked and the row must stay
  // listed, so storage and page are checked separately.
  page->remove(0);
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_FALSE(shop.box(boxes::savedQuotations).records().front()->isDeleted);
  EXPECT_EQ(page->rows().rowCount(), 1);
}

/// One action of a page that writes the settings: how the page is opened, how the user fires the action, and what
/// the settings hold that the action changes.
struct SettingsAction {
  // Becomes the last part of the test's name, so it must be unique in the table and hold nothing
  // but letters, digits and underscores, as GoogleTest requires.
  const char* name;
  // Runs before the page is opened and before the failure is armed. Left empty where the action
  // needs nothing stored beforehand.
  std::function<void(Settings)> prepare;
  std::function<QWidget*(UserPrompts&, AppPreferences&)> open;
  std::function<void(QWidget*)> fire;
  // Given as text so that a switch, a list, a style and a colour can be compared in one way. It
  // must differ once the action has succeeded, or the retry would look as if it wrote nothing.
  std::function<QString(Settings)> stored;
  /// What the page shows of the choice, where it shows one: after a failed write, what is stored.
  std::function<QString(QWidget*)> shows = {};
  /// The box the action writes.
  const char* box = "settings";
};

/// The switch of the page named `name`.
void flip(QWidget* page, const QString& name) {
  for (auto* each : page->findChildren<ui::Switch*>()) {
    // Returning the void call ends the search at the first match. With no match, the failure is
    // recorded below under the name that was sought.
    if (each->accessibleName() == name) return QTest::mouseClick(each, Qt::LeftButton);
  }
  ADD_FAILURE() << "no switch " << name.toStdString();
}

/// The settings page, at its display section.
QWidget* displaySettings(UserPrompts& prompts, AppPreferences& preferences) {
  // Done before the page is built, and skipped when the registry already has an OwnerApproval, so
  // one put there earlier is kept.
  if (!Services::maybeFind<OwnerApproval>())
    Services::put(std::make_unique<OwnerApproval>(Services::find<DovraService>()));
  // The caller owns the page; the fixtures take it into their unique_ptr.
  return new DesktopSettingsPage(preferences, prompts, u"display"_s);
}

// One reminder that is switched on, so there is something to switch off or delete. Its title is
// the name by which flip() finds the switch.
void putReminder(Settings settings) {
  settings.put(setting::customReminders,
               Json::array({Json{{"id", 1}, {"title", "Pay the rent"}, {"frequency", "monthly"}, {"enabled", true}}}));
}

// The whole list as JSON text, so switching, deleting and adding each change the string and one
// function serves all three.
QString reminders(Settings settings) {
  return QString::fromStdString(settings.get(setting::customReminders).dump());
}

/// The tile of a choice of the page that reads `title`.
void tap(QWidget* page, const QString& title) {
  for (auto* tiles : page->findChildren<ui::RadioTiles*>()) {
    for (auto* tile : tiles->findChildren<QAbstractButton*>()) {
      // A tile that is not on show is passed over even if its wording matches, since a user could
      // not click it.
      if (tile->isVisible() && tile->text() == title) return QTest::mouseClick(tile, Qt::LeftButton);
    }
  }
  ADD_FAILURE() << "no tile " << title.toStdString();
}

/// The receipt settings screen, with the invoice style picker at its head.
QWidget* receiptSettings(UserPrompts& prompts, AppPreferences&) {
  return new ReceiptSettingsScreen(prompts);
}

/// The settings page, at its documents section.
QWidget* documentSettings(UserPrompts& prompts, AppPreferences& preferences) {
  if (!Services::maybeFind<OwnerApproval>())
    Services::put(std::make_unique<OwnerApproval>(Services::find<DovraService>()));
  return new DesktopSettingsPage(preferences, prompts, u"documents"_s);
}

/// The check box of the settings page for the brand on receipts.
QCheckBox* brandBox(QWidget* page) {
  for (auto* box : page->findChildren<QCheckBox*>()) {
    if (box->accessibleName() == "Brand"_tr) return box;
  }
  ADD_FAILURE() << "no brand box";
  return nullptr;
}

// Gives "1" or "0". Two actions share it, because the switch on the receipt screen and the box on
// the settings page change the same setting.
QString showsBrand(Settings settings) {
  return QString::number(ReceiptSettings(settings).showBrand());
}

ui::StyleTiles* styleTiles(QWidget* page) {
  // Calling front() requires a page that holds an InvoiceStylePicker, as the receipt screen and
  // the documents section do.
  return test::widgetsOf<InvoiceStylePicker>(page).front()->tiles();
}

ui::ColourSwatches* swatches(QWidget* page) {
  return test::widgetsOf<InvoiceStylePicker>(page).front()->swatches();
}

/// A click on the second swatch of the picker.
void pickSecondColour(QWidget* page) {
  // Walks along the middle of the row from the left and asks the widget which swatch lies at each
  // point. The first x that answers index 1 is clicked, so the test assumes no swatch width or
  // gap.
  ui::ColourSwatches* row = swatches(page);
  for (int x = 0; x < row->width(); ++x) {
    if (const QPoint at(x, row->height() / 2); row->swatchAt(at) == 1)
      return QTest::mouseClick(row, Qt::LeftButton, {}, at);
  }
  ADD_FAILURE() << "no second swatch";
}

/// The shop's wordings of its reminders.
MessageTemplates shopTemplates() {
  // Made anew on each call from the registered services, so that a read after a failed or repeated
  // save looks at what is stored by then.
  return MessageTemplates(Services::find<DovraService>(), appSync(), u"shop1"_s);
}

/// The shop's own wording of the first reminder, or "standard".
QString ownWording(Settings) {
  // The settings argument goes unused because the wording is kept in shop_extras, which is why the
  // wording actions name that box. A missing wording reads as "standard", so saving one and
  // dropping one both change the text.
  return shopTemplates().custom(MessageTemplates::kinds.front()).value_or(u"standard"_s);
}

/// The editor of the first reminder's wording on the receipt settings screen.
MessageTemplateEditor* firstWording(QWidget* page) {
  // The first editor belongs with kinds.front(), the kind that ownWording() reads and the prepared
  // wording is saved under.
  return test::widgetsOf<MessageTemplateEditor>(page).front();
}

const QByteArray onePixelPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

/// The shop logo card, whose file picker answers a one-pixel picture twice.
QWidget* logoCardChoosingAPicture(UserPrompts& prompts, AppPreferences&) {
  // Static because the picture is read when the button is clicked, after this function has
  // returned. A local folder would be deleted with its file on return.
  static const QTemporaryDir folder;
  const QString path = folder.filePath(u"logo.png"_s);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  // The bytes reach the disk at the latest when file is destroyed at the end of this function,
  // which is before the button can be clicked.
  file.write(onePixelPng);
  // One answer serves the failing try and the other the retry. The cast relies on the fixture
  // passing the shop's recording prompts.
  static_cast<test::RecordingPrompts&>(prompts).fileAnswers = {path, path};
  return shopLogoCard(prompts);
}

QString logoStored(Settings settings) {
  return ShopLogo(settings).read(u"shop1"_s) ? u"logo"_s : u"none"_s;
}

// Each row becomes one test. The action is fired twice on the same open page, first with the
// failure armed and then without, so it must be repeatable. The fields follow the order of the
// struct, which C++ demands of designated initialisers.
const SettingsAction settingsActions[] = {
    {.name = "RemindersDailyExpenseSwitch",
     .open = [](UserPrompts& prompts, AppPreferences&) -> QWidget* { return new RemindersScreen(prompts); },
     .fire = [](QWidget* page) { flip(page, "dailyExpenseReminder"_tr); },
     .stored = [](Settings settings) { return QString::number(settings.get(setting::expenseReminderEnabled)); }},
    {.name = "RemindersOwnSwitch",
     .prepare = putReminder,
     .open = [](UserPrompts& prompts, AppPreferences&) -> QWidget* { return new RemindersScreen(prompts); },
     .fire = [](QWidget* page) { flip(page, u"Pay the rent"_s); },
     .stored = reminders},
    {.name = "RemindersDelete",
     .prepare = putReminder,
     .open = [](UserPrompts& prompts, AppPreferences&) -> QWidget* { return new RemindersScreen(prompts); },
     .fire = [](QWidget* page) { QTest::mouseClick(test::buttonOf(page, "delete"_tr), Qt::LeftButton); },
     .stored = reminders},
    {.name = "RemindersAdd",
     .open = [](UserPrompts& prompts, AppPreferences&) -> QWidget* { return new RemindersScreen(prompts); },
     .fire =
         [](QWidget* page) {
           // The answer is arranged first because finish() below does not return until the edit
           // has ended, and the edit waits on its dialog.
           test::answerOpenDialog([](QDialog& sheet) {
             QTest::keyClicks(sheet.findChildren<QLineEdit*>().front(), u"Pay the rent"_s);
             QTest::mouseClick(test::buttonOf(&sheet, u"Add Reminder"_s), Qt::LeftButton);
           });
           // Calls the page's edit with no reminder to start from, which makes it an addition. The
           // cast holds because this row's open makes a RemindersScreen.
           test::finish(static_cast<RemindersScreen*>(page)->edit(std::nullopt));
         },
     .stored = reminders},
    {.name = "ShopLogoRemove",
     .prepare = [](Settings settings) { ASSERT_TRUE(ShopLogo(settings).save(u"shop1"_s, onePixelPng)); },
     .open = [](UserPrompts& prompts, AppPreferences&) { return shopLogoCard(prompts); },
     .fire = [](QWidget* page) { QTest::mouseClick(test::buttonOf(page, "Remove"_tr), Qt::LeftButton); },
     .stored = logoStored},
    {.name = "ShopLogoAdd",
     .open = logoCardChoosingAPicture,
     .fire =
         [](QWidget* page) {
           QTest::mouseClick(test::buttonOf(page, "Add logo"_tr), Qt::LeftButton);
           // Keeps the event loop running for 20 ms so that work begun by the click can go on,
           // beyond the few passes of settle() that follow.
           QTest::qWait(20);
         },
     .stored = logoStored},
    {.name = "ReminderWordingSaved",
     .open = receiptSettings,
     .fire =
         [](QWidget* page) {
           // Sets the full text on both tries, so the retry does not depend on the editor having
           // kept it.
           firstWording(page)->findChild<QPlainTextEdit*>()->setPlainText(u"Salaam @name, your qist is due."_s);
           QTest::mouseClick(test::buttonOf(firstWording(page), "Save"_tr), Qt::LeftButton);
         },
     .stored = ownWording,
     .box = "shop_extras"},
    {.name = "ReminderWordingMadeStandard",
     .prepare = [](Settings) { shopTemplates().save(MessageTemplates::kinds.front(), u"Salaam @name."_s); },
     .open = receiptSettings,
     .fire =
         [](QWidget* page) {
           // Here ownWording() should go from "Salaam @name." to "standard", but only on the
           // second try.
           QTest::mouseClick(test::buttonOf(firstWording(page), "Use the standard wording"_tr), Qt::LeftButton);
         },
     .stored = ownWording,
     .box = "shop_extras"},
    {.name = "ReceiptFieldSwitch",
     .open = receiptSettings,
     .fire = [](QWidget* page) { flip(page, "brand"_tr); },
     .stored = showsBrand,
     .shows =
         [](QWidget* page) {
           // Reads the switch itself and not the setting, so a switch left in its new position
           // after a failed write is noticed.
           return QString::number(static_cast<ReceiptSettingsScreen*>(page)->switchOf(u"brand"_s)->isChecked());
         }},
    {.name = "ReceiptFieldBox",
     .open = documentSettings,
     .fire = [](QWidget* page) { brandBox(page)->click(); },
     .stored = showsBrand,
     .shows = [](QWidget* page) { return QString::number(brandBox(page)->isChecked()); }},
    {.name = "InvoiceStyle",
     .open = receiptSettings,
     .fire =
         [](QWidget* page) {
           // The tiles are drawn within one widget, so the click carries a position: the centre of
           // the second tile. It has to be a style other than the stored one, or the retry would
           // change nothing.
           QTest::mouseClick(styleTiles(page), Qt::LeftButton, {}, styleTiles(page)->tile(1).center().toPoint());
         },
     .stored = [](Settings settings) { return ReceiptSettings(settings).invoiceStyle(); },
     .shows = [](QWidget* page) { return QString::number(int(styleTiles(page)->chosen())); }},
    {.name = "InvoiceAccent",
     .open = documentSettings,
     .fire = pickSecondColour,
     .stored = [](Settings settings) { return QString::number(ReceiptSettings(settings).invoiceAccent()); },
     .shows = [](QWidget* page) { return QString::number(swatches(page)->chosen()); }},
};

/// A page over the settings, which puts the language and the amount format back as they were when it goes.
class SettingsPageWrite : public FailedWrite {
protected:
  // The language and the amount format belong to the whole process, so a change left behind would
  // reach the tests after this one. The page goes first, so that it does not have to follow the
  // change back.
  ~SettingsPageWrite() override {
    page.reset();
    AppLocalizer::setLanguage(language);
    PkrFormatter::setUsesLacCrore(lacCrore);
    settle();
  }

  // The settings come before the preferences made over them, and both before the page, which may
  // use them until it is destroyed.
  Settings settings{shop.box(boxes::settings)};
  AppPreferences preferences{settings};
  // Read while the fixture is being built, before a test can change it; the same goes for the
  // amount format below.
  Language language = AppLocalizer::language();
  bool lacCrore = PkrFormatter::usesLacCrore();
  std::unique_ptr<QWidget> page;
};

class SettingsWrite : public SettingsPageWrite, public testing::WithParamInterface<SettingsAction> {};

// A failed write keeps the settings and what the page shows of them, and the same action then writes.
TEST_P(SettingsWrite, KeepsTheSettingsAndTheActionWritesOnTheNextTry) {
  const SettingsAction& action = GetParam();
  if (action.prepare) action.prepare(settings);
  page.reset(action.open(shop.prompts, preferences));
  page->resize(1300, 900);
  page->show();
  settle();
  const QString before = action.stored(settings);
  // Stays empty for an action with nothing to compare on the page, and the check on it is then
  // skipped.
  const QString shown = action.shows ? action.shows(page.get()) : QString();
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(QString::fromUtf8(action.box));
  action.fire(page.get());
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(action.stored(settings), before);
  if (action.shows) EXPECT_EQ(action.shows(page.get()), shown) << "the page shows a choice not stored";

  // Counted again so that the error told for the first try is not held against the second.
  const size_t retried = shop.prompts.toasts.size();
  // The retry also tests that the page went back. A switch stored as on and left off after the
  // failure would turn on again with this click, and the stored value would equal before.
  action.fire(page.get());
  settle();
  EXPECT_NE(action.stored(settings), before) << "the page no longer writes";
  // A toast that reports success is welcome here; an error is not.
  for (size_t each = retried; each < shop.prompts.toasts.size(); ++each)
    EXPECT_NE(shop.prompts.toasts[each].kind, ToastKind::error) << shop.prompts.toasts[each].message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(, SettingsWrite, testing::ValuesIn(settingsActions),
                         [](const testing::TestParamInfo<SettingsAction>& info) { return info.param.name; });

class DisplayWrite : public SettingsPageWrite {
protected:
  DisplayWrite() {
    page.reset(displaySettings(shop.prompts, preferences));
    page->resize(1300, 900);
    page->show();
    settle();
  }
};

// A display choice is taken at once and then stored: one whose write fails holds for this run only, and says so.
TEST_F(DisplayWrite, AChoiceThatCannotBeStoredIsToldAndHoldsForThisRunOnly) {
  const QString format = settings.get(setting::amountFormat);
  const QString lang = settings.get(setting::lang);
  size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"settings"_s);
  // Taps the format that is not in force, since tapping the current one might write nothing. With
  // lac and crore in use, that is "Full amount".
  tap(page.get(), PkrFormatter::usesLacCrore() ? "Full amount"_tr : "Lac / Crore"_tr);
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(settings.get(setting::amountFormat), format);

  toasts = shop.prompts.toasts.size();
  // Armed a second time because the first failure was spent on the amount format.
  failNextWriteOf(u"settings"_s);
  tap(page.get(), AppLocalizer::language() == Language::romanUrdu ? "English"_tr : "Roman Urdu"_tr);
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(settings.get(setting::lang), lang);
}

class ProductFormWrite : public FailedWrite {
protected:
  ProductFormWrite() {
    page = std::make_unique<DesktopProductFormPage>(
        DesktopProductFormPage::Services{
            .catalog = catalog, .stock = stock, .prompts = shop.prompts, .sync = sync, .back = [this] { ++left; }},
        u"shop1"_s, std::nullopt, false);
    page->resize(1360, 900);
    page->show();
    settle();
  }

  // The catalog takes the stock book and the page takes both, so they are declared in that order.
  StockBook stock{shop.dovra, shop.prompts, sync};
  ProductCatalog catalog{stock, shop.prompts, sync};
  std::unique_ptr<DesktopProductFormPage> page;
  // Goes up each time the form calls back, so 0 after a failed save means that the form was not
  // left.
  int left = 0;
};

TEST_F(ProductFormWrite, AFailedSaveKeepsTheFormAndTheNextSaveWrites) {
  QTest::keyClicks(page->input(ProductInput::name), u"Fast charger 25W"_s);
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"products"_s);
  page->saveButton()->click();
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_TRUE(shop.box(boxes::products).isEmpty());
  EXPECT_EQ(left, 0);
  EXPECT_EQ(page->input(ProductInput::name)->text(), u"Fast charger 25W"_s);

  page->saveButton()->click();
  settle();
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Product added"_s);
  // One product and not two: the failed try left nothing behind for the second to add to.
  EXPECT_EQ(shop.box(boxes::products).length(), 1);
}

// The fields the form hides are stored when the dialog is saved: a save that fails keeps the dialog and its choice.
TEST_F(ProductFormWrite, FieldsNotStoredKeepTheDialogAndTheFieldsShown) {
  QTest::mouseClick(test::buttonOf(page.get(), "Fields"_tr), Qt::LeftButton);
  settle();
  // The dialog is reached as the application's modal widget. The cast gives null both when there
  // is none and when it is of another type, so one assertion covers both.
  auto* dialog = dynamic_cast<ui::DialogFrame*>(QApplication::activeModalWidget());
  ASSERT_TRUE(dialog);
  ui::Switch* field = nullptr;
  for (auto* each : test::widgetsOf<ui::Switch>(dialog)) {
    // The loop runs on, so the last fitting switch is taken. A disabled one would not take the
    // click, and one already off would show a field instead of hiding it.
    if (each->isEnabled() && each->isChecked()) field = each;
  }
  ASSERT_TRUE(field);
  QTest::mouseClick(field, Qt::LeftButton);
  // Reads storage on each call, so the same lambda gives the fields hidden before, after the
  // failure and after the retry.
  const auto hidden = [&] { return FormFields::hidden(shop.dovra, u"shop1"_s, FormFields::productForm); };
  const QStringList before = hidden();
  const size_t toasts = shop.prompts.toasts.size();
  failNextWriteOf(u"shop_extras"_s);
  dialog->confirmButton()->click();
  settle();
  expectToldAsFailedSince(toasts);
  EXPECT_EQ(hidden(), before);
  ASSERT_TRUE(dialog->isVisible()) << "the dialog stays for another try";
  EXPECT_FALSE(field->isChecked());

  dialog->confirmButton()->click();
  settle();
  // The choice kept in the dialog is what gets stored: if no field was hidden before, one is now.
  EXPECT_EQ(hidden().size(), before.size() + 1);
}

/// The pages before a shop is open, against a server of their own, over a disk that fails on demand, with nobody
/// signed in. A page's answer comes from the server: each test waits for its toast.
class SignInWrite : protected test::FailingDisk, public testing::Test {
protected:
  // The server shop may come with an open session, which would make the later checks for a closed
  // one meaningless.
  SignInWrite() { server.session.clearSession(); }

  void failNextWriteOf(const QString& box) {
    // The restriction to one box comes first; the count then refers to the first write of that box
    // from here on.
    files.onlyOn(box);
    files.failAt(1);
  }
  /// The action just begun told its failed write as an error, nothing as done, and opened no page.
  void expectToldAsFailed() {
    // A fatal assertion leaves this helper but not the test that called it, so the checks after
    // the call still run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts().toasts.empty(); }, 30'000)) << "no toast";
    // Shows that the armed write was reached. Without it, a refusal by the server would also end
    // in an error toast and pass.
    EXPECT_TRUE(files.faulted());
    for (const Toast& toast : prompts().toasts) EXPECT_NE(toast.kind, ToastKind::success) << toast.title.toStdString();
    EXPECT_EQ(prompts().toasts.back().kind, ToastKind::error);
    EXPECT_TRUE(navigator.steps.empty());
    // Takes the failure away so that the next try can write.
    files.failAt(0);
  }
  /// The action just begun went on to `path`.
  bool opens(const QString& path) {
    // Waits for the first navigation and then compares the latest path, so going to another page
    // answers false at once. The && keeps back() from being called on an empty list.
    return QTest::qWaitFor([&] { return !navigator.steps.empty(); }, 30'000) && navigator.paths().back() == path;
  }
  static void type(ui::TextInput* field, const QString& text) {
    // Clears what the page may have filled in, so that the field ends up with exactly the text
    // typed.
    field->edit()->clear();
    QTest::keyClicks(field->edit(), text);
  }
  test::RecordingPrompts& prompts() { return server.shop.prompts; }
  qint64 stored(const auto& box) const { return server.shop.box(box).length(); }
  bool sessionOpen() const { return server.session.isLoggedIn().value(); }

  // The disk in files belongs to a base class, so it exists before the server shop built on it and
  // outlives it.
  test::ServerShop server{std::chrono::seconds(30), files};
  // The sign-in pages are built without prompts, so the recording ones are installed for the app.
  // Declared after the server, they are taken away before it goes.
  AppPromptsInstalled promptsInstalled{server.shop.prompts};
  test::RecordingNavigator navigator;
};

class SignInPageWrite : public SignInWrite, public testing::WithParamInterface<const char*> {};

// The shop, the user and their rights are stored in one commit before the session opens: a failure of any stores
// none of them and opens no session, and the next try signs in.
TEST_P(SignInPageWrite, ASignInNotStoredOpensNoSession) {
  LoginPage page;
  page.show();
  type(page.email(), server.owner.email);
  type(page.password(), server.owner.password);
  failNextWriteOf(QString::fromUtf8(GetParam()));
  QTest::mouseClick(page.submit(), Qt::LeftButton);
  expectToldAsFailed();
  EXPECT_FALSE(sessionOpen());
  EXPECT_EQ(server.session.currentUser().value(), nullptr);
  EXPECT_EQ(stored(boxes::shops), 0);
  EXPECT_EQ(stored(boxes::users), 0);
  // Looks for this one setting and not for an empty box, since the settings may hold other values.
  EXPECT_EQ(server.shop.box(boxes::settings).valueOf(setting::myPermissions.name), nullptr);

  // Nothing is typed again: the page must have kept the email and the password.
  QTest::mouseClick(page.submit(), Qt::LeftButton);
  ASSERT_TRUE(opens(route::dashboard));
  EXPECT_TRUE(sessionOpen());
  EXPECT_EQ(stored(boxes::shops), 1);
}

INSTANTIATE_TEST_SUITE_P(, SignInPageWrite, testing::Values("shops", "users", "settings"));

// The server has made the account, but without its user stored here no session opens and nobody is welcomed.
TEST_F(SignInWrite, ARegistrationNotStoredOpensNoSession) {
  RegisterPage page;
  page.show();
  type(page.name(), u"Imran"_s);
  type(page.email(), u"new@example.com"_s);
  type(page.password(), u"secret-pass"_s);
  type(page.confirmation(), u"secret-pass"_s);
  failNextWriteOf(u"users"_s);
  QTest::mouseClick(page.submit(), Qt::LeftButton);
  // This covers the welcome too, since a toast of success or an opened page would fail it.
  expectToldAsFailed();
  EXPECT_FALSE(sessionOpen());
  EXPECT_EQ(stored(boxes::users), 0);
}

// The shop the server made is stored before the session takes it: not stored, the session stays without a shop, and
// the next try takes the shop made the first time.
TEST_F(SignInWrite, AShopSetUpButNotStoredIsNotTheSessionsUntilTheNextTry) {
  // Begins with a signed-in owner who has no shop yet, the state in which the setup page is used.
  server.signIn(server.server.createOwner(u"new@example.com"_s, QString()));
  ShopSetupPage page;
  page.show();
  type(page.shopName(), u"City Mobiles"_s);
  type(page.ownerName(), u"Imran"_s);
  failNextWriteOf(u"shops"_s);
  QTest::mouseClick(page.submit(), Qt::LeftButton);
  expectToldAsFailed();
  EXPECT_EQ(server.session.shopId().value(), QString());
  EXPECT_EQ(stored(boxes::shops), 0);

  QTest::mouseClick(page.submit(), Qt::LeftButton);
  ASSERT_TRUE(opens(route::dashboard));
  // The shop now belongs to the session, and the single stored record below shows that the two
  // tries did not leave two shops here.
  EXPECT_FALSE(server.session.shopId().value().isEmpty());
  EXPECT_EQ(stored(boxes::shops), 1);
}

}  // namespace
}  // namespace kelvaro
