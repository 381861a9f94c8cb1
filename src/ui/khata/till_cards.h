#pragma once

#include <QRectF>
#include <QString>

#include "ui/kit/card_grid.h"

class QPainter;

namespace kelvaro::ui {

/// What the till's card of a phone in stock shows, as texts ready to paint.
struct TillPhoneCard {
  /// The condition as stored, in its small chip.
  QString condition;
  /// Brand and model, on at most two lines.
  QString name;
  /// The IMEI, or the text that says there is none.
  QString imei;
  /// RAM and storage; empty when neither is known.
  QString specs;
  /// The price with "PKR", or the text asking for one.
  QString price;
  bool priced = true;
  /// The buy price line; empty for a user who may not see buy prices.
  QString cost;
  bool onBill = false;
};

/// What the till's card of a product shows.
struct TillProductCard {
  enum class Stock { plenty, low, out };

  QString name;
  /// The price with "PKR", or the text that says there is none.
  QString price;
  bool priced = true;
  /// "In stock", "left" or "Out", already worded.
  QString stockText;
  Stock stock = Stock::plenty;
  /// How many of it the bill holds.
  qint64 onBill = 0;
};

/// Paints a card's contents into `face`, the card less its padding, mirrored for a right-to-left language.
void paintTillPhoneCard(QPainter& painter, const QRectF& face, const TillPhoneCard& card, bool mirrored);
void paintTillProductCard(QPainter& painter, const QRectF& face, const TillProductCard& card, bool mirrored);

/// A phone card on the bill is filled green; a product on the bill is tinted green, and one out of stock takes no
/// press.
CardGrid::Face tillPhoneFace(const TillPhoneCard& card);
CardGrid::Face tillProductFace(const TillProductCard& card);
/// Everything that the card shows, as one text, for the grid to keep its picture under.
QString tillPhoneKey(const TillPhoneCard& card);
QString tillProductKey(const TillProductCard& card);

}  // namespace kelvaro::ui
