/*
 * Checks which parties the supplier drop-down offers and what choosing one does to the name and
 * phone inputs. The fixture records three purchases, and the ledger directory built over the same
 * shop turns them into candidates. Some tests ask partyCandidates directly, others build the field
 * and drive it through offer(), pick() and the contacts button. The address book is replaced by a
 * fixed one, so no system dialog is needed.
 */
#include "ui/fields/supplier_dropdown.h"

#include <QAbstractButton>
#include <QLineEdit>

#include <gmock/gmock.h>

#include "modules/ledger/ledger_directory_notifier.h"
#include "platform/contact_picker.h"
#include "support/shop_records.h"
#include "ui/fields/party_candidates.h"
#include "ui/fields/party_name_field.h"

namespace kelvaro::ui {
namespace {

using namespace Qt::StringLiterals;
using testing::ElementsAre;

// Keeps the order of the options, because the tests check the ranking as well as the names.
std::vector<QString> namesOf(const std::vector<PartyOption>& options) {
  std::vector<QString> names;
  for (const PartyOption& option : options) names.push_back(option.name);
  return names;
}

/// An address book that hands back what the test put in it.
class FixedContacts final : public ContactPicker {
public:
  bool exists() const override { return true; }
  // Answers at once, within the call, so a test can check the fields right after the click. While
  // next is unset, done receives an empty optional, which stands for a pick of no one.
  void pick(Done done) override { done(next); }
  std::optional<PickedContact> next;
};

class SupplierDropdownTest : public testing::Test {
protected:
  SupplierDropdownTest() {
    // Bought from City Mobiles twice, so it is the busiest supplier; Ali also bought a phone from the shop.
    records.phone({.buyPrice = 50'000, .seller = u"City Mobiles"_s, .sellerPhone = u"0300 1111111"_s});
    records.phone({.buyPrice = 40'000, .seller = u"City Mobiles"_s, .sellerPhone = u"0300 1111111"_s});
    records.phone({.buyPrice = 30'000,
                   .seller = u"Star Comms"_s,
                   .sellerPhone = u"0321 2222222"_s,
                   .sellDate = test::ShopFixture::startTime(),
                   .sellPrice = 35'000,
                   .buyer = u"Ali"_s,
                   .buyerPhone = u"0333 3333333"_s});
  }
  // Asks the book for its directory on each call and leaves customers out, so Ali can appear only
  // if he were counted as a supplier.
  std::vector<QString> suppliersFor(const QString& typed) {
    return namesOf(partyCandidates(*book.directory(), {.suppliers = true}, typed));
  }

  // The book is built from the shop and shopId, so both must be declared before it. The phones are
  // recorded later, in the constructor's body, and the directory has to include them.
  test::ShopFixture shop;
  test::ShopRecords records{shop};
  Observable<QString> shopId{test::testShopId};
  LedgerDirectoryNotifier book{shop.dovra, shopId};
};

TEST_F(SupplierDropdownTest, OffersTheBooksSuppliersByNameOrPhone) {
  const std::vector<QString> both{u"City Mobiles"_s, u"Star Comms"_s};
  EXPECT_EQ(suppliersFor(u""_s), both) << "busiest first, also while nothing is typed";
  // Spaces around the typed text and its letter case make no difference.
  EXPECT_THAT(suppliersFor(u"  STAR "_s), ElementsAre(u"Star Comms"_s));
  EXPECT_THAT(suppliersFor(u"2222"_s), ElementsAre(u"Star Comms"_s));
  EXPECT_THAT(suppliersFor(u"mobiles 0300"_s), ElementsAre(u"City Mobiles"_s))
      << "the name's end and the phone's start";
  EXPECT_TRUE(suppliersFor(u"Ali"_s).empty()) << "a customer is no supplier";
  EXPECT_THAT(namesOf(partyCandidates(*book.directory(), {.suppliers = true, .customers = true}, u""_s)),
              ElementsAre(u"City Mobiles"_s, u"Star Comms"_s, u"Ali"_s));
}

TEST_F(SupplierDropdownTest, APickFillsNameAndPhoneAndANewNameStaysAsTyped) {
  QWidget form;
  // The form owns this input and, after setParent, the field too, so neither is deleted by hand.
  auto* phone = new QLineEdit(&form);
  PartyNameField* field = SupplierDropdown{.book = book, .label = u"Supplier"_s, .phone = phone}.build();
  field->setParent(&form);
  field->offer();
  ASSERT_EQ(field->offered().size(), 2u);
  // Offers are numbered from 0 with the busiest first: City Mobiles has two purchases and is 0,
  // Star Comms has one and is 1.
  field->pick(1);
  EXPECT_EQ(field->edit()->text(), u"Star Comms"_s);
  EXPECT_EQ(phone->text(), u"0321 2222222"_s);

  field->edit()->setText(u"New Age Traders"_s);
  field->offer();
  EXPECT_TRUE(field->offered().empty());
  EXPECT_EQ(field->edit()->text(), u"New Age Traders"_s);
}

TEST_F(SupplierDropdownTest, TheContactsButtonShowsOnlyWhereTheSystemHasAnAddressBook) {
  QLineEdit phone;
  // No parent takes this field, so the unique_ptr owns it. It is declared after the phone input it
  // points to and is therefore destroyed first.
  std::unique_ptr<PartyNameField> plain(
      SupplierDropdown{.book = book, .label = u"Supplier"_s, .phone = &phone}.build());
  EXPECT_EQ(plain->contactsButton(), nullptr);

  FixedContacts contacts;
  // Has to be in place before build(): the field built above, without an address book, got no
  // contacts button.
  const ContactPicker::Installed installed(contacts);
  std::unique_ptr<PartyNameField> field(
      SupplierDropdown{.book = book, .label = u"Supplier"_s, .phone = &phone}.build());
  ASSERT_NE(field->contactsButton(), nullptr);
  field->edit()->setText(u"Typed"_s);
  field->contactsButton()->click();
  EXPECT_EQ(field->edit()->text(), u"Typed"_s) << "a pick of no one changes nothing";
  // The spaces around the name check that a picked contact is trimmed before it fills the field.
  contacts.next = PickedContact{.name = u" Bilal Traders "_s, .phone = u"0345 4444444"_s};
  field->contactsButton()->click();
  EXPECT_EQ(field->edit()->text(), u"Bilal Traders"_s);
  EXPECT_EQ(phone.text(), u"0345 4444444"_s);
}

}  // namespace
}  // namespace kelvaro::ui
