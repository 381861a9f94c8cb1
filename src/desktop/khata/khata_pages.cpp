#include "desktop/khata/khata_pages.h"

#include "core/navigation/routes.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/sync/sync_service.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/khata/edit_sale_page.h"
#include "desktop/khata/khata_list_page.h"
#include "desktop/khata/phone_detail_page.h"
#include "desktop/khata/purchase_returns_page.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// Stands in for the sync while there is none, as in a shop that never signed in to its server.
class NoSync final : public SyncTrigger {
public:
  void triggerSync() override {}
};

SyncTrigger& syncTrigger() {
  static NoSync none;
  if (auto* sync = Services::maybeFind<SyncService>()) return *sync;
  return none;
}

}  // namespace

KhataListService& KhataListService::get() {
  if (auto* found = Services::maybeFind<KhataListService>()) return *found;
  return Services::put(std::make_unique<KhataListService>());
}

void KhataListService::onInit() {
  AppService::onInit();
  const auto* session = Services::maybeFind<AuthService>();
  const auto* branches = Services::maybeFind<BranchNotifier>();
  list_ = std::make_unique<KhataListNotifier>(Services::find<DovraService>(), session ? session->shopId() : noShop_,
                                              branches ? branches->state() : allBranches_);
  auto& dovra = Services::find<DovraService>();
  invoices_ = std::make_unique<InvoiceBook>(dovra);
  actions_ = std::make_unique<PhoneActions>(dovra, *invoices_, appPrompts(), syncTrigger());
}

QString phoneIdOf(const Location& location) {
  if (const auto* phone = std::any_cast<PhoneRecord>(&location.argument)) return phone->clientId;
  return location.queryValue(u"id"_s).value_or(QString());
}

void registerKhataPages(DesktopPages& pages) {
  pages.add(route::khata, {.make = [](const Location&) {
              KhataListService& khata = KhataListService::get();
              return std::make_unique<KhataListPage>(khata.list(), Services::find<DovraService>(), khata.actions(),
                                                     appPrompts(), khata.selection());
            }});
  pages.add(route::khataDetail, {.make = [](const Location& location) {
              KhataListService& khata = KhataListService::get();
              return std::make_unique<PhoneDetailPage>(Services::find<DovraService>(), khata.actions(),
                                                       khata.invoices(), appPrompts(), phoneIdOf(location));
            }});
  pages.add(route::khataEditSale, {.make =
                                       [](const Location& location) {
                                         return std::make_unique<EditSalePage>(Services::find<DovraService>(),
                                                                               appPrompts(), syncTrigger(),
                                                                               phoneIdOf(location));
                                       },
                                   .maxWidth = 720});
  pages.add(route::khataPurchaseReturns, {.make = [](const Location&) {
              static Observable<QString> everyShop;
              const auto* session = Services::maybeFind<AuthService>();
              return std::make_unique<PurchaseReturnsPage>(Services::find<DovraService>(),
                                                           session ? session->shopId() : everyShop);
            }});
}

}  // namespace kelvaro
