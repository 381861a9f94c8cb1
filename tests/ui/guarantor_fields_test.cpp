/*
 * Checks two blocks of a sale's form: the guarantor fields, which fill themselves from a picked
 * person, and the sold-by field, which falls back on the signed-in user. Both are fed made-up
 * people and names, and are checked by what they show.
 */
#include "ui/fields/guarantor_fields.h"

#include <QLineEdit>
#include <QTest>

namespace kelvaro::ui {
namespace {

TEST(GuarantorFields, APickedPersonFillsTheBlockAndTheCnicTakesThirteenDigits) {
  GuarantorFields block(
      [](const QString&) {
        return std::vector<PartyOption>{
            {.name = "Imran Ali", .phone = "0333-4444444", .cnic = "3520212345671", .address = "Model Town"}};
      },
      false);
  block.show();
  QTest::keyClicks(block.name(), "Im");
  // The name's own field picks the one offered.
  for (auto* widget = block.name()->parentWidget(); widget; widget = widget->parentWidget()) {
    if (auto* party = dynamic_cast<PartyNameField*>(widget)) {
      party->pick(0);
      break;
    }
  }
  EXPECT_EQ(block.phone()->text(), "0333-4444444");
  EXPECT_EQ(block.cnic()->text(), "3520212345671");
  EXPECT_EQ(block.address()->text(), "Model Town");

  // Emptied first, because the typing below must end in the same thirteen digits the pick had
  // filled in.
  block.cnic()->clear();
  // The hyphens are dropped, and so is the final 2, a fourteenth digit.
  QTest::keyClicks(block.cnic(), "35202-1234567-12");
  EXPECT_EQ(block.cnic()->text(), "3520212345671");
}

TEST(SoldByField, ShowsTheValueOrTheSignedInUserAndHidesWithoutSalesmen) {
  struct Case {
    std::optional<QString> value;
    std::optional<QString> signedIn;
    QString shown;
  };
  // A value missing from the list shows as blank, not as the signed-in user, who stands in only
  // when there is no value.
  const Case cases[] = {
      {std::nullopt, QString("Asif"), "Asif"},
      {QString("Bilal"), QString("Asif"), "Bilal"},
      {QString("Someone gone"), QString("Asif"), ""},
  };
  for (const auto& c : cases) {
    QString told = "untouched";
    SoldByField field({"Asif", "Bilal"}, c.value, c.signedIn, [&](const QString& name) { told = name; });
    EXPECT_EQ(field.shown(), c.shown);
    // Showing the default is not a choice, so the callback stays silent.
    EXPECT_EQ(told, "untouched");
  }
  SoldByField none({}, std::nullopt, std::nullopt, {});
  EXPECT_TRUE(none.isHidden());
}

}  // namespace
}  // namespace kelvaro::ui
