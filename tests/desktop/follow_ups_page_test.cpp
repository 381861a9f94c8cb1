/*
 * Drives the reminders page with simulated keys and clicks, then checks its open and done lists,
 * its subtitle, the toasts and the stored box. The fixture signs in an owner, resets the sort
 * order shared between pages, then builds and shows the page. Adding, ticking and deleting may
 * finish in later turns of the event loop, so the helpers note the counts before a click and wait
 * for them to change. Rows are addressed by position, which depends on the sort order and on the
 * clock that each add moves forward.
 */
#include "desktop/reminders/follow_ups_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>

#include "core/interaction/system_actions.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/kit/register_page.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// Opens the links asked for on paper only.
class RecordedLinks final : public SystemActions {
public:
  bool openLink(const QUrl& link) override {
    // The encoded form keeps a space as %20, so a test can compare the whole address character by
    // character.
    links.push_back(link.toString(QUrl::FullyEncoded));
    return true;
  }
  bool openFile(const QString&) override { return false; }
  bool startDetached(const QString&, const QStringList&) override { return false; }

  std::vector<QString> links;
};

/// The reminders page of the device at 1024 × 640, the owner of "shop1" signed in.
class FollowUpsPage : public testing::Test {
protected:
  FollowUpsPage() {
    test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s));
    // The order lives outside the page, so a test that changes it would otherwise hand its choice
    // to the next one.
    FollowUps::order() = ListSort::dateNewest;
    page = std::make_unique<FollowUpsScreen>(FollowUpsPageSources{
        .dovra = shop.dovra, .prompts = shop.prompts, .system = links, .customers = [](const QString&) {
          return std::vector<ui::PartyOption>();
        }});
    page->resize(1024, 640);
    page->show();
    QCoreApplication::processEvents();
  }
  // Keys are added to whatever the fields already hold, so this relies on the previous add having
  // cleared the form. After a refusal the old text is still there.
  void add(const QString& title, const QString& phone = {}, const QString& details = {}) {
    QTest::keyClicks(page->titleEdit(), title);
    if (!details.isEmpty()) QTest::keyClicks(page->detailsEdit(), details);
    if (!phone.isEmpty()) QTest::keyClicks(page->phoneEdit(), phone);
    // Both counts are taken before the click, since the page may already react while the click is
    // handled.
    const size_t listed = page->open().size();
    const size_t told = shop.prompts.toasts.size();
    QTest::mouseClick(test::buttonOf(page.get(), u"Add reminder"_s), Qt::LeftButton);
    // Listed, or refused with a toast and the form kept.
    settle([&] {
      // A toast alone does not end the wait; the title must still hold text, which tells a refusal
      // from an add that cleared the form. A title of three spaces passes, as nothing is trimmed
      // here.
      return page->open().size() != listed ||
             (shop.prompts.toasts.size() != told && !page->titleEdit()->text().isEmpty());
    });
    // A minute between reminders gives them different creation times, so sorting by date has no
    // ties.
    shop.clock.advance(std::chrono::minutes(1));
  }
  /// Lets the deferred tick and the list's refresh after a change run, however long the machine takes for them.
  static void settle(const std::function<bool()>& done) { EXPECT_TRUE(QTest::qWaitFor(done, 10'000)); }
  ui::TableView& toDo() const { return *page->view()->table()->table(); }
  ui::TableView& done() const { return *page->doneCard()->table(); }
  /// A click on the mark of the row shown at `row`.
  void tick(ui::TableView& table, int row) {
    // The middle of the row: row 1 lies at the header height plus one and a half rows. This holds
    // only while the table is not scrolled.
    const int y = ui::TableView::headerHeight + row * table.rowHeight() + table.rowHeight() / 2;
    const size_t open = page->open().size();
    QTest::mouseClick(&table, Qt::LeftButton, {}, QPoint(ui::TableView::sidePadding + 10, y));
    // The reminder moves from one list to the other.
    settle([&] { return page->open().size() != open; });
  }
  QString subtitle() const {
    for (QLabel* label : page->findChildren<QLabel*>()) {
      if (label->text().contains(u"Follow-ups so nothing slips."_s)) return label->text();
    }
    // Without a matching label the text is empty, so a comparison with the expected subtitle fails
    // instead of crashing.
    return {};
  }
  std::vector<QString> titles(const Records<Reminder>& reminders) const {
    std::vector<QString> list;
    for (const auto& reminder : reminders) list.push_back(reminder->title);
    return list;
  }

  test::ShopFixture shop;
  RecordedLinks links;
  // Declared last, so the page is destroyed before the shop and the link recorder it works on.
  std::unique_ptr<FollowUpsScreen> page;
};

TEST_F(FollowUpsPage, AddedFromTheFormTickedDoneReopenedAndDeleted) {
  EXPECT_EQ(subtitle(), u"0 to do · 0 done. Follow-ups so nothing slips."_s);
  EXPECT_TRUE(page->view()->table()->emptyState()->isVisible());
  EXPECT_FALSE(page->doneCard()->isVisible());

  add(u"Call Bilal about his qist"_s, u"03001234567"_s, u"Second instalment"_s);
  ASSERT_EQ(page->open().size(), 1u);
  EXPECT_TRUE(page->titleEdit()->text().isEmpty());
  EXPECT_TRUE(page->detailsEdit()->toPlainText().isEmpty());
  EXPECT_TRUE(page->phoneEdit()->text().isEmpty());
  EXPECT_EQ(page->view()->table()->table()->model()->index(0, 1).data(ui::TableRole::secondLine).toString(),
            u"Second instalment  —  Unknown · 03001234567"_s);

  tick(toDo(), 0);
  EXPECT_TRUE(page->open().empty());
  ASSERT_EQ(page->done().size(), 1u);
  EXPECT_TRUE(page->doneCard()->isVisible());
  EXPECT_TRUE(page->view()->table()->emptyState()->isVisible()) << "Nothing outstanding.";
  EXPECT_EQ(subtitle(), u"0 to do · 1 done. Follow-ups so nothing slips."_s);

  tick(done(), 0);
  ASSERT_EQ(page->open().size(), 1u);
  // Reopening also clears the completion time; the row does not merely change lists.
  EXPECT_EQ(page->open().front()->completedAt, std::nullopt);

  // The last row action deletes. It is run directly with the row's index, so no click position is
  // involved.
  page->view()->table()->table()->rowActions().back().run(0);
  settle([&] { return page->open().empty(); });
  EXPECT_TRUE(page->open().empty());
  EXPECT_EQ(shop.box(boxes::reminders).length(), 0);
}

TEST_F(FollowUpsPage, ABlankTitleKeepsWhatWasTyped) {
  add(u"   "_s, u"0300"_s, u"Bring the box"_s);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Title is required"_s);
  EXPECT_EQ(page->detailsEdit()->toPlainText(), u"Bring the box"_s);
  EXPECT_EQ(page->phoneEdit()->text(), u"0300"_s);
  EXPECT_TRUE(page->open().empty());
}

TEST_F(FollowUpsPage, TheChatOpensTheCustomersNumberAndOnlyWhereThePhoneHasDigits) {
  add(u"No digits"_s, u"none"_s);
  add(u"Phone ready"_s, u"03001234567"_s);
  // Newest first puts "Phone ready" on row 0 and "No digits" on row 1.
  const ui::RowAction& chat = toDo().rowActions().front();
  EXPECT_TRUE(chat.isShownOn(0));
  EXPECT_FALSE(chat.isShownOn(1));
  const QRectF where = toDo().actionRect(0, 0);
  QTest::mouseClick(&toDo(), Qt::LeftButton, {}, where.center().toPoint());
  QCoreApplication::processEvents();
  // 03001234567 turns into 923001234567, the leading 0 giving way to the country code 92, and the
  // title becomes the message.
  EXPECT_EQ(links.links, std::vector<QString>{u"https://wa.me/923001234567?text=Phone%20ready"_s});
}

TEST_F(FollowUpsPage, OldestFirstOrdersBothListsByCreation) {
  for (const QString& title : {u"One"_s, u"Two"_s, u"Three"_s, u"Four"_s}) add(title);
  // The list reads Four, Three, Two, One, so row 3 is One. With One gone it reads Four, Three,
  // Two, and row 1 is Three.
  tick(toDo(), 3);  // One
  tick(toDo(), 1);  // Three
  EXPECT_EQ(titles(page->open()), (std::vector<QString>{u"Four"_s, u"Two"_s}));
  page->setSort(ListSort::dateOldest);
  EXPECT_EQ(titles(page->open()), (std::vector<QString>{u"Two"_s, u"Four"_s}));
  EXPECT_EQ(titles(page->done()), (std::vector<QString>{u"One"_s, u"Three"_s}));
  EXPECT_EQ(FollowUps::order(), ListSort::dateOldest) << "kept for the next visit";
}

}  // namespace
}  // namespace kelvaro
