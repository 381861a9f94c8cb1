/*
 * Checks the kit's buttons as real widgets, by sending them mouse and key events and looking at
 * their size policy and painted face. Presses are counted through the buttons' own callbacks, so a
 * refused press shows as an unchanged count. The focus test needs a shown and active window,
 * because a widget holds the keyboard focus only there.
 */
#include "ui/kit/button.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ui/documents/document_sheet.h"
#include "ui/kit/action_card.h"
#include "ui/kit/chip.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {
namespace {

TEST(Button, RunsItsActionOnlyWhilePressable) {
  int pressed = 0;
  std::unique_ptr<PushButton> button(Button{.label = "Save", .onPress = [&] { ++pressed; }}.build());
  button->resize(button->sizeHint());
  QTest::mouseClick(button.get(), Qt::LeftButton);
  EXPECT_EQ(pressed, 1);

  button->setLoading(true);
  QTest::mouseClick(button.get(), Qt::LeftButton);
  // Loading ends before the button is disabled, so each of the two clicks is refused for one
  // reason alone and the count stays at 1.
  button->setLoading(false);
  button->setEnabled(false);
  QTest::mouseClick(button.get(), Qt::LeftButton);
  EXPECT_EQ(pressed, 1);
}

TEST(Button, FilledAndOutlinedFillTheWidthUnlessTold) {
  struct Case {
    Button button;
    bool expands;
  };
  // An empty fullWidth leaves the choice to the type; a button that does not set it keeps its own
  // width.
  const Case cases[] = {
      {Button{.label = "a", .fullWidth = std::nullopt}, true},
      {Button{.label = "a", .type = ButtonType::outlined, .fullWidth = std::nullopt}, true},
      {Button{.label = "a", .type = ButtonType::text, .fullWidth = std::nullopt}, false},
      {Button{.label = "a"}, false},
      {Button::action("Print", Icon::print, {}), false},
  };
  for (const auto& c : cases) {
    std::unique_ptr<PushButton> built(c.button.build());
    EXPECT_EQ(built->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding, c.expands);
  }
}

// Every button of the kit, whatever it looks like, takes Enter as it takes Space, and shows that it has the focus
// plainly on white and on the program's blue.
TEST(Button, EveryKitButtonTakesEnterAndSpaceAndShowsItsFocus) {
  int pressed = 0;
  const auto count = [&] { ++pressed; };
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  std::vector<QAbstractButton*> buttons{
      Button{.label = "Save", .onPress = count}.build(),
      Button{.label = "Cancel", .onPress = count, .type = ButtonType::outlined}.build(),
      Chip{.label = "Split", .onTap = count}.build(),
      ActionCard{.icon = Icon::cart, .accent = colour::primary, .title = "Sell", .onPress = count}.build(),
      new ActionTile("View", Icon::visibility, QColor(colour::primary)),
  };
  // The tile is built without a callback, so its clicks are connected here; back() finds it
  // because it stands last in the list.
  QObject::connect(buttons.back(), &QAbstractButton::clicked, count);
  auto* elsewhere = new QLineEdit;
  layout->addWidget(elsewhere);
  for (QAbstractButton* button : buttons) layout->addWidget(button);
  window.resize(420, 600);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  for (QAbstractButton* button : buttons) {
    SCOPED_TRACE(button->text().toStdString());
    elsewhere->setFocus();
    QApplication::processEvents();
    const QImage plain = button->grab().toImage();
    button->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    const QImage focused = button->grab().toImage();
    // Somewhere along its edge the ring stands out by far from the face without it.
    int most = 0;
    // A grab can hold several pixels per widget unit, so each x is scaled: at twice the density, x
    // = 5 reads column 10.
    for (int x = 1; x <= 5; ++x) {
      const QColor a = plain.pixelColor(x * plain.width() / button->width(), plain.height() / 2);
      const QColor b = focused.pixelColor(x * focused.width() / button->width(), focused.height() / 2);
      most =
          std::max(most, std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()));
    }
    // The sum over red, green and blue can reach 765; a change of 100 in each channel just passes.
    EXPECT_GE(most, 300);
    const int before = pressed;
    // Return, the keypad's Enter and Space must each press once, hence three more.
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(pressed, before + 3);
  }
}

}  // namespace
}  // namespace kelvaro::ui
