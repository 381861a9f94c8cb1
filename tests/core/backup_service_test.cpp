/*
 * Gives backup texts to BackupService::restoreFromFile and checks what reaches the boxes. A
 * restore adds records whose key is missing here, moves them to the session's shop, and counts
 * those it has to skip; a malformed list or record can instead end it with an error, which is both
 * returned and kept in lastError. The restore helpers wait for the task to end, so a call to one
 * is a complete restore, while the test for overlapping calls starts the task itself.
 */
#include "core/services/backup_service.h"

#include <gtest/gtest.h>

#include "core/services/auth_service.h"
#include "support/finish.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class Restore : public testing::Test {
protected:
  // shop is declared before backup and so is built first, whatever this list names. The service
  // belongs to Services; the fixture only keeps a reference.
  Restore() : backup(Services::put(std::make_unique<BackupService>())) {}

  Result<QString> restore(const Json& file) { return restore(QString::fromStdString(file.dump())); }
  Result<QString> restore(const QString& text) { return test::finish(backup.restoreFromFile(text)); }

  test::ShopFixture shop;
  BackupService& backup;
};

TEST_F(Restore, AddsWhatIsMissingInTheSessionsShopAndCountsWhatItCannotRead) {
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  PhoneRecord mine;
  mine.clientId = u"p-old"_s;
  mine.brand = u"Mine"_s;
  shop.box(boxes::phones).put(mine.clientId, mine);

  const Json file = {
      {"phones",
       {{{"client_id", "p-old"}, {"brand", "From file"}},
        {{"client_id", "p-new"}, {"brand", "Tecno"}},
        {{"client_id", ""}}}},
      {"installments", {{{"client_id", 7}, {"amount", 2500.9}, {"is_deleted", 1}}}},
      {"expenses", {{{"id", "e1"}, {"amount", 300}, {"created_at", "2026-03-01T09:00:00"}}}},
      {"accounts", {{{"client_id", "a1"}, {"name", "Meezan"}, {"shop_id", "other"}}}},
      {"invoices", {{{"client_id", "i1"}, {"shop_id", "other"}}, "not a record", {{"number", "no key"}}}},
      {"sale_reversals", {{{"client_id", "r1"}}}},
  };
  const Result<QString> summary = restore(file);

  ASSERT_TRUE(summary) << summary.error().message.toStdString();
  // The two others are the account and invoice i1. The three failures are the phone with an empty
  // client_id, the text among the invoices and the invoice without a key. p-old is counted in
  // neither number.
  EXPECT_EQ(*summary,
            u"Restored 1 phones, 1 installment payments, 1 expenses, 2 other records. "
            u"3 records could not be restored."_s);
  EXPECT_EQ(shop.box(boxes::phones).get(u"p-old"_s)->brand, u"Mine"_s) << "a restore never overwrites";
  const auto phone = shop.box(boxes::phones).get(u"p-new"_s);
  EXPECT_EQ(phone->shopId, u"shop1"_s);
  EXPECT_FALSE(phone->isSynced);

  // The numeric client_id 7 becomes the key "7", and the amount 2500.9 loses its fraction.
  const auto payment = shop.box(boxes::installments).get(u"7"_s);
  EXPECT_EQ(payment->amount, 2500);
  EXPECT_FALSE(payment->isDeleted) << "only the JSON value true deletes";

  // Expenses are keyed by "id" and stored as a plain map, with the time still in the file's text.
  const auto expense = shop.box(boxes::expenses).get(u"e1"_s);
  ASSERT_TRUE(expense && expense->is<ValueMap>());
  EXPECT_TRUE(describe(*expense).contains(u"2026-03-01T09:00:00"_s));

  // Left with another shop's id, these would be counted yet never shown or uploaded.
  EXPECT_EQ(shop.box(boxes::invoices).get(u"i1"_s)->shopId, u"shop1"_s);
  const auto account = shop.box(boxes::accounts).get(u"a1"_s);
  EXPECT_EQ(account->shopId, u"shop1"_s);
  EXPECT_FALSE(account->isSynced) << "moved to this shop, so this shop's to upload";
  EXPECT_FALSE(shop.box(boxes::saleReversals).containsKey(u"r1"_s)) << "the file's member is \"reversals\"";
  EXPECT_EQ(backup.lastError().value(), std::nullopt);
}

