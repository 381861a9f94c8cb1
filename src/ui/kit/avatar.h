#pragma once

#include <QColor>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <QWidget>

#include "ui/theme/theme.h"

class QPainter;

namespace kelvaro::ui {

/// The letter a person's round avatar shows: the first of the trimmed name, in capitals; "?" for no name.
QString initialOf(const QString& name);

/// Paints the round avatar of a person in `circle`: their initial, in `colour` on a pale tint of it.
void paintInitialAvatar(QPainter& painter, const QRectF& circle, const QString& name, QRgb colour);

/// A person's round avatar as a widget of its own.
class AvatarView : public QWidget {
public:
  AvatarView(const QString& name, QRgb colour, int size, QWidget* parent = nullptr);
  QString letter() const { return initialOf(name_); }
  QSize sizeHint() const override { return {size_, size_}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QString name_;
  QRgb colour_;
  int size_;
};

struct Avatar {
  QString name;
  QRgb colour = colour::primary;
  int size = 40;

  AvatarView* build() const { return new AvatarView(name, colour, size); }
};

}  // namespace kelvaro::ui
