/*
 * Holds what the stock forms have in common and makes the sources their cards read. The object is
 * registered once as a service, but the supplier terms and the sources are made anew on each call,
 * so they follow the shop signed in at that moment. The party search inside the sources reads the
 * ledger directory each time text is typed.
 */
#include "desktop/khata/khata_forms.h"

#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_cash_book.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/khata/khata_pages.h"
#include "desktop/khata/shipment_page.h"
#include "modules/books/shop_books.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/payables/payables.h"
#include "ui/khata/imei_dialogs.h"

namespace kelvaro {

KhataForms::KhataForms(DovraService& dovra, AuthService& session, ShopBooks& books, UserPrompts& prompts,
                       SyncTrigger& sync)
    : dovra_(dovra),
      session_(session),
      books_(books),
      prompts_(prompts),
      sync_(sync),
      purchases_(dovra, session, prompts, sync),
      accounts_(dovra) {
  // Callers may put another builder in its place. productForm is left empty here; calling an empty
  // std::function throws, so it has to be tested first.
  shipmentView = [](const ShipmentViewInputs& inputs) { return new ShipmentPage(inputs); };
}

KhataForms::~KhataForms() = default;

// The first call looks up the store and the session among the services, so both must be registered
// before it.
KhataForms& KhataForms::get() {
  if (auto* found = Services::maybeFind<KhataForms>()) return *found;
  return Services::put(std::make_unique<KhataForms>(Services::find<DovraService>(), Services::find<AuthService>(),
                                                    ShopBooks::get(), appPrompts(), appSync()));
}

const LedgerDirectoryNotifier& KhataForms::ledgers() const {
  return books_.directory();
}

// Call it only while a shop is signed in: the shop's id is unwrapped without a check.
std::unique_ptr<Payables> KhataForms::payables() const {
  return std::make_unique<Payables>(dovra_, sync_, session_.shopId().value());
}

ui::PhoneFormSources KhataForms::sources(const Payables& payables) {
  return {.purchases = &purchases_,
          .payables = &payables,
          .parties =
              [this](const QString& typed) {
                std::vector<ui::PartyOption> found;
                // Empty text is contained in every name, so without this the first eight people
                // would be offered before anything is typed.
                if (typed.isEmpty()) return found;
                const auto directory = ledgers().directory();
                const QString needle = typed.toLower();
                const auto add = [&](const std::vector<LedgerPerson>& people, ui::PartyTag tag) {
                  for (const LedgerPerson& person : people) {
                    // The limit of eight is shared by both calls below: after six matching
                    // suppliers at most two customers follow, after eight none.
                    if (found.size() >= 8) return;
                    const bool named = person.name().toLower().contains(needle);
                    // The name is compared without regard to case, the phone exactly as typed.
                    const bool phoned = person.phone() && person.phone()->contains(typed);
                    if (!named && !phoned) continue;
                    found.push_back({.name = person.name(),
                                     .phone = person.phone(),
                                     .cnic = person.records().cnic,
                                     .address = person.records().address,
                                     .tag = tag});
                  }
                };
                add(directory->suppliers(), ui::PartyTag::supplier);
                add(directory->customers(), ui::PartyTag::customer);
                return found;
              },
          .accounts = ui::PaymentAccountField::sourcesFor(accounts_, session_.shopId().value(), appCashBook())};
}

// An installed dialog wins over the window's own. Otherwise one dialog is kept and made again when
// the form sits in another window, which destroys the earlier one, so the returned reference
// should be used at once and not stored.
DuplicatePhoneDialog& KhataForms::duplicateDialog(QWidget* over) {
  if (duplicateDialog_) return *duplicateDialog_;
  QWidget* window = over->window();
  if (!windowDialog_ || dialogWindow_ != window) {
    windowDialog_ = std::make_unique<WindowDuplicatePhoneDialog>(window);
    dialogWindow_ = window;
  }
  return *windowDialog_;
}

}  // namespace kelvaro
