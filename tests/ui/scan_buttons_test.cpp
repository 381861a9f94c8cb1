/*
 * Puts a fixed scanner behind the scan buttons and checks what a click brings into the form. The
 * click asks the installed scanner, which answers through the Done callback; an IMEI then lands in
 * the given input and a code goes to the caller's function. The last test covers the width limits
 * and dialog sizes of window_size.
 */
#include "ui/kit/scan_buttons.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include "platform/code_scanner.h"
#include "ui/kit/window_size.h"

namespace kelvaro::ui {
namespace {

/// A scanner that reads what the test put before it.
class FixedScanner final : public CodeScanner {
public:
  bool canScan(ScanKind /*kind*/) const override { return true; }
  // Answers before scan() returns, so a test can check the result straight after the click.
  void scan(ScanKind /*kind*/, Done done) override { done(next); }
  std::optional<QString> next;
};

TEST(ScanButtons, AScannedImeiIsCutTo15AndAppendedOnALineOfItsOwn) {
  struct Case {
    QString current;
    QString scanned;
    bool append;
    std::optional<QString> result;
  };
  // The result is the whole new text of the input, so appending keeps the trimmed old number
  // before the line break. A blank old text gives no leading break, and an empty read gives
  // nullopt, not an empty text.
  for (const auto& [current, scanned, append, result] : {
           Case{"", "3569380356438091", false, "356938035643809"},
           Case{" 111111111111111 ", "222222222222222", true, "111111111111111\n222222222222222"},
           Case{"111111111111111", "222222222222222", false, "222222222222222"},
           Case{"   ", "222222222222222", true, "222222222222222"},
           Case{"111111111111111", "", true, std::nullopt},
       }) {
    EXPECT_EQ(withScannedImei(current, scanned, append), result) << current.toStdString();
  }
}

TEST(ScanButtons, TakeNoRoomWithoutAScannerAndFillTheirInputWithOne) {
  QLineEdit code;
  std::unique_ptr<QWidget> absent(scanImeiButton(&code, false));
  EXPECT_EQ(absent->size(), QSize(0, 0));
  EXPECT_EQ(dynamic_cast<QAbstractButton*>(absent.get()), nullptr);

  FixedScanner scanner;
  // Declared after the scanner, so it is destroyed before the scanner it was given.
  const CodeScanner::Installed installed(scanner);
  QPlainTextEdit imeis;
  imeis.setPlainText("111111111111111");
  std::unique_ptr<QWidget> button(scanImeiButton(&imeis, true));
  scanner.next = "222222222222222";
  // The cast to a reference throws if no real button was built.
  dynamic_cast<QAbstractButton&>(*button).click();
  EXPECT_EQ(imeis.toPlainText(), "111111111111111\n222222222222222");

  std::vector<QString> codes;
  std::unique_ptr<QWidget> codeButton(scanCodeButton([&](const QString& read) { codes.push_back(read); }));
  scanner.next = "  ";
  dynamic_cast<QAbstractButton&>(*codeButton).click();
  scanner.next = " 8964000123456 ";
  dynamic_cast<QAbstractButton&>(*codeButton).click();
  EXPECT_EQ(codes, std::vector<QString>{"8964000123456"}) << "an empty read is no code";
}

TEST(WindowSize, BreaksAt640And1000AndKeepsDialogsInsideTheWindow) {
  QWidget window;
  for (const auto& [width, phone, tablet] : {std::tuple{639, true, false}, {640, false, true}, {1000, false, false}}) {
    window.resize(width, 700);
    EXPECT_EQ(window_size::isPhone(&window), phone) << width;
    EXPECT_EQ(window_size::isTablet(&window), tablet) << width;
  }
  window.resize(800, 700);
  EXPECT_EQ(window_size::dialogContentWidth(&window, 560), 560);
  // 700 less 96 is 604, below the 900 asked for. At a width of 500 the 560 asked for is likewise
  // cut, to 500 - 48 = 452.
  EXPECT_EQ(window_size::dialogContentHeight(&window, 900), 604);
  window.resize(500, 700);
  EXPECT_EQ(window_size::dialogContentWidth(&window, 560), 452);
  EXPECT_EQ(window_size::pagePadding(&window), 12);
}

}  // namespace
}  // namespace kelvaro::ui
