#include "modules/accounting/voucher_numbers.h"

#include <QStringBuilder>
#include <utility>

namespace kelvaro {
namespace {

// Groups: "s", the shop, the separator and the prefix; and "*" and the prefix, for a lookup over every shop.
constexpr QChar separator = u'\x1f';
/// A number of this many digits or more is not counted: it could not be held.
constexpr int digits = 19;

QString seriesOf(const QString& shopId, QStringView prefix, bool everyShop) {
  if (everyShop) return u"*" % prefix;
  return u"s" % shopId % separator % prefix;
}

/// The number after the prefix and "-", or none when it is not all digits or too long to count.
std::optional<qint64> suffixOf(QStringView number, qsizetype dash) {
  const QStringView rest = number.mid(dash + 1);
  if (rest.isEmpty() || rest.size() >= digits) return std::nullopt;
  for (const QChar c : rest) {
    if (c < u'0' || c > u'9') return std::nullopt;
  }
  return rest.toLongLong();
}

void numbersOf(const Voucher& voucher, std::vector<GroupedNumber>& numbers) {
  const qsizetype dash = voucher.number.indexOf(u'-');
  if (dash < 1) return;
  const auto suffix = suffixOf(voucher.number, dash);
  if (!suffix) return;
  const QStringView prefix = QStringView(voucher.number).left(dash);
  // Nearly every voucher is of the shop and the series of the one before: their groups are shared rather than made
  // again for each, on each thread that fills the index.
  thread_local QString lastShop;
  thread_local QString lastPrefix;
  thread_local IndexKey ofShop;
  thread_local IndexKey ofEveryShop;
  thread_local bool made = false;
  if (!std::exchange(made, true) || lastShop != voucher.shopId || lastPrefix != prefix) {
    lastShop = voucher.shopId;
    lastPrefix = prefix.toString();
    ofShop = seriesOf(voucher.shopId, prefix, false);
    ofEveryShop = seriesOf({}, prefix, true);
  }
  numbers.push_back({ofShop, *suffix});
  numbers.push_back({ofEveryShop, *suffix});
}

const HighestBoxIndex& numberIndex(Box<Voucher>& vouchers) {
  return vouchers.addHighestIndex(u"vouchers.number"_s, numbersOf);
}

}  // namespace

const QString& VoucherNumbers::prefixFor(const QString& voucherType) {
  return voucherType == voucher_type::receive ? receiptPrefix : paymentPrefix;
}

void VoucherNumbers::follow(Box<Voucher>& vouchers) {
  numberIndex(vouchers);
}

QString VoucherNumbers::next(Box<Voucher>& vouchers, const QString& shopId, const QString& prefix) {
  const qint64 last = numberIndex(vouchers).highest(seriesOf(shopId, prefix, shopId.isEmpty())).value_or(0);
  return prefix % u'-' % QString::number(last + 1).rightJustified(6, u'0');
}

}  // namespace kelvaro
