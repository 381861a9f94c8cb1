/*
 * Types into a PartyNameField and checks what it offers and where a pick goes. The typed text runs
 * through the candidates function and the matches come back through offered(). pick() takes an
 * index into those matches, fills the name, phone and address inputs and reports the party to
 * onPicked.
 */
#include "ui/fields/party_name_field.h"

#include <QLineEdit>
#include <QTest>

namespace kelvaro::ui {
namespace {

std::vector<PartyOption> suppliersMatching(const QString& typed) {
  const std::vector<PartyOption> book{
      {.name = "City Mobiles", .phone = "0300-1111111", .address = "Hall Road", .tag = PartyTag::supplier},
      {.name = "Star Communications", .phone = "0321-2222222", .tag = PartyTag::supplier},
  };
  std::vector<PartyOption> found;
  for (const auto& option : book) {
    // An empty text is contained in every name, so this source returns the whole book for it;
    // offering nothing while empty is therefore the field's own doing.
    if (option.name.contains(typed, Qt::CaseInsensitive)) found.push_back(option);
  }
  return found;
}

TEST(PartyNameField, PickingAPartyFillsTheFormAndATypedNameStaysAsTyped) {
  QWidget form;
  auto* phone = new QLineEdit(&form);
  auto* address = new QLineEdit(&form);
  std::vector<QString> picked;
  auto* field = new PartyNameField({.label = "Supplier",
                                    .candidates = suppliersMatching,
                                    .phone = phone,
                                    .address = address,
                                    .onPicked = [&](const PartyOption& p) { picked.push_back(p.name); }},
                                   &form);
  form.show();

  QTest::keyClicks(field->edit(), "mob");
  ASSERT_EQ(field->offered().size(), 1u);
  field->pick(0);
  EXPECT_EQ(field->edit()->text(), "City Mobiles");
  EXPECT_EQ(phone->text(), "0300-1111111");
  EXPECT_EQ(address->text(), "Hall Road");
  EXPECT_EQ(picked, std::vector<QString>{"City Mobiles"});

  // Cleared first, or the keys would be added to the picked name.
  field->edit()->clear();
  QTest::keyClicks(field->edit(), "New Age Traders");
  EXPECT_TRUE(field->offered().empty());
  EXPECT_EQ(field->edit()->text(), "New Age Traders");
  // An empty name offers nothing unless the form asks for all.
  field->edit()->clear();
  field->offer();
  EXPECT_TRUE(field->offered().empty());
}

TEST(PartyNameField, OffersEveryoneWhileEmptyWhenAsked) {
  // No phone, address or onPicked is given: a field can offer parties without them.
  PartyNameField field({.candidates = suppliersMatching, .showAllWhenEmpty = true});
  field.offer();
  EXPECT_EQ(field.offered().size(), 2u);
}

}  // namespace
}  // namespace kelvaro::ui
