#include "ui/feedback/toast.h"

#include <QDialog>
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

// Under a dialog open over the window a toast would not be seen: it stands at the dialog's foot instead.
TEST(Toasts, StandOnTheDialogOpenOverTheirWindow) {
  QWidget window;
  window.resize(1024, 640);
  window.show();
  WindowPrompts prompts(&window);
  QWidget other;

  QDialog dialog(&window);
  dialog.resize(500, 400);
  dialog.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  prompts.show({.title = "Saved"});
  ASSERT_NE(prompts.toasts().current(), nullptr);
  EXPECT_EQ(prompts.toasts().current()->parentWidget(), &dialog);
  EXPECT_TRUE(dialog.rect().contains(prompts.toasts().current()->geometry()));

  // Closed on its success, the dialog leaves its toast to the window, where it is still seen.
  dialog.accept();
  ASSERT_NE(prompts.toasts().current(), nullptr);
  EXPECT_EQ(prompts.toasts().current()->toast().title, "Saved");
  EXPECT_EQ(prompts.toasts().current()->parentWidget(), &window);
  EXPECT_TRUE(prompts.toasts().current()->isVisible());
  EXPECT_TRUE(window.rect().contains(prompts.toasts().current()->geometry()));

  prompts.show({.title = "Printed"});
  EXPECT_EQ(prompts.toasts().current()->parentWidget(), &window);

  // A dialog of another window leaves this window's toasts where they were.
  QDialog elsewhere(&other);
  elsewhere.open();
  prompts.show({.title = "Sent"});
  EXPECT_EQ(prompts.toasts().current()->parentWidget(), &window);
  elsewhere.close();
}

}  // namespace
}  // namespace kelvaro::ui
