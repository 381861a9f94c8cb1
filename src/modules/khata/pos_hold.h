#pragma once

#include <QString>
#include <vector>

#include "data/json.h"
#include "platform/date_time.h"

namespace kelvaro {

/// A bill parked at the till, to be taken up again later. Texts are as the inputs held them.
struct PosHold {
  struct Phone {
    QString clientId;
    QString price;
  };
  struct Accessory {
    QString price;
    QString productId;
    QString qty = u"1"_s;
  };

  /// Milliseconds since 1970 when it was held; what tells holds apart.
  qint64 id = 0;
  DateTime at;
  QString buyerName;
  QString buyerPhone;
  QString paymentMethod = u"cash"_s;
  QString discountType = u"fixed"_s;
  QString discountValue = u"0"_s;
  QString taxPercent = u"0"_s;
  QString shipping = u"0"_s;
  std::vector<Phone> items;
  std::vector<Accessory> accessories;

  /// The stored form of the list of holds, in their order: a JSON array of one object per hold.
  static Json toJson(const std::vector<PosHold>& holds);
  /// Throws `JsonTypeError` when the value is no array of objects or an entry has no whole-number "id"; missing
  /// members take the defaults above, a missing or unreadable "at" is now.
  static std::vector<PosHold> listFromJson(const Json& json);
};

}  // namespace kelvaro
