/*
 * Sets up a shop with everything the till works with, so that a test can stock it, sell and
 * inspect the result. Phones and products are written to the shop's boxes, and a product's units
 * come in through the stock book. The services bundle refers to the members beside it, and the
 * controller is built from that bundle at its first use, which lets a test prepare the store
 * beforehand.
 */
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "core/services/auth_service.h"
#include "modules/khata/pos_controller.h"
#include "modules/khata/pos_inbox.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/products/stock_book.h"
#include "modules/quotation/quotation_service.h"
#include "modules/sales/invoice_book.h"
#include "support/finish.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"

namespace kelvaro::test {

using namespace Qt::StringLiterals;

/// A phone of the shop "shop1", in stock unless `sellDate` is set.
struct TillPhone {
  QString brand = u"Samsung"_s;
  QString model = u"A15"_s;
  // One IMEI text, from which the record's list of IMEIs is derived as well.
  QString imei;
  Rupees buyPrice = 20'000;
  std::optional<Rupees> retail;
  std::optional<Rupees> wholesale;
  QString condition = u"good"_s;
  DateTime buyDate = ShopFixture::startTime();
  std::optional<DateTime> sellDate;
  bool returned = false;
  QString shopId = u"shop1"_s;
};

/// The till of the test shop, signed in as its owner, over a store whose files go through `files`.
class TillShop {
public:
  // The owner is signed in after the members below have been built, so they are given the session
  // before it has a user.
  explicit TillShop(FileSystem& files = FileSystem::system()) : shop(files) { signIn(u"owner"_s, u"owner"_s); }

  void signIn(const QString& id, const QString& role) { test::signIn(shop, userOf(id, role)); }

  Shared<PhoneRecord> phone(const TillPhone& wanted = {}) {
    PhoneRecord phone;
    // Phones and products draw on the same counter, so a phone followed by a product gives
    // "phone-1" and "product-2".
    phone.clientId = u"phone-"_s + QString::number(++count_);
    phone.shopId = wanted.shopId;
    phone.brand = wanted.brand;
    phone.model = wanted.model;
    phone.imei = wanted.imei;
    phone.imeis = PhoneRecord::imeisOf(wanted.imei);
    phone.buyPrice = wanted.buyPrice;
    phone.buyDate = wanted.buyDate;
    phone.retailPrice = wanted.retail;
    phone.wholesalePrice = wanted.wholesale;
    phone.condition = wanted.condition;
    phone.sellDate = wanted.sellDate;
    phone.isReturned = wanted.returned;
    // The buy date also serves as the creation time, so a test that backdates a purchase moves
    // both.
    phone.createdAt = wanted.buyDate;
    shop.box(boxes::phones).put(phone.clientId, phone);
    return shop.box(boxes::phones).get(phone.clientId);
  }

  /// A product with `units` in stock.
  Shared<Product> product(const QString& name, Rupees retail, qint64 units = 10, Rupees cost = 0,
                          const OptionalText& barcode = {}) {
    Product product;
    product.clientId = u"product-"_s + QString::number(++count_);
    product.shopId = u"shop1"_s;
    product.name = name;
    product.retailPrice = retail;
    product.costPrice = cost;
    product.barcode = barcode;
    product.createdAt = Clock::now();
    // The product has to be stored before its units are moved, because the movement is made on the
    // stored record.
    shop.box(boxes::products).put(product.clientId, product);
    Shared<Product> stored = shop.box(boxes::products).get(product.clientId);
    // Opening stock is an adjustment of `units`; with 0 units no movement is written, so the
    // product starts without a stock history.
    if (units != 0) stock.move(*stored, movement_kind::adjust, units);
    return stored;
  }

  // Later calls return the same controller, so a cart filled through one call is there for the
  // checkout.
  PosController& till() {
    if (!till_) till_ = std::make_unique<PosController>(services);
    return *till_;
  }
  CheckoutResult checkout() { return finish(till().checkout()); }

  // The order of these members matters: the later ones are built from the earlier ones, and the
  // services refer to them. The controller comes last, so it is destroyed before anything it uses.
  ShopFixture shop;
  RecordingSync sync;
  StockBook stock{shop.dovra, shop.prompts, sync};
  InvoiceBook invoices{shop.dovra};
  LedgerDirectoryNotifier directory{shop.dovra, sessionOf(shop).shopId()};
  PosInbox inbox;
  QuotationService quotations{shop.dovra, sessionOf(shop), shop.prompts, sync};
  TillServices services{.store = shop.dovra,
                        .session = sessionOf(shop),
                        .prompts = shop.prompts,
                        .sync = sync,
                        .stock = stock,
                        .invoices = invoices,
                        .directory = directory,
                        .inbox = inbox,
                        .quotations = &quotations};

private:
  int count_ = 0;
  std::unique_ptr<PosController> till_;
};

}  // namespace kelvaro::test
