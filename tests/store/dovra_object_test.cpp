/*
 * Checks that a stored record knows which box holds it, and that a list of records follows what
 * happens to those records in their box. The tests put records through the fixture's store, fetch
 * them back as shared objects, then change them through the object, the box or the list. The list
 * tests start from phones under the keys 1, 3 and 4 and compare the keys and link counts that a
 * list is left with.
 */
#include <gmock/gmock.h>

#include "store/object/dovra_list.h"
#include "store_fixture.h"

namespace kelvaro::test {
namespace {

using Records = StoreTest;

// Gives the message of the DovraError that `use` throws, or an empty string if it throws nothing,
// so a missing error fails the comparison. Other exceptions pass through to the test.
QString messageOf(const std::function<void()>& use) {
  try {
    use();
  } catch (const DovraError& error) {
    return error.message();
  }
  return {};
}

const QString notInABox = u"This object is currently not in a box."_s;

TEST_F(Records, SaveAndRemoveThemselvesOnlyWhileInABox) {
  const Phone fresh = phone("111");
  EXPECT_EQ(messageOf([&] { fresh.save(); }), notInABox);
  EXPECT_EQ(fresh.box(), nullptr);

  phones().put("k", fresh);
  const auto stored = phones().get("k");
  const qint64 size = fileBytes(u"phones.dovra"_s).size();
  stored->save();
  EXPECT_GT(fileBytes(u"phones.dovra"_s).size(), size);
  EXPECT_FALSE(stored->isInBox());  // its copy took its place

  const auto saved = phones().get("k");
  saved->remove();
  EXPECT_EQ(saved->box(), nullptr);
  EXPECT_EQ(saved->key(), std::nullopt);
  EXPECT_EQ(messageOf([&] { saved->remove(); }), notInABox);
  EXPECT_TRUE(phones().isEmpty());
}

class LinkedLists : public StoreTest {
protected:
  LinkedLists() {
    for (int key : {1, 3, 4}) phones().put(key, phone(QString::number(key)));
  }

  std::shared_ptr<Phone> stored(int key) { return std::const_pointer_cast<Phone>(phones().get(key)); }

  std::vector<BoxKey> keysOf(const DovraList& list) { return list.keys(); }
};

TEST_F(LinkedLists, ResolveToTheRecordsStillStored) {
  // `fromStored` is given no store, so even `length()` throws, although the phones box is open.
  auto list = DovraList::fromStored(u"phones"_s, {1, 2, 3});
  EXPECT_EQ(messageOf([&] { list->length(); }), u"To use this list, you have to open the box \"phones\" first."_s);

  DovraList linked(*store, u"phones"_s);
  linked.addAll({stored(1), stored(3)});
  EXPECT_EQ(stored(1)->linkCount(&linked), 1);

  phones().put(3, phone("new 3"));  // the old record of 3 leaves its box
  EXPECT_EQ(keysOf(linked), std::vector<BoxKey>{1});
}

TEST_F(LinkedLists, ReadBackAsStored) {
  auto list = std::make_shared<DovraList>(*store, u"phones"_s);
  list->addAll({stored(1), stored(4)});
  settings().put("list", list);
  reopen();
  const auto read = settings().get("list")->as<std::shared_ptr<DovraList>>();
  EXPECT_EQ(read->boxName(), u"phones"_s);
  EXPECT_EQ(keysOf(*read), (std::vector<BoxKey>{1, 4}));
}

TEST_F(LinkedLists, TakeOnlyRecordsOfTheirBox) {
  DovraList linked(*store, u"phones"_s);
  linked.add(stored(1));
  Box<Phone>& others = store->openBox<Phone>(u"others"_s);
  others.put("o", phone("9"));
  const auto other = std::const_pointer_cast<Phone>(others.get("o"));

  EXPECT_EQ(messageOf([&] { linked.add(other); }), u"DovraObjects needs to be in the box \"phones\"."_s);
  // `stored(3)` alone would be accepted; the foreign record after it must make `addAll` refuse
  // both, so 3 gains no link.
  EXPECT_EQ(messageOf([&] { linked.addAll({stored(3), other}); }),
            u"DovraObjects needs to be in the box \"phones\"."_s);
  EXPECT_EQ(keysOf(linked), std::vector<BoxKey>{1});
  EXPECT_EQ(stored(3)->linkCount(&linked), 0);
}

TEST_F(LinkedLists, CountHowOftenTheyHoldARecord) {
  DovraList linked(*store, u"phones"_s);
  linked.addAll({stored(1), stored(1), stored(3), stored(4)});
  EXPECT_EQ(stored(1)->linkCount(&linked), 2);

  // The list goes from 1, 1, 3, 4 to 1, 4, 3, 4, so record 1 keeps one of its two links. Cutting
  // it to length 1 then drops 3 once and 4 twice.
  linked.set(1, stored(4));
  EXPECT_EQ(stored(1)->linkCount(&linked), 1);
  linked.setLength(1);
  EXPECT_EQ(stored(3)->linkCount(&linked), 0);
  EXPECT_EQ(stored(4)->linkCount(&linked), 0);
  EXPECT_EQ(keysOf(linked), std::vector<BoxKey>{1});

  stored(1)->remove();
  EXPECT_TRUE(linked.isEmpty());
}

}  // namespace
}  // namespace kelvaro::test
