#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

#include "data/models/shop_extra.h"
#include "platform/date_time.h"
#include "platform/text.h"

namespace kelvaro {

class DovraService;
struct Invoice;
struct PhoneRecord;

/// The sales whose invoices were cleared from the shop's data: a phone and an accessory bill still say they were
/// sold, but what was paid for them was the invoice's money and went with it, so the cash book must not post them
/// again as sales outside an invoice. Side rows of "shop_extras" of kind "clearedsale", under "cs:" and the phone's
/// or bill's id, with `key` "phone" or "bill". A phone's row holds its sale time in `date` and stands for that sale
/// alone: the phone returned and sold again is a sale of its own.
class ClearedSales {
public:
  /// The rows' kind, beside the other kinds of shop extras.
  static inline const QString kind = u"clearedsale"_s;
  static QString idFor(const QString& recordId) { return u"cs:"_s + recordId; }

  /// What the live rows of a shop (of every shop when `shopId` is empty) hold.
  struct Held {
    QHash<QString, DateTime> phones;  ///< Phone id → the time of the sale that was on a cleared invoice.
    QSet<QString> bills;
  };
  static Held of(DovraService& dovra, const QString& shopId);

  /// A live row of a phone, with its sale time; of a bill, with none; nothing for any other row.
  static std::optional<std::pair<QString, std::optional<DateTime>>> read(const ShopExtra& row);

  /// Whether the phone's sale now is the one a cleared invoice held.
  static bool covers(const PhoneRecord& phone, const Held& held);
  static bool covers(const PhoneRecord& phone, const std::optional<DateTime>& saleAt);

  /// The rows of the sales that the shop's invoices hold, to be put (`SideRows::putNew`) when the invoices are
  /// removed: the phones still sold from them (unless `withPhones` is false) and their bills of accessories (unless
  /// `withBills` is false). A cancelled invoice holds none, and a phone returned after the invoice is no longer its.
  static std::vector<ShopExtra> rowsFor(DovraService& dovra, const QString& shopId,
                                        const std::vector<const Invoice*>& invoices, bool withPhones, bool withBills);
};

}  // namespace kelvaro
