/*
 * Pins the widths, texts and click results of the kit's widgets. Descriptions such as AlertCard
 * and StatTile are turned into widgets by build(), whose raw pointer the tests take over in a
 * unique_ptr, while PageScaffold attaches itself to a host. Layout tests resize a widget to both
 * sides of a limit and ask which form it took. One test changes the number format of PkrFormatter,
 * a setting shared by the whole process.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "core/format/pkr_formatter.h"
#include "ui/kit/alert_card.h"
#include "ui/kit/button.h"
#include "ui/kit/gradient_header.h"
#include "ui/kit/header.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/stat_tile.h"

namespace kelvaro::ui {
namespace {

/// The first widget of type T below `root`. The kit's widgets have no meta-objects of their own, so findChild
/// cannot tell them apart.
template <class T>
T* firstOf(QWidget& root) {
  for (auto* widget : root.findChildren<QWidget*>()) {
    if (auto* found = dynamic_cast<T*>(widget)) return found;
  }
  return nullptr;
}

TEST(AlertCard, TakesOneRowFrom560InsideItsPadding) {
  std::unique_ptr<AlertCardView> card(AlertCard{
      {.colour = QColor(colour::warning), .title = "Slow stock", .message = "12 phones", .onTap = [] {
       }}}.build());
  // Qt holds back the resize event of a hidden widget until it is shown, so the card is shown
  // first and gets each new width at once.
  card->show();
  // With the limit at 560 inside the padding, 600 is enough and 580 is not, so the padding takes
  // more than 20 and at most 40 in all.
  card->resize(600, 120);
  EXPECT_TRUE(card->isWide());
  card->resize(580, 120);
  EXPECT_FALSE(card->isWide());
  EXPECT_TRUE(card->showsChevron());
  EXPECT_FALSE(card->closeButton()->isEnabled());
}

TEST(AlertCard, AnActionTakesThePlaceOfTheChevronAndRedAlertsSpeakInRed) {
  for (const auto& [accent, messageColour] :
       {std::pair{colour::error, colour::error}, {colour::primary, colour::slate}}) {
    std::unique_ptr<AlertCardView> card(AlertCard{
        {.colour = QColor(accent),
         .title = "Low stock",
         .message = "3 models",
         .actionLabel = QString("Order"),
         .onTap = [] {}}}.build());
    EXPECT_FALSE(card->showsChevron());
    EXPECT_EQ(card->messageLabel()->palette().color(QPalette::WindowText).rgb(), messageColour);
  }
}

TEST(PhoneKit, ColumnsStandSideBySideFromTheirBreakpoint) {
  std::unique_ptr<ResponsiveRowView> two(TwoCol{.main = {new QWidget}, .side = {new QWidget}}.build());
  std::unique_ptr<ResponsiveRowView> halves(HalfHalf{.left = {new QWidget}, .right = {new QWidget}}.build());
  two->show();
  halves->show();
  // The widths stand on either side of the two limits: 1000 and 999 for TwoCol, 900 and 899 for
  // HalfHalf.
  for (const auto& [width, twoSide, halfSide] :
       {std::tuple{1000, true, true}, {999, false, true}, {900, false, true}, {899, false, false}}) {
    two->resize(width, 300);
    halves->resize(width, 300);
    EXPECT_EQ(two->isSideBySide(), twoSide) << width;
    EXPECT_EQ(halves->isSideBySide(), halfSide) << width;
  }
}

TEST(PhoneKit, FiguresReadAsMoneyOrCountsAndLedgerLinesLeaveZeroBlank) {
  // The setting is static and outlives the test. The checks here are EXPECTs, which go on after a
  // failure, so the last line still turns it on for the tests that follow; a failed ASSERT would
  // return before it.
  PkrFormatter::setUsesLacCrore(false);
  EXPECT_EQ(
      std::unique_ptr<StatTileView>(StatTile{.label = "Cheques", .amount = 12, .isCount = true}.build())->figure(),
      "12");
  EXPECT_EQ(std::unique_ptr<StatTileView>(StatTile{.label = "Owed", .amount = 1'500}.build())->figure(), "PKR 1,500");
  std::unique_ptr<LedgerLineView> line(LedgerLine{.label = "Payment", .debit = 0, .credit = 1'500}.build());
  EXPECT_TRUE(line->debitText().isEmpty());
  EXPECT_EQ(line->creditText(), "1,500");
  PkrFormatter::setUsesLacCrore(true);
}

TEST(PhoneKit, TwoWaySwitchReportsTheTappedSideEvenWhenChosen) {
  std::vector<bool> reported;
  TwoWaySwitch choice(true, {.label = "In", .colour = Qt::green}, {.label = "Out", .colour = Qt::red},
                      [&](bool left) { reported.push_back(left); });
  choice.resize(320, 48);
  // Of 320 pixels, 40 falls on the left side, which is already chosen and is still reported; 300
  // falls on the right one.
  QTest::mouseClick(&choice, Qt::LeftButton, {}, QPoint(40, 24));
  QTest::mouseClick(&choice, Qt::LeftButton, {}, QPoint(300, 24));
  EXPECT_EQ(reported, (std::vector{true, false}));
  EXPECT_FALSE(choice.leftChosen());
}

TEST(PhoneKit, ABusyGradientButtonIgnoresTaps) {
  int pressed = 0;
  std::unique_ptr<PushButton> button(Button::gradient("Sign in", Icon::lock, [&] { ++pressed; }, true).build());
  button->resize(300, 50);
  QTest::mouseClick(button.get(), Qt::LeftButton);
  EXPECT_EQ(pressed, 0);
}

TEST(PhoneKit, APageOnItsOwnHasACloseButtonAndInsideTheShellThePageHeader) {
  for (const bool inside : {true, false}) {
    QWidget host;
    int closed = 0;
    PageScaffold{.title = "Cheques", .icon = Icon::receipt, .children = {new QLabel("body")}}.attachTo(
        &host, inside, [&] { ++closed; });
    EXPECT_EQ(firstOf<PageHeader>(host) != nullptr, inside);
    auto* gradient = firstOf<GradientHeaderView>(host);
    ASSERT_EQ(gradient != nullptr, !inside);
    if (gradient) {
      // The signal is emitted by hand, so the button need not be visible or laid out for a mouse
      // click.
      Q_EMIT gradient->closeButton()->clicked();
      EXPECT_EQ(closed, 1);
    }
  }
}

}  // namespace
}  // namespace kelvaro::ui
