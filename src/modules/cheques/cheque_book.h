#pragma once

#include <QString>
#include <optional>

#include "core/result.h"
#include "data/models/account.h"
#include "data/models/cheque.h"
#include "data/records.h"

namespace kelvaro {

class DovraService;
class SyncTrigger;
class VoucherPosting;

/// What a new cheque says.
struct ChequeDraft {
  Rupees amount = 0;
  OptionalText bank;
  DateTime chequeDate;
  QString direction;  ///< A `cheque_direction`.
  OptionalText note;
  QString number;
  OptionalText partyName;
  OptionalText partyPhone;
  QString partyType;  ///< Handed to the voucher that clears it.
};

/// The register of cheques received from customers and issued to suppliers, from the moment they are written down
/// until they clear through an account, bounce or are cancelled. It never moves money itself: clearing posts a
/// voucher, bouncing or cancelling cancels it, and the cash book and ledgers follow from the vouchers.
///
/// A small value made for one shop (every shop for an empty id) that keeps nothing between calls. Cheques have no
/// branch field: a cheque added while a branch other than the main one is shown carries a branch tag.
class ChequeBook {
public:
  ChequeBook(DovraService& dovra, SyncTrigger& sync, QString shopId);

  /// The live cheques of the shop in the branch shown, in key order.
  Records<Cheque> all() const;

  /// Why the cheque may not be added: no number, an amount below 1, or the same direction, number and bank (in any
  /// case, blanks around ignored) as a cheque of `all` that is not cancelled.
  Result<> validate(Rupees amount, const OptionalText& bank, const QString& direction, const QString& number) const;
  /// Adds a pending cheque, tagged with the branch shown; refused as `validate`, with nothing written.
  Result<Shared<Cheque>> add(const ChequeDraft& draft) const;

  /// Posts a voucher of the cheque's amount, now, into (received) or out of (issued) the account, and marks the
  /// cheque cleared by it, in one commit. Refused, with nothing written, unless the cheque is pending, and when the
  /// voucher is refused (after its toast).
  Result<> clear(const QString& chequeId, const Account& account, VoucherPosting& vouchers) const;
  /// Cancels the voucher that cleared the cheque, if it is live, and marks the cheque bounced. When the voucher
  /// could not be cancelled, the cheque stays as it was and the refusal says why. A cheque that is not in this
  /// shop's register is refused, with nothing written.
  Result<> bounce(const QString& chequeId, VoucherPosting& vouchers) const;
  /// As `bounce`, marking the cheque cancelled; it keeps its clearing time.
  Result<> cancel(const QString& chequeId, VoucherPosting& vouchers) const;

  /// The pending cheques of the direction, dated not after `until` when it is given.
  Rupees pendingTotal(const QString& direction, std::optional<DateTime> until = std::nullopt) const;

private:
  /// Takes back the clearing voucher, then lets `mark` set the new status: one commit.
  Result<> reverse(const QString& chequeId, VoucherPosting& vouchers, void (*mark)(Cheque&, DateTime)) const;

  DovraService& dovra_;
  SyncTrigger& sync_;
  QString shopId_;
};

}  // namespace kelvaro
