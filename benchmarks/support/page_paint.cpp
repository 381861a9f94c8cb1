/*
 * Puts widgets on show and drives line edits for the benchmarks. The first two functions run once
 * to set a page up or paint it, while the other two own the benchmark's loop, so all they do
 * inside it counts towards the measured time.
 */
#include "support/page_paint.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace kelvaro::bench {

void showAndPaint(QWidget& page) {
  page.resize(windowSize);
  page.show();
  // Delivers the pending events first; repaint() then paints at once instead of queueing.
  QApplication::processEvents();
  page.repaint();
}

void showAndGrab(QWidget& page, QSize size) {
  page.resize(size);
  page.show();
  QApplication::processEvents();
  benchmark::DoNotOptimize(page.grab());
}

void typeInTurn(QLineEdit& edit, QWidget& painted, const QString& text, benchmark::State& state) {
  bool typed = false;
  for (auto _ : state) {
    // Backspace takes back one character, so `text` should be one character long, or the edit
    // grows with every pair of turns.
    if (typed)
      edit.backspace();
    else
      edit.insert(text);
    typed = !typed;
    painted.repaint();
  }
}

void pressInTurn(QLineEdit& edit, QWidget& painted, Qt::Key key, const QString& text, benchmark::State& state) {
  edit.setFocus();
  bool typing = true;
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, typing ? key : Qt::Key_Backspace, Qt::NoModifier, typing ? text : QString());
    QApplication::sendEvent(&edit, &press);
    QApplication::processEvents();
    benchmark::DoNotOptimize(painted.grab());
    typing = !typing;
  }
}

}  // namespace kelvaro::bench
