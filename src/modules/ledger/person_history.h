#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "data/models/phone_record.h"
#include "data/models/sale_reversal.h"
#include "data/records.h"
#include "modules/ledger/ledger_person.h"

namespace kelvaro {

class LedgerDirectory;

/// One tab of a person's history: its key, its label in the language shown and how many records it counts.
struct PersonHistoryTab {
  QString key;
  QString label;
  qsizetype count = 0;

  bool operator==(const PersonHistoryTab&) const = default;
};

namespace person_tab {
inline const QString main = u"main"_s;
inline const QString payments = u"payments"_s;
inline const QString returns = u"returns"_s;
inline const QString invoices = u"invoices"_s;
inline const QString repairs = u"repairs"_s;
}  // namespace person_tab

/// The tabs of a person's history, in order: the statement (a supplier) or the purchase history (a customer), the
/// payments by voucher, and a customer's returns, invoices and repairs where they have any.
std::vector<PersonHistoryTab> personHistoryTabs(const LedgerPerson& person);
/// `selected` while one of `tabs` has that key, else the main tab.
QString effectiveTab(const std::vector<PersonHistoryTab>& tabs, const QString& selected);

/// One phone of a customer's purchase history as it reads now.
struct PurchaseLine {
  DateTime date;
  Rupees amount = 0;
  /// The phone came back and was not sold again.
  bool returned = false;
};
/// A phone still sold reads as sold, even when an earlier sale of it came back; a phone without a sell date reads as
/// returned by the latest of the person's reversals of it, when there is one.
PurchaseLine purchaseLineOf(const LedgerPerson& person, const PhoneRecord& phone);
/// The customer's phones, newest first by sell date, or by buy date for a phone without one.
Records<PhoneRecord> purchaseHistoryOf(const LedgerPerson& person);

/// How a return was settled: "No payments had been made" for a qist sale with nothing paid; else the cash refund,
/// the credit kept, or "Settled outside Kelvaro".
QString settlementLineOf(const SaleReversal& reversal);

/// What the shop still owes a supplier on one of its unpaid phones: the phone's credit less the payments that
/// went to it.
Rupees owedOnPurchase(const LedgerPerson& supplier, const PhoneRecord& phone);

/// Which person a page shows, kept across rebuilds of the directory.
class PersonLookup {
public:
  PersonLookup(LedgerPersonType type, QString key) : type_(type), key_(std::move(key)) {}

  /// The person in `directory`: by side and key, else by the contact last seen, else the person last found (none
  /// before any was found). The key followed becomes the found person's.
  std::shared_ptr<const LedgerPerson> find(std::shared_ptr<const LedgerDirectory> directory);
  LedgerPersonType type() const { return type_; }
  const QString& key() const { return key_; }

private:
  LedgerPersonType type_;
  QString key_;
  OptionalText contactId_;
  std::shared_ptr<const LedgerPerson> last_;
};

}  // namespace kelvaro
