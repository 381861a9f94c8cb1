#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "core/services/dovra_service.h"
#include "modules/khata/pos_controller.h"
#include "modules/khata/pos_inbox.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/products/stock_book.h"
#include "modules/sales/invoice_book.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro {
class AuthService;
}

namespace kelvaro::bench {

/// A store in a folder of its own with everything the till stands on, signed in as the owner of one shop: the
/// store registered as the services find it, the stock and invoice books, the inbox, the customers' directory and
/// the services a till is made with.
struct TillStore {
  /// Opens the store, lets `fill` write the shop into it, then signs in as the shop's owner.
  TillStore(const QString& shopId, const std::function<void(DovraService&)>& fill);
  TillStore(const TillStore&) = delete;
  TillStore& operator=(const TillStore&) = delete;
  /// The registered services go before the store root they stand on.
  ~TillStore();

  static AuthService& session();
  TillServices services();

  TemporaryFolder folder;
  FixedKey key;
  NoSync sync;
  NoPrompts prompts;
  Dovra root;
  DovraService& dovra;
  StockBook stock;
  InvoiceBook invoices;
  PosInbox inbox;
  std::optional<LedgerDirectoryNotifier> directory;
};

}  // namespace kelvaro::bench
