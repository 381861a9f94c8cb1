#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "core/services/services.h"
#include "modules/accounting/payment_accounts.h"
#include "modules/khata/imei_prompt.h"
#include "modules/khata/phone_purchases.h"
#include "ui/khata/phone_form_cards.h"

namespace kelvaro {

class AuthService;
class DovraService;
class LedgerDirectoryNotifier;
class LedgerPerson;
class Payables;
class PhoneFormModel;
class ShopBooks;
class SyncTrigger;
class UserPrompts;

/// What the add page hands to its shipment view: the page's form and purchase service, the supplier matcher, the
/// sources of the purchase card, an empty slot for a header, and the page's own save and cancel.
struct ShipmentViewInputs {
  PhoneFormModel& form;
  PhonePurchases& purchases;
  /// The first 8 suppliers whose name or phone holds the text.
  std::function<std::vector<const LedgerPerson*>(const QString& text)> suppliers;
  const ui::PhoneFormSources& sources;
  QWidget* header;
  std::function<void()> save;
  std::function<void()> cancel;
};

/// What the stock forms (adding, editing and importing phones) share for the run: the purchase service, the payment
/// accounts of the session's shop, and the views that other areas plug in; the ledger directory is the shop's
/// books'. Every argument must outlive it.
class KhataForms final : public AppService {
public:
  KhataForms(DovraService& dovra, AuthService& session, ShopBooks& books, UserPrompts& prompts, SyncTrigger& sync);
  ~KhataForms() override;
  /// The service, registered on first use over the program's store, session, books, prompts and sync.
  static KhataForms& get();

  DovraService& dovra() const { return dovra_; }
  AuthService& session() const { return session_; }
  UserPrompts& prompts() const { return prompts_; }
  SyncTrigger& sync() const { return sync_; }
  PhonePurchases& purchases() { return purchases_; }
  /// The ledger directory of the shop's books.
  const LedgerDirectoryNotifier& ledgers() const;
  /// The supplier terms of the shop signed in now.
  std::unique_ptr<Payables> payables() const;
  /// The card sources for the shop signed in now; `payables` must outlive what is built from them.
  ui::PhoneFormSources sources(const Payables& payables);

  /// The duplicate phone dialog installed, else the one over `over`'s window.
  DuplicatePhoneDialog& duplicateDialog(QWidget* over);
  void installDuplicateDialog(std::unique_ptr<DuplicatePhoneDialog> dialog) { duplicateDialog_ = std::move(dialog); }
  /// Builds the shipment view of the add page: the shipment page unless replaced; without one the page says the
  /// shipment entry is not there.
  std::function<QWidget*(const ShipmentViewInputs&)> shipmentView;
  /// Builds the accessory form hosted by the add page, without a header of its own.
  std::function<QWidget*()> productForm;

private:
  DovraService& dovra_;
  AuthService& session_;
  ShopBooks& books_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;
  PhonePurchases purchases_;
  PaymentAccounts accounts_;
  std::unique_ptr<DuplicatePhoneDialog> duplicateDialog_;
  std::unique_ptr<DuplicatePhoneDialog> windowDialog_;
  const QWidget* dialogWindow_ = nullptr;
};

}  // namespace kelvaro
