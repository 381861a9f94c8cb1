/*
 * Checks the development server from outside, by sending it requests and comparing the status and
 * JSON of the answers. A test first creates the owner it needs, and the token that comes with an
 * owner decides whose records a later call reads or writes. Steps within a test build on one
 * another: a pull may resume from the time and id that an earlier answer gave. Two tests also stop
 * the server, one to read its data file and one to start it again over the same data.
 */
#include "support/dev_server.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class DevelopmentServer : public testing::Test {
protected:
  test::DevServer server;
};

TEST_F(DevelopmentServer, KeepsEachShopsRecordsToItself) {
  const auto first = server.createOwner(u"first@example.com"_s);
  const auto second = server.createOwner(u"second@example.com"_s, u"Second Shop"_s);
  ASSERT_NE(first.shopId, second.shopId);
  const Json phone{{"client_id", "p1"}, {"brand", "Vivo"}};
  ASSERT_EQ(server.call("POST", "/phones/push", {{"phones", {phone}}}, first.token).first, 200);
  ASSERT_EQ(
      server.call("POST", "/records/push", {{"kind", "invoices"}, {"records", {{{"client_id", "i1"}}}}}, first.token)
          .first,
      200);

  // The first shop now holds one phone and one invoice, so an empty answer here comes from the
  // split by shop. Comparing with an empty array also fails when the key is missing, as that reads
  // as null.
  EXPECT_EQ(server.call("GET", "/phones/pull", {}, second.token).second["phones"], Json::array());
  EXPECT_EQ(server.call("GET", "/records?kind=invoices", {}, second.token).second["records"], Json::array());
  const auto [status, mine] = server.call("GET", "/phones/pull", {}, first.token);
  ASSERT_EQ(status, 200);
  ASSERT_EQ(mine["phones"].size(), 1u);
  EXPECT_EQ(mine["phones"][0]["shop_id"], first.shopId.toStdString());

  // The same client id in another shop is another record.
  ASSERT_EQ(
      server.call("POST", "/phones/push", {{"phones", {{{"client_id", "p1"}, {"brand", "Oppo"}}}}}, second.token).first,
      200);
  EXPECT_EQ(server.call("GET", "/phones/pull", {}, first.token).second["phones"][0]["brand"], "Vivo");
  EXPECT_EQ(server.call("GET", "/staff", {}, second.token).second["staff"].size(), 1u);
}

TEST_F(DevelopmentServer, GivesStableTimesAndMovesARecordInTheChangeOrderOnlyWhenItChanges) {
  const auto owner = server.createOwner(u"owner@example.com"_s);
  const Json a{{"client_id", "a"}, {"brand", "Tecno"}}, b{{"client_id", "b"}, {"brand", "Itel"}};
  server.call("POST", "/phones/push", {{"phones", {a, b}}}, owner.token);
  // With two phones stored and a limit of 1, this page holds a and leaves b behind, so has_more is
  // true; last_at and last_id mark where the next page starts.
  const Json first = server.call("GET", "/phones/pull?limit=1", {}, owner.token).second;
  ASSERT_EQ(first["has_more"], true);
  ASSERT_EQ(first["phones"][0]["client_id"], "a");
  const Json stamp = first["phones"][0]["updated_at"];

  // Were this push counted as a change, a would move behind b in the change order, and the next
  // page, still limited to one, would report more to come.
  server.call("POST", "/phones/push", {{"phones", {a}}}, owner.token);  // unchanged
  // The place to resume is a time and an id together: both phones came in one push and may share a
  // time, and the id then tells which of them was already given.
  const std::string next = "/phones/pull?limit=1&since=" + first["last_at"].get<std::string>() +
                           "&after_id=" + first["last_id"].get<std::string>();
  const Json second = server.call("GET", next, {}, owner.token).second;
  ASSERT_EQ(second["phones"].size(), 1u);
  EXPECT_EQ(second["phones"][0]["client_id"], "b");
  EXPECT_EQ(second["has_more"], false);

  const Json again = server.call("GET", "/phones/pull", {}, owner.token).second;
  EXPECT_EQ(again["phones"][0]["updated_at"], stamp) << "an unchanged record keeps its times";
  EXPECT_EQ(again["phones"][0]["id"], first["phones"][0]["id"]);

  server.call("POST", "/phones/push", {{"phones", {{{"client_id", "a"}, {"brand", "Tecno Spark"}}}}}, owner.token);
  // Resumes from the server_ts of the last page instead of a record's place; a changed after it
  // and b did not, so one phone comes back.
  const Json changed =
      server.call("GET", "/phones/pull?since=" + second["server_ts"].get<std::string>(), {}, owner.token).second;
  ASSERT_EQ(changed["phones"].size(), 1u) << "only what changed since the last pull";
  EXPECT_EQ(changed["phones"][0]["brand"], "Tecno Spark");
  EXPECT_EQ(changed["phones"][0]["created_at"], first["phones"][0]["created_at"]);
}

