#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QWidget>
#include <functional>

class QPainter;

namespace kelvaro::ui {

/// The rows of a model as cards in a grid, as many across as `minimumCardWidth` allows. Only the cards in sight are
/// painted, by `paintCard`, so the grid costs the same for ten rows or a hundred thousand; it is as tall as its
/// rows and scrolls with its page. Arrow keys move between cards and Enter opens one.
class CardGrid : public QWidget {
public:
  /// Paints the card of one row into `face`; the grid has drawn the card's background and border.
  using CardPainter = std::function<void(QPainter& painter, const QRectF& face, const QModelIndex& row)>;

  CardGrid(int minimumCardWidth, int cardHeight, CardPainter paintCard, QWidget* parent = nullptr);

  /// The model stays the caller's.
  void setModel(QAbstractItemModel* model);
  void onActivate(std::function<void(int row)> handler) { activate_ = std::move(handler); }

  int columns() const;
  int currentRow() const { return current_; }
  /// The card of `row`, in the grid's own coordinates.
  QRect cardRect(int row) const;
  int rowAt(QPoint point) const;

  static constexpr int gap = 14;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  int rowCount() const { return model_ ? model_->rowCount() : 0; }
  void relayout();
  void setCurrent(int row);

  int minimumCardWidth_;
  int cardHeight_;
  CardPainter paintCard_;
  QPointer<QAbstractItemModel> model_;
  std::vector<QMetaObject::Connection> connections_;
  std::function<void(int)> activate_;
  int current_ = -1;
  int hovered_ = -1;
};

}  // namespace kelvaro::ui
