#include "ui/feedback/toast.h"

#include <QTest>

#include "ui/feedback/window_prompts.h"

namespace kelvaro::ui {
namespace {

TEST(Toasts, ANewOneReplacesTheOldAndOneWithAnActionStaysUntilUsed) {
  QWidget window;
  window.resize(1024, 640);
  window.show();
  WindowPrompts prompts(&window);

  prompts.show({.title = "Saved", .duration = std::chrono::milliseconds(30)});
  auto* first = prompts.toasts().current();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->closesByItself());
  EXPECT_TRUE(QTest::qWaitFor([&] { return prompts.toasts().current() == nullptr; }, 2000));

  int undone = 0;
  prompts.show({.kind = ToastKind::warning,
                .title = "Sale deleted",
                .duration = std::chrono::milliseconds(30),
                .action = ToastAction{.label = "Undo", .handler = [&] { ++undone; }}});
  auto* withAction = prompts.toasts().current();
  ASSERT_NE(withAction, nullptr);
  EXPECT_FALSE(withAction->closesByItself());
  QTest::qWait(120);
  ASSERT_EQ(prompts.toasts().current(), withAction);

  prompts.error("Could not print");
  EXPECT_NE(prompts.toasts().current(), withAction);
  EXPECT_EQ(prompts.toasts().current()->toast().title, "Could not print");
  EXPECT_EQ(undone, 0);
}

}  // namespace
}  // namespace kelvaro::ui
