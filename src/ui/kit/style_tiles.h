#pragma once

#include <QRgb>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace kelvaro::ui {

/// How a miniature opens and closes its page, in the order of the tiles.
enum class PageLook { classic, modern, bold, minimal };

/// Paints a miniature page of `look` in `box`: its header mark and band in the accent, three grey text lines and a
/// totals box at the bottom right.
void paintPageLook(QPainter& painter, const QRectF& box, PageLook look, QRgb accent);

/// The four looks of a document side by side, spread across the row, each a tile with its miniature in the accent
/// colour and its label under it. A tile is as wide as (width − 30) / 4, held between 64 and 140, and 1.3 times as
/// tall as wide; the chosen one has a thick blue border and a bold blue label. A click, or Left and Right then
/// Space, chooses; `onPick` gets the look.
class StyleTiles : public QWidget {
public:
  /// `labels` names the four looks in their order.
  StyleTiles(QStringList labels, PageLook chosen, QRgb accent, std::function<void(PageLook)> onPick,
             QWidget* parent = nullptr);

  PageLook chosen() const { return chosen_; }
  void setChosen(PageLook look);
  void setAccent(QRgb accent);
  /// The tile under a point, or −1.
  int tileAt(QPoint point) const;
  QRectF tile(int index) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  static int tileWidth(int width);
  void pick(int index);

  QStringList labels_;
  PageLook chosen_;
  QRgb accent_;
  std::function<void(PageLook)> onPick_;
  int focused_;
};

}  // namespace kelvaro::ui
