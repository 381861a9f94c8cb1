#pragma once

#include <QRectF>
#include <QRgb>
#include <QString>

class QPainter;

namespace kelvaro::ui {

/// The letter a person's round avatar shows: the first of the trimmed name, in capitals; "?" for no name.
QString initialOf(const QString& name);

/// Paints the round avatar of a person in `circle`: their initial, in `colour` on a pale tint of it.
void paintInitialAvatar(QPainter& painter, const QRectF& circle, const QString& name, QRgb colour);

}  // namespace kelvaro::ui