TEST_F(DevelopmentServer, StoresTextsAsTheyCameWhateverTheyHold) {
  const auto owner = server.createOwner(u"owner@example.com"_s);
  // Holds the quote, statement end and comment mark of SQL; it comes back unchanged only if the
  // server treats it as plain data.
  const std::string sneaky = "x'); DROP TABLE records; --";
  server.call("POST", "/contacts/push", {{"contacts", {{{"client_id", sneaky}, {"name", "O'Brien \"Mobiles\""}}}}},
              owner.token);
  const Json contacts = server.call("GET", "/contacts", {}, owner.token).second["contacts"];
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_EQ(contacts[0]["client_id"], sneaky);
  EXPECT_EQ(contacts[0]["name"], "O'Brien \"Mobiles\"");
}

TEST_F(DevelopmentServer, SignsInByPasswordAndPinAndKeepsNeitherInTheClear) {
  const auto owner = server.createOwner(u"owner@example.com"_s);
  // Eight digits, so that no digest or time in the file can hold the PIN by chance.
  server.addCashier(owner, u"cashier@example.com"_s, u"48210937"_s);

  EXPECT_EQ(server.call("POST", "/auth/login", {{"email", "owner@example.com"}, {"password", "secret-pass"}}).first,
            200);
  EXPECT_EQ(server.call("POST", "/auth/login", {{"email", "owner@example.com"}, {"password", "wrong-pass"}}).first,
            401);
  const auto [status, cashier] =
      server.call("POST", "/auth/cashier-login", {{"email", "cashier@example.com"}, {"pin", "48210937"}});
  ASSERT_EQ(status, 200);
  EXPECT_EQ(cashier["shop"]["role"], "cashier");
  EXPECT_EQ(cashier["user"]["role"], "cashier");
  EXPECT_NE(cashier["token"], owner.token.toStdString()) << "every sign-in gets a token of its own";
  EXPECT_EQ(server.call("POST", "/auth/cashier-login", {{"email", "cashier@example.com"}, {"pin", "1111"}}).first, 401);
  EXPECT_EQ(server
                .call("POST", "/staff/create-cashier", {{"name", "B"}, {"email", "b@example.com"}, {"pin", "1234"}},
                      QString::fromStdString(cashier["token"].get<std::string>()))
                .first,
            403)
      << "a cashier adds no staff";

  server.stop();  // so that the file is whole
  QFile file(server.dataFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The sign-ins above succeeded with these very strings, so the search looks for the values
  // actually in use.
  EXPECT_FALSE(bytes.contains("secret-pass"));
  EXPECT_FALSE(bytes.contains("48210937"));
  EXPECT_FALSE(bytes.contains(owner.token.toUtf8())) << "only digests of tokens are kept";
}

TEST_F(DevelopmentServer, KeepsItsDataAcrossARestart) {
  const auto owner = server.createOwner(u"owner@example.com"_s);
  server.call("POST", "/vouchers/push", {{"vouchers", {{{"client_id", "v1"}, {"amount", 500}}}}}, owner.token);
  server.stop();
  server.start();
  // Uses the token issued before the stop, so both the session and the voucher must have been read
  // back from stored data.
  const auto [status, answer] = server.call("GET", "/vouchers", {}, owner.token);
  ASSERT_EQ(status, 200) << "the session outlives the restart";
  EXPECT_EQ(answer["vouchers"][0]["amount"], 500);
}

TEST_F(DevelopmentServer, ConfirmsAnAddressWithTheCodeItPrinted) {
  // The empty shop name leaves the owner without a shop, which the 404 at the end relies on.
  const auto owner = server.createOwner(u"new@example.com"_s, {});
  EXPECT_EQ(server.call("GET", "/auth/me", {}, owner.token).second["user"]["email_verified"], false);
  const auto code = server.lastCode(u"new@example.com"_s);
  ASSERT_TRUE(code.has_value());
  // Picks a code that is surely wrong: 000000, or 111111 when the printed code happens to be
  // 000000. The refusal must not use up the real code, which the next call sends.
  EXPECT_EQ(
      server.call("POST", "/auth/verify-email", {{"code", "000000" == *code ? "111111" : "000000"}}, owner.token).first,
      422);
  EXPECT_EQ(server.call("POST", "/auth/verify-email", {{"code", code->toStdString()}}, owner.token).first, 200);
  EXPECT_EQ(server.call("GET", "/auth/me", {}, owner.token).second["user"]["email_verified"], true);
  EXPECT_EQ(server.call("GET", "/shop", {}, owner.token).first, 404) << "no shop yet";
}

TEST_F(DevelopmentServer, OffersAReleaseOnlyToOlderVersions) {
  // Versions must be compared number by number: as text, 1.2.9 would sort after 1.2.10, because 9
  // is greater than 1, and the update would not be offered.
  server.offerRelease({.version = "1.2.10", .fileName = "Kelvaro-1.2.10.exe", .bytes = "MZ"});
  EXPECT_EQ(server.call("GET", "/desktop-update?platform=windows&version=1.2.9").second["update_available"], true);
  EXPECT_EQ(server.call("GET", "/desktop-update?platform=windows&version=1.2.10").second["update_available"], false);
}

}  // namespace
}  // namespace kelvaro
