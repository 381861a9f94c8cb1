#pragma once

#include <QIcon>
#include <QRectF>
#include <QWidget>

class QPainter;

namespace kelvaro::ui {

/// Paints the Kelvaro mark, a rounded blue square with a white K, filling the square `box` (centred in it when
/// `box` is not square).
void paintBrandMark(QPainter& painter, const QRectF& box);

/// The program's icon: the mark at the sizes a window and a task bar ask for.
QIcon programIcon();

/// The mark, and beside it the name when `withName` is on.
class BrandMark : public QWidget {
public:
  explicit BrandMark(int size = 40, bool withName = true, QWidget* parent = nullptr);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  int size_;
  bool withName_;
};

}  // namespace kelvaro::ui
