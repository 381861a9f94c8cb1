/*
 * Runs sales through the till and checks what reaches the store: phones, invoices, instalments,
 * stock movements and audit entries. A test fills the bill, calls checkout, and reads the boxes
 * back, because the result tells only whether the sale was recorded and why not. One phone sold on
 * instalments keeps its plan on its own record; the other sales here get an invoice. The bill is
 * emptied only by a recorded sale. The last two tests break the disk or cut the power at one
 * operation after another and expect a whole sale or none.
 */
#include <gmock/gmock.h>

#include "core/services/audit_log.h"
#include "data/models/audit_event.h"
#include "data/record_indexes.h"
#include "modules/khata/pos_controller.h"
#include "modules/khata/till_shop.h"
#include "modules/sales/salesmen.h"
#include "store/crypto/dovra_aes_cipher.h"
#include "support/faulty_file_system.h"
#include "support/stock_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;
using test::TillPhone;
using testing::ElementsAre;
using testing::IsEmpty;

class Checkout : public testing::Test {
protected:
  Shared<PhoneRecord> stored(const QString& id) { return shop.shop.box(boxes::phones).get(id); }
  Records<Invoice> invoices() { return shop.shop.box(boxes::invoices).records(); }
  Records<InstallmentEntry> instalments() { return shop.shop.box(boxes::installments).records(); }
  // In the order of the box's records, so tests can also check which entry comes first.
  std::vector<QString> auditActions() {
    std::vector<QString> actions;
    for (const auto& event : shop.shop.box(boxes::auditEvents).records()) actions.push_back(event->action);
    return actions;
  }
  // Read through Salesmen, as the name is looked up by the phone's id and not taken from its
  // record.
  OptionalText salesmanOf(const QString& id) { return Salesmen(shop.shop.dovra, u"shop1"_s, shop.sync).salesmanOf(id); }
  // Only fills the till: the caller still adds to the bill and checks out. Down payment and count
  // are passed as text, the way they are typed, so odd input can be tried. The phone number given
  // here is what ties the buyer to a customer profile.
  void sellOnQist(const Shared<PhoneRecord>& phone, const QString& down, const QString& count) {
    till.toggleCart(*phone);
    till.setText(PosInput::buyerName, u"Bilal"_s);
    till.setText(PosInput::buyerPhone, u"0300-1234567"_s);
    till.setInstallment(true);
    till.setText(PosInput::downPayment, down);
    till.setText(PosInput::installmentCount, count);
  }

  test::TillShop shop;
  // Refers into shop, so it has to be declared after it.
  PosController& till = shop.till();
};

