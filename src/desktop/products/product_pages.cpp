/*
 * Connects the product pages to the app: it supplies the services, name suggestions and dialog
 * openers that they take as arguments, and registers their routes. ProductsService holds the
 * sources shared by the dialogs, while the free functions build the pages on demand. Shop data is
 * looked up through ShopBooks when a page or dialog needs it and is not stored here. The accessory
 * form is made in two ways, alone for a stored product or embedded in an add page through
 * KhataForms, and installProductForm() must have run before such an add page is built.
 */
#include "desktop/products/product_pages.h"

#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_cash_book.h"
#include "desktop/app/app_documents.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/khata/add_purchase_page.h"
#include "desktop/khata/khata_forms.h"
#include "desktop/products/accessories_page.h"
#include "desktop/products/branch_transfers_page.h"
#include "desktop/products/product_form_page.h"
#include "modules/books/shop_books.h"
#include "modules/khata/khata_session.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/products/product_catalog.h"
#include "modules/products/stock_book.h"
#include "modules/sales/invoice_book.h"
#include "ui/products/product_label_options.h"
#include "ui/products/product_return_view.h"

namespace kelvaro {

// Made on first use and registered with Services, so later calls find the same one.
ProductsService& ProductsService::get() {
  if (auto* found = Services::maybeFind<ProductsService>()) return *found;
  return Services::put(std::make_unique<ProductsService>());
}

void ProductsService::onInit() {
  AppService::onInit();
  // Must be made before the account sources below, which are given a reference to it.
  accounts_ = std::make_unique<PaymentAccounts>(Services::find<DovraService>());
  // Nothing is captured: the books are fetched on each search, so the suggestions come from the
  // books current at that time. Name and phone are put into options of their own, and no pointer
  // to a ledger person is kept.
  sources_.suppliers = [](const QString& typed) {
    std::vector<ui::PartyOption> options;
    for (const LedgerPerson* supplier : ShopBooks::get().directory().directory()->suppliersMatching(typed))
      options.push_back({.name = supplier->name(), .phone = supplier->phone(), .tag = ui::PartyTag::supplier});
    return options;
  };
  // As for the suppliers, but from the customers and with their tag.
  sources_.customers = [](const QString& typed) {
    std::vector<ui::PartyOption> options;
    for (const LedgerPerson* customer : ShopBooks::get().directory().directory()->customersMatching(typed))
      options.push_back({.name = customer->name(), .phone = customer->phone(), .tag = ui::PartyTag::customer});
    return options;
  };
  // The service outlives a change of shop: the accounts offered are those of the shop signed in at the time.
  sources_.accounts = ui::PaymentAccountField::sourcesFor(*accounts_, [] { return sessionShopId(); }, appCashBook());
}

namespace {

/// The accessories page's ways into the labels, the printed list and the return dialog.
DesktopProductsPage::Openers accessoryOpeners() {
  return {
      .labels =
          [](QWidget* over, std::vector<std::shared_ptr<const Product>> chosen) {
            // The label dialog takes products by value, so the shared ones are copied; a later
            // change in the store does not alter what it was given.
            std::vector<Product> products;
            products.reserve(chosen.size());
            for (const auto& product : chosen) products.push_back(*product);
            ui::openProductLabelsAt(documentPlace(over, appPrompts()), &Services::find<DovraService>(),
                                    std::move(products));
          },
      .list =
          [](QWidget* over, std::vector<StockLevel> rows, QString subtitle) {
            ui::openAccessoriesListAt(documentPlace(over, appPrompts()), std::move(rows), std::move(subtitle));
          },
      .returns =
          [](QWidget* over, const Product& product, bool toSupplier, std::function<void()> done) {
            // The books and sources are fetched when the dialog opens, not when the openers are
            // made, so openers kept by a page do not hold on to old ones.
            ShopBooks& books = ShopBooks::get();
            ui::openProductReturnDialog(over, books.stock(), books.invoices(), appPrompts(), product, toSupplier,
                                        ProductsService::get().dialogSources(), std::move(done));
          },
  };
}

void leaveProductForm() {
  // pop() reports whether there was a page to go back to. Without one, as when the form is the
  // first page opened, the accessories take the form's place.
  if (!AppNavigator::current().pop()) AppNavigator::current().replace(route::khataAccessories);
}

/// The accessory form for the product with `productId`, or a new one for none.
DesktopProductFormPage* productFormPage(OptionalText productId, bool embedded) {
  // The page is returned without a parent, so the caller has to take ownership. With no session
  // registered the shop id is empty.
  ProductsService& products = ProductsService::get();
  const auto* session = Services::maybeFind<AuthService>();
  ShopBooks& books = ShopBooks::get();
  return new DesktopProductFormPage({.catalog = books.catalog(),
                                     .stock = books.stock(),
                                     .prompts = appPrompts(),
                                     .sync = appSync(),
                                     .suppliers = products.dialogSources().suppliers,
                                     .labels =
                                         [](QWidget* over, const Product& product) {
                                           // The opener takes a list of shared products, so the
                                           // single one is copied into a list of one.
                                           accessoryOpeners().labels(over, {std::make_shared<const Product>(product)});
                                         },
                                     .back = leaveProductForm},
                                    session ? session->shopId().value() : QString(), std::move(productId), embedded);
}

/// The product a location names: its argument, else its "id"; none to add one.
OptionalText productIdOf(const Location& location) {
  // The argument is tried first as a shared product, then as a plain one. std::any_cast matches
  // the exact type, so a pointer to a non-const Product would not be found. A null pointer falls
  // through to the "id" of the query.
  if (const auto* product = std::any_cast<std::shared_ptr<const Product>>(&location.argument); product && *product)
    return (*product)->clientId;
  if (const auto* product = std::any_cast<Product>(&location.argument)) return product->clientId;
  const OptionalText id = location.queryValue(u"id"_s);
  // An empty id counts as none: "?id=42" edits product 42, while "?id=" opens the add page.
  return id && !id->isEmpty() ? id : std::nullopt;
}

/// The add pages host the accessory form; the khata's forms are made only once a page needs them.
void installProductForm() {
  KhataForms& forms = KhataForms::get();
  // An entry already there is kept, so this can run before every page that needs it.
  if (!forms.productForm) forms.productForm = [] { return productFormPage(std::nullopt, true); };
}

}  // namespace

// Has to run after the add pages are registered, because it wraps what it finds under their
// routes.
void registerProductPages(DesktopPages& pages) {
  pages.add(route::khataBranchTransfers, {.make = [](const Location&) {
              return std::make_unique<BranchTransfersScreen>(ShopBooks::get().stock(), Services::find<DovraService>(),
                                                             appPrompts());
            }});
  pages.add(route::khataAccessories, {.make =
                                          [](const Location&) {
                                            return std::make_unique<DesktopProductsPage>(
                                                ShopBooks::get().stock(), Services::find<DovraService>(), appPrompts(),
                                                ProductsService::get().dialogSources(), accessoryOpeners());
                                          },
                                      .branchScoped = true});
  for (const QString& adding : {route::khataAdd, route::khataAddShipment}) {
    const PageSpec* spec = pages.find(adding);
    // An add route that is not registered yet is passed over and gets no wrapper.
    if (!spec) continue;
    // Works on a copy, so the page keeps its other settings and just `make` changes. The old
    // `make` is copied into the new one, as `spec` points into the registry that add() is about to
    // change.
    PageSpec hosting = *spec;
    hosting.make = [make = spec->make](const Location& location) {
      // Comes before the old `make`, so that the form is in place when the page is built.
      installProductForm();
      return make(location);
    };
    pages.add(adding, std::move(hosting));
  }
  pages.add(route::khataAccessoriesForm, {.make = [](const Location& location) -> std::unique_ptr<QWidget> {
              // With an id the form stands alone and has its own header. Without one, the add page
              // opens on its accessory type and hosts the embedded form.
              if (OptionalText id = productIdOf(location))
                return std::unique_ptr<QWidget>(productFormPage(std::move(id), false));
              installProductForm();
              return std::make_unique<DesktopAddProductPage>(DesktopAddProductPage::accessoryType, KhataForms::get());
            }});
}

}  // namespace kelvaro
