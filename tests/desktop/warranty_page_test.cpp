/*
 * Checks the warranty page against phones bought and sold through the test records: days left,
 * reminders, filter, search, order and printing. Tests usually call sold() first and then page(),
 * which builds the page on first use and hands it callbacks into the fixture. Reminders and print
 * requests end up in the sent and printed lists, where the tests read them, so nothing leaves the
 * process.
 */
#include "desktop/warranty/warranty_page.h"

#include <QApplication>

#include <gtest/gtest.h>

#include "documents/actions/document_request.h"
#include "support/cash_records.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "ui/kit/register_page.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// The owner of "shop1" signed in, on a fixed clock, with the warranty page made when first asked for.
class WarrantyPage : public testing::Test {
protected:
  WarrantyPage() { test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s)); }
  // The page is dropped first and the queue drained after it, while the shop, book and lists that
  // pending events or callbacks may use are still alive.
  ~WarrantyPage() override {
    page_.reset();
    QCoreApplication::processEvents();
  }
  DesktopWarrantyPage& page() {
    if (!page_) {
      page_ = std::make_unique<DesktopWarrantyPage>(
          WarrantyPageSources{.dovra = shop.dovra,
                              .sync = sync,
                              .book = [this]() -> const WarrantyBook& { return book; },
                              .prompts = shop.prompts,
                              .shopId = u"shop1"_s,
                              .shopName = [] { return u"City Mobiles"_s; },
                              .sendWhatsApp =
                                  [this](const OptionalText& phone, const QString& text) {
                                    // A missing number is kept as an empty string, and the true
                                    // below tells the page that the message went out.
                                    sent.emplace_back(phone.value_or(QString()), text);
                                    return true;
                                  },
                              .openDocument =
                                  [this](documents::DocumentRequest request) {
                                    printed.push_back(request.title);
                                    // The title is noted by the plain outer lambda before the
                                    // coroutine exists. The coroutine's own lambda captures
                                    // nothing, so it does not matter that this temporary is gone
                                    // once the task is returned.
                                    return []() -> QCoro::Task<> { co_return; }();
                                  }});
      page_->resize(1300, 900);
      page_->show();
      QCoreApplication::processEvents();
    }
    return *page_;
  }
  /// A phone sold `ago` days back with `days` of warranty.
  void sold(const QString& buyer, qint64 ago, qint64 days, const QString& phone = u"0300 1234567"_s) {
    // Bought one day before it is sold, so the purchase always precedes the sale: with 31 days
    // ago, it is bought 32 days back. Days left come to `days` minus `ago`.
    const QString bought = records.buyPhone({.price = 20'000, .bought = Clock::now().addDays(-ago - 1)});
    records.sellPhone(bought, {.price = 25'000,
                               .sold = Clock::now().addDays(-ago),
                               .buyer = buyer,
                               .buyerPhone = phone.isEmpty() ? OptionalText() : OptionalText(phone)});
    // The warranty length is written to the phone's record after the sale, as the sale's details
    // here do not carry it.
    shop.box(boxes::phones).update(bought, [&](PhoneRecord& record) { record.warrantyDays = days; });
  }
  // Reads the page without making it, so page() must have been called before.
  QString cell(int row, int column) const {
    return page_->rows().data(page_->rows().index(row, column), Qt::DisplayRole).toString();
  }

  test::ShopFixture shop;
  test::CashRecords records{shop, u"shop1"_s};
  test::RecordingSync sync;
  WarrantyBook book{shop.dovra, u"shop1"_s};
  std::vector<std::pair<QString, QString>> sent;
  std::vector<QString> printed;
  std::unique_ptr<DesktopWarrantyPage> page_;
};

TEST_F(WarrantyPage, EachItemShowsItsDaysLeftAndItsReminderSaysWhenItEnds) {
  // 31, 30, 0 and -1 days left, in the order of their end.
  sold(u"Ended"_s, 31, 30);
  sold(u"Today"_s, 30, 30);
  sold(u"Thirty"_s, 0, 30);
  sold(u"Thirty one"_s, 0, 31);

  ASSERT_EQ(page().rows().rowCount(), 4);
  // For each row: the pill's text, the words the reminder must contain, and the pill's tone. The
  // fixed clock stands at 09/03/2026, so 30 days left ends on 08/04/2026. The tones pin the limit:
  // 30 days still warns, 31 does not, and the last day counts as 0 left, not as expired.
  const std::vector<std::tuple<QString, QString, int>> expected{
      {u"Expired"_s, u"ended on 08/03/2026"_s, int(ui::PillTone::neutral)},
      {u"0 d left"_s, u"ends today"_s, int(ui::PillTone::warning)},
      {u"30 d left"_s, u"ends on 08/04/2026 (30 days left)"_s, int(ui::PillTone::warning)},
      {u"31 d left"_s, u"ends on 09/04/2026 (31 days left)"_s, int(ui::PillTone::success)},
  };
  for (int row = 0; row < 4; ++row) {
    const auto& [pill, state, tone] = expected[size_t(row)];
    EXPECT_EQ(cell(row, 4), pill);
    EXPECT_EQ(page().rows().data(page().rows().index(row, 4), ui::TableRole::pillTone).toInt(), tone);
    page().remind(row);
    // The count grows by one per row, which shows that each reminder sends exactly one message,
    // and without waiting for the event loop.
    ASSERT_EQ(sent.size(), size_t(row + 1));
    EXPECT_TRUE(sent.back().second.contains(state)) << sent.back().second.toStdString();
  }
}

TEST_F(WarrantyPage, TheFilterSearchAndOrderAreWhatIsPrintedAndASaleMadeMeanwhileIsShown) {
  sold(u"Bilal"_s, 0, 90, u"0311 5550000"_s);
  sold(u"Ahmed"_s, 80, 90);
  sold(u"Zara"_s, 100, 90);
  // Days left are 90 for Bilal, 10 for Ahmed and -10 for Zara, so Ahmed alone is expiring soon; an
  // ended warranty does not count.
  page().setState(WarrantyState::expiringSoon);
  EXPECT_EQ(page().rows().rowCount(), 1);
  page().setState(std::nullopt);
  // Matches the default phone number that Ahmed and Zara share. Bilal was given a 0311 number so
  // that the search leaves him out.
  page().setSearch(u"0300"_s);
  page().setSort(ListSort(ListSort::nameDesc));
  ASSERT_EQ(page().rows().rowCount(), 2);
  EXPECT_TRUE(cell(0, 1).startsWith(u"Zara"_s));
  EXPECT_TRUE(cell(1, 1).startsWith(u"Ahmed"_s));
  page().print();
  EXPECT_EQ(printed, std::vector<QString>{u"Warranty"_s});

  page().setSearch({});
  page_->hide();
  // Sold while the page is hidden, so the fourth row proves that the page catches up by the time
  // it is shown again.
  sold(u"Hidden"_s, 0, 10);
  page_->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(page().rows().rowCount(), 4);
}

TEST_F(WarrantyPage, AWalkInWithoutAPhoneGetsNoReminder) {
  // The empty last argument overrides the default number, and sold() turns it into no phone at
  // all.
  sold({}, 0, 30, {});
  ASSERT_EQ(page().rows().rowCount(), 1);
  EXPECT_EQ(cell(0, 1), u"Walk-in"_s);
  page().remind(0);
  // The refusal must come as a toast, with the send callback never reached.
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(shop.prompts.toasts.back().message, u"No phone number saved for this customer."_s);
}

}  // namespace
}  // namespace kelvaro
