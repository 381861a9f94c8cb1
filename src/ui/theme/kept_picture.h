#pragma once

#include <QPointF>
#include <QSize>
#include <QString>
#include <functional>

class QPainter;

namespace kelvaro::ui {

/// Paints at `at` what `draw` paints into a clear box of `size`, from a picture kept under `key`, the size and the
/// device's pixel ratio. A tile's antialiased face is the same on every frame while its size and state stay, and
/// copying its pixels costs far less than drawing its shapes again. `key` must name everything `draw` depends on.
void paintKept(QPainter& painter, QPointF at, QSize size, const QString& key,
               const std::function<void(QPainter&)>& draw);

}  // namespace kelvaro::ui