TEST_F(Restore, TheSameFileTwiceAddsNothing) {
  const Json file = {{"expenses", {{{"id", "e1"}, {"amount", 300}}}}};
  ASSERT_TRUE(restore(file));
  EXPECT_EQ(restore(file),
            u"Everything from the backup already exists on this device (restore only adds records missing locally — "
            u"it never overwrites what's already here)."_s);
  // An empty list gives the same answer as a file whose records are all here already: nothing was
  // added, and that is not an error.
  EXPECT_EQ(restore(Json{{"expenses", Json::array()}}), restore(file));
}

TEST_F(Restore, NothingAFileHoldsCanCrashIt) {
  const QString notABackup = BackupService::notABackup();
  // Well-formed but nested 100,000 deep, which must not exhaust the stack. The phones list then
  // has a single element that is an array, so the answer is the same as for [7].
  const QString deep = u"{\"phones\":"_s + QString(100'000, u'[') + QString(100'000, u']') + u'}';
  // The message tells how far reading got: the text is no backup, a list has the wrong type, or a
  // record does. An accounts list alone does not make a file a backup, while an empty expenses
  // list does.
  const std::vector<std::pair<QString, QString>> cases = {
      {u""_s, notABackup},
      {u"not json"_s, notABackup},
      {u"[1,2]"_s, notABackup},
      {u"{\"phones\":[{\"client_id\":\"x\"}"_s, notABackup},
      {u"{\"accounts\":[]}"_s, notABackup},
      {u"{\"phones\":3}"_s, u"The backup's phones list could not be read."_s},
      {u"{\"expenses\":[],\"invoices\":{}}"_s, u"The backup's invoices list could not be read."_s},
      {u"{\"phones\":[7]}"_s, u"A record of phones in the backup could not be read."_s},
      {u"{\"phones\":[{\"client_id\":\"p\",\"buy_price\":\"lots\"}]}"_s,
       u"A record of phones in the backup could not be read."_s},
      {u"{\"installments\":[{\"client_id\":\"i\",\"amount\":\"5\"}]}"_s,
       u"A record of installments in the backup could not be read."_s},
      {deep, u"A record of phones in the backup could not be read."_s},
  };
  // All cases go through the same service, so a failure that left it busy would make the next case
  // answer that a backup is already running.
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text.left(60).toStdString());
    const Result<QString> result = restore(text);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, message);
    EXPECT_EQ(backup.lastError().value(), message);
    EXPECT_FALSE(backup.busy().value());
  }
  EXPECT_TRUE(shop.box(boxes::phones).isEmpty());
}

TEST_F(Restore, RecordsBeforeAFailureStay) {
  // Records are added in file order and nothing is undone: p1 is stored, 9 ends the restore, p2 is
  // never reached.
  const Result<QString> result = restore(Json{{"phones", {{{"client_id", "p1"}}, 9, {{"client_id", "p2"}}}}});
  ASSERT_FALSE(result);
  EXPECT_TRUE(shop.box(boxes::phones).containsKey(u"p1"_s));
  EXPECT_FALSE(shop.box(boxes::phones).containsKey(u"p2"_s));
}

TEST_F(Restore, OneRestoreAtATime) {
  // Started but not waited for. It must count as running from the call itself, so that the second
  // is refused, and the refusal must not disturb the first.
  auto first = backup.restoreFromFile(u"{\"expenses\":[]}"_s);
  EXPECT_EQ(restore(u"{\"expenses\":[]}"_s).error().message, u"A backup is already running."_s);
  EXPECT_TRUE(test::finish(std::move(first)));
}

TEST_F(Restore, TheFrequencyIsKeptByName) {
  EXPECT_EQ(backup.frequency().value(), BackupFrequency::weekly);
  backup.setFrequency(BackupFrequency::monthly);
  EXPECT_EQ(shop.box(boxes::settings).get(u"backup_frequency"_s), Value(u"monthly"_s));
  // An unknown name gives weekly, the same as when nothing has been set.
  EXPECT_EQ(backupFrequencyNamed(u"yearly"_s), BackupFrequency::weekly);
}

}  // namespace
}  // namespace kelvaro
