#pragma once

#include <QString>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "data/models/audit_event.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/box/box.h"

namespace kelvaro {

class DovraService;

/// The actions that the activity log records: a noun and a verb joined by a dot.
namespace audit_action {
inline const QString invoiceCreate = u"invoice.create"_s;
inline const QString saleBelowCost = u"sale.below_cost"_s;
inline const QString invoiceCancel = u"invoice.cancel"_s;
/// A phone deleted, or a duplicate copy of one removed.
inline const QString phoneDelete = u"phone.delete"_s;
inline const QString productCreate = u"product.create"_s;
inline const QString productEdit = u"product.edit"_s;
inline const QString productDelete = u"product.delete"_s;
inline const QString voucherEdit = u"voucher.edit"_s;
inline const QString voucherCancel = u"voucher.cancel"_s;
inline const QString dayClose = u"day.close"_s;
inline const QString repairDelete = u"repair.delete"_s;
/// The owner typed the PIN for someone's action.
inline const QString approvalGranted = u"approval.granted"_s;
inline const QString approvalPinSet = u"approval.pin_set"_s;
inline const QString approvalPinRemoved = u"approval.pin_removed"_s;
/// What the owner is warned of: sales below cost, cancellations, deletions and approvals given.
inline const std::array<QString, 7> warnings = {saleBelowCost, invoiceCancel, voucherCancel,  phoneDelete,
                                                productDelete, repairDelete,  approvalGranted};
}  // namespace audit_action

/// The shop's activity log: sensitive actions (cancellations, deletions, day closes, owner approvals, sales below
/// cost) with who did them, when, and in which shop and branch. Its events travel to the server with the sync.
class AuditLog {
public:
  /// Records that the signed-in user just did `action` (an `audit_action`) in the current shop and branch. Best effort:
  /// when the session or the store is missing or the write fails, nothing is stored and nothing is said, so that the
  /// action itself is never affected. Never throws.
  static void record(const QString& action, const QString& summary, const OptionalText& entityId = std::nullopt);

  /// The newest 300 events of the shop (all shops when `shopId` is empty) in the current branch, newest first; two
  /// of the same moment in the order of their keys. Read from the box's index by time: no walk of the log.
  static std::vector<std::shared_ptr<const AuditEvent>> recent(DovraService& store, const QString& shopId);
  /// Every event of the shop in the current branch recorded on the local calendar day of `day`, newest first, as
  /// `recent` orders them.
  static std::vector<std::shared_ptr<const AuditEvent>> onDay(DovraService& store, const QString& shopId, DateTime day);
  /// Every warning (`audit_action::warnings`) of the shop (all shops when `shopId` is empty) in every branch recorded
  /// at `from` or later, newest first, as `recent` orders them; read from the box's index of the warnings by time, so
  /// neither older events nor other actions are looked at.
  static std::vector<std::shared_ptr<const AuditEvent>> warningsSince(DovraService& store, const QString& shopId,
                                                                      DateTime from);
  /// Adds that index to the box now, if it is not there yet. It holds the warnings alone, so that making it costs a
  /// walk of the log and no more.
  static void followWarnings(Box<AuditEvent>& events);
};

}  // namespace kelvaro
