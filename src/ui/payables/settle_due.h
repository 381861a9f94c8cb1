#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include "documents/actions/document_request.h"
#include "modules/payables/payables.h"

namespace kelvaro {

class AccountingNotifier;
class DovraService;
class SyncTrigger;
class UserPrompts;

/// What settling a due amount reads and writes through; every one must outlive the settling.
struct SettleSources {
  DovraService& dovra;
  SyncTrigger& sync;
  UserPrompts& prompts;
  AccountingNotifier& accounting;
  QString shopId;
  /// Opens the receipt that the announcement offers.
  documents::DocumentOpener openDocument;
};

/// Pays or collects `row` now: asks which active cash or bank account over `page`, posts the voucher and marks its
/// plan row paid, then announces the voucher while `page` is still there. True when a voucher was saved; false,
/// with nothing written, without such an account ("Add a cash or bank account first"), when the choice was
/// abandoned, or when the voucher was refused (its writer has said why).
QCoro::Task<bool> settleDue(QPointer<QWidget> page, SettleSources sources, DueRow row);

}  // namespace kelvaro
