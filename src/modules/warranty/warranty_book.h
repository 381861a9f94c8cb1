#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <span>
#include <vector>

#include "data/box_revisions.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/box_key.h"

namespace kelvaro {

class BoxBase;
class DovraService;
struct PhoneRecord;
struct StockMovement;

enum class WarrantyState { active, expiringSoon, expired };

/// One thing the shop sold under warranty.
struct WarrantyItem {
  QString item;  ///< Brand and model of a phone; "2 × Fast Charger" for accessories.
  OptionalText imei;
  QString customer;  ///< "Walk-in" when the buyer gave no name.
  OptionalText customerPhone;
  DateTime soldAt;
  qint64 days = 0;  ///< At least 1.
  /// The item, IMEI, customer and customer phone, lower-cased, one per line: what a search looks through.
  QString searchText;
  /// The calendar day of `expiresAt()`, worked out with the list.
  qint64 endDay = 0;
  /// The record the item comes from: a sold phone, or else the stock movement of an accessory sale.
  BoxKey source;
  bool fromPhone = false;

  /// `days` calendar days after the sale, at the time of day of the sale.
  DateTime expiresAt() const { return soldAt.addDays(days); }
  /// Calendar days from `day` to the expiry day: 0 on that day, negative after it.
  qint64 daysLeft(DateTime day) const { return expiresAt().dayNumber() - day.dayNumber(); }
  /// Expired below 0 days left, ending soon up to 30, active beyond.
  WarrantyState stateAt(DateTime day) const;
  /// The same on the calendar day `today` (`DateTime::dayNumber`), from `endDay`.
  WarrantyState stateOn(qint64 today) const;

  friend bool operator==(const WarrantyItem&, const WarrantyItem&) = default;
};

/// How many items are in each state on one day.
struct WarrantyCounts {
  qsizetype active = 0;
  qsizetype endingSoon = 0;
  qsizetype expired = 0;

  friend bool operator==(const WarrantyCounts&, const WarrantyCounts&) = default;
};

/// What the shop sold with a warranty: the sold phones that carry warranty days, and the accessory sales of
/// products that carry them.
class WarrantyBook {
public:
  /// The book of one shop (every shop for an empty id); `dovra` must outlive it.
  WarrantyBook(const DovraService& dovra, QString shopId);

  /// The shop's items, the earliest expiry first. After a change of phones or stock movements only the records
  /// changed since are looked at again; a change of products, whose names and warranty days every sale of them
  /// shows, makes the list again.
  const std::vector<WarrantyItem>& items() const;
  /// The items in each state on the calendar day of `day`: one pass over the kept list. While nobody has asked for
  /// the list, it is not made for a count: only each item's end day is kept, and followed as the list would be.
  WarrantyCounts counts(DateTime day) const;

  /// The items of the shop (every shop for an empty id), the earliest expiry first, made afresh.
  static std::vector<WarrantyItem> build(const DovraService& dovra, const QString& shopId);

private:
  /// A product that carries warranty days, as its sales show it.
  struct Warranted {
    QString name;
    qint64 days = 0;
  };
  using WarrantedProducts = QHash<BoxKey, Warranted>;
  static WarrantedProducts warrantedOf(const DovraService& dovra);
  static std::vector<WarrantyItem> build(const DovraService& dovra, const QString& shopId,
                                         const WarrantedProducts& warranted);
  /// Where the boxes stood when something kept from them was last brought up to date.
  struct Followed {
    /// Phones, stock movements and products.
    std::optional<BoxRevisions> madeFrom;
    /// Where products stood, and which phone and movement boxes were read, when it was last made whole; with the
    /// positions in their journals read up to since.
    std::optional<BoxRevisions> productsFrom;
    const BoxBase* phonesBox = nullptr;
    const BoxBase* movementsBox = nullptr;
    quint64 phonesAt = 0;
    quint64 movementsAt = 0;
  };
  /// Brings up to date what `followed` stands for: `patch` takes the keys of the phones and movements changed
  /// since, each once in key order; `make` makes it whole again after a change of products, or the first time.
  template <class Patch, class Make>
  void follow(Followed& followed, Patch&& patch, Make&& make) const;
  /// The calendar day an item's warranty ends, by the key of its phone or movement.
  struct KeptEnd {
    BoxKey key;
    qint64 day = 0;
  };
  /// Takes in the phones and movements changed since the list was made or last patched.
  void patch(const std::vector<BoxKey>& phones, const std::vector<BoxKey>& movements) const;
  /// The same for the end days kept for the counts.
  void patchEnds(const std::vector<BoxKey>& phones, const std::vector<BoxKey>& movements) const;
  /// Puts the ends of the records `changed` (in key order, each once) in place of what `ends` held for them: `fresh`,
  /// in key order, holds those of them that still have one.
  static void replaceEnds(std::vector<KeptEnd>& ends, std::span<const BoxKey> changed, std::vector<KeptEnd> fresh);

  const DovraService& dovra_;
  QString shopId_;
  mutable std::vector<WarrantyItem> items_;
  mutable WarrantedProducts warranted_;
  mutable Followed list_;
  /// The ends of the phones' and the movements' items, each in key order, while no list is kept: a count is then one
  /// walk through memory that lies together.
  mutable std::vector<KeptEnd> phoneEnds_;
  mutable std::vector<KeptEnd> movementEnds_;
  mutable WarrantedProducts endsWarranted_;
  mutable Followed ends_;
};

}  // namespace kelvaro
