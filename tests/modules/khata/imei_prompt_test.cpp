/*
 * Drives the duplicate-phone prompt, the phone history and the removal of a stock copy against a
 * test shop. prompt() builds a purchase draft, runs the coroutine to its end and returns the
 * outcome. Answers are queued beforehand: duplicate questions go to RecordingDialog, confirmations
 * and owner approvals to the shop's prompts, and both log what was asked. Queues and logs last for
 * the whole test, so a second prompt() sees what the first left behind; GoogleTest builds a new
 * fixture for the next test.
 */
#include "modules/khata/imei_prompt.h"

#include <deque>

#include <gtest/gtest.h>

#include "core/format/pkr_formatter.h"
#include "data/models/audit_event.h"
#include "modules/khata/after_sale_shop.h"
#include "modules/khata/phone_draft.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

const QString goodImei = u"490154203237518"_s;
const QString badCheckDigit = u"490154203237519"_s;

/// Records the questions and answers each from the front of its queue; none (closed) when it is empty.
class RecordingDialog final : public DuplicatePhoneDialog {
public:
  std::vector<DuplicatePhoneQuestion> asked;
  std::deque<std::optional<DuplicatePhoneAction>> answers;

  QCoro::Task<std::optional<DuplicatePhoneAction>> ask(DuplicatePhoneQuestion question) override {
    // Logged before an answer is looked for, so a dialog that ends up closed still counts as
    // asked.
    asked.push_back(std::move(question));
    if (answers.empty()) co_return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    co_return answer;
  }
};

class ImeiPrompt : public testing::Test {
protected:
  // The default seller is also the buyer in soldOnQist(), so a test that names no seller gets no
  // warning about a different person. The shown callback tells the prompt whether its page is
  // still there.
  ImeiPromptResult prompt(const QString& imei, const QString& seller = u"Bilal"_s, bool shown = true) {
    PhoneDraft draft{.buyDate = test::ShopFixture::startTime(), .brand = u"Samsung"_s, .model = u"A15"_s};
    draft.imei = imei;
    draft.sellerName = seller;
    return QCoro::waitFor(promptForImeis(shop.shop.dovra, shop.shop.prompts, dialog, draft, [shown] { return shown; }));
  }
  /// The phone sold to Bilal on qist, 5,000 still owed.
  void soldOnQist() {
    shop.phone({.id = u"sold"_s,
                .sellDate = test::ShopFixture::startTime(),
                .sellPrice = 20'000,
                .buyer = u"Bilal"_s,
                .qist = true,
                .installmentPaid = 15'000,
                .imei = goodImei});
  }

  test::AfterSaleShop shop;
  RecordingDialog dialog;
};

TEST_F(ImeiPrompt, APhoneInStockOffersOnlyToViewOrEditIt) {
  shop.phone({.id = u"in-stock"_s, .imei = goodImei});
  dialog.answers = {DuplicatePhoneAction::view};
  const ImeiPromptResult result = prompt(goodImei);
  EXPECT_EQ(result.kind, ImeiPromptKind::view);
  ASSERT_TRUE(result.record);
  EXPECT_EQ(result.record->clientId, u"in-stock"_s);
  ASSERT_EQ(dialog.asked.size(), 1u);
  EXPECT_FALSE(dialog.asked[0].isSold());
  EXPECT_TRUE(dialog.asked[0].warnings.isEmpty());
  // The single queued answer was used up above, so this time the dialog returns nullopt.
  EXPECT_EQ(prompt(goodImei).kind, ImeiPromptKind::stop) << "closing the dialog stops the purchase";
}

