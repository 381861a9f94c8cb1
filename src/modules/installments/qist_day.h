#pragma once

#include <QString>
#include <memory>
#include <span>
#include <vector>

#include "data/models/installment_entry.h"
#include "data/models/phone_record.h"
#include "data/records.h"
#include "modules/installments/invoice_plans.h"

namespace kelvaro {

class DovraService;
class InvoiceBook;

/// What is to be collected on one day over some phones sold on qist.
struct QistFigures {
  Rupees dueToday = 0;  ///< Falling due today, late amounts apart.
  Rupees overdue = 0;
  qint64 plansDue = 0;  ///< Plans with something to collect today.

  /// Over the phones on qist that are sold and still owe something; no phone gives more than it still owes.
  static QistFigures of(std::span<const Shared<PhoneRecord>> phones, DateTime day);
  /// Adds one phone, as `of` does.
  void add(const PhoneRecord& phone, DateTime day);

  friend bool operator==(const QistFigures&, const QistFigures&) = default;
};

/// The shop's qist day: what its phone plans and invoice plans have due today and late, and what was collected on
/// them today.
struct QistDay {
  Rupees dueToday = 0;
  Rupees overdue = 0;
  Rupees collected = 0;
  qint64 plansDue = 0;
  qint64 payments = 0;

  /// The day of `moment`, over the phones sold on qist of the shop (every shop for an empty id) that are at the
  /// branch shown, fully paid ones too, and the shop's invoice plans of that branch. A collection voucher split
  /// over several plans' invoices is one payment.
  static QistDay of(DovraService& dovra, const InvoiceBook& invoices, const QString& shopId, DateTime moment);
  /// The live phones sold on qist of the shop (every shop for an empty id) at the branch shown, fully paid ones too:
  /// found through the index of qist phones, so that the rest of the stock is never looked at.
  static Records<PhoneRecord> qistPhones(DovraService& dovra, const QString& shopId);
  /// The same over the records given, reading no store: the shop's live phones at the branch shown, the
  /// instalments paid on the day of `moment` (those that do not count are passed over), the shop's live invoice
  /// plans of that branch with what each still owes, and the collections of the shop's invoices.
  static QistDay of(const std::vector<const PhoneRecord*>& phones,
                    const std::vector<const InstallmentEntry*>& paidThatDay, const std::vector<PlanBalance>& plans,
                    const CollectionsMap& collections, DateTime moment);

  friend bool operator==(const QistDay&, const QistDay&) = default;
};

}  // namespace kelvaro
