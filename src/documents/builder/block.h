#pragma once

#include <QColor>
#include <QRectF>
#include <memory>
#include <utility>

class QPainter;

namespace kelvaro::documents {

class Block;
using BlockPtr = std::shared_ptr<const Block>;

/// One piece of a document, measured and painted in PDF points. A block is immutable once built; the same block
/// may be measured many times at different widths and painted on any device whose unit is one point.
class Block {
public:
  Block() = default;
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  virtual ~Block() = default;

  /// The height the block takes when laid out `width` points wide.
  virtual qreal heightFor(qreal width) const = 0;
  /// The width the block would take if it were free to choose; rows give their natural children this much.
  virtual qreal naturalWidth() const { return 0; }
  virtual void paint(QPainter& painter, const QRectF& area) const = 0;

  /// The part of the block that fits into `height` at `width`, and the rest. A block that cannot be cut there gives
  /// a null first part (and the whole of itself may then move on to the next page); the rest is null when all fits.
  /// At the top of a page (`atTop`) a block that can be cut gives at least its first line or row, even one taller
  /// than `height`, so that nothing after it is lost.
  struct Split {
    BlockPtr head;
    BlockPtr rest;
  };
  virtual Split split(qreal width, qreal height, bool atTop) const;
};

}  // namespace kelvaro::documents