TEST_F(ImeiPrompt, TakingBackAPhoneStillOwedOnNeedsTheOwner) {
  soldOnQist();
  dialog.answers = {DuplicatePhoneAction::buyAgain, DuplicatePhoneAction::buyAgain};
  // Both calls get buyAgain from the dialog; the owner's answer is what turns the first into
  // proceed and the second into stop.
  shop.shop.prompts.approvalAnswers = {true, false};
  EXPECT_EQ(prompt(goodImei).kind, ImeiPromptKind::proceed);
  ASSERT_EQ(dialog.asked.size(), 1u);
  EXPECT_TRUE(dialog.asked[0].isOnQist());
  // The balance is the 20,000 price less the 15,000 paid. There are exactly two warnings because
  // the seller is the buyer himself.
  EXPECT_EQ(dialog.asked[0].warnings, (QStringList{u"You sold this phone to Bilal on 09/03/2026."_s,
                                                   u"Bilal still owes PKR "_s + PkrFormatter::formatNoPrefix(5'000) +
                                                       u" on it. Settle that before taking the phone back."_s}));
  EXPECT_EQ(shop.shop.prompts.approvalsAsked.back(),
            u"Take back IMEI 490154203237518 while the customer still owes on it."_s);
  EXPECT_EQ(prompt(goodImei).kind, ImeiPromptKind::stop) << "the owner said no";
}

TEST_F(ImeiPrompt, APhoneOfferedBySomeoneElseWarnsAndAsksTheOwner) {
  shop.phone({.id = u"sold"_s,
              .sellDate = test::ShopFixture::startTime(),
              .sellPrice = 20'000,
              .buyer = u"Bilal"_s,
              .imei = goodImei});
  dialog.answers = {DuplicatePhoneAction::buyAgain};
  // No approval answer is queued and the result is still proceed, so the test prompts approve when
  // left without one. Nothing is owed here; the different seller alone brings the owner in.
  EXPECT_EQ(prompt(goodImei, u"Stranger"_s).kind, ImeiPromptKind::proceed);
  EXPECT_EQ(dialog.asked[0].warnings.last(),
            u"The person offering it now is not the person you sold it to. Make sure you know where it came from."_s);
  EXPECT_EQ(shop.shop.prompts.approvalsAsked.back(),
            u"Take back IMEI 490154203237518 from someone other than its last buyer."_s);

  // The first answer has been popped, and without a new one the dialog would close and give stop.
  // The approval log is cleared as well, or the earlier request would fail the emptiness check
  // below.
  dialog.answers = {DuplicatePhoneAction::buyAgain};
  shop.shop.prompts.approvalsAsked.clear();
  EXPECT_EQ(prompt(goodImei, u" bilal "_s).kind, ImeiPromptKind::proceed);
  EXPECT_TRUE(shop.shop.prompts.approvalsAsked.empty()) << "its own buyer brings it back";
}

TEST_F(ImeiPrompt, ANewImeiIsAskedAboutOnlyWhenItsCheckDigitFails) {
  EXPECT_EQ(prompt(goodImei).kind, ImeiPromptKind::proceed);
  EXPECT_EQ(prompt(QString()).kind, ImeiPromptKind::proceed);
  EXPECT_TRUE(shop.shop.prompts.confirmations.empty());
  shop.shop.prompts.confirmAnswers = {false};
  EXPECT_EQ(prompt(badCheckDigit).kind, ImeiPromptKind::stop);
  ASSERT_EQ(shop.shop.prompts.confirmations.size(), 1u);
  EXPECT_EQ(shop.shop.prompts.confirmations[0].title, u"Check this IMEI"_s);
  // The confirmation count stays at one after this call, so the stop comes from the page being
  // gone and not from another refused question.
  EXPECT_EQ(prompt(badCheckDigit, u"Bilal"_s, false).kind, ImeiPromptKind::stop) << "the page is gone";
  EXPECT_EQ(shop.shop.prompts.confirmations.size(), 1u);
  EXPECT_TRUE(dialog.asked.empty());
}

TEST_F(ImeiPrompt, APhoneBoughtTwiceTellsItsJourney) {
  shop.phone({.id = u"first"_s,
              .buyPrice = 20'000,
              .buyDate = DateTime::local(2026, 1, 5),
              .seller = u"City Mobiles"_s,
              .sellDate = DateTime::local(2026, 2, 1),
              .sellPrice = 25'000,
              .buyer = u"Bilal"_s,
              .imei = goodImei});
  // This purchase falls after the sale of 1 February, so it becomes the third line, and as the
  // record asked about it is the one marked current. Amounts are shortened: 18,000 reads PKR 18K.
  const auto again = shop.phone({.id = u"again"_s, .buyPrice = 18'000, .seller = u"Bilal"_s, .imei = goodImei});
  const auto history = imeiHistoryOf(shop.shop.dovra, *again, test::AfterSaleShop::shopId);
  ASSERT_TRUE(history);
  EXPECT_EQ(history->title, u"History of this phone — 2 times in your shop"_s);
  ASSERT_EQ(history->lines.size(), 3u);
  EXPECT_EQ(history->lines[0].text, u"Bought from City Mobiles · PKR 20K"_s);
  EXPECT_EQ(history->lines[1].text, u"Sold to Bilal · PKR 25K"_s);
  EXPECT_EQ(history->lines[2].text, u"Bought back from Bilal · PKR 18K"_s);
  EXPECT_TRUE(history->lines[2].isCurrent);
  EXPECT_FALSE(history->lines[0].isCurrent);

  const auto once = shop.phone({.id = u"once"_s, .imei = u"356938035643809"_s});
  // One purchase makes no history, so the result is empty.
  EXPECT_FALSE(imeiHistoryOf(shop.shop.dovra, *once, test::AfterSaleShop::shopId));
  EXPECT_EQ(stockConflictTitle(1), u"1 IMEI is in stock twice"_s);
}

// Three attempts run in turn: without the delete right, with it while the lock reaches
// startTime(), and with the lock moved back to 1 March. Only the last one removes the copy.
TEST_F(ImeiPrompt, RemovingACopyNeedsTheRightAndAnOpenDay) {
  shop.phone({.id = u"copy"_s, .brand = u"Vivo"_s, .model = u"Y20"_s, .imei = goodImei});
  shop.signInCashier({u"khata.view"_s});
  EXPECT_FALSE(removeDuplicateCopy(shop.shop.dovra, shop.shop.prompts, u"copy"_s));
  shop.signInCashier({u"khata.delete"_s});
  shop.lockThrough(test::ShopFixture::startTime());
  EXPECT_EQ(removeDuplicateCopy(shop.shop.dovra, shop.shop.prompts, u"copy"_s).error().title, u"Books locked"_s);
  EXPECT_FALSE(shop.stored(u"copy"_s)->isDeleted);
  EXPECT_TRUE(shop.shop.box(boxes::auditEvents).records().empty());

  shop.lockThrough(DateTime::local(2026, 3, 1));
  ASSERT_TRUE(removeDuplicateCopy(shop.shop.dovra, shop.shop.prompts, u"copy"_s));
  // The record stays in the box and is only marked as deleted.
  EXPECT_TRUE(shop.stored(u"copy"_s)->isDeleted);
  const auto audit = shop.shop.box(boxes::auditEvents).records();
  // One entry after three attempts: the refused ones write nothing to the audit log.
  ASSERT_EQ(audit.size(), 1u);
  EXPECT_EQ(audit[0]->summary, u"Removed duplicate Vivo Y20 (IMEI 490154203237518)"_s);
  EXPECT_EQ(shop.sync.requests, 0);
}

TEST_F(ImeiPrompt, NamesEachCopyByItsPurchase) {
  const auto named = shop.phone({.id = u"a"_s, .buyPrice = 20'000, .seller = u"City Mobiles"_s});
  const auto anonymous = shop.phone({.id = u"b"_s, .buyPrice = 20'000});
  EXPECT_EQ(stockCopyLine(*named), u"Bought 09/03/2026 from City Mobiles · PKR 20K"_s);
  // Without a seller the whole "from" part is dropped, leaving no gap before the price.
  EXPECT_EQ(stockCopyLine(*anonymous), u"Bought 09/03/2026 · PKR 20K"_s);
  const Confirmation question = removeCopyQuestion(*named);
  EXPECT_EQ(question.message,
            u"Samsung A15 bought 09/03/2026 for PKR 20K will be removed from stock. The other copy stays."_s);
  EXPECT_TRUE(question.destructive);
}

}  // namespace
}  // namespace kelvaro
