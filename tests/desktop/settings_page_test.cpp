#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>

#include "core/navigation/module_catalog.h"
#include "core/navigation/routes.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings_keys.h"
#include "data/models/shop_model.h"
#include "desktop/desktop_fixture.h"
#include "desktop/settings/desktop_settings_page.h"
#include "l10n/app_localizer.h"
#include "ui/kit/check_row.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// The settings page of a shop on the development server, signed in as its owner or as a cashier.
class SettingsPage : public test::DesktopFixture {
protected:
  void signInAs(const QString& role) {
    owner = server.createOwner(u"owner@example.com"_s);
    credentials.write(u"kvr_jwt_token"_s, owner.token);
    credentials.write(u"kvr_user_id"_s, owner.userId);
    credentials.write(u"kvr_shop_id"_s, owner.shopId);
    credentials.write(u"kvr_role"_s, role);
    ASSERT_TRUE(waitUntil([&] { return path() == route::dashboard && app->shell(); }));
  }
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
  static QAbstractButton* button(const QWidget* page, const QString& label) {
    for (auto* each : page->findChildren<QAbstractButton*>()) {
      if (each->isVisible() && each->text() == label) return each;
    }
    return nullptr;
  }
  static bool says(const QWidget* page, const QString& text) {
    const auto labels = page->findChildren<QLabel*>();
    return std::ranges::any_of(labels,
                               [&](const QLabel* label) { return label->isVisible() && label->text() == text; });
  }
  std::shared_ptr<const ShopModel> shop() const {
    return Services::find<DovraService>().box(boxes::shops).get(owner.shopId);
  }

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
  EXPECT_TRUE(waitUntil([&] { return says(page, u"City: "_s + shop()->city); }, 5000));
  EXPECT_TRUE(says(page, u"Phone: —"_s));
  EXPECT_FALSE(button(page, u"Save shop details"_s));
  EXPECT_FALSE(says(page, u"Customer credit limits"_s));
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
  QTest::mouseClick(repairs, Qt::LeftButton, {}, QPoint(8, repairs->height() / 2));
  EXPECT_FALSE(repairs->isChecked());
  EXPECT_FALSE(shop()->enabledModules) << "the switches alone store nothing";

  QTest::mouseClick(button(page, u"Save modules"_s), Qt::LeftButton);
  ASSERT_TRUE(shop()->enabledModules);
  EXPECT_FALSE(shop()->moduleEnabled(module_key::repairs));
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
  ASSERT_TRUE(waitUntil([&] { return (urdu = button(page, u"اردو"_s)) != nullptr; }, 5000));
  QTest::mouseClick(urdu, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] {
    auto* rebuilt = shown<DesktopSettingsPage>();
    return rebuilt && rebuilt != page && AppLocalizer::language() == Language::urdu;
  }));
  EXPECT_EQ(shown<DesktopSettingsPage>()->shownSection(), u"display"_s);
  EXPECT_EQ(Settings(Services::find<DovraService>().box(boxes::settings)).get(setting::lang), u"ur"_s);
  AppLocalizer::setLanguage(Language::english);
}

}  // namespace
}  // namespace kelvaro
