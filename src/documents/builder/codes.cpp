/*
 * Turns a text into a QR, Code 128 or EAN-13 block with the help of zint. The text is encoded
 * once, when the block is built, and the dark modules are kept as a path that painting scales to
 * size. Where there is no symbol, or its bars would come out too thin, measuring and painting both
 * leave the bars out, so the two must go by the same test.
 */
#include "documents/builder/codes.h"

#include <QPainter>
#include <QPainterPath>

#include <zint.h>

#include "documents/builder/blocks.h"

namespace kelvaro::documents {
namespace {

/// The dark modules of a code in zint's own units, with the size of the whole symbol.
struct Symbol {
  QPainterPath shape;
  QSizeF size;
};

std::optional<Symbol> encode(CodeKind kind, const QString& data) {
  if (data.isEmpty()) return std::nullopt;
  // zint's own delete function is the deleter, so each return below frees the symbol.
  std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
  if (!symbol) return std::nullopt;
  switch (kind) {
    case CodeKind::qr:
      symbol->symbology = BARCODE_QRCODE;
      symbol->option_1 = 1;  // error correction level L
      symbol->input_mode = UNICODE_MODE;
      break;
    case CodeKind::code128:
      // zint picks subset C for runs of digits on its own.
      symbol->symbology = BARCODE_CODE128;
      symbol->input_mode = UNICODE_MODE;
      break;
    case CodeKind::ean13:
      symbol->symbology = BARCODE_EANX;
      break;
  }
  symbol->show_hrt = 0;
  symbol->whitespace_width = 0;
  symbol->border_width = 0;
  symbol->scale = 0.5F;  // one module is one unit
  const QByteArray bytes = data.toUtf8();
  const int status = ZBarcode_Encode_and_Buffer_Vector(
      symbol.get(), reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
  // Warnings rank below ZINT_ERROR and still give a usable symbol.
  if (status >= ZINT_ERROR || !symbol->vector) return std::nullopt;
  // zint's EANX also encodes other lengths, such as EAN-8, so the length is checked here. For 12
  // digits zint adds the check digit; 13 include it.
  if (kind == CodeKind::ean13 && (data.size() < 12 || data.size() > 13)) return std::nullopt;
  Symbol result;
  result.size = QSizeF(symbol->vector->width, symbol->vector->height);
  // Keeps overlapping rectangles dark; under the default odd-even rule an overlap would turn
  // light.
  result.shape.setFillRule(Qt::WindingFill);
  for (auto* rect = symbol->vector->rectangles; rect; rect = rect->next) {
    if (rect->colour > 0 && rect->colour != 7) continue;  // light modules
    result.shape.addRect(rect->x, rect->y, rect->width, rect->height);
  }
  if (result.shape.isEmpty()) return std::nullopt;
  return result;
}

class CodeBlock final : public Block {
public:
  // `symbol_` is encoded from the field `data_`, as the parameter has been moved from by then.
  // This relies on `data_` being declared first.
  CodeBlock(CodeKind kind, QString data, CodeStyle style)
      : kind_(kind), data_(std::move(data)), style_(style), symbol_(encode(kind, data_)) {
    if (style_.showDigits && kind_ != CodeKind::qr) {
      digits_ = text(data_, {.size = style_.digitSize, .color = style_.color, .align = style_.align});
    }
  }

  qreal heightFor(qreal width) const override {
    // The 1 is the space between bars and digits, which paint adds too. Bars of 20 over digits of
    // 8 take 29; without bars the digits take 8.
    const qreal digits = digits_ ? 1 + digits_->heightFor(width) : 0;
    if (!fits(width)) return digits_ ? digits_->heightFor(width) : 0;
    return barsSize(width).height() + digits;
  }
  qreal naturalWidth() const override { return style_.width; }

  void paint(QPainter& painter, const QRectF& area) const override {
    qreal y = area.top();
    if (fits(area.width())) {
      const auto size = barsSize(area.width());
      qreal x = area.left();
      if (style_.align & Qt::AlignHCenter) x += (area.width() - size.width()) / 2;
      if (style_.align & Qt::AlignRight) x = area.right() - size.width();
      QTransform transform;
      transform.translate(x, y);
      transform.scale(size.width() / symbol_->size.width(), size.height() / symbol_->size.height());
      painter.save();
      painter.setPen(Qt::NoPen);
      painter.setBrush(style_.color);
      painter.drawPath(transform.map(symbol_->shape));
      painter.restore();
      y += size.height() + 1;
    }
    if (digits_) digits_->paint(painter, QRectF(area.left(), y, area.width(), digits_->heightFor(area.width())));
  }

private:
  // A bar narrower than a third of a point cannot be read from a thermal print.
  static constexpr qreal narrowestBar = 0.33;

  // At 56 points, a symbol 90 units wide has bars of 0.62 and is drawn, while one of 180 units
  // comes to 0.31 and is not. A QR code is not held to this limit.
  bool fits(qreal width) const {
    if (!symbol_) return false;
    if (kind_ == CodeKind::qr) return true;
    return std::min(width, style_.width) / symbol_->size.width() >= narrowestBar;
  }

  QSizeF barsSize(qreal width) const {
    const qreal widest = std::min(width, style_.width);
    if (kind_ == CodeKind::qr) {
      const qreal side = std::min(widest, style_.height);
      return {side, side};
    }
    return {widest, style_.height};
  }

  CodeKind kind_;
  QString data_;
  CodeStyle style_;
  std::optional<Symbol> symbol_;
  BlockPtr digits_;
};

}  // namespace

BlockPtr code(CodeKind kind, const QString& data, CodeStyle style) {
  return std::make_shared<CodeBlock>(kind, data, style);
}

}  // namespace kelvaro::documents
