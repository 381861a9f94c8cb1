#pragma once

#include <QString>
#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

#include "data/models/voucher.h"
#include "data/records.h"

namespace kelvaro {

class AccountingNotifier;
class DovraService;
class UserPrompts;

/// What the user chose to do with a payment: take it back and enter the right one, or only take it back.
enum class PaymentChange { correct, reverse };

/// Who may change a payment received from a customer or paid to a supplier, and the change itself. The owner may
/// at once; a staff member trusted with the shop's money (the expenses permission) with the owner's PIN each time,
/// and not at all while the owner has set none; nobody else. The voucher is taken back through the books, which
/// check the permission and the date lock themselves and say why they refuse.
class PaymentChanges {
public:
  /// Asks why the payment is changed: the trimmed reason, or none when the user cancelled.
  using AskReason = std::function<QCoro::Task<std::optional<QString>>()>;
  /// Whether the page that began the change is still there after a wait.
  using StillShown = std::function<bool()>;

  /// All must outlive every change begun.
  PaymentChanges(DovraService& dovra, AccountingNotifier& accounting, UserPrompts& prompts);

  /// The owner, or a signed-in user whose record holds the expenses permission.
  static bool mayChange();
  /// True for the owner at once; for trusted staff, whether the owner's PIN was given for `summary`; false, after
  /// saying why, for anyone else and for trusted staff while no PIN is set.
  QCoro::Task<bool> authorised(QString summary);
  /// Authorises, asks the reason, and takes the voucher back with "corrected: " or "reversed: " and the reason.
  /// True, after a toast that says so, when it was taken back; false, with nothing written, when a step was refused
  /// (the refusing step said why) or cancelled, or once `stillShown` says no after a wait.
  QCoro::Task<bool> change(Shared<Voucher> voucher, PaymentChange kind, AskReason askReason,
                           StillShown stillShown = {});

  /// The line that names the change to the owner: "Correct payment CPV-000004 (PKR 1250)".
  static QString summaryOf(const Voucher& voucher, PaymentChange kind);

private:
  DovraService& dovra_;
  AccountingNotifier& accounting_;
  UserPrompts& prompts_;
};

}  // namespace kelvaro
