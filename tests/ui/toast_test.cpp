#include "ui/feedback/toast.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include "ui/feedback/window_prompts.h"

namespace kelvaro::ui {
namespace {

using namespace Qt::StringLiterals;

TEST(Toasts, ANewOneReplacesTheOldAndOneWithAnActionGoesWithItsPage) {
  QWidget window;
  window.resize(1024, 640);
  window.show();
  WindowPrompts prompts(&window);

  prompts.show({.title = "Saved", .duration = std::chrono::milliseconds(30)});
  auto* first = prompts.toasts().current();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->closesByItself());
  EXPECT_TRUE(QTest::qWaitFor([&] { return prompts.toasts().current() == nullptr; }, 2000));

  // A toast with a button times out as well; a move to another page takes it with the page it belongs to, unless
  // it was raised for that very move.
  int undone = 0;
  const Toast undo{.kind = ToastKind::warning,
                   .title = "Sale deleted",
                   .duration = std::chrono::milliseconds(60),
                   .action = ToastAction{.label = "Undo", .handler = [&] { ++undone; }}};
  prompts.show(undo);
  ASSERT_NE(prompts.toasts().current(), nullptr);
  EXPECT_TRUE(prompts.toasts().current()->closesByItself());
  EXPECT_TRUE(QTest::qWaitFor([&] { return prompts.toasts().current() == nullptr; }, 2000));
  Toast lasting = undo;
  lasting.duration = std::chrono::seconds(30);
  prompts.show(lasting);
  prompts.toasts().leavePage();
  ASSERT_NE(prompts.toasts().current(), nullptr) << "raised for the move";
  QTest::qWait(600);
  prompts.toasts().leavePage();
  EXPECT_EQ(prompts.toasts().current(), nullptr);
  prompts.show({.title = "Saved", .duration = std::chrono::seconds(30)});
  QTest::qWait(600);
  prompts.toasts().leavePage();
  EXPECT_NE(prompts.toasts().current(), nullptr) << "a toast without a button tells what was done, on any page";
  Toast untilSeen = undo;
  untilSeen.duration = std::chrono::milliseconds(0);
  prompts.show(untilSeen);
  QTest::qWait(600);
  prompts.toasts().leavePage();
  EXPECT_NE(prompts.toasts().current(), nullptr) << "one that stays until closed, as a reminder, goes along";
  EXPECT_FALSE(prompts.toasts().current()->closesByItself());

  prompts.show(lasting);
  auto* withAction = prompts.toasts().current();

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

// A toast keeps clear of the buttons at the foot of a dialog, and of its part that runs past the window.
TEST(Toasts, StandClearOfTheButtonsAtTheFootAndWithinTheWindow) {
  QWidget window;
  window.resize(1024, 640);
  window.show();
  WindowPrompts prompts(&window);

  QDialog dialog(&window);
  dialog.setGeometry(QRect(window.mapToGlobal(QPoint(262, 100)), QSize(500, 400)));
  auto* button = new QPushButton(u"Start a new sale"_s, &dialog);
  button->setGeometry(20, 340, 460, 44);
  dialog.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  prompts.show({.title = "Saved"});
  ToastView* toast = prompts.toasts().current();
  ASSERT_NE(toast, nullptr);
  EXPECT_FALSE(toast->geometry().intersects(button->geometry()));
  EXPECT_TRUE(dialog.rect().contains(toast->geometry()));
  dialog.close();

  // A sheet taller than the window: the toast stands within what the window shows of it.
  QDialog sheet(&window);
  sheet.setGeometry(QRect(window.mapToGlobal(QPoint(0, 200)), QSize(1024, 640)));
  sheet.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  prompts.show({.title = "Missing date", .message = "Please choose the date of the reminder."});
  toast = prompts.toasts().current();
  ASSERT_NE(toast, nullptr);
  ASSERT_EQ(toast->parentWidget(), &sheet);
  const QRect onWindow(window.mapFromGlobal(sheet.mapToGlobal(toast->geometry().topLeft())), toast->size());
  EXPECT_TRUE(window.rect().contains(onWindow)) << onWindow.bottom();
  sheet.close();
}

}  // namespace
}  // namespace kelvaro::ui
