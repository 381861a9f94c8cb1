#pragma once

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include <QCoro/QCoroTask>

#include "l10n/app_trans.h"
#include "store/box_key.h"

namespace kelvaro {

class DovraService;

/// The kinds of the shop's data that the owner can clear, in the order the reset screen lists them.
enum class ResetTable {
  phones,
  installments,
  reversals,
  purchaseReturns,
  products,
  stockMovements,
  stockTransfers,
  loans,
  invoices,
  quotations,
  sales,
  contacts,
  customerProfiles,
  accounts,
  vouchers,
  expenses,
  cheques,
  payPlans,
  dayCloses,
  repairs,
  reminders,
  phoneModels,
  shopExtras,
  auditEvents,
  demands,
  hrm,
  reportPresets,
};

/// One kind of data as the reset names it to the server, shows it, and finds it here.
struct ResetTableInfo {
  ResetTable table;
  /// Sent to the server.
  QString key;
  AppTrans label;
  /// Kept by the server alone: nothing here is counted, only cached lists are cleared.
  bool serverOnly;
  /// The boxes of the store whose records of the shop it clears.
  std::vector<QString> boxes;
};

/// Clears chosen kinds of a shop's data here and on the shop's server, to start afresh. The shop itself, its staff,
/// roles and PINs stay, and so do this machine's receipt fields, invoice style, logo and owner PIN.
///
/// A record belongs to the shop when its shop id equals the shop's (an empty one belongs to none); an instalment
/// payment goes by the shop of its phone, the given shop's when the phone is unknown; reminders belong to this
/// machine and all go with their table. Called on the UI thread.
class DataReset {
public:
  using Counts = std::map<ResetTable, qint64>;

  static constexpr size_t tableCount = 27;
  /// Every table, in the order of the screen.
  static const std::array<ResetTableInfo, tableCount>& tables();
  static const ResetTableInfo& info(ResetTable table);

  /// The shop's local records of each table; 0 for the tables the server alone keeps.
  static Counts counts(const DovraService& dovra, const QString& shopId);
  /// The keys of `box` whose records belong to the shop, in key order.
  static std::vector<BoxKey> keysOf(const DovraService& dovra, const QString& box, const QString& shopId);

  /// Thrown by `run` when the server took the reset, or it waits in the outbox, and the clear here then failed: this
  /// machine still holds what the server is to drop, until `clearHere` runs through. Its text is the store's.
  class ClearedOnServerOnly : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
  };

  /// Asks the server to clear the chosen tables (queued while it cannot be reached, as a "reset" write that holds
  /// the sync of those tables back until it is sent), then clears them here as `clearHereAside` does. None when
  /// done, else the English text of why nothing was cleared anywhere. Throws what the store throws while the request
  /// is made, and `ClearedOnServerOnly` when the clear here fails after it; nothing is cleared here either way.
  static QCoro::Task<std::optional<QString>> run(DovraService* dovra, QString shopId, std::vector<ResetTable> chosen);

  /// The local part of `run` alone, in one commit: the shop's records, the cached lists of demands and HR, the saved
  /// report layouts, what the sync remembers of the cleared records and the shop's download cursors of those tables,
  /// and the baseline of the start-up count check; then the default cash and bank accounts again when they are gone.
  /// Throws what the store throws, with nothing cleared.
  static void clearHere(DovraService& dovra, const QString& shopId, const std::vector<ResetTable>& chosen);
  /// As `clearHere`, with the search for the shop's records on a worker thread over a copy of the boxes, so that the
  /// window paints meanwhile; the copy, in slices of a few milliseconds, and the commit's changes in memory are made
  /// on the calling thread, and the commit's disk part goes aside (`committedAside`). Returns once the clear is on the
  /// disk; throws what the store throws, with nothing cleared, in memory either.
  static QCoro::Task<> clearHereAside(DovraService* dovra, QString shopId, std::vector<ResetTable> chosen);
};

}  // namespace kelvaro
