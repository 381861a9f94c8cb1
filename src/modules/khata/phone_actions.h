#pragma once

#include <QString>

#include "core/result.h"
#include "data/models/phone_record.h"
#include "data/models/purchase_return_entry.h"
#include "data/models/sale_reversal.h"
#include "platform/signal.h"

namespace kelvaro {

class DovraService;
class InvoiceBook;
class SyncTrigger;
class UserPrompts;

/// How a return is settled with the other side: a settlement kind ("refund", "credit" or "adjust") and its amount.
struct Settlement {
  QString kind = settlement_kind::adjust;
  Rupees amount = 0;
};

/// What happens to one phone after it was bought: its sale taken back, the phone sent back to its seller, or the
/// phone deleted; and what was paid on it. Each operation re-reads the phone by id, checks everything, then writes
/// all its records in one commit and asks for a sync; a refusal, returned with its text, writes nothing, and a
/// failing disk throws with nothing written.
class PhoneActions {
public:
  /// Must outlive neither the store, the invoice book, the prompts nor the sync trigger.
  PhoneActions(DovraService& dovra, const InvoiceBook& invoices, UserPrompts& prompts, SyncTrigger& sync);

  /// The invoices it was given.
  const InvoiceBook& invoices() const { return invoices_; }

  /// The live instalment payments of the phone that no return has taken back.
  static Rupees paidFor(const DovraService& dovra, const QString& phoneId);
  Rupees paidFor(const PhoneRecord& phone) const { return paidFor(dovra_, phone.clientId); }
  /// What a return of the sale may hand back: on qist what was paid less the store credit used; else the price less
  /// the store credit used and less what is still due on the phone's invoice; never below 0.
  Rupees refundableFor(const PhoneRecord& phone) const;
  /// What the shop paid the seller: the buy price less what is still owed, within 0 and the buy price.
  static Rupees paidToSupplier(const PhoneRecord& phone);

  /// Takes the sale back: stores the return, takes its instalments out of the count and puts the phone back in
  /// stock. Needs "sales.reverse". Refused when today is locked, the phone is not sold (any more), the same handset
  /// was bought back and is in stock again, or credit is asked for a buyer without an account. The amount is held
  /// to 0 … `refundableFor`; with nothing refundable the return is "adjust" with 0.
  Result<> returnSale(const QString& phoneId, const OptionalText& reason, const Settlement& settlement,
                      const OptionalText& note);

  /// Sends a phone in stock back to its seller: stores the purchase return and takes the phone out of stock.
  /// Refused for a sold phone first, then without "khata.delete", and for a deleted one. The amount is held to
  /// 0 … `paidToSupplier`; with nothing paid the return is "adjust" with 0.
  Result<> returnToSupplier(const QString& phoneId, const OptionalText& reason, const Settlement& settlement,
                            const OptionalText& note);

  /// Soft-deletes the phone and logs it. Needs "khata.delete"; refused when its buy or sell date is locked. A phone
  /// that is not in the box is nothing to do.
  Result<> remove(const QString& phoneId);

private:
  DovraService& dovra_;
  const InvoiceBook& invoices_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;
};

/// What has been paid on one phone (`PhoneActions::paidFor`), for a page that shows it: told after every change of
/// the payments, 0 for a phone that is not in the box. Must not outlive the store.
class PhonePaid {
public:
  PhonePaid(DovraService& dovra, QString phoneId);

  Rupees value() const;
  const Signal<>& changed() const { return changed_; }

private:
  DovraService& dovra_;
  QString phoneId_;
  Signal<> changed_;
  Connection watching_;
};

}  // namespace kelvaro
