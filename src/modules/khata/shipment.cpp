/*
 * Keeps the list of phones being entered and holds each IMEI in it to 15 digits and one unit. Text
 * is normalised first, then tested for length, for a match in the list and against the caller's
 * stock check, in that order. Listeners are told through one signal after the list or a unit has
 * been updated. The credit split at the end is separate arithmetic that touches no unit.
 */
#include "modules/khata/shipment.h"

#include <QRegularExpression>
#include <algorithm>
#include <numeric>

#include "modules/khata/imei_ledger.h"

namespace kelvaro {
namespace {

bool isImeiSeparator(QChar c) {
  return c == u',' || c == u';' || c.isSpace();
}

}  // namespace

ImeiTokens ImeiTokens::split(const QString& text) {
  // Starting with one empty piece keeps last() valid from the first character. The piece after the
  // final separator is the pending one, so "12 34" leaves 34 pending, while "12 34 " leaves
  // nothing.
  QStringList pieces{QString()};
  for (const QChar c : text) {
    if (isImeiSeparator(c)) {
      pieces.append(QString());
    } else {
      pieces.last().append(c);
    }
  }
  ImeiTokens split;
  split.pending = pieces.takeLast().trimmed();
  for (const QString& piece : pieces) {
    if (const QString token = piece.trimmed(); !token.isEmpty()) split.tokens.append(token);
  }
  return split;
}

OptionalText ImeiIntake::message() const {
  if (!malformed.isEmpty()) return u"An IMEI is exactly 15 digits: "_s + malformed.join(u", "_s);
  if (!repeated.isEmpty()) return u"Already in this shipment: "_s + repeated.join(u", "_s);
  if (!inStock.isEmpty()) return u"Already in your stock: "_s + inStock.join(u", "_s);
  return std::nullopt;
}

ImeiIntake Shipment::addFromText(const QString& text, const InStock& isBlocked) {
  static const QRegularExpression separators(u"[,;\\s]+"_s);
  ImeiIntake intake;
  for (const QString& piece : text.split(separators)) {
    const QString token = piece.trimmed();
    if (token.isEmpty()) continue;
    const QString imei = ImeiLedger::normalize(token);
    if (imei.size() != 15) {
      intake.malformed.append(token);
    } else if (std::ranges::any_of(units_, [&](const ShipmentUnit& unit) { return unit.imei == imei; })) {
      intake.repeated.append(imei);
    } else if (isBlocked && isBlocked(imei)) {
      intake.inStock.append(imei);
    } else {
      units_.push_back({.id = nextId_++, .imei = imei});
      intake.added.append(imei);
    }
  }
  if (!intake.added.isEmpty()) changed_.notify();
  return intake;
}

OptionalText Shipment::changeImei(int unitId, const QString& text, const InStock& isBlocked) {
  ShipmentUnit* unit = find(unitId);
  if (!unit) return std::nullopt;
  const QString imei = ImeiLedger::normalize(text);
  OptionalText error;
  if (imei.size() != 15) {
    error = u"An IMEI is exactly 15 digits"_s;
  } else if (std::ranges::any_of(units_,
                                 [&](const ShipmentUnit& other) { return other.id != unitId && other.imei == imei; })) {
    error = u"Already in this shipment"_s;
  } else if (isBlocked && isBlocked(imei)) {
    error = u"Already in your stock"_s;
  }
  // Assigned on success too, which clears an earlier refusal. Listeners are also told of a
  // refusal, since the error is part of the unit.
  unit->error = error;
  if (!error) unit->imei = imei;
  changed_.notify();
  return error;
}

void Shipment::edit(int unitId, const std::function<void(ShipmentUnit&)>& change) {
  ShipmentUnit* unit = find(unitId);
  if (!unit) return;
  // The callback works on a copy whose id and IMEI are then put back, so it cannot get round the
  // checks of changeImei.
  ShipmentUnit edited = *unit;
  change(edited);
  edited.id = unit->id;
  edited.imei = unit->imei;
  *unit = std::move(edited);
  changed_.notify();
}

void Shipment::remove(int unitId) {
  if (std::erase_if(units_, [&](const ShipmentUnit& unit) { return unit.id == unitId; }) > 0) changed_.notify();
}

void Shipment::clear() {
  units_.clear();
  changed_.notify();
}

// The pointer leads into the vector, so adding or removing units can invalidate it.
ShipmentUnit* Shipment::find(int unitId) {
  const auto found = std::ranges::find(units_, unitId, &ShipmentUnit::id);
  return found == units_.end() ? nullptr : &*found;
}

std::vector<Rupees> Shipment::allocateCredit(const std::vector<Rupees>& prices, Rupees owed) {
  std::vector<Rupees> shares(prices.size(), 0);
  const __int128 total = std::accumulate(prices.begin(), prices.end(), __int128(0));
  if (prices.empty() || owed <= 0 || total <= 0) return shares;
  const Rupees capped = Rupees(std::min<__int128>(owed, total));
  Rupees given = 0;
  for (size_t i = 0; i < prices.size(); ++i) {
    // Multiplied in 128 bits so that price times debt cannot overflow. Prices of 100, 100, 100
    // with 200 owed give 66 each; the 2 left over go to the last, making 66, 66, 68.
    shares[i] = Rupees(__int128(prices[i]) * capped / total);
    given += shares[i];
  }
  Rupees remainder = capped - given;
  for (size_t i = prices.size(); i-- > 0 && remainder > 0;) {
    const Rupees added = std::min(remainder, prices[i] - shares[i]);
    if (added <= 0) continue;
    shares[i] += added;
    remainder -= added;
  }
  return shares;
}

}  // namespace kelvaro
