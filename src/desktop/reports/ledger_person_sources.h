#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "modules/accounting/voucher_form.h"
#include "platform/text.h"
#include "ui/documents/document_sheet.h"

namespace kelvaro {

class AccountingNotifier;
class DovraService;
class InvoiceBook;
class LedgerDirectoryNotifier;
class LedgerPerson;
class SyncTrigger;
class UserPrompts;

/// What the person page reads and writes through; every one must outlive the page.
struct LedgerPersonSources {
  DovraService& dovra;
  SyncTrigger& sync;
  UserPrompts& prompts;
  LedgerDirectoryNotifier& directory;
  AccountingNotifier& accounting;
  const InvoiceBook& invoices;
  /// The voucher form's parts, for "Pay Supplier" and for correcting a payment.
  VoucherForm::Parts voucherParts;
  QString shopId;
  /// The shop's name as the reminders give it; empty without a shop.
  std::function<QString()> shopName;
  /// Opens WhatsApp on the number with the text; false when it did not open.
  std::function<bool(const OptionalText& phone, const QString& text)> sendWhatsApp;
  /// Where the page's documents open.
  std::function<ui::DocumentPlace(QWidget* page)> placeOf;
  /// Offers the person's statement over `page`; none while the program has no statement to offer.
  std::function<void(QWidget* page, const LedgerPerson& person)> openStatement;

  /// The shop as reminders name it: its name, or "Kelvaro" without one.
  QString reminderShop() const;
};

}  // namespace kelvaro
