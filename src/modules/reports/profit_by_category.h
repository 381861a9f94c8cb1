#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "data/models/invoice.h"
#include "data/models/phone_record.h"
#include "data/models/stock_movement.h"
#include "data/records.h"
#include "platform/date_time.h"

namespace kelvaro {

/// The kinds of business a sale falls into, in the order they are shown.
enum class ProfitCategory : quint8 { accessoryCash, accessoryCredit, installment, keyMobile, newMobile, oldMobile };

struct ProfitLine {
  ProfitCategory category = ProfitCategory::accessoryCash;
  /// Phones, or accessory units.
  qint64 count = 0;
  Rupees revenue = 0;
  Rupees cost = 0;

  Rupees profit() const { return revenue - cost; }
  friend bool operator==(const ProfitLine&, const ProfitLine&) = default;
};

/// A period's sales split into six kinds of business, each with its count, revenue and cost. The part of an
/// accessory sale that its invoice still owes counts as sold on credit: a sale on a half-paid invoice is half on
/// credit and half for cash, its units counted in both. Returns always lower the cash line.
class ProfitByCategory {
public:
  /// The phones sold and the movements dated in the period, as `inPeriod` tells. The caller limits phones and
  /// movements (shop, branch, deleted); invoices are taken here, of `shopId` unless it is empty, whatever their
  /// date, since what counts is how much of a bill is unpaid now.
  static ProfitByCategory forPeriod(const std::function<bool(DateTime)>& inPeriod, const Records<Invoice>& invoices,
                                    const Records<StockMovement>& movements, const Records<PhoneRecord>& phones,
                                    const QString& shopId);
  /// `unpaidShare` maps a stock bill to the share of it still unpaid, from 0 to 1.
  static ProfitByCategory build(const QHash<QString, double>& unpaidShare, const Records<StockMovement>& movements,
                                const Records<PhoneRecord>& phones);

  /// One line per category, in the order of `ProfitCategory`.
  const std::array<ProfitLine, 6>& lines() const { return lines_; }
  const ProfitLine& of(ProfitCategory category) const { return lines_[static_cast<std::size_t>(category)]; }
  /// The sums of the six lines.
  ProfitLine total() const;
  /// "Accessories sold for cash" and the rest, translated.
  static QString labelOf(ProfitCategory category);

private:
  ProfitByCategory();
  std::array<ProfitLine, 6> lines_;
};

}  // namespace kelvaro
