#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/util/list_sort.h"
#include "data/models/phone_record.h"
#include "data/records.h"

namespace kelvaro {

class DovraService;

/// What the purchases register is narrowed to. A choice left empty lets every phone through.
struct PurchaseFilter {
  static inline const QString all = QStringLiteral("all");

  QString search;
  std::optional<QDate> from;
  std::optional<QDate> to;
  QString brand;          ///< As stored.
  QString condition;      ///< "good", "average" or "poor".
  QString supplier;       ///< A trimmed seller name.
  QString status = all;   ///< "stock", "sold" or "returned".
  QString payment = all;  ///< "paid", "owing" or "settled".
  /// Buy-price bounds as typed; only their digits count, and a text without digits sets no bound.
  QString priceFrom;
  QString priceTo;
  ListSort sort;

  /// Whether anything but the sort narrows the list; a price text counts even without digits.
  bool active() const;
  /// Everything back to its start; the sort stays.
  void clear();
};

/// The key figures, over every purchase whatever the filter.
struct PurchaseFigures {
  qsizetype purchases = 0;
  qsizetype inStock = 0;
  Rupees spent = 0;
  Rupees owedToSuppliers = 0;
};

struct PurchasesView {
  /// The phones shown, in the chosen order: what the table shows and what is printed.
  Records<PhoneRecord> rows;
  PurchaseFigures figures;
  /// The distinct brands, as stored, in plain text order (upper case first).
  QStringList brands;
  /// The distinct trimmed seller names, sorted without regard to case.
  QStringList suppliers;
};

/// Every phone a shop has bought, at the current branch, read afresh from the store at each call. Reads only.
class PurchasesRegister {
public:
  /// Must outlive the register.
  explicit PurchasesRegister(DovraService& dovra) : dovra_(dovra) {}

  /// The purchases of `shopId` (every shop's when it is empty), filtered and sorted. `outstanding` is what each
  /// phone bought on credit still owes its supplier. Without `seeCost` the price bounds are not applied, so that
  /// buy prices cannot be found out by narrowing the list.
  PurchasesView compute(const PurchaseFilter& filter, const QString& shopId, const QHash<QString, Rupees>& outstanding,
                        bool seeCost) const;

  /// The digits of a typed amount as a number; none when there are none.
  static std::optional<Rupees> bound(const QString& typed);

private:
  DovraService& dovra_;
};

}  // namespace kelvaro
