#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/money.h"
#include "platform/date_time.h"
#include "platform/text.h"

namespace kelvaro {

class DovraService;
class SyncTrigger;

/// One salesman's line of the commission report.
struct SalesmanRow {
  /// As first met for the salesman's name key.
  QString name;
  /// The commission rate in basis points (1 % is 100).
  qint64 rateBps = 0;
  qint64 phones = 0;
  Rupees sales = 0;
  /// May be below 0.
  Rupees profit = 0;

  /// The rate's part of a profit above 0, to the nearest rupee; a loss earns nothing.
  Rupees commission() const;
};

/// Which salesman made each sale, each salesman's commission rate, and the commission report, for one shop. A sale
/// is an invoice (for its accessory lines) or a phone, known by its client id; both are kept as side rows of
/// "shop_extras" ("sm:" and the sale's id; "com:", the shop id, ":" and the salesman's name key), so they travel
/// with the shop's other side rows. Salesmen are told apart by their name trimmed and in lower case. Every write is
/// followed by a request for a sync.
class Salesmen {
public:
  /// An empty shop id reads every shop's sales and salesmen. Must outlive neither the store nor the sync trigger.
  Salesmen(DovraService& dovra, QString shopId, SyncTrigger& sync);

  /// The name trimmed and in lower case.
  static QString keyOf(const QString& name);

  /// The salesman of the sale; none when nobody was assigned.
  OptionalText salesmanOf(const QString& saleId) const;
  /// The id of the side row that names the salesman of a sale.
  static QString assignmentId(const QString& saleId);
  /// Makes the salesman of the sale the one named, in place of any before; a blank name changes nothing.
  void assign(const QString& saleId, const OptionalText& name);
  /// 0 when the salesman has no rate.
  qint64 rateBps(const QString& name) const;
  /// A rate below 0 is kept as 0.
  void setRate(const QString& name, qint64 bps);

  /// The names to offer while `current` is typed, each salesman once in the form first met: what is typed, the
  /// shop's active users (the owner first, then by name), then everyone ever assigned.
  QStringList candidates(const OptionalText& current) const;

  /// Per salesman, the phones sold and accessory lines invoiced from the start of `from`'s day to the end of `to`'s,
  /// with their profit; highest profit first. Undone sales and cancelled invoices count nowhere.
  std::vector<SalesmanRow> report(DateTime from, DateTime to) const;

private:
  QString rateId(const QString& name) const;

  DovraService& dovra_;
  QString shopId_;
  SyncTrigger& sync_;
};

}  // namespace kelvaro
