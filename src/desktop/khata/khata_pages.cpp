#include "desktop/khata/khata_pages.h"

#include "core/navigation/routes.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_cash_book.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/khata/add_purchase_page.h"
#include "desktop/khata/edit_phone_page.h"
#include "desktop/khata/edit_sale_page.h"
#include "desktop/khata/import_screen.h"
#include "desktop/khata/khata_forms.h"
#include "desktop/khata/khata_list_page.h"
#include "desktop/khata/mark_sold_page.h"
#include "desktop/khata/models_page.h"
#include "desktop/khata/phone_detail_page.h"
#include "desktop/khata/purchase_returns_page.h"
#include "desktop/khata/purchases_page.h"
#include "modules/accounting/payment_accounts.h"
#include "modules/books/shop_books.h"
#include "modules/khata/khata_session.h"
#include "modules/khata/stock_import.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/sales/invoice_book.h"
#include "modules/sales/salesmen.h"
#include "ui/fields/party_candidates.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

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
  ShopBooks& books = ShopBooks::get();
  actions_ = std::make_unique<PhoneActions>(dovra, books.invoices(), appPrompts(), appSync());
  // The pages that held the actions have gone by then.
  booksDropped_ = books.dropped().connect([this, dovra = &dovra, books = &books] {
    actions_ = std::make_unique<PhoneActions>(*dovra, books->invoices(), appPrompts(), appSync());
  });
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
                                                       ShopBooks::get().invoices(), appPrompts(), phoneIdOf(location));
            }});
  pages.add(route::khataEditSale, {.make =
                                       [](const Location& location) {
                                         return std::make_unique<DesktopEditSalePage>(Services::find<DovraService>(),
                                                                                      appPrompts(), appSync(),
                                                                                      phoneIdOf(location));
                                       },
                                   .maxWidth = 760});
  pages.add(route::khataSell,
            {.make =
                 [](const Location& location) {
                   auto& dovra = Services::find<DovraService>();
                   KhataForms& forms = KhataForms::get();
                   const QString shop = sessionShopId();
                   const QStringList salesmen = Salesmen(dovra, shop, appSync()).candidates(std::nullopt);
                   return std::make_unique<DesktopMarkSoldPage>(
                       MarkSoldSources{
                           .dovra = dovra,
                           .invoices = ShopBooks::get().invoices(),
                           .prompts = appPrompts(),
                           .sync = appSync(),
                           .customers =
                               [&forms](const QString& typed) {
                                 return ui::partyCandidates(*forms.ledgers().directory(), {.customers = true}, typed);
                               },
                           .accounts = ui::PaymentAccountField::sourcesFor(PaymentAccounts(dovra), shop, appCashBook()),
                           .salesmen = {salesmen.begin(), salesmen.end()}},
                       phoneIdOf(location));
                 },
             .maxWidth = 760});
  // Anyone who may open the khata keeps its catalogue: the route's own check is the only one.
  pages.add(route::khataModels, {.make = [](const Location&) {
              static Observable<QString> everyShop;
              const auto* session = Services::maybeFind<AuthService>();
              return std::make_unique<DesktopModelsPage>(Services::find<DovraService>(),
                                                         session ? session->shopId() : everyShop, ShopBooks::get(),
                                                         appPrompts(), appSync());
            }});
  registerKhataFormPages(pages);
}

void registerKhataFormPages(DesktopPages& pages) {
  const auto adding = [](const QString& type) {
    return PageSpec{
        .make = [type](const Location&) { return std::make_unique<DesktopAddProductPage>(type, KhataForms::get()); }};
  };
  pages.add(route::khataAdd, adding(DesktopAddProductPage::phoneType));
  pages.add(route::khataAddShipment, adding(DesktopAddProductPage::shipmentType));
  pages.add(route::khataAccessoriesForm, {.make = [](const Location& location) -> std::unique_ptr<QWidget> {
              KhataForms& forms = KhataForms::get();
              // With a product the accessory form opens by itself; without one, on the add page's third choice.
              if (location.queryValue(u"id"_s) && forms.productForm)
                return std::unique_ptr<QWidget>(forms.productForm());
              return std::make_unique<DesktopAddProductPage>(DesktopAddProductPage::accessoryType, forms);
            }});
  pages.add(route::editPhone, {.make = [](const Location& location) {
              const auto* phone = std::any_cast<PhoneRecord>(&location.argument);
              const QString id = phone ? phone->clientId : location.queryValue(u"id"_s).value_or(QString());
              return std::make_unique<DesktopEditPhonePage>(id, KhataForms::get());
            }});
  pages.add(route::khataImport, {.make =
                                     [](const Location&) {
                                       KhataForms& forms = KhataForms::get();
                                       auto import = std::make_unique<StockImport>(forms.dovra(), forms.session(),
                                                                                   forms.prompts(), forms.sync());
                                       auto page = std::make_unique<ImportScreen>(*import, forms.prompts());
                                       page->own(std::move(import));
                                       return page;
                                     },
                                 .maxWidth = 1000});
  pages.add(route::khataPurchases, {.make = [](const Location&) {
              KhataForms& forms = KhataForms::get();
              return std::make_unique<DesktopPurchaseListPage>(forms.dovra(), forms.ledgers(), forms.prompts());
            }});
  pages.add(route::khataPurchaseReturns, {.make = [](const Location&) {
              static Observable<QString> everyShop;
              const auto* session = Services::maybeFind<AuthService>();
              return std::make_unique<DesktopPurchaseReturnsPage>(Services::find<DovraService>(),
                                                                  session ? session->shopId() : everyShop);
            }});
}

}  // namespace kelvaro
