#include "ui/kit/button.h"

#include <QSignalSpy>
#include <QTest>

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

}  // namespace
}  // namespace kelvaro::ui
