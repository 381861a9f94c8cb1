/*
 * Opens the app's modal dialogs and answers them from inside their own event loops. A question is
 * a coroutine, and QCoro::waitFor blocks the test while it turns the event loop, so the answer is
 * queued on a zero timer first and runs once the dialog is up. The other tests open a dialog
 * without waiting, turn the event loop by hand and measure what is on the screen. The PIN tests
 * pass their own callbacks to the prompts and count the checks made through them.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

#include "ui/feedback/dialog_frame.h"
#include "ui/feedback/window_prompts.h"
#include "ui/fields/pick_account.h"
#include "ui/kit/button.h"

namespace kelvaro::ui {
namespace {

// Gives a pointer to a const account, the type that the account picker takes and hands back;
// fields other than the id and name keep their defaults.
std::shared_ptr<const Account> account(const char* id, const char* name) {
  auto made = std::make_shared<Account>();
  made->clientId = QString::fromLatin1(id);
  made->name = QString::fromLatin1(name);
  return made;
}

/// Presses the button of the open dialog that reads `label`, once the dialog is up.
void pressLater(const QString& label) {
  // The timer fires only when the event loop turns, which is inside the waitFor that follows, so
  // this has to be called before the wait. The label is copied because the call has returned by
  // then.
  QTimer::singleShot(0, [label] {
    for (auto* widget : QApplication::topLevelWidgets()) {
      // The top-level widgets include the test's own window and dialogs that are hidden but not
      // yet deleted, so both are passed over.
      if (!qobject_cast<QDialog*>(widget) || !widget->isVisible()) continue;
      for (auto* button : widget->findChildren<QAbstractButton*>()) {
        // The signal is emitted directly, so neither the mouse position nor the focus matters.
        if (button->text() == label) Q_EMIT button->clicked();
      }
    }
  });
}

TEST(PickAccount, GivesTheAccountClickedOrNoneWhenClosed) {
  QWidget window;
  window.resize(800, 600);
  const std::vector accounts{account("a1", "Drawer"), account("a2", "Meezan Bank")};

  pressLater("Meezan Bank");
  const auto picked = QCoro::waitFor(pickAccount(&window, accounts, "Pay from", "Choose an account"));
  ASSERT_TRUE(picked.has_value());
  EXPECT_EQ((*picked)->clientId, "a2");

  // Cancel comes back as an empty optional, not as a null account.
  pressLater("Cancel");
  EXPECT_FALSE(QCoro::waitFor(pickAccount(&window, accounts, "Pay from", "Choose an account")).has_value());
}

TEST(DialogFrame, StandsInTheMiddleOfTheWindowAndStaysThereAsItGrows) {
  QWidget window;
  window.setGeometry(200, 100, 1024, 640);
  window.show();
  // Taken once, before the dialog exists, so that both later measurements are held against the
  // same point.
  const QPoint middle = window.frameGeometry().center();
  const auto offMiddle = [&](const QWidget& dialog) {
    return (dialog.frameGeometry().center() - middle).manhattanLength();
  };

  DialogFrame dialog({.title = "Sale completed", .confirmLabel = "Start a new sale"}, &window);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->addWidget(new QWidget);
  dialog.setScrollingBody(body);
  dialog.open();
  QApplication::processEvents();
  // The two pixels allow for halves lost when a centre is rounded to whole pixels.
  EXPECT_LE(offMiddle(dialog), 2);

  // Content that comes later makes it taller, about its middle.
  const int before = dialog.height();
  // Six widgets of at least 40 px add 240 px or more, which is why the dialog is expected to gain
  // over 200.
  for (int i = 0; i < 6; ++i) {
    auto* more = new QWidget;
    more->setMinimumHeight(40);
    column->addWidget(more);
  }
  // A new layout is worked out through posted events, and handling one can post the next, so a
  // single turn may not be enough for the dialog to reach its final size.
  for (int turn = 0; turn < 4; ++turn) QApplication::processEvents();
  ASSERT_GT(dialog.height(), before + 200);
  EXPECT_LE(offMiddle(dialog), 2);
  dialog.reject();
}

// The shade under a modal dialog darkens what the window shows, where it shows it, and goes with the dialog; a
// window that grows meanwhile is shaded all over.
TEST(DialogShade, DarkensTheWindowBeneathInPlaceAndGoesWithTheDialog) {
  QWidget window;
  window.resize(400, 300);
  auto* patch = new QWidget(&window);
  patch->setGeometry(50, 50, 100, 100);
  patch->setAutoFillBackground(true);
  QPalette red = patch->palette();
  red.setColor(QPalette::Window, Qt::red);
  patch->setPalette(red);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QCoreApplication::processEvents();
  // This point lies outside the patch, which covers 50 to 149 both ways, so it gives the plain
  // window colour before any shade.
  const QRgb open = window.grab().toImage().pixel(300, 250);

  QDialog dialog(&window);
  dialog.open();
  QCoreApplication::processEvents();
  const QImage shaded = window.grab().toImage();
  const QColor onPatch = shaded.pixelColor(100, 100);
  // The patch has to be darker and still clearly red: an opaque shade, or one painted in the wrong
  // place, would lose the lead of red over green.
  EXPECT_LT(onPatch.red(), 255);
  EXPECT_GT(onPatch.red(), onPatch.green() + 60);
  EXPECT_NE(shaded.pixel(300, 250), open);
  // Two points of the bare window, one close to the corner, have the same colour, so the shade is
  // even and reaches the edge.
  EXPECT_EQ(shaded.pixel(300, 250), shaded.pixel(395, 295));

  window.resize(500, 400);
  QCoreApplication::processEvents();
  const QImage grown = window.grab().toImage();
  // This point lies outside the earlier 400 x 300, so it matches only if the shade has grown with
  // the window. The patch must not be shaded a second time.
  EXPECT_EQ(grown.pixel(480, 380), shaded.pixel(300, 250));
  EXPECT_EQ(grown.pixelColor(100, 100), onPatch);

  dialog.close();
  QCoreApplication::processEvents();
  const QImage after = window.grab().toImage();
  EXPECT_EQ(after.pixelColor(100, 100), QColor(Qt::red));
  EXPECT_EQ(after.pixel(300, 250), open);
}

TEST(DialogFrame, IsNeverNarrowerThanTheLeastWidthOfItsScrollingBody) {
  QWidget window;
  window.setGeometry(200, 100, 1024, 640);
  window.show();
  DialogFrame dialog({.title = "Repair ticket", .confirmLabel = "Close"}, &window);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  // Taller than the window leaves a dialog, so that it scrolls, and given a least width of its own.
  for (int i = 0; i < 20; ++i) {
    // Twenty lines of 40 px make at least 800 px, more than the 640 px height of the window.
    auto* line = new QWidget;
    line->setMinimumHeight(40);
    column->addWidget(line);
  }
  body->setMinimumWidth(520);
  dialog.setScrollingBody(body);
  dialog.open();
  // The offscreen screen is narrow, and a window shown is held to two thirds of its screen: the size asked counts.
  dialog.resize(dialog.sizeHint());
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
  // The dialog's least width has to hold the body's 520 px and 48 px beside it, 568 in all.
  EXPECT_GE(dialog.minimumSizeHint().width(), 520 + 48);
  EXPECT_LE(body->width(), body->parentWidget()->width()) << "the body stands whole beside the scroll bar";
  dialog.reject();
}

TEST(Prompts, AQuestionIsTrueOnlyWhenConfirmedAndTheOwnerPinIsChecked) {
  QWidget window;
  window.resize(800, 600);
  WindowPrompts prompts(&window,
                        {.isEnabled = [] { return true; }, .verify = [](const QString& pin) { return pin == "4321"; }});

  pressLater("Delete");
  EXPECT_TRUE(QCoro::waitFor(prompts.confirm({.title = "Delete this sale?", .confirmLabel = "Delete"})));
  pressLater("Cancel");
  EXPECT_FALSE(QCoro::waitFor(prompts.confirm({.title = "Delete this sale?", .confirmLabel = "Delete"})));

  // A wrong PIN keeps the question open; the right one approves.
  QTimer::singleShot(0, [] {
    for (auto* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(widget);
      if (!dialog || !dialog->isVisible()) continue;
      auto* pin = dialog->findChild<QLineEdit*>();
      QAbstractButton* approve = nullptr;
      for (auto* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->text() == "Approve") approve = button;
      }
      // Both tries run inside one timer call while the question waits, so the dialog that refused
      // the first PIN is the one that takes the second.
      pin->setText("1111");
      Q_EMIT approve->clicked();
      EXPECT_TRUE(dialog->isVisible());
      pin->setText("4321");
      Q_EMIT approve->clicked();
    }
  });
  EXPECT_TRUE(QCoro::waitFor(prompts.askOwnerApproval("Delete a sale")));
}

TEST(Prompts, TheFileDialogBelongsToTheDialogThatAskedForIt) {
  // Owned by the main window, the system's file dialog would hand the keyboard back to it on closing and bring it
  // over the dialog that asked, which would then wait hidden behind it.
  QWidget window;
  window.resize(800, 600);
  window.show();
  WindowPrompts prompts(&window, {});
  // The sheet is opened over the main window and stays open through both rounds, so it is the
  // active modal widget when a file dialog is asked for.
  QDialog sheet(&window);
  sheet.open();

  for (const bool saving : {true, false}) {
    QWidget* owner = nullptr;
    // The owner can be captured by reference because the waitFor below does not return before this
    // callback has rejected the file dialog.
    QTimer::singleShot(0, [&owner] {
      auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(files, nullptr);
      // Read before the reject, while the file dialog is certain to exist.
      owner = files->parentWidget();
      files->reject();
    });
    const auto chosen = QCoro::waitFor(saving ? prompts.chooseFileToSave({.title = "Download"})
                                              : prompts.chooseFileToOpen({.title = "Import"}));
    // A file dialog that is rejected gives no path, and the sheet that asked stays open.
    EXPECT_FALSE(chosen);
    EXPECT_EQ(owner, &sheet) << (saving ? "saving" : "opening");
    EXPECT_TRUE(sheet.isVisible());
  }
}

TEST(Prompts, ALockAfterWrongPinsHoldsAndAnApprovalIsTold) {
  QWidget window;
  window.resize(800, 600);
  int tries = 0;
  int lockedFor = 0;
  std::vector<QString> approved;
  // Two wrong tries in a row lock for 30 s; the dialog never checks a PIN while locked.
  WindowPrompts prompts(&window, {.isEnabled = [] { return true; },
                                  .verify =
                                      [&](const QString& pin) {
                                        // Counts the PINs that reach the check, not the presses of
                                        // the button.
                                        ++tries;
                                        if (pin == "4321") return true;
                                        // The lock begins within the second check, so the same
                                        // press already shows the waiting message and not "Wrong
                                        // PIN."
                                        if (tries == 2) lockedFor = 30;
                                        return false;
                                      },
                                  .lockedSeconds = [&] { return lockedFor; },
                                  .approved = [&](const QString& reason) { approved.push_back(reason); }});
  std::vector<QString> errors;
  QTimer::singleShot(0, [&] {
    for (auto* widget : QApplication::topLevelWidgets()) {
      auto* dialog = dynamic_cast<DialogFrame*>(widget);
      if (!dialog || !dialog->isVisible()) continue;
      auto* pin = dialog->findChild<QLineEdit*>();
      // Typed key by key, so that the field can drop the letter; the setText calls below replace
      // what is left.
      QTest::keyClicks(pin, "12a4");
      EXPECT_EQ(pin->text(), "124") << "digits only";
      // 1111 is the first wrong try, 2222 the second, which locks, and 4321 is then pressed during
      // the lock. The count of tries is 2 after the three presses.
      for (const char* typed : {"1111", "2222", "4321"}) {
        pin->setText(typed);
        Q_EMIT dialog->confirmButton()->clicked();
        errors.push_back(dialog->error());
      }
      // Lifts the lock by hand in place of waiting 30 seconds. The right PIN is now checked as the
      // third try and closes the dialog.
      lockedFor = 0;
      pin->setText("4321");
      Q_EMIT dialog->confirmButton()->clicked();
    }
  });
  EXPECT_TRUE(QCoro::waitFor(prompts.askOwnerApproval("Cancel invoice INV-7.")));
  EXPECT_EQ(errors, (std::vector<QString>{"Wrong PIN.", "Too many wrong tries. Wait 30 seconds.",
                                          "Too many wrong tries. Wait 30 seconds."}));
  EXPECT_EQ(tries, 3) << "the right PIN pressed while locked was not checked";
  // The reason given with the question is what the approval callback receives, and it is called
  // once, for the right PIN alone.
  EXPECT_EQ(approved, std::vector<QString>{"Cancel invoice INV-7."});
}

TEST(Prompts, AfterAWrongPinTheCursorIsBackInTheFieldAndEnterAloneIsNoTry) {
  QWidget window;
  window.resize(800, 600);
  window.show();
  int tries = 0;
  WindowPrompts prompts(&window, {.isEnabled = [] { return true; },
                                  .verify =
                                      [&](const QString& pin) {
                                        ++tries;
                                        return pin == "4321";
                                      },
                                  .lockedSeconds = [] { return 0; }});
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<DialogFrame*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // A widget has the keyboard focus only in the active window, so the focus checks below need
    // the dialog to be active first.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* pin = dialog->findChild<QLineEdit*>();
    QTest::keyClicks(pin, "1111");
    // A click moves the focus to the button, as a mouse does.
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->error(), "Wrong PIN.");
    EXPECT_TRUE(pin->hasFocus());
    // The keys go to whatever holds the focus, as a user's would, and not to the field by name; a
    // focus left on the button would make Enter press it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(tries, 1) << "Enter on the emptied field is no other wrong try";
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClicks(QApplication::focusWidget(), "4321");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  EXPECT_TRUE(QCoro::waitFor(prompts.askOwnerApproval("Delete a sale")));
  // The two checks are 1111 and 4321; neither Enter on the empty field reached the check.
  EXPECT_EQ(tries, 2);
}

TEST(Prompts, OverTheLimitOnlyAnEntitledUserCanSellAnyway) {
  QWidget window;
  window.resize(800, 600);
  WindowPrompts prompts(&window, {});
  const OverLimitQuestion warn{.title = "Over credit limit",
                               .message = "This sale puts them PKR 5,000 over their limit.",
                               .proceedLabel = "Sell anyway",
                               .mayProceed = true};
  pressLater("Sell anyway");
  EXPECT_TRUE(QCoro::waitFor(prompts.confirmOverLimit(warn)));
  pressLater("Cancel");
  EXPECT_FALSE(QCoro::waitFor(prompts.confirmOverLimit(warn)));

  // Refused: the way back is the only button, and the red line says who may sell.
  QStringList shown;
  // The visible buttons are listed before OK is pressed, because pressing it closes the dialog and
  // hides them.
  QTimer::singleShot(0, [&shown] {
    for (auto* widget : QApplication::topLevelWidgets()) {
      if (!qobject_cast<QDialog*>(widget) || !widget->isVisible()) continue;
      for (auto* button : widget->findChildren<QAbstractButton*>()) {
        if (button->isVisible()) shown << button->text();
      }
      for (auto* button : widget->findChildren<QAbstractButton*>()) {
        if (button->text() == "OK") Q_EMIT button->clicked();
      }
    }
  });
  EXPECT_FALSE(QCoro::waitFor(prompts.confirmOverLimit({.title = "Credit limit reached",
                                                        .refusal = "Ask the shop owner to record this sale.",
                                                        .proceedLabel = "Override and sell",
                                                        .mayProceed = false})));
  // The proceed label is passed in the refused case too, yet no visible button may carry it.
  EXPECT_EQ(shown, QStringList{"OK"});
}

}  // namespace
}  // namespace kelvaro::ui
