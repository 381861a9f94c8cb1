#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QImage;
class QPainter;

namespace kelvaro::ui {

/// Paints at `at` what `draw` paints into a clear box of `size`, from a picture kept under `key`, the size and the
/// device's pixel ratio. A tile's antialiased face is the same on every frame while its size and state stay, and
/// copying its pixels costs far less than drawing its shapes again. `key` must name everything `draw` depends on.
/// With a `ground`, the box is filled with it first: the picture is opaque, and text drawn on it is drawn as on the
/// window.
void paintKept(QPainter& painter, QPointF at, QSize size, const QString& key,
               const std::function<void(QPainter&)>& draw, const QColor& ground = {});

/// Draws `source` of `image` over `target`, stretched where their sizes differ, as bands of a few lines each. The
/// painter hands a taller picture to threads of its own, a share of lines each, and waits for them all: for the
/// small pictures of a page, on a busy machine, that wait is far longer than the copy.
void drawInBands(QPainter& painter, const QRect& target, const QImage& image, const QRect& source);

}  // namespace kelvaro::ui
