#include "modules/accounting/voucher_numbers.h"

#include <QStringBuilder>
#include <array>

namespace kelvaro {
namespace {

// Index keys: "s", the shop, the separator, the prefix, the separator and the number in 19 digits; and the same
// without the shop after "*", for a lookup over every shop. Zero-padded numbers order as their texts do.
constexpr QChar separator = u'\x1f';
constexpr int digits = 19;

QString seriesOf(const QString& shopId, QStringView prefix, bool everyShop) {
  if (everyShop) return u"*" % prefix % separator;
  return u"s" % shopId % separator % prefix % separator;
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

/// The series and the number padded to its width, made in one piece: the index of a full box makes two for each
/// voucher.
QString keyOf(const QString& shopId, QStringView prefix, bool everyShop, qint64 number) {
  QString key;
  key.reserve((everyShop ? 1 : shopId.size() + 2) + prefix.size() + 1 + digits);
  if (everyShop) {
    key.append(u'*');
  } else {
    key.append(u's');
    key.append(shopId);
    key.append(separator);
  }
  key.append(prefix);
  key.append(separator);
  std::array<char16_t, digits> padded;
  padded.fill(u'0');
  for (size_t at = padded.size(); number > 0 && at > 0; number /= 10) padded[--at] = char16_t(u'0' + number % 10);
  key.append(QStringView(padded.data(), qsizetype(padded.size())));
  return key;
}

std::vector<IndexKey> keysOf(const Voucher& voucher) {
  const qsizetype dash = voucher.number.indexOf(u'-');
  if (dash < 1) return {};
  const auto suffix = suffixOf(voucher.number, dash);
  if (!suffix) return {};
  const QStringView prefix = QStringView(voucher.number).left(dash);
  std::vector<IndexKey> keys;
  keys.reserve(2);
  keys.emplace_back(keyOf(voucher.shopId, prefix, false, *suffix));
  keys.emplace_back(keyOf({}, prefix, true, *suffix));
  return keys;
}

const OrderedBoxIndex& numberIndex(Box<Voucher>& vouchers) {
  return vouchers.addOrderedIndex(u"vouchers.number"_s, keysOf);
}

}  // namespace

const QString& VoucherNumbers::prefixFor(const QString& voucherType) {
  return voucherType == voucher_type::receive ? receiptPrefix : paymentPrefix;
}

void VoucherNumbers::follow(Box<Voucher>& vouchers) {
  numberIndex(vouchers);
}

QString VoucherNumbers::next(Box<Voucher>& vouchers, const QString& shopId, const QString& prefix) {
  const auto& highest = numberIndex(vouchers).entries();
  const QString series = seriesOf(shopId, prefix, shopId.isEmpty());
  qint64 last = 0;
  auto above = highest.upper_bound(IndexKey(series + QString(digits, u'9')));
  if (above != highest.begin()) {
    const QString& key = std::prev(above)->first.text();
    if (key.startsWith(series)) last = QStringView(key).mid(series.size()).toLongLong();
  }
  return prefix % u'-' % QString::number(last + 1).rightJustified(6, u'0');
}

}  // namespace kelvaro
