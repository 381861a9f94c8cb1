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

  /// How one card stands out from the others: its fill and border, and whether it takes a press at all (a card
  /// that does not is painted faded).
  struct Face {
    QColor fill;
    QColor border;
    bool enabled = true;
  };
  /// The face of a row's card; without one every card is white with a hairline border.
  using FaceOf = std::function<Face(const QModelIndex& row)>;
  /// Everything that a row's card shows, as one text.
  using KeyOf = std::function<QString(const QModelIndex& row)>;

  CardGrid(int minimumCardWidth, int cardHeight, CardPainter paintCard, QWidget* parent = nullptr);

  /// Tiles no wider than `maximumCardWidth`, as many across as that takes, each `widthPerHeight` times as wide as
  /// tall, `gap` apart; in place of the fixed height and the minimum width.
  void setTiles(int maximumCardWidth, qreal widthPerHeight, int spacing);
  void setFaceOf(FaceOf faceOf) { faceOf_ = std::move(faceOf); }
  /// With a key for each card, the grid keeps the picture of each card it paints and copies it wherever the card
  /// stands next, so that cards that only move, as the rest of a list does when one leaves it, are not painted again.
  /// The grid must stand on its palette's window colour, which the pictures are painted over.
  void setKeyOf(KeyOf keyOf) { keyOf_ = std::move(keyOf); }

  /// The model stays the caller's.
  void setModel(QAbstractItemModel* model);
  QAbstractItemModel* model() const { return model_; }
  void onActivate(std::function<void(int row)> handler) { activate_ = std::move(handler); }
  /// A press on a card is offered first to `handler`, with where it fell on the face (the card less its padding)
  /// and on the screen; the card is activated only when the handler answers false, as for a card of buttons.
  void onPressAt(std::function<bool(int row, QPointF onFace, QPoint global)> handler) { pressAt_ = std::move(handler); }
  /// The face of the card of `row`, in the grid's own coordinates.
  QRectF faceRect(int row) const;

  int columns() const;
  int currentRow() const { return current_; }
  /// Makes the card of `row` the current one, the one Enter opens, and brings it into sight.
  void setCurrentRow(int row) { setCurrent(row); }
  /// Up on the first line of cards leaves the grid through `handler`, as to the field that led into it.
  void onUpFromTop(std::function<void()> handler) { upFromTop_ = std::move(handler); }
  /// The card of `row`, in the grid's own coordinates.
  QRect cardRect(int row) const;
  int rowAt(QPoint point) const;

  static constexpr int gap = 14;
  /// The padding between a card's border and what `paintCard` paints.
  static constexpr int padding = 14;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  int rowCount() const { return model_ ? model_->rowCount() : 0; }
  int tileHeight() const;
  Face faceOf(int row) const;
  /// Paints the card of `row` whole, its face and what `paintCard` paints on it, with `card` where it stands.
  void paintTile(QPainter& painter, int row, const QRect& card, const Face& look, bool current) const;
  void relayout();
  void setCurrent(int row);

  int minimumCardWidth_;
  int cardHeight_;
  /// Set by `setTiles`: the widest a card may be, and its width per height; 0 for the fixed height.
  int maximumCardWidth_ = 0;
  qreal widthPerHeight_ = 0;
  int gap_ = gap;
  FaceOf faceOf_;
  KeyOf keyOf_;
  CardPainter paintCard_;
  QPointer<QAbstractItemModel> model_;
  std::vector<QMetaObject::Connection> connections_;
  std::function<void(int)> activate_;
  std::function<bool(int, QPointF, QPoint)> pressAt_;
  std::function<void()> upFromTop_;
  int current_ = -1;
  int hovered_ = -1;
};

}  // namespace kelvaro::ui
