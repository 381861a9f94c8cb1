#pragma once

#include <QSize>
#include <QString>

#include <benchmark/benchmark.h>

class QLineEdit;
class QWidget;

namespace kelvaro::bench {

/// The program's window, as the pages are measured in it.
inline constexpr QSize windowSize{1360, 840};

/// Lays `page` out at the window's size, shows it, lets it take in what it was told and paints it as the screen does.
void showAndPaint(QWidget& page);

/// The same, but painted all of it into a picture, at `size`.
void showAndGrab(QWidget& page, QSize size = windowSize);

/// `text` typed into `edit` and taken back in turn, each through the edit's own handling as a key does, to `painted`
/// painted.
void typeInTurn(QLineEdit& edit, QWidget& painted, const QString& text, benchmark::State& state);

/// `key` with its `text` pressed in `edit` and then Backspace, in turns, as key events; after each the events are
/// taken in and all of `painted` is painted into a picture.
void pressInTurn(QLineEdit& edit, QWidget& painted, Qt::Key key, const QString& text, benchmark::State& state);

}  // namespace kelvaro::bench