TEST_F(Checkout, AOnePhoneQistSaleIsKeptOnThePhoneWithItsDownPayment) {
  const auto phone = shop.phone({.retail = 30'000});
  sellOnQist(phone, u"5000"_s, u"5"_s);
  // There is no day 45, so the plan keeps 31, the last day a month can have.
  till.setText(PosInput::dayOfMonth, u"45"_s);
  till.setSoldBy(u"Asad"_s);

  const CheckoutResult result = shop.checkout();
  ASSERT_TRUE(result.recorded()) << result.message.toStdString();
  const auto sold = stored(phone->clientId);
  EXPECT_TRUE(sold->isInstallment);
  EXPECT_EQ(sold->sellPrice, 30'000);
  EXPECT_EQ(sold->installmentTotal, 30'000);
  EXPECT_EQ(sold->installmentPaid, 5'000);
  EXPECT_EQ(sold->installmentCount, 5);
  // (30,000 - 5,000) / 5 = 5,000 a month. The total stays the full price; the down payment is
  // taken off through installmentPaid.
  EXPECT_EQ(sold->installmentPerMonth, 5'000);
  EXPECT_EQ(sold->installmentDayOfMonth, 31);
  ASSERT_EQ(instalments().size(), 1u);
  EXPECT_EQ(instalments()[0]->amount, 5'000);
  EXPECT_EQ(instalments()[0]->note, u"Down payment"_s);
  // No invoice and no audit, but the salesman is named.
  EXPECT_THAT(invoices(), IsEmpty());
  EXPECT_THAT(auditActions(), IsEmpty());
  EXPECT_EQ(till.lastInvoice(), nullptr);
  EXPECT_EQ(salesmanOf(phone->clientId), u"Asad"_s);
  EXPECT_EQ(shop.sync.requests, 1);
  EXPECT_TRUE(till.bill().isEmpty());
}

TEST_F(Checkout, AQistSaleWithoutDownPaymentWritesNoEntryAndTooManyInstalmentsAreRefused) {
  const auto phone = shop.phone({.retail = 30'000});
  sellOnQist(phone, u"0"_s, u"0"_s);
  ASSERT_TRUE(shop.checkout().recorded());
  EXPECT_THAT(instalments(), IsEmpty());
  // With a count of 0 there is nothing to divide by, and the monthly amount is 0. The down payment
  // of 0 leaves no entry either.
  EXPECT_EQ(stored(phone->clientId)->installmentPerMonth, 0);

  // A barcode scanned into the count would make a plan of millions of instalments.
  const auto other = shop.phone({.retail = 30'000});
  sellOnQist(other, u"0"_s, u"8964000123"_s);
  EXPECT_EQ(shop.checkout().message, u"Enter at most 99 installments."_s);
  EXPECT_FALSE(stored(other->clientId)->sellDate);
}

TEST_F(Checkout, AQistSaleOfSeveralLinesGoesOnAnInvoiceWithItsPlan) {
  const auto a = shop.phone({.retail = 20'000});
  const auto b = shop.phone({.retail = 10'000});
  sellOnQist(a, u"6000"_s, u"6"_s);
  // Added after the plan was typed, so the plan covers both phones: 30,000 - 6,000 = 24,000
  // financed, and 24,000 / 6 = 4,000 a month.
  till.toggleCart(*b);
  till.setText(PosInput::guarantorName, u" Kamran "_s);

  ASSERT_TRUE(shop.checkout().recorded());
  ASSERT_EQ(invoices().size(), 1u);
  const auto invoice = invoices()[0];
  EXPECT_THAT(invoice->payMethods, ElementsAre(u"cash"_s));
  EXPECT_THAT(invoice->payAmounts, ElementsAre(6'000));
  const auto plan = shop.shop.box(boxes::invoicePlans).get(invoice->clientId);
  ASSERT_TRUE(plan);
  EXPECT_EQ(plan->financed, 24'000);
  EXPECT_EQ(plan->perMonth, 4'000);
  EXPECT_EQ(plan->guarantorName, u"Kamran"_s);
  // The plan belongs to the invoice. Were it on the phones as well, the same debt would stand in
  // two places.
  for (const auto& phone : {a, b}) {
    EXPECT_FALSE(stored(phone->clientId)->isInstallment);
    EXPECT_EQ(stored(phone->clientId)->guarantorName, std::nullopt);
  }
  EXPECT_THAT(instalments(), IsEmpty());
}

TEST_F(Checkout, TheChangeComesOffCashThenTheLargestMethod) {
  struct Case {
    Rupees price;
    std::vector<std::pair<QString, QString>> tenders;
    std::vector<QString> methods;
    std::vector<Rupees> amounts;
  };
  const std::vector<Case> cases = {
      {4'500, {{u"cash"_s, u"3000"_s}, {u"bank"_s, u"2000"_s}}, {u"cash"_s, u"bank"_s}, {2'500, 2'000}},
      {4'800, {{u"bank"_s, u"5000"_s}, {u"cash"_s, u"300"_s}}, {u"bank"_s}, {4'800}},
      {5'000,
       {{u"bank"_s, u"2000"_s}, {u"easypaisa"_s, u"1000"_s}, {u"bank"_s, u"2000"_s}},
       {u"bank"_s, u"easypaisa"_s},
       {4'000, 1'000}},
  };
  for (const Case& c : cases) {
    const auto phone = shop.phone({.retail = c.price});
    till.toggleCart(*phone);
    till.setSplit(true);
    for (size_t i = 0; i < c.tenders.size(); ++i) {
      // A split starts with one tender in place, so a line is added only from the second on.
      if (i > 0) till.addTender();
      till.setTenderMethod(qsizetype(i), c.tenders[i].first);
      till.setTenderAmount(qsizetype(i), c.tenders[i].second);
    }
    ASSERT_TRUE(shop.checkout().recorded());
    const auto invoice = till.lastInvoice();
    EXPECT_THAT(std::vector<QString>(invoice->payMethods.begin(), invoice->payMethods.end()),
                testing::ElementsAreArray(c.methods));
    EXPECT_THAT(invoice->payAmounts, testing::ElementsAreArray(c.amounts));
  }
}

TEST_F(Checkout, AnAmountLeftOnAccountNeedsACustomer) {
  const auto phone = shop.phone({.buyPrice = 8'000, .retail = 10'000});
  till.toggleCart(*phone);
  till.setSplit(true);
  // 4,000 of 10,000 is paid, and the 6,000 left needs a name to stand under. The first attempt
  // writes nothing and keeps the bill, so adding the name is enough to try again.
  till.setTenderAmount(0, u"4000"_s);
  EXPECT_EQ(shop.checkout().message, u"Enter the customer name to leave PKR 6000 on their account."_s);
  EXPECT_THAT(invoices(), IsEmpty());

  till.setText(PosInput::buyerName, u"Bilal"_s);
  ASSERT_TRUE(shop.checkout().recorded());
  EXPECT_EQ(till.lastInvoice()->due(), 6'000);
  const auto events = shop.shop.box(boxes::auditEvents).records();
  // One event and no more: the cost of 8,000 lies below the price, so there is no entry for a sale
  // below cost.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0]->summary.endsWith(u", PKR 6000 left on account"_s)) << events[0]->summary.toStdString();
}

TEST_F(Checkout, AccessoriesGoOutOnTheInvoicesBill) {
  const auto cable = shop.product(u"Cable"_s, 500, 10);
  till.addAccessory(*cable);
  till.addAccessory(*cable);
  ASSERT_TRUE(shop.checkout().recorded());
  const auto invoice = till.lastInvoice();
  EXPECT_TRUE(invoice->phoneIds.isEmpty());
  ASSERT_TRUE(invoice->stockBillId);
  const auto movements = shop.stock.movementsOfBill(*invoice->stockBillId);
  // Adding the cable twice raises the quantity of one line, so the bill has a single movement of
  // -2 and not two of -1.
  ASSERT_EQ(movements.size(), 1u);
  EXPECT_EQ(movements[0]->quantity, -2);
  EXPECT_EQ(invoice->accessoriesTotal, 1'000);
  EXPECT_EQ(shop.stock.stockOf(cable->clientId), 8);

  const auto phone = shop.phone({.retail = 9'000});
  till.toggleCart(*phone);
  ASSERT_TRUE(shop.checkout().recorded());
  // A sale without accessories has no stock bill; the id of the sale before it must not be carried
  // over.
  EXPECT_EQ(till.lastInvoice()->stockBillId, std::nullopt);
}

// The sale is written in memory at once and reaches the disk aside: until it is there the till stays busy with the
// bill on it, and only then is it done and its sync asked for.
TEST_F(Checkout, ASaleIsDoneOnlyOnceItIsOnTheDisk) {
  // Costs more than it sells for, so that the sale writes two audit entries and their order can be
  // checked.
  const auto phone = shop.phone({.buyPrice = 40'000, .retail = 30'000});
  till.toggleCart(*phone);
  const int syncsBefore = shop.sync.requests;
  // The task runs up to the point where it waits for the disk and is then left pending, so the
  // state between writing and saving can be looked at.
  QCoro::Task<CheckoutResult> paying = till.checkout();
  EXPECT_TRUE(shop.shop.dovra.dovra().isSaving());
  EXPECT_TRUE(till.isCheckingOut());
  EXPECT_EQ(till.bill().cart.size(), 1u);
  EXPECT_EQ(till.lastInvoice(), nullptr);
  EXPECT_EQ(shop.sync.requests, syncsBefore);

  // Drives the pending sale to its end; what was held back before must have happened after this
  // line.
  const CheckoutResult result = test::finish(std::move(paying));
  ASSERT_TRUE(result.recorded()) << result.message.toStdString();
  EXPECT_FALSE(till.isCheckingOut());
  EXPECT_TRUE(till.bill().isEmpty());
  ASSERT_NE(till.lastInvoice(), nullptr);
  EXPECT_THAT(auditActions(), ElementsAre(u"invoice.create"_s, u"sale.below_cost"_s));
  EXPECT_GT(shop.sync.requests, syncsBefore);
  EXPECT_FALSE(shop.shop.dovra.dovra().isSaving());
}

// A cashier who signs out while the sale is still on its way to the disk, the program ending with it, leaves the
// sale's audit entry on the disk beside the sale, under the shop and the cashier who made it.
TEST_F(Checkout, ASaleSavedWhileTheCashierSignsOutKeepsItsAuditEntry) {
  const auto phone = shop.phone({.retail = 30'000});
  till.toggleCart(*phone);
  QCoro::Task<CheckoutResult> paying = till.checkout();
  ASSERT_TRUE(shop.shop.dovra.dovra().isSaving());
  // The session is gone before the sale is finished, so the audit entry has to carry the shop and
  // user from when the sale was made.
  test::sessionOf(shop.shop).clearSession();
  shop.shop.root.close();

  // What the files hold, read back in boxes opened anew.
  Dovra& store = shop.shop.root;
  const DovraAesCipher cipher(ShopFixture::testKey());
  // Opened again with the key the shop was made with, so the records come from the files and not
  // from the memory of the boxes used above.
  const Records<AuditEvent> events = store.openBox<AuditEvent>(box_name::auditEvents, &cipher).records();
  const qsizetype invoices = store.openBox<Invoice>(box_name::invoices, &cipher).length();
  store.close();
  EXPECT_EQ(invoices, 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events.front()->action, audit_action::invoiceCreate);
  EXPECT_EQ(events.front()->shopId, u"shop1"_s);
  EXPECT_EQ(events.front()->userName, u"owner Khan"_s);
  // The pending task is finished only now, after the store was closed and read, and must still
  // report the sale as recorded.
  EXPECT_TRUE(test::finish(std::move(paying)).recorded());
}

TEST_F(Checkout, TwoBillsInOneInstantKeepTheirOwnMovements) {
  const auto cable = shop.product(u"Cable"_s, 500, 10);
  QStringList bills;
  for (int i = 0; i < 2; ++i) {
    till.addAccessory(*cable);
    ASSERT_TRUE(shop.checkout().recorded());
    bills.append(*till.lastInvoice()->stockBillId);
    EXPECT_EQ(shop.stock.movementsOfBill(bills.back()).size(), 1u);
  }
  // Ids drawn from the time alone would be equal here, and each bill would then show the other's
  // movement.
  EXPECT_NE(bills[0], bills[1]);
}

TEST_F(Checkout, ATradeInComesIntoStockBoughtFromTheCustomer) {
  const QString branch = test::openBranch(shop.shop, u"Saddar"_s);
  const auto phone = shop.phone({.retail = 40'000});
  till.toggleCart(*phone);
  till.setTradeIn(PosTradeIn{.brand = u"Nokia"_s, .model = u"3310"_s, .imei = u"3569-3803-5643-809"_s, .value = 5'000});
  ASSERT_TRUE(shop.checkout().recorded());

  const auto invoice = till.lastInvoice();
  ASSERT_TRUE(invoice->tradeInPhoneId);
  const auto taken = stored(*invoice->tradeInPhoneId);
  EXPECT_EQ(taken->sellerName, u"Trade-in"_s);
  EXPECT_EQ(taken->buyPrice, 5'000);
  EXPECT_EQ(taken->imei, u"356938035643809"_s);
  EXPECT_EQ(taken->tradeInInvoiceId, invoice->clientId);
  EXPECT_FALSE(taken->sellDate);
  // The trade-in pays part of the price, 40,000 - 5,000 = 35,000. Its value is not listed as a
  // payment, only as the buy price of the phone taken in.
  EXPECT_THAT(invoice->payAmounts, ElementsAre(35'000));
  // Taken in at a branch, it is that branch's stock.
  const auto location = shop.shop.box(boxes::shopExtras).get(u"pl:"_s + taken->clientId);
  ASSERT_TRUE(location);
  EXPECT_EQ(location->key, branch);
}

TEST_F(Checkout, ASaleBelowCostIsRecordedAndAudited) {
  const auto phone = shop.phone({.brand = u"Apple"_s, .model = u"X"_s, .buyPrice = 12'000, .retail = 10'000});
  till.toggleCart(*phone);
  // A warranty of 0 days is stored as none.
  till.setWarrantyDays(0);
  ASSERT_TRUE(shop.checkout().recorded());
  EXPECT_THAT(auditActions(), ElementsAre(u"invoice.create"_s, u"sale.below_cost"_s));
  const auto events = shop.shop.box(boxes::auditEvents).records();
  EXPECT_EQ(events[1]->summary, u"Apple X sold for PKR 10000 (cost 12000) on "_s + till.lastInvoice()->number);
  EXPECT_EQ(stored(phone->clientId)->warrantyDays, std::nullopt);
}

TEST_F(Checkout, APhoneSoldMeanwhileIsRefusedAndNothingIsWritten) {
  const auto phone = shop.phone({.retail = 10'000});
  const auto cable = shop.product(u"Cable"_s, 500, 10);
  till.toggleCart(*phone);
  till.addAccessory(*cable);
  // The phone is sold in the store after it was put in the cart, so checkout has to look at the
  // stored record and not at the one the till took.
  shop.shop.box(boxes::phones).update(phone->clientId, [](PhoneRecord& p) {
    p.sellDate = Clock::now();
    p.buyerName = u"Someone else"_s;
  });

  EXPECT_EQ(shop.checkout().message, u"Samsung A15 is no longer in stock."_s);
  EXPECT_EQ(stored(phone->clientId)->buyerName, u"Someone else"_s);
  // The cable could still be sold, but the bill is refused as a whole: no movement is written and
  // the bill stays for the cashier to change.
  EXPECT_EQ(shop.stock.stockOf(cable->clientId), 10);
  EXPECT_THAT(invoices(), IsEmpty());
  EXPECT_FALSE(till.bill().isEmpty());
  EXPECT_FALSE(till.isCheckingOut());
}

TEST_F(Checkout, AQistSaleOverTheLimitAsksEveryTimeAndDecliningWritesNothing) {
  ShopModel model;
  model.id = u"shop1"_s;
  model.creditLimitMode = u"warn"_s;
  shop.shop.box(boxes::shops).put(model.id, model);
  CustomerProfile profile;
  profile.clientId = u"profile-1"_s;
  // The key is built on the buyer's phone that sellOnQist types. The sale leaves 30,000 - 5,000 =
  // 25,000 to pay, above the limit of 10,000.
  profile.customerKey = u"p:0300-1234567"_s;
  profile.creditLimit = 10'000;
  shop.shop.box(boxes::customerProfiles).put(profile.clientId, profile);

  const auto phone = shop.phone({.retail = 30'000});
  sellOnQist(phone, u"5000"_s, u"5"_s);
  // One answer for each attempt. The first refusal must not be remembered, nor the question
  // skipped the second time.
  shop.shop.prompts.overLimitAnswers = {false, true};
  const CheckoutResult declined = shop.checkout();
  EXPECT_EQ(declined.outcome, CheckoutOutcome::declined);
  // Declining is the cashier's own choice, so there is no error text to show.
  EXPECT_TRUE(declined.message.isEmpty());
  EXPECT_FALSE(stored(phone->clientId)->sellDate);
  EXPECT_FALSE(till.bill().isEmpty());
  EXPECT_FALSE(till.isCheckingOut());

  ASSERT_TRUE(shop.checkout().recorded());
  ASSERT_EQ(shop.shop.prompts.overLimitAsked.size(), 2u);
  EXPECT_TRUE(stored(phone->clientId)->sellDate);
}

TEST_F(Checkout, AResoldQistPhoneKeepsNoneOfItsFormerPlan) {
  const auto phone = shop.phone({.retail = 15'000});
  shop.shop.box(boxes::phones).update(phone->clientId, [](PhoneRecord& p) {
    p.isReturned = true;
    p.guarantorName = u"Former guarantor"_s;
    p.installmentPerMonth = 2'000;
    p.installmentDayOfMonth = 5;
  });
  // Read again from the box, as the record held above dates from before the former plan was put on
  // it.
  till.toggleCart(*stored(phone->clientId));
  ASSERT_TRUE(shop.checkout().recorded());
  const auto sold = stored(phone->clientId);
  EXPECT_EQ(sold->guarantorName, std::nullopt);
  EXPECT_EQ(sold->installmentPerMonth, std::nullopt);
  EXPECT_EQ(sold->installmentDayOfMonth, std::nullopt);
}

// A disk failing at any step of the sale leaves the store and the bill as they were, and the message true.
TEST(CheckoutOnAFailingDisk, AWriteFailingAtEachStepInTurnLeavesEverythingAsItWas) {
  // Declared before the shop, which works on it until the end of the test.
  test::FaultyFileSystem disk;
  test::TillShop shop(disk);
  PosController& till = shop.till();
  const auto phone = shop.phone({.retail = 30'000});
  const auto cable = shop.product(u"Cable"_s, 500, 10);
  // The sizes of the boxes a sale writes to, and the cable's stock, taken together so that one
  // comparison shows a partly written sale.
  const auto before = [&] {
    return std::tuple(shop.shop.box(boxes::phones).length(), shop.shop.box(boxes::invoices).length(),
                      shop.shop.box(boxes::stockMovements).length(), shop.shop.box(boxes::shopExtras).length(),
                      shop.shop.box(boxes::auditEvents).length(), shop.stock.stockOf(cable->clientId));
  };
  const auto start = before();

  int failures = 0;
  for (int n = 1;; ++n) {
    // Filled for the first pass only: a failed sale must leave the bill on the till, and filling
    // it again would toggle the phone out of the cart.
    if (till.bill().isEmpty()) {
      till.toggleCart(*phone);
      till.addAccessory(*cable);
      till.setText(PosInput::buyerName, u"Bilal"_s);
      till.setTradeIn(PosTradeIn{.brand = u"Nokia"_s, .model = u"105"_s, .value = 2'000});
    }
    disk.failAt(n);
    const CheckoutResult result = shop.checkout();
    // The sale needed fewer than n operations, so the fault was not reached, each step has had its
    // turn and the loop can end.
    if (!disk.faulted()) {
      disk.failAt(0);
      ASSERT_TRUE(result.recorded()) << result.message.toStdString();
      break;
    }
    // Turns the fault off before the state is looked at and before the next pass arms it one
    // operation later.
    disk.failAt(0);
    if (result.recorded()) {
      // The store rode the fault out; the sale went through. Nothing more to fail.
      break;
    }
    ++failures;
    EXPECT_TRUE(result.message.startsWith(u"The sale could not be recorded"_s)) << n;
    EXPECT_EQ(before(), start) << "failure at operation " << n;
    EXPECT_FALSE(shop.shop.box(boxes::phones).get(phone->clientId)->sellDate) << n;
    EXPECT_EQ(till.bill().cart.size(), 1u) << n;
    EXPECT_FALSE(till.isCheckingOut());
  }
  EXPECT_GT(failures, 0);
  EXPECT_TRUE(shop.shop.box(boxes::phones).get(phone->clientId)->sellDate);
  // One invoice after all the attempts, so no failed pass left one behind that came up later.
  EXPECT_EQ(shop.shop.box(boxes::invoices).length(), 1);
}

}  // namespace
}  // namespace kelvaro

namespace kelvaro {
namespace {

// After a power cut at any step of the sale, the program that starts again finds all of the sale or none of it.
TEST(CheckoutOnAPowerCut, TheStoreOpensWithTheWholeSaleOrNoneOfIt) {
  test::TemporaryFolders folders;
  test::MemoryCredentialStore credentials;
  // Every start must open the folder with the same key, so it is put where the service looks for
  // it before the first one.
  credentials.values[DovraService::storeKeyName] = QString::fromLatin1(ShopFixture::testKey().toBase64());
  test::FaultyFileSystem disk;
  ManualClock clock{ShopFixture::startTime()};
  test::RecordingPrompts prompts;
  const QString folder = folders.applicationSupport();
  std::unique_ptr<Dovra> root;
  DovraService* store = nullptr;
  // Each start is a store root of its own over the same folder, as a program started again would have.
  const auto start = [&] {
    // The services go first, as they refer to the root that is dropped next. The power has to be
    // back before the folder is opened again.
    Services::clear();
    root.reset();
    disk.restorePower();
    root = std::make_unique<Dovra>();
    auto opened = std::make_unique<DovraService>(*root, credentials, disk);
    ASSERT_TRUE(opened->initDovra(folder));
    // Points to the new service after each start; pointers and references into the one before are
    // no longer valid.
    store = &Services::put(std::move(opened));
    Services::put(std::make_unique<AuthService>(credentials));
  };
  start();
  // Needed in every pass, since a start puts in a new AuthService to which no user has been given
  // yet.
  const auto signIn = [&] {
    const UserModel owner = test::userOf(u"owner"_s, u"owner"_s);
    store->box(boxes::users).put(owner.id, owner);
    AuthService& session = Services::find<AuthService>();
    session.saveSession({.token = u"token"_s, .userId = owner.id, .shopId = owner.shopId, .role = owner.role});
    session.updateCurrentUser(store->box(boxes::users).get(owner.id));
  };

  bool sold = false;
  // The bound ends the loop if no sale ever goes through, and the check after it then fails
  // instead of the test hanging.
  for (int n = 1; !sold && n < 200; ++n) {
    signIn();
    if (!store->box(boxes::phones).get(u"phone-1"_s)) {
      PhoneRecord phone;
      phone.clientId = u"phone-1"_s;
      phone.shopId = u"shop1"_s;
      phone.brand = u"Samsung"_s;
      phone.model = u"A15"_s;
      phone.buyPrice = 20'000;
      phone.retailPrice = 30'000;
      store->box(boxes::phones).put(phone.clientId, phone);
      // A cancelled invoice from before makes the count start at 1, so a loss of older records in
      // the cut would be noticed too.
      Invoice earlier;
      earlier.clientId = u"earlier"_s;
      earlier.shopId = u"shop1"_s;
      earlier.number = u"INV-2025-0001"_s;
      earlier.isCancelled = true;
      store->box(boxes::invoices).put(earlier.clientId, earlier);
      // Brings the phone and the earlier invoice to the disk before the power is cut, so that only
      // the sale is at stake.
      store->dovra().flush();
    }
    {
      // The books and the till live in this block only: they refer to the store and must be gone
      // before start replaces it.
      test::RecordingSync sync;
      StockBook stock(*store, prompts, sync);
      InvoiceBook invoices(*store);
      LedgerDirectoryNotifier directory(*store, Services::find<AuthService>().shopId());
      PosInbox inbox;
      PosController till({.store = *store,
                          .session = Services::find<AuthService>(),
                          .prompts = prompts,
                          .sync = sync,
                          .stock = stock,
                          .invoices = invoices,
                          .directory = directory,
                          .inbox = inbox});
      till.toggleCart(*store->box(boxes::phones).get(u"phone-1"_s));
      till.setText(PosInput::buyerName, u"Bilal"_s);
      till.setTradeIn(PosTradeIn{.brand = u"Nokia"_s, .model = u"105"_s, .value = 2'000});
      // Armed after the bill is filled, so n counts the operations of the checkout.
      disk.cutPowerAt(n);
      const CheckoutResult result = test::finish(till.checkout());
      // A sale that met the cut does not count here, even if reported as recorded; what the
      // reopened store holds decides below.
      sold = result.recorded() && !disk.faulted();
    }
    start();
    const auto phone = store->box(boxes::phones).get(u"phone-1"_s);
    const qsizetype invoices = store->box(boxes::invoices).length();
    const qsizetype phones = store->box(boxes::phones).length();
    const qsizetype audited = store->box(boxes::auditEvents).length();
    // The sale, its invoice, the trade-in phone and the sale's audit entry stand or fall together.
    if (phone->sellDate) {
      // The earlier invoice and the new one, the sold phone and the one traded in. The price is
      // above the cost, so there is a single audit entry.
      EXPECT_EQ(invoices, 2) << n;
      EXPECT_EQ(phones, 2) << n;
      EXPECT_EQ(audited, 1) << n;
      sold = true;
    } else {
      EXPECT_EQ(invoices, 1) << n;
      EXPECT_EQ(phones, 1) << n;
      EXPECT_EQ(audited, 0) << n;
    }
  }
  EXPECT_TRUE(sold);
  // The service refers to the root, the credentials and the disk of this test, so it must go
  // before they do.
  Services::clear();
}

}  // namespace
}  // namespace kelvaro
