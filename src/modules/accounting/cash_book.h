#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

#include "data/automatic_voucher_id.h"
#include "data/money.h"
#include "l10n/app_trans.h"
#include "platform/date_time.h"
#include "platform/text.h"

namespace kelvaro {

class DovraObject;
class DovraService;
class ExpenseList;
class InvoiceReturns;
struct ExpenseEntry;
struct PhoneRecord;
struct Voucher;

/// The kinds of automatic vouchers: what in the shop's records a voucher of the cash book comes from.
namespace cash_book_kind {
inline const QString invoice = u"invoice"_s;        ///< The payments taken on an invoice, one per way of paying.
inline const QString purchase = u"purchase"_s;      ///< A phone bought, for what was not left on credit.
inline const QString sale = u"sale"_s;              ///< A phone sold outside an invoice, not on qist.
inline const QString qist = u"qist"_s;              ///< One instalment payment.
inline const QString expense = u"expense"_s;        ///< An expense.
inline const QString repair = u"repair"_s;          ///< A repair paid and delivered.
inline const QString refund = u"refund"_s;          ///< A returned sale refunded in cash.
inline const QString supplierReturn = u"supret"_s;  ///< Cash back for a phone returned to its supplier.
inline const QString accessoryRefund = u"accrefund"_s;
inline const QString accessorySupplierReturn = u"accsupret"_s;
inline const QString accessoryPurchase = u"accbuy"_s;
inline const QString accessorySale = u"accsale"_s;  ///< One bill of accessories sold outside an invoice.
}  // namespace cash_book_kind

/// One voucher that the automatic cash book should hold, as the plan works it out.
struct CashBookEntry {
  /// What an entry's texts are made from: records of the source boxes, valid while those boxes are unchanged.
  struct Origin {
    const DovraObject* record = nullptr;  ///< The source record; for an accessory sale, its first movement.
    const PhoneRecord* phone = nullptr;   ///< The phone of an instalment or of a phone returned to its supplier.
    const ExpenseEntry* expense = nullptr;
    qsizetype count = 1;  ///< The movements of an accessory sale.
  };

  QString id;    ///< `CashBook::idOf` its kind, source, amount and method.
  QString kind;  ///< A `cash_book_kind`.
  bool isReceipt = false;
  Rupees amount = 0;  ///< At least 1.
  QString method;     ///< A normalised payment token.
  DateTime date;      ///< The source's own date, with its time of day.
  OptionalText phoneClientId;
  Origin origin;
};

/// What the plan is worked out from.
struct CashBookSources {
  DovraService& dovra;
  const ExpenseList& expenses;
  const InvoiceReturns& invoiceReturns;
  QString shopId;  ///< Empty: the records of every shop.
  DateTime since;  ///< The start day: records dated on an earlier calendar day do not count.
};

/// What a voucher of an entry says besides its money: built only for the vouchers that are written.
struct CashBookTexts {
  QString description;
  OptionalText party;
  OptionalText partyPhone;
  OptionalText partyType;
};

/// The automatic cash book: every sale, purchase, instalment, expense, repair, refund, invoice payment and accessory
/// movement of a shop as the voucher it should be posted as. Nothing here writes; the reconciler makes the
/// "vouchers" box follow the plan.
///
/// A voucher's id is the whole link to its source: "cb:", the kind, ":", the source's id (which may hold ":"), ":",
/// the amount in digits, ":" and the method (an account token holds one more ":"). It stays while the source stays
/// the same and changes with the source's amount or method, so that the old voucher is cancelled and a new one made.
class CashBook {
public:
  static QString idOf(QStringView kind, QStringView source, Rupees amount, QStringView method);
  /// The kind and source of an automatic voucher's id; none for any other id, or one of fewer than four parts.
  static std::optional<AutomaticVoucherId> parse(QStringView id) { return AutomaticVoucherId::parse(id); }
  static bool isAuto(const Voucher& voucher);
  static bool isAutoId(QStringView id) { return AutomaticVoucherId::isAutomatic(id); }
  /// The phone of a "sale" source: the part before its first ":".
  static QString phoneOfSaleSource(QStringView source);

  /// "Invoice", "Sale refund" and so on; "Automatic" for an unknown kind.
  static AppTrans sourceKindLabel(QStringView kind);

  /// The plan: every entry whose source counts, in the order in which missing vouchers are numbered (invoices,
  /// phones, instalments, expenses, repairs, refunds, returns to suppliers, accessory movements, accessory sales),
  /// each step in the order of its box. A record counts when the calendar day of its date is not before the day
  /// of `since`. Records that meet no rule are left out; nothing throws for a well-formed store.
  static std::vector<CashBookEntry> plan(const CashBookSources& sources);

  /// The texts of an entry of a plan whose source boxes have not changed since. Reads product names from the store.
  static CashBookTexts textsOf(const CashBookEntry& entry, const CashBookSources& sources);

  /// "Brand Model", trimmed.
  static QString phoneLabel(const PhoneRecord& phone);
};

}  // namespace kelvaro
