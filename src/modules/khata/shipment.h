#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "data/money.h"
#include "platform/signal.h"
#include "platform/text.h"

namespace kelvaro {

/// One phone of a shipment being entered. Its own values override the shipment's common ones; none takes those.
struct ShipmentUnit {
  int id = 0;    ///< Stays the unit's while others come and go.
  QString imei;  ///< Always 15 digits.
  OptionalText brand;
  OptionalText model;
  OptionalText condition;
  OptionalText ram;
  OptionalText storage;
  OptionalText color;
  std::optional<Rupees> buyPrice;
  std::optional<Rupees> retailPrice;
  OptionalText error;  ///< Why the last change of its IMEI was refused.
};

/// What the IMEI field holds while it is typed: the finished tokens, and the unfinished last piece. A comma, a
/// semicolon or one white-space character separates.
struct ImeiTokens {
  QStringList tokens;
  QString pending;

  static ImeiTokens split(const QString& text);
};

/// What one intake of typed or pasted IMEIs did, each list in input order.
struct ImeiIntake {
  QStringList added;      ///< Became new units.
  QStringList malformed;  ///< Trimmed tokens whose digits are not exactly 15.
  QStringList repeated;   ///< Already in the shipment, or twice in the text.
  QStringList inStock;    ///< Reported in stock by the caller's check.

  /// The first of: malformed, repeated, in stock, with the list; in English, for the view to translate. None when
  /// nothing was refused.
  OptionalText message() const;
  bool ok() const { return malformed.isEmpty() && repeated.isEmpty() && inStock.isEmpty(); }
};

/// The phones of one shipment being entered, one IMEI each. Tells `changed` after each change.
class Shipment {
public:
  /// Whether a 15-digit IMEI is in stock already.
  using InStock = std::function<bool(const QString& imei)>;

  const std::vector<ShipmentUnit>& units() const { return units_; }
  const Signal<>& changed() const { return changed_; }

  /// Takes every 15-digit IMEI of the text (blanks, commas and semicolons separate; only the digits of a token
  /// count) that is neither in the shipment nor in stock as a new unit, and reports the rest.
  ImeiIntake addFromText(const QString& text, const InStock& isBlocked);
  /// Gives the unit the new IMEI, or keeps its old one and returns why not: not 15 digits, on another unit, or in
  /// stock. The refusal is kept as the unit's `error`.
  OptionalText changeImei(int unitId, const QString& text, const InStock& isBlocked);
  /// Changes the unit's own values; the IMEI and the id stay. Nothing for an unknown id.
  void edit(int unitId, const std::function<void(ShipmentUnit&)>& change);
  void remove(int unitId);
  void clear();

  /// The owed amount (capped at the total) spread over the prices in proportion, shares rounded down and the rest
  /// given from the last unit backwards, so the shares add up to it and none exceeds its price. Zeros when nothing
  /// is owed or the prices add up to nothing.
  static std::vector<Rupees> allocateCredit(const std::vector<Rupees>& prices, Rupees owed);

private:
  ShipmentUnit* find(int unitId);

  std::vector<ShipmentUnit> units_;
  int nextId_ = 1;
  Signal<> changed_;
};

}  // namespace kelvaro
