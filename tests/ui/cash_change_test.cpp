/*
 * Works the cash change calculator as a cashier would, through its chips and its text field, and
 * checks the sum received and the caption, value and tone shown for it. The steps of the first
 * test build on each other: a chip adds to the number already in the field, so a step moved or
 * dropped changes the sums that follow.
 */
#include "ui/kit/cash_change.h"

#include <QLineEdit>
#include <QTest>

#include "core/format/pkr_formatter.h"
#include "ui/kit/chip.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {
namespace {

ChipView* chipLabelled(QWidget& root, const QString& label) {
  for (auto* chip : root.findChildren<ChipView*>()) {
    if (chip->text() == label) return chip;
  }
  return nullptr;
}

TEST(CashChange, StepsAddToWhatIsTypedAndTheResultReadsToTheRupee) {
  PkrFormatter::setUsesLacCrore(true);
  CashChangeCalculator calculator(2'750);
  calculator.show();
  EXPECT_EQ(calculator.input()->placeholderText(), "PKR 2,750");
  EXPECT_EQ(calculator.value(), QStringLiteral("—"));
  EXPECT_EQ(calculator.tone(), colour::hint);

  // 2,750 due less 500 received leaves 2,250.
  QTest::mouseClick(chipLabelled(calculator, "+500"), Qt::LeftButton);
  EXPECT_EQ(calculator.received(), 500);
  EXPECT_EQ(calculator.caption(), "STILL TO PAY");
  // The short form would say "PKR 2.3K" here and send the cashier wrong.
  EXPECT_EQ(calculator.value(), "PKR 2,250");
  EXPECT_EQ(calculator.tone(), colour::error);

  // 500 + 5,000 = 5,500, and 5,500 - 2,750 = 2,750, so the change happens to equal the price.
  QTest::mouseClick(chipLabelled(calculator, "+5K"), Qt::LeftButton);
  EXPECT_EQ(calculator.received(), 5'500);
  EXPECT_EQ(calculator.caption(), "CHANGE DUE");
  EXPECT_EQ(calculator.value(), "PKR 2,750");
  EXPECT_EQ(calculator.tone(), colour::success);

  calculator.input()->clear();
  // The letter is dropped as it is typed, leaving 1200, and the next chip makes it 2,200.
  QTest::keyClicks(calculator.input(), "12a00");
  EXPECT_EQ(calculator.input()->text(), "1200");
  QTest::mouseClick(chipLabelled(calculator, "+1K"), Qt::LeftButton);
  EXPECT_EQ(calculator.received(), 2'200);

  auto* clear = chipLabelled(calculator, "Clear");
  ASSERT_NE(clear, nullptr);
  QTest::mouseClick(clear, Qt::LeftButton);
  EXPECT_TRUE(calculator.input()->text().isEmpty());
  EXPECT_FALSE(clear->isVisible());

  // Paid in full counts as success, unlike the untouched empty field, which has the hint tone.
  QTest::mouseClick(chipLabelled(calculator, "Exact"), Qt::LeftButton);
  EXPECT_EQ(calculator.value(), "PKR 0");
  EXPECT_EQ(calculator.tone(), colour::success);
}

TEST(CashChange, NothingToPayShowsNothing) {
  CashChangeCalculator calculator(0);
  EXPECT_EQ(calculator.input(), nullptr);
  EXPECT_TRUE(calculator.isHidden());
}

}  // namespace
}  // namespace kelvaro::ui
