#pragma once

#include "data/json.h"
#include "data/money.h"
#include "platform/text.h"

namespace kelvaro {

namespace quotation_item_kind {
inline const QString phone = u"phone"_s;
inline const QString product = u"product"_s;
inline const QString adjust = u"adjust"_s;  ///< A discount, tax or shipping line.
}  // namespace quotation_item_kind

/// One line of a saved quotation. Not a record: a quotation holds its lines as one JSON text.
struct SavedQuotationItem {
  QString kind;   ///< A `quotation_item_kind`.
  QString id;     ///< The phone or product the line stands for; empty on lines typed by hand.
  QString brand;  ///< On the till's phone lines only.
  QString model;  ///< The model, the product's name or the adjustment's label.
  QString imei;
  QString detail;    ///< A second line of description.
  Rupees price = 0;  ///< Per unit; negative for a discount.
  qint64 qty = 1;

  /// Throws `JsonTypeError` when "price" or "qty" holds anything but a number or null.
  static SavedQuotationItem fromJson(const Json& json);
  Json toJson() const;

  /// A phone line shows its brand and model, any other line its model alone.
  QString title() const;
};

}  // namespace kelvaro
