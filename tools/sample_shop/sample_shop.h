#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "modules/ledger/ledger_directory.h"
#include "platform/credential_store.h"
#include "platform/date_time.h"
#include "store/dovra.h"

namespace kelvaro::sample {

/// How much a generated shop holds.
enum class ShopSize {
  /// A few months of a small shop, which started on its owner's money and keeps its stock within bounds: for trying
  /// the program.
  small,
  /// A shop in its third year: over 20,000 phones and invoices, 60,000 vouchers and 40,000 stock movements, for
  /// 5,000 customers.
  busy,
  /// Five times busy.
  huge,
};

/// "small", "busy" or "huge".
std::optional<ShopSize> sizeNamed(QStringView name);
QString nameOf(ShopSize size);

/// Goes up whenever the same seed and size would give another shop, so that cached shops are made again.
inline constexpr int generatorVersion = 9;

struct SampleRequest {
  /// The data folder to make; it must not hold a store yet.
  QString dataFolder;
  /// The file that keeps the shop's store key and its session: never the user's own credential store.
  QString credentialsFile;
  ShopSize size = ShopSize::small;
  unsigned seed = 1;
  /// The first day of trading, 10:00 local time; the clock then runs on through the shop's days.
  DateTime start;
  /// Called now and then with the days done and the days in all; may be empty.
  std::function<void(int done, int days)> progress;
};

/// What the generator did; refused operations are counted apart, having written nothing.
struct SampleReport {
  qsizetype phonesBought = 0;
  qsizetype shipments = 0;
  qsizetype checkouts = 0;
  qsizetype invoices = 0;
  qsizetype qistPayments = 0;
  qsizetype collections = 0;
  qsizetype returns = 0;
  qsizetype expenses = 0;
  /// Transfers received, of accessories and phones; of those, the phones; and the transfers called back.
  qsizetype transfers = 0;
  qsizetype phoneTransfers = 0;
  qsizetype cancelledTransfers = 0;
  qsizetype cancellations = 0;
  qsizetype supplierReturns = 0;
  qsizetype supplierPayments = 0;
  qsizetype accessoryReturns = 0;
  /// Loans given and taken, their repayments, the rows of payment plans, and cheques.
  qsizetype loans = 0;
  qsizetype loanRepayments = 0;
  qsizetype planRows = 0;
  qsizetype cheques = 0;
  qsizetype refusals = 0;
  qsizetype vouchers = 0;
  qsizetype stockMovements = 0;
};

/// Makes a believable shop through the program's own operations, from `request.seed`: phones bought one by one and
/// in shipments from invented suppliers, accessories bought in, every kind of till sale, bills cancelled at the
/// counter, qist payments, collections on invoices, returns of phones and accessories, phones sent back to their
/// sellers, payments to the sellers who gave credit, expenses, and phones and accessories sent to a second branch
/// (some called back), day after day on a manual clock, then one cash book pass over all of it. The session it leaves
/// is the owner's, offline. Must run on a thread with a Qt application object, with nothing registered in `Services`,
/// which it fills for the run and clears at the end. Throws `std::runtime_error` when the store does not open or a
/// write fails; the folder may then hold part of a shop.
SampleReport makeSampleShop(const SampleRequest& request);

/// A made shop opened from its data folder and its credentials file, as the program opens it, with the owner's
/// session read back. Throws `std::runtime_error` when the store does not open.
class OpenedShop {
public:
  OpenedShop(const QString& dataFolder, const QString& credentialsFile);
  OpenedShop(const OpenedShop&) = delete;
  OpenedShop& operator=(const OpenedShop&) = delete;

  DovraService& dovra() { return dovra_; }
  AuthService& session() { return session_; }
  CredentialStore& credentials() { return *credentials_; }
  QString shopId() const { return session_.shopId().value(); }

  /// The ledger directory of the shop built afresh from every record it reads.
  LedgerDirectory ledger();

private:
  std::unique_ptr<CredentialStore> credentials_;
  Dovra root_;
  DovraService dovra_;
  AuthService session_;
};

}  // namespace kelvaro::sample
