#pragma once

#include <QString>
#include <vector>

#include "data/models/expense_entry.h"
#include "data/models/invoice.h"
#include "data/models/phone_record.h"
#include "data/models/voucher.h"
#include "data/records.h"
#include "platform/date_time.h"

namespace kelvaro {

class DovraService;
class ExpenseList;

/// One line of the accountant's journal.
struct AccountantExportRow {
  DateTime date;
  QString type;  ///< "Sale", "Purchase", "Expense", "Voucher (Receive)" or "Voucher (Payment)", in every language.
  QString reference;
  QString partyName;
  QString partyPhone;
  Rupees debit = 0;   ///< Out of the shop.
  Rupees credit = 0;  ///< Into the shop.
  QString notes;

  bool operator==(const AccountantExportRow&) const = default;
};

/// The shop's money movements over a window as one flat journal for an outside accountant: every phone sale and
/// purchase, every expense and every voucher, one row each.
///
/// Money that the automatic cash book also posts is counted once: from the phone or expense it comes from, not
/// again from its voucher. So the cash book's vouchers for phone sales, purchases, instalments, expenses, refunds
/// and returns to suppliers are left out, and so are those of an invoice that lists a phone, whose accessories
/// then give a sale row of their own. Every other voucher stays.
class AccountantExport {
public:
  /// What the rows are made from, in the boxes' order.
  struct Sources {
    const Records<PhoneRecord>& phones;
    const std::vector<const ExpenseEntry*>& expenses;
    const Records<Voucher>& vouchers;
    const Records<Invoice>& invoices;
  };

  /// The rows of the records dated from `from` to `to`, both included, oldest first. Deleted phones and cancelled
  /// vouchers give none. The records are of the shop already.
  static std::vector<AccountantExportRow> rows(const Sources& sources, DateTime from, DateTime to);

  /// The rows of the shop's records of every branch (every shop's when `shopId` is empty), read from the store
  /// now.
  static std::vector<AccountantExportRow> rowsOf(DovraService& dovra, const ExpenseList& expenses,
                                                 const QString& shopId, DateTime from, DateTime to);

  /// The header line and a line per row, each ended by a line feed.
  static QString toCsv(const std::vector<AccountantExportRow>& rows);

  /// "kelvaro-accountant-", the day of `now` as yyyy-MM-dd, ".csv".
  static QString fileName(DateTime now);
};

}  // namespace kelvaro
