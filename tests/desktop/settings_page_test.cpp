/*
 * Runs the settings page and the screens it leads to inside the whole desktop program, against the
 * development server. A test signs in by storing credentials, goes to a route, waits for the page
 * to appear and then clicks and types as a user would. Results are read back from the shop's boxes
 * through newly made settings objects, so what is checked is what was stored and not what a widget
 * still holds. Parts are built late and rebuilt on changes, so most lookups wait for a widget
 * before using it. Dialogs and sheets are answered by a callback that has to be registered before
 * the call that opens them.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "core/access/access.h"
#include "core/interaction/sync_trigger.h"
#include "core/navigation/module_catalog.h"
#include "core/navigation/routes.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/settings/app_preferences.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "data/models/shop_model.h"
#include "desktop/desktop_fixture.h"
#include "desktop/settings/desktop_settings_page.h"
#include "desktop/settings/invoice_style_picker.h"
#include "desktop/settings/message_templates_panel.h"
#include "desktop/settings/profile_screen.h"
#include "desktop/settings/receipt_settings_screen.h"
#include "desktop/settings/reminders_screen.h"
#include "desktop/settings/reset_data_screen.h"
#include "l10n/app_localizer.h"
#include "modules/settings/message_templates.h"
#include "modules/settings/receipt_settings.h"
#include "modules/settings/shop_logo.h"
#include "platform/clock.h"
#include "support/dialog_closer.h"
#include "support/finish.h"
#include "ui/feedback/bottom_sheet.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/check_row.h"
#include "ui/kit/chip.h"
#include "ui/kit/controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/field.h"
#include "ui/kit/style_tiles.h"
#include "ui/kit/swatches.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// The settings page of a shop on the development server, signed in as its owner or as a cashier.
class SettingsPage : public test::DesktopFixture {
protected:
  // The account made on the server is the shop's owner whatever the role is; only the stored role
  // differs. The program picks the credentials up by itself, and the wait ends when it has reached
  // the dashboard. A failed assertion here leaves only this helper, not the test that called it.
  void signInAs(const QString& role) {
    owner = server.createOwner(u"owner@example.com"_s);
    credentials.write(u"kvr_jwt_token"_s, owner.token);
    credentials.write(u"kvr_user_id"_s, owner.userId);
    credentials.write(u"kvr_shop_id"_s, owner.shopId);
    credentials.write(u"kvr_role"_s, role);
    ASSERT_TRUE(waitUntil([&] { return path() == route::dashboard && app->shell(); }));
  }
  // Returns null if the page does not appear in time. The expectation records that but does not
  // stop the test, so callers assert on the result before they use it.
  DesktopSettingsPage* open(const QString& route = route::settings) {
    router->go(route);
    auto* page = waitFor<DesktopSettingsPage>();
    EXPECT_NE(page, nullptr);
    return page;
  }
  static QStringList sectionsOf(const DesktopSettingsPage& page) {
    QStringList ids;
    for (const auto& section : DesktopSettingsPage::sections(Services::find<AuthService>().isOwner())) {
      ids.push_back(section.id);
    }
    Q_UNUSED(page);
    return ids;
  }
  // Finds the first visible button with exactly this text. Hidden buttons are passed over, so null
  // means that the user is not offered it.
  static QAbstractButton* button(const QWidget* page, const QString& label) {
    for (auto* each : page->findChildren<QAbstractButton*>()) {
      if (each->isVisible() && each->text() == label) return each;
    }
    return nullptr;
  }
  // Compares the whole text of each visible label, so part of a sentence does not count as said.
  static bool says(const QWidget* page, const QString& text) {
    const auto labels = page->findChildren<QLabel*>();
    return std::ranges::any_of(labels,
                               [&](const QLabel* label) { return label->isVisible() && label->text() == text; });
  }
  // Reads the box again on each call. Tests use this to compare the shop before and after a save,
  // so the result should not be kept across one.
  std::shared_ptr<const ShopModel> shop() const {
    return Services::find<DovraService>().box(boxes::shops).get(owner.shopId);
  }

  // Filled by signInAs(); its ids and token mean nothing before that.
  test::DevServer::Account owner;
};

TEST_F(SettingsPage, ACashierSeesFourSectionsAndTheShopAsLines) {
  signInAs(user_role::cashier);
  DesktopSettingsPage* page = open();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(sectionsOf(*page), (QStringList{u"profile"_s, u"shop"_s, u"documents"_s, u"display"_s}));
  page->select(u"modules"_s);
  EXPECT_EQ(page->shownSection(), u"profile"_s) << "a section the user may not see opens the first";
  page->select(u"shop"_s);
  // The section fills in after it is selected, so the first of its lines is waited for and the
  // others are read at once.
  EXPECT_TRUE(waitUntil([&] { return says(page, u"City: "_s + shop()->city); }, 5000));
  // A shop without a phone number shows a dash in its place.
  EXPECT_TRUE(says(page, u"Phone: —"_s));
  EXPECT_FALSE(button(page, u"Save shop details"_s));
  EXPECT_FALSE(says(page, u"Customer credit limits"_s));
}

TEST_F(SettingsPage, ItsPartsAreMadeWhenShownAndAgainForEachChangeBetweenTheSideListAndTheChips) {
  signInAs(user_role::owner);
  AppPreferences preferences{Settings(Services::find<DovraService>().box(boxes::settings))};
  // Made directly and not through the router, so the test can look at it before it is shown and
  // can set its width itself.
  DesktopSettingsPage page(preferences, prompts, u"data"_s);
  // The parts have no meta-object of their own.
  const auto count = [&]<class Part>(Part*) {
    const auto widgets = page.findChildren<QWidget*>();
    return std::ranges::count_if(widgets, [](QWidget* widget) { return dynamic_cast<Part*>(widget) != nullptr; });
  };
  const auto resets = [&] { return count(static_cast<ResetDataScreen*>(nullptr)); };
  const auto chips = [&] { return count(static_cast<ui::ChipView*>(nullptr)); };
  EXPECT_EQ(resets(), 0) << "a hidden page counts no records";

  page.resize(1360, 840);
  page.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(page.shownSection(), u"data"_s);
  EXPECT_EQ(resets(), 1);
  EXPECT_EQ(chips(), 0);
  // At 700 pixels the side list gives way to chips, one for each section an owner has; back at
  // 1360 there are none. The swap may happen after the resize returns, hence the waits.
  page.resize(700, 840);
  EXPECT_TRUE(waitUntil([&] { return chips() == qsizetype(DesktopSettingsPage::sections(true).size()); }));
  page.resize(1360, 840);
  EXPECT_TRUE(waitUntil([&] { return chips() == 0; }));
  // The section shown outlives both rebuilds of the layout.
  EXPECT_EQ(page.shownSection(), u"data"_s);
}

TEST_F(SettingsPage, OnlyWhoMayEditTheShopChangesItsLogo) {
  signInAs(user_role::cashier);
  const QByteArray png = QByteArray::fromBase64(
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
  // A logo is stored first, so the section has one to change or remove and must not offer to add
  // one.
  ASSERT_TRUE(ShopLogo(Settings(Services::find<DovraService>().box(boxes::settings))).save(owner.shopId, png));
  for (const bool mayEdit : {false, true}) {
    SCOPED_TRACE(mayEdit ? "with settings.edit" : "without it");
    // The rights are set before the page opens, as its buttons depend on them. The role stays
    // cashier in both passes, so only the right to edit can make the difference.
    Access::remember(owner.userId,
                     mayEdit ? QStringList{u"settings.view"_s, u"settings.edit"_s} : QStringList{u"settings.view"_s});
    DesktopSettingsPage* page = open();
    ASSERT_NE(page, nullptr);
    page->select(u"shop"_s);
    ASSERT_TRUE(waitUntil([&] { return says(page, u"Shop logo"_s); }, 5000));
    EXPECT_EQ(button(page, u"Change logo"_s) != nullptr, mayEdit);
    EXPECT_EQ(button(page, u"Remove"_s) != nullptr, mayEdit);
    EXPECT_FALSE(button(page, u"Add logo"_s));
    // Leaves the page, so that the next pass opens it again under the other rights.
    router->go(route::dashboard);
    ASSERT_TRUE(waitUntil([&] { return path() == route::dashboard; }));
  }
}

TEST_F(SettingsPage, TheOwnersModuleSwitchesAreStoredOnlyWhenSavedAndTheSidebarFollows) {
  signInAs(user_role::owner);
  DesktopSettingsPage* page = open(route::settingsShopDetails);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->shownSection(), u"shop"_s);
  EXPECT_TRUE(waitUntil([&] { return button(page, u"Save shop details"_s) != nullptr; }, 5000));

  page->select(u"modules"_s);
  QCheckBox* repairs = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        for (auto* box : page->findChildren<QCheckBox*>()) {
          // The module's own switch comes before the one of its page of the same name.
          if (!repairs && box->isVisible() && box->text() == u"Repairs") repairs = box;
        }
        return repairs != nullptr;
      },
      5000));
  ASSERT_TRUE(repairs->isChecked());
  // A check box takes clicks only on its box and label, and the centre of a wide one can lie
  // beyond both. Eight pixels from the left edge lands on the box.
  QTest::mouseClick(repairs, Qt::LeftButton, {}, QPoint(8, repairs->height() / 2));
  EXPECT_FALSE(repairs->isChecked());
  EXPECT_FALSE(shop()->enabledModules) << "the switches alone store nothing";

  QTest::mouseClick(button(page, u"Save modules"_s), Qt::LeftButton);
  // Unset until the first save, so its presence alone shows that the button stored something.
  ASSERT_TRUE(shop()->enabledModules);
  EXPECT_FALSE(shop()->moduleEnabled(module_key::repairs));
  // Only the module's switch was touched, yet its page goes off with it.
  EXPECT_FALSE(shop()->pageEnabled(page_key::repairsList, module_key::repairs));
  EXPECT_EQ(prompts.toastTitles().back(), u"Modules updated"_s);
}

TEST_F(SettingsPage, AChangeOfLanguageComesBackOnTheDisplaySection) {
  signInAs(user_role::owner);
  // As the program's window does, every page is made again after the change.
  const Connection rebuild = parts.preferences->rebuildRequested().connect([this] { app->rebuildPages(); });
  DesktopSettingsPage* page = open();
  ASSERT_NE(page, nullptr);
  page->select(u"display"_s);
  QAbstractButton* urdu = nullptr;
  // The condition stores the button as it finds it, so the click below uses the one that ended the
  // wait.
  ASSERT_TRUE(waitUntil([&] { return (urdu = button(page, u"اردو"_s)) != nullptr; }, 5000));
  QTest::mouseClick(urdu, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] {
    // The old page may be gone by now, so its address is only compared and nothing is read through
    // it.
    auto* rebuilt = shown<DesktopSettingsPage>();
    return rebuilt && rebuilt != page && AppLocalizer::language() == Language::urdu;
  }));
  EXPECT_EQ(shown<DesktopSettingsPage>()->shownSection(), u"display"_s);
  EXPECT_EQ(Settings(Services::find<DovraService>().box(boxes::settings)).get(setting::lang), u"ur"_s);
  // The language belongs to the whole process. Left in Urdu, it would break later tests that look
  // for English texts.
  AppLocalizer::setLanguage(Language::english);
}

/// The screens the settings page leads to, with the helpers they need.
class SettingsScreens : public SettingsPage {
protected:
  // Gives null if the page does not appear in time, so callers assert on it first.
  template <class Page>
  Page* openRoute(const QString& route) {
    router->go(route);
    return waitFor<Page>();
  }
  // Made anew on each call over the stored settings, so it sees what an editor on the page has
  // just saved.
  MessageTemplates templates() const { return MessageTemplates(Services::find<DovraService>(), noSync, owner.shopId); }
  /// The editor of the loan reminder.
  static MessageTemplateEditor* loanEditor(const QWidget* page) {
    // The editors are told apart by the label inside them. That label has to be visible, so the
    // page must be showing.
    for (auto* widget : page->findChildren<QWidget*>()) {
      auto* editor = dynamic_cast<MessageTemplateEditor*>(widget);
      if (editor && says(editor, u"Loan reminder"_s)) return editor;
    }
    return nullptr;
  }

  // MessageTemplates asks for something to trigger a sync with; here the trigger does nothing, so
  // saving a wording starts none.
  struct NoSync final : SyncTrigger {
    void triggerSync() override {}
  };
  // Mutable because templates() is const and still has to hand it on.
  mutable NoSync noSync;
};

TEST_F(SettingsScreens, TheDocumentsSectionOffersTheStylePickerAndTheWayToTheWordings) {
  signInAs(user_role::owner);
  auto* page = open();
  ASSERT_NE(page, nullptr);
  page->select(u"documents"_s);
  ASSERT_TRUE(waitUntil([&] { return button(page, u"Edit reminder messages"_s) != nullptr; }, 5000));
  EXPECT_TRUE(says(page, u"Invoice style"_s));

  InvoiceStylePicker* picker = nullptr;
  for (auto* widget : page->findChildren<QWidget*>()) {
    if (!picker) picker = dynamic_cast<InvoiceStylePicker*>(widget);
  }
  ASSERT_NE(picker, nullptr);
  // The third tile, index 2, is the one stored as "bold".
  QTest::mouseClick(picker->tiles(), Qt::LeftButton, {}, picker->tiles()->tile(2).center().toPoint());
  // Eighteen pixels from the right edge falls on the last swatch, which is why the last accent is
  // expected below.
  QTest::mouseClick(picker->swatches(), Qt::LeftButton, {},
                    QPoint(picker->swatches()->width() - 18, picker->swatches()->height() / 2));
  const ReceiptSettings stored{Settings(Services::find<DovraService>().box(boxes::settings))};
  EXPECT_EQ(stored.invoiceStyle(), u"bold"_s);
  EXPECT_EQ(stored.invoiceAccent(), ReceiptSettings::accents.back());

  QTest::mouseClick(button(page, u"Preview invoice"_s), Qt::LeftButton);
  EXPECT_EQ(prompts.toastTitles().back(), u"Nothing to preview"_s) << "no record of this shop, whatever others hold";

  QTest::mouseClick(button(page, u"Edit reminder messages"_s), Qt::LeftButton);
  EXPECT_TRUE(waitUntil([&] { return path() == route::settingsReceipt; }, 5000));
}

TEST_F(SettingsScreens, TheOwnersWordingIsSavedAndGoesBackToTheStandardOne) {
  signInAs(user_role::owner);
  auto* page = openRoute<ReceiptSettingsScreen>(route::settingsReceipt);
  ASSERT_NE(page, nullptr);
  MessageTemplateEditor* editor = loanEditor(page);
  ASSERT_NE(editor, nullptr);
  QAbstractButton* save = button(editor, u"Save"_s);
  QAbstractButton* standard = button(editor, u"Use the standard wording"_s);
  // Nothing has been edited and the standard wording is already in use, so neither button has
  // anything to do.
  EXPECT_FALSE(save->isEnabled());
  EXPECT_FALSE(standard->isEnabled());

  // A placeholder takes the place of what is selected.
  editor->edit()->setPlainText(u"Salam CUSTOMER, @amount is due at @shop."_s);
  QTextCursor cursor = editor->edit()->textCursor();
  // "Salam " takes positions 0 to 5, and CUSTOMER has eight letters, so the selection runs from 6
  // to 14. The placeholder button then replaces exactly that word.
  cursor.setPosition(6);
  cursor.setPosition(14, QTextCursor::KeepAnchor);
  editor->edit()->setTextCursor(cursor);
  QTest::mouseClick(button(editor, u"Customer name"_s), Qt::LeftButton);
  EXPECT_EQ(editor->edit()->toPlainText(), u"Salam @name, @amount is due at @shop."_s);
  EXPECT_TRUE(save->isEnabled());
  QTest::mouseClick(save, Qt::LeftButton);
  EXPECT_EQ(templates().custom(MessageKind::loan), u"Salam @name, @amount is due at @shop."_s);
  EXPECT_TRUE(editor->showsOwnTag());
  EXPECT_EQ(prompts.toastTitles().back(), u"Loan reminder"_s);

  QTest::mouseClick(standard, Qt::LeftButton);
  // Going back removes the stored wording instead of saving a copy of the standard text, so the
  // owner's own tag goes as well.
  EXPECT_EQ(templates().custom(MessageKind::loan), std::nullopt);
  EXPECT_EQ(editor->edit()->toPlainText(), MessageTemplates::defaultText(MessageKind::loan));
  EXPECT_FALSE(editor->showsOwnTag());
  EXPECT_FALSE(standard->isEnabled());
}

TEST_F(SettingsScreens, WithoutTheRightToEditSettingsTheWordingsStayAsTheyAre) {
  signInAs(user_role::cashier);
  // Set after signing in, since the rights are kept under the user's id, which is known only then.
  Access::remember(owner.userId, QStringList{u"settings.view"_s});
  auto* page = openRoute<ReceiptSettingsScreen>(route::settingsReceipt);
  ASSERT_NE(page, nullptr);
  MessageTemplateEditor* editor = loanEditor(page);
  ASSERT_NE(editor, nullptr);
  editor->edit()->setPlainText(u"Pay now, @name."_s);
  // The button can be pressed even without the right. The refusal comes on saving, as a message,
  // and nothing is stored.
  QTest::mouseClick(button(editor, u"Save"_s), Qt::LeftButton);
  EXPECT_EQ(templates().custom(MessageKind::loan), std::nullopt);
  EXPECT_EQ(prompts.toasts.back().message, Access::deniedMessage());
}

TEST_F(SettingsScreens, TheReceiptSwitchesBelongToTheMachine) {
  signInAs(user_role::owner);
  auto* page = openRoute<ReceiptSettingsScreen>(route::settingsReceipt);
  ASSERT_NE(page, nullptr);
  ui::Switch* imei = page->switchOf(u"imei"_s);
  ASSERT_TRUE(imei->isChecked());
  QTest::mouseClick(imei, Qt::LeftButton);
  // One click is enough: the switch writes to the settings box at once, with no save button in
  // between.
  EXPECT_FALSE(Settings(Services::find<DovraService>().box(boxes::settings)).get(setting::receiptShow(u"imei"_s)));
}

TEST_F(SettingsScreens, AReminderIsAddedEditedSwitchedOffDeletedAndKept) {
  signInAs(user_role::owner);
  auto* page = openRoute<RemindersScreen>(route::settingsNotifications);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(says(page, u"No custom reminders yet.\nTap Add to create one."_s));

  const auto fillSheet = [](const QString& title) {
    // The title is captured by value because the callback runs after fillSheet has returned. The
    // sheet's button is named differently for a new reminder and for an edited one, so both names
    // are tried.
    test::answerOpenDialog([title](QDialog& sheet) {
      type(sheet.findChildren<QLineEdit*>().front(), title);
      QAbstractButton* submit = button(&sheet, u"Add Reminder"_s);
      QTest::mouseClick(submit ? submit : button(&sheet, u"Save Changes"_s), Qt::LeftButton);
    });
  };
  fillSheet(u"Pay the rent"_s);
  // No index means a new reminder; edit(0) further down opens the first one in the list.
  test::finish(page->edit(std::nullopt));
  ASSERT_EQ(page->settings().customReminders().size(), 1u);
  // A copy, so its id can be compared after the reminder has been edited.
  const Json added = page->settings().customReminders().front();
  EXPECT_EQ(added["title"], "Pay the rent");
  // Only the title was typed. The text and the hour of 9 are what the sheet fills in by itself.
  EXPECT_EQ(added["body"], "You have a scheduled reminder");
  EXPECT_EQ(added["hour"], 9);
  EXPECT_TRUE(added.contains("weekday") && added.contains("monthDay"));

  // Switched off first, since otherwise the check that an edit switches it on again would pass
  // without the edit doing anything.
  page->settings().toggleCustomReminder(0, false);
  fillSheet(u"Pay the shop rent"_s);
  test::finish(page->edit(0));
  const Json edited = page->settings().customReminders().front();
  EXPECT_EQ(edited["title"], "Pay the shop rent");
  EXPECT_EQ(edited["id"], added["id"]);
  EXPECT_EQ(edited["enabled"], true) << "an edited reminder is on again";

  page->settings().toggleCustomReminder(0, false);
  // A second settings object over the same box plays the part of a restart: it can know only what
  // was stored.
  ReminderSettings afterRestart(Settings(Services::find<DovraService>().box(boxes::settings)));
  ASSERT_EQ(afterRestart.customReminders().size(), 1u);
  EXPECT_EQ(afterRestart.customReminders().front()["enabled"], false);

  ASSERT_TRUE(waitUntil([&] { return button(page, u"Delete"_s) != nullptr; }, 5000));
  QTest::mouseClick(button(page, u"Delete"_s), Qt::LeftButton);
  EXPECT_TRUE(page->settings().customReminders().empty());
  EXPECT_TRUE(
      ReminderSettings(Settings(Services::find<DovraService>().box(boxes::settings))).customReminders().empty());
}

TEST_F(SettingsScreens, TheReminderSheetKeepsItsButtonInReachAndItsHeadingClearOfTheHandle) {
  signInAs(user_role::owner);
  auto* page = openRoute<RemindersScreen>(route::settingsNotifications);
  ASSERT_NE(page, nullptr);
  // Always in the future, and with a day and a month of one digit each, so a leading zero would
  // show up in the text.
  const QDate chosen(Clock::today().date().year() + 1, 1, 5);
  for (const QSize size : {QSize(1366, 768), QSize(1024, 640)}) {
    page->window()->resize(size);
    QCoreApplication::processEvents();
    // Filled by the callback and checked after finish(), so a failure can be reported with the
    // size it happened at. The three are reset for each size.
    QString shownDate;
    std::vector<bool> inReach;
    int headingTop = -1;
    test::answerOpenDialog([&](QDialog& sheet) {
      // As in count above, the pointer passed in is null and only names the type; the first child
      // of that type is returned.
      const auto find = [&sheet]<class Widget>(Widget*) -> Widget* {
        for (auto* child : sheet.findChildren<QWidget*>()) {
          if (auto* typed = dynamic_cast<Widget*>(child)) return typed;
        }
        return nullptr;
      };
      auto* choice = find(static_cast<ui::SegmentedChoice*>(nullptr));
      const QLabel* heading = nullptr;
      for (auto* label : sheet.findChildren<QLabel*>()) {
        if (label->text() == u"New Reminder"_s) heading = label;
      }
      // Stays -1 without a heading, so the check against the handle does not pass by accident.
      headingTop = heading ? heading->mapTo(&sheet, QPoint(0, 0)).y() : -1;
      // Weekly, Monthly and Once, the tallest.
      for (const int segment : {1, 2, 3}) {
        // The choice has four segments of equal width, and the middle of segment n lies at (2n +
        // 1) / 8 of the whole: 3/8 for Weekly, 5/8 for Monthly and 7/8 for Once.
        QTest::mouseClick(choice, Qt::LeftButton, {},
                          QPoint(choice->width() * (2 * segment + 1) / 8, choice->height() / 2));
        // Gives the sheet time to take its new height before the button is measured.
        QTest::qWait(20);
        QAbstractButton* submit = button(&sheet, u"Add Reminder"_s);
        const QRect box(submit->mapTo(&sheet, QPoint(0, 0)), submit->size());
        // In reach means three things at once: the button lies within the sheet, the sheet does
        // not end below the window, and some of the button is really visible.
        inReach.push_back(sheet.rect().contains(box) &&
                          sheet.geometry().bottom() <= page->window()->geometry().bottom() &&
                          !submit->visibleRegion().isEmpty());
      }
      auto* date = find(static_cast<ui::DateInput*>(nullptr));
      ASSERT_NE(date, nullptr);
      date->pick();
      const auto shownPicker = [] {
        // The picker is a window of its own and not a child of the sheet, so it is looked for
        // among the top-level widgets.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
          if (dynamic_cast<ui::DialogFrame*>(widget) && widget->isVisible()) return true;
        }
        return false;
      };
      EXPECT_TRUE(QTest::qWaitFor(shownPicker));
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* picker = dynamic_cast<ui::DialogFrame*>(widget);
        if (!picker || !picker->isVisible()) continue;
        picker->findChild<QCalendarWidget*>()->setSelectedDate(chosen);
        picker->accept();
      }
      // The result of the wait is dropped on purpose: the text is compared after the sheet has
      // closed, and that check reports a wrong date.
      static_cast<void>(QTest::qWaitFor([&] { return date->edit()->text() == u"5/1/%1"_s.arg(chosen.year()); }));
      shownDate = date->edit()->text();
      // Closes the sheet without submitting, which lets the edit() below finish and must leave no
      // reminder behind.
      sheet.reject();
    });
    test::finish(page->edit(std::nullopt));
    // One entry for each segment tried. If the callback never ran, the list would be empty and
    // this would fail too.
    EXPECT_EQ(inReach, std::vector<bool>(3, true)) << "at " << size.width() << " x " << size.height();
    EXPECT_GE(headingTop, ui::BottomSheet::handleRoom) << "below the drag handle";
    EXPECT_EQ(shownDate, u"5/1/%1"_s.arg(chosen.year())) << "no leading zeros";
  }
  EXPECT_TRUE(page->settings().customReminders().empty()) << "closed without submitting";
}

TEST_F(SettingsScreens, AReminderThatCameDueWhileTheProgramWasClosedShowsOnceUntilDismissed) {
  // Prepared before signing in, so the reminder is already overdue when the program starts to look
  // for due ones.
  Settings settings(Services::find<DovraService>().box(boxes::settings));
  // A daily reminder at 00:00 falls due at least once in any 25 hours, whatever the time of the
  // run. At 00:30 the span reaches back to 23:30 two days before and holds two midnights, and
  // still a single toast is expected.
  settings.put(setting::remindersShownUntil, OptionalText((Clock::now() - std::chrono::hours(25)).toIso8601String()));
  ReminderSettings(settings).addCustomReminder({{"title", "Pay the rent"},
                                                {"body", "Before noon"},
                                                {"frequency", "daily"},
                                                {"hour", 0},
                                                {"minute", 0},
                                                {"enabled", true}});
  signInAs(user_role::owner);
  const auto shown = [&] {
    return std::ranges::count_if(prompts.toasts, [](const Toast& toast) { return toast.title == u"Pay the rent"_s; });
  };
  ASSERT_TRUE(waitUntil([&] { return shown() > 0; }, 5000));
  const auto toast =
      std::ranges::find_if(prompts.toasts, [](const Toast& each) { return each.title == u"Pay the rent"_s; });
  EXPECT_EQ(toast->message, u"Before noon"_s);
  EXPECT_TRUE(toast->action.has_value()) << "stays until dismissed";
  // Opening the reminders screen must not bring the same reminder up a second time.
  router->go(route::settingsNotifications);
  waitFor<RemindersScreen>();
  EXPECT_EQ(shown(), 1);
}

TEST_F(SettingsScreens, TheOwnerClearsTheChosenTablesAfterTypingReset) {
  signInAs(user_role::owner);
  auto* page = open();
  ASSERT_NE(page, nullptr);
  page->select(u"data"_s);
  // Once the page has its width, and has laid itself out for it.
  QTest::qWait(100);
  ResetDataScreen* reset = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        for (auto* widget : page->findChildren<QWidget*>()) {
          if ((reset = dynamic_cast<ResetDataScreen*>(widget))) return true;
        }
        return false;
      },
      5000));
  // With no table chosen there is nothing to clear, so the button waits for the first choice.
  EXPECT_FALSE(reset->clearButton()->isEnabled());
  QTest::mouseClick(reset->cellOf(ResetTable::accounts), Qt::LeftButton);
  EXPECT_EQ(reset->chosen(), std::vector{ResetTable::accounts});
  EXPECT_TRUE(reset->clearButton()->isEnabled());

  test::answerOpenDialog([](QDialog& dialog) {
    auto* field = dialog.findChild<QLineEdit*>();
    // Typed in small letters and with a space at the end: the field turns it into capitals, and
    // the space does not keep the button from being enabled.
    QTest::keyClicks(field, u"reset "_s);
    EXPECT_EQ(field->text(), u"RESET "_s);
    auto* frame = static_cast<ui::DialogFrame*>(&dialog);
    ASSERT_TRUE(frame->confirmButton()->isEnabled());
    QTest::mouseClick(frame->confirmButton(), Qt::LeftButton);
  });
  // The callback above has to be in place first, as clearing opens the dialog and finishes only
  // once it is answered.
  test::finish(reset->clearChosen());
  EXPECT_EQ(prompts.approvalsAsked.back(), u"Clear shop data."_s);
  EXPECT_EQ(prompts.toastTitles().back(), u"Data cleared"_s);
  // A clear that succeeds also empties the choice, so a second press cannot repeat it.
  EXPECT_TRUE(reset->chosen().empty());
}

TEST_F(SettingsScreens, ACashierSeesTheTablesButCannotChoose) {
  signInAs(user_role::cashier);
  ResetDataScreen reset(prompts);
  // The cell is there to be clicked, but for a cashier the click chooses nothing, and so the
  // button stays off.
  QTest::mouseClick(reset.cellOf(ResetTable::phones), Qt::LeftButton);
  EXPECT_TRUE(reset.chosen().empty());
  EXPECT_FALSE(reset.clearButton()->isEnabled());
}

TEST_F(SettingsScreens, TheProfileIsCheckedBeforeItIsSaved) {
  signInAs(user_role::owner);
  auto* page = openRoute<ProfileScreen>(route::settingsProfile);
  ASSERT_NE(page, nullptr);
  const auto field = [&](const QString& caption) -> ui::TextInput* {
    for (auto* widget : page->findChildren<QWidget*>()) {
      auto* each = dynamic_cast<ui::TextInput*>(widget);
      // The form writes its captions in capitals, so the name is raised to match. Each call
      // searches again, and null means that no visible field has the caption.
      if (each && says(each, caption.toUpper())) return each;
    }
    return nullptr;
  };
  ASSERT_NE(field(u"Full Name"_s), nullptr);
  // Spaces alone count as no name, and the address below has no @ sign, so each field has to carry
  // its own error.
  type(field(u"Full Name"_s)->edit(), u"   "_s);
  type(field(u"Email"_s)->edit(), u"owner.example.com"_s);
  EXPECT_FALSE(page->validate());
  EXPECT_EQ(field(u"Full Name"_s)->error(), u"Name is required"_s);
  EXPECT_EQ(field(u"Email"_s)->error(), u"Enter a valid email address"_s);
  // The letter is dropped while typing, so this field needs no call to validate().
  QTest::keyClicks(field(u"Mobile Number"_s)->edit(), u"03a1"_s);
  EXPECT_FALSE(field(u"Mobile Number"_s)->edit()->text().contains(u'a'));
}

}  // namespace
}  // namespace kelvaro
