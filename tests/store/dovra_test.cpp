/*
 * Tests the store object that opens boxes by name, type and cipher and hands them out again. The
 * tests work on the fixture's store and folder, and create another Dovra where they need a store
 * without a folder or a second user of the same one. Refusals are told apart by message or by
 * exception type.
 */
#include <gmock/gmock.h>

#include "store_fixture.h"

namespace kelvaro::test {
namespace {

using StoreRoot = StoreTest;

QString messageOf(const std::function<void()>& use) {
  try {
    use();
  } catch (const DovraError& error) {
    return error.message();
  }
  return {};
}

TEST_F(StoreRoot, NamesBoxesInLowerCase) {
  Box<Phone>& opened = store->openBox<Phone>(u"Phones"_s, &cipher);
  EXPECT_EQ(&store->box<Phone>(u"phones"_s), &opened);
  EXPECT_EQ(&store->openBox<Phone>(u"PHONES"_s, &cipher), &opened);
  EXPECT_TRUE(store->isBoxOpen(u"pHones"_s));
  opened.put("p1", phone("111"));
  EXPECT_TRUE(FileSystem::system().exists(pathOf(u"phones.dovra"_s)));
}

TEST_F(StoreRoot, RefusesBoxesItDoesNotHaveAsAsked) {
  // Opens settings as a box of Value, which both requests for Phone then collide with. The phones
  // box is not opened here, so asking for it gives the other message.
  settings();
  EXPECT_EQ(messageOf([&] { store->box<Phone>(u"settings"_s); }),
            u"The box \"settings\" is already open and of type Box<Value>."_s);
  EXPECT_EQ(messageOf([&] { store->openBox<Phone>(u"Settings"_s); }),
            u"The box \"settings\" is already open and of type Box<Value>."_s);
  EXPECT_EQ(messageOf([&] { store->box<Value>(u"phones"_s); }),
            u"Box not found. Did you forget to call Dovra.openBox()?"_s);

  // `init` is not called on it and no path is given, so it has nowhere to put a box file.
  Dovra fresh;
  EXPECT_EQ(messageOf([&] { fresh.openBox<Value>(u"settings"_s); }),
            u"You need to initialize Dovra or provide a path to store the box."_s);
}

TEST_F(StoreRoot, OpensBoxesSideBySideAndKeepsThoseThatOpened) {
  phones().put("p1", phone("111"));
  settings().put("a", 1);
  store->openBox<Value>(u"expenses"_s, &cipher).put("e", 2);
  reopen();

  const DovraAesCipher otherKey{QByteArray(32, '\x09')};
  // Five requests name four boxes, since Phones and phones are one name. Only expenses fails, as
  // it was written under the fixture's cipher and is asked for with another key; reminders comes
  // after it and must open all the same.
  const Dovra::BoxRequest requests[] = {
      Dovra::BoxRequest::of<Phone>(u"phones"_s, &cipher),     Dovra::BoxRequest::of<Value>(u"settings"_s),
      Dovra::BoxRequest::of<Value>(u"expenses"_s, &otherKey), Dovra::BoxRequest::of<Value>(u"reminders"_s, &cipher),
      Dovra::BoxRequest::of<Phone>(u"Phones"_s, &cipher),
  };
  EXPECT_THROW(store->openBoxes(requests), DovraError);
  EXPECT_EQ(store->box<Phone>(u"phones"_s).get("p1")->imei, u"111"_s);
  EXPECT_EQ(store->box<Value>(u"settings"_s).get("a"), Value(1));
  EXPECT_TRUE(store->isBoxOpen(u"reminders"_s));
  EXPECT_FALSE(store->isBoxOpen(u"expenses"_s));
}

TEST_F(StoreRoot, LetsOneProcessAtATimeUseTheFolder) {
  Dovra second;
  EXPECT_THROW(second.init(folder.path()), FileError);
}

TEST_F(StoreRoot, MakesADifferentKeyEachTime) {
  const QByteArray key = Dovra::generateSecureKey();
  EXPECT_EQ(key.size(), 32);
  EXPECT_NE(key, Dovra::generateSecureKey());
}

}  // namespace
}  // namespace kelvaro::test
