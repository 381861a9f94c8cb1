// A shop run through many real operations beside a plain model of its phones, units and rupees: after every
// operation the cash book makes its pass, and the store must agree with the model; an operation that was refused or
// failed must have changed nothing.

#include <QHash>
#include <QSet>
#include <map>
#include <random>
#include <set>

#include <gmock/gmock.h>

#include "core/branches/branches.h"
#include "core/expenses/expense_list.h"
#include "data/models/party_type.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/cash_book.h"
#include "modules/accounting/cash_book_reconciler.h"
#include "modules/accounting/cash_book_settings.h"
#include "modules/accounting/day_closing.h"
#include "modules/accounting/payment_token.h"
#include "modules/branches/phone_location.h"
#include "modules/expenses/expenses_notifier.h"
#include "modules/installments/installments_notifier.h"
#include "modules/khata/phone_actions.h"
#include "modules/khata/phone_purchases.h"
#include "modules/khata/pos_controller.h"
#include "modules/khata/sale_recorder.h"
#include "modules/khata/till_shop.h"
#include "modules/reports/hub/transaction_reports.h"
#include "modules/reports/statement_books.h"
#include "support/books_checks.h"
#include "support/faulty_file_system.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

const QString mainBranch = u"main"_s;
/// Where a phone is while a transfer carries it.
const QString onTheRoad = u"road"_s;

/// A seller of phones, by name and phone.
struct Supplier {
  QString name;
  QString phone;
};
/// Sells on credit and is paid now and then.
const Supplier creditor{u"Ahmed Traders"_s, u"042-35550001"_s};
/// Delivers shipments, paid in full.
const Supplier wholesaler{u"Hall Road Traders"_s, u"042-35550002"_s};

/// What the shop should hold, worked out without the program.
struct Model {
  QSet<QString> inStock;
  /// Where each phone was last placed: a branch id, or `onTheRoad`. A phone without an entry is at the main branch.
  QHash<QString, QString> phoneAt;
  /// Units on hand by product and branch.
  std::map<std::pair<QString, QString>, qint64> units;
  /// Each account's opening balance, plus what entered it, less what left it.
  QHash<QString, Rupees> balance;
  /// By customer: what their live invoices left owing, and what they paid against them since.
  QHash<QString, Rupees> dues;
  QHash<QString, Rupees> collected;
  /// By phone sold on qist on its own: what is still to come, and its buyer.
  QHash<QString, Rupees> qistLeft;
  QHash<QString, QString> qistBuyer;
  /// By phone sold: the money paid towards its sale, which is what a return may hand back.
  QHash<QString, Rupees> paidFor;
  /// By customer: the store credit they hold from returns, less what later sales used of it.
  QHash<QString, Rupees> credit;
  /// By supplier name: what the shop owes them; below 0 when paid ahead.
  QHash<QString, Rupees> supplierOwed;
  /// The phones bought on credit and not sent back, with what each left owing.
  QHash<QString, Rupees> onCredit;
  int invoices = 0;
  // How often each kind of operation took place, so that a generator that stops reaching one is noticed.
  std::map<QString, int> done;
};

/// Everything a refused or failed operation must leave as it was.
struct Snapshot {
  std::vector<qsizetype> lengths;
  QSet<QString> inStock;
  std::map<QString, qint64> units;
  QHash<QString, QString> locations;

  bool operator==(const Snapshot&) const = default;
};

class BooksAddUp {
public:
  explicit BooksAddUp(unsigned seed) : random_(seed) {
    disk.keepFlushesInMemory();
    shopId_ = test::sessionOf(shop.shop).shopId().value();
    cash_ = accounting_.saveAccount(std::nullopt, {.name = u"Cash in hand"_s, .openingBalance = 25'000});
    bank_ = accounting_.saveAccount(std::nullopt,
                                    {.name = u"Meezan Bank"_s, .type = account_type::bank, .openingBalance = 100'000});
    model_.balance[cash_->clientId] = cash_->openingBalance;
    model_.balance[bank_->clientId] = bank_->openingBalance;
    // The till works at the main branch; a transfer is sent from the branch it leaves.
    branch_ = Branches::add(shop.shop.dovra, u"Saddar"_s)->id;
    Branches::select(shop.shop.dovra, mainBranch);
    CashBookSettings(shop.shop.dovra).enable(shopId_, Clock::now());
    for (int i = 0; i < 4; ++i) {
      const auto product = shop.product(u"Accessory "_s + QString::number(i), 300 + 200 * i, 0, 150 + 100 * i);
      products_.push_back(product);
    }
    pass();
  }

  void run(int operations) {
    for (int step = 0; step < operations; ++step) {
      const int operation = pick(0, 18);
      SCOPED_TRACE(u"step %1, operation %2"_s.arg(step).arg(operation).toStdString());
      switch (operation) {
        case 0:
        case 1:
          buyPhone();
          break;
        case 2:
          restock();
          break;
        case 3:
        case 4:
        case 5:
          sell();
          break;
        case 6:
          returnSale();
          break;
        case 7:
          failingCheckout();
          break;
        case 8:
          refusedCheckout();
          break;
        case 9:
          nextDay();
          break;
        case 10:
          payQist();
          break;
        case 11:
          buyShipment();
          break;
        case 12:
          collect();
          break;
        case 13:
          spend();
          break;
        case 14:
          movePhone();
          break;
        case 15:
          moveAccessories();
          break;
        case 16:
          chance(50) ? returnToSupplier() : paySupplier();
          break;
        case 17:
          cancelInvoice();
          break;
        case 18:
          markSold();
          break;
      }
      verify();
      if (testing::Test::HasFailure()) return;
      shop.shop.clock.advance(std::chrono::seconds(pick(1, 90)));
    }
    for (const char* kind :
         {"invoice", "qist payment", "return", "failed checkout", "refusal", "shipment", "collection", "expense",
          "phone transfer", "cancelled transfer", "accessory transfer", "supplier return", "supplier payment",
          "cancelled invoice", "day", "marked sold", "sale on credit"}) {
      EXPECT_GT(model_.done[QString::fromLatin1(kind)], 0) << kind;
    }
  }

  test::FaultyFileSystem disk;
  test::TillShop shop{disk};

private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(int percent) { return pick(1, 100) <= percent; }
  void count(const QString& kind) { ++model_.done[kind]; }
  DovraService& dovra() { return shop.shop.dovra; }
  Shared<Account> accountFor(const QString& method) const { return method == payment_token::cash ? cash_ : bank_; }
  void moved(const QString& method, Rupees amount) { model_.balance[accountFor(method)->clientId] += amount; }
  static QString keyOf(const OptionalText& name, const OptionalText& phone) {
    return InvoiceBook::customerKey(name, phone).value_or(QString());
  }

  QString freshImei() {
    QString imei = u"35"_s;
    for (int i = 0; i < 13; ++i) imei += QChar(u'0' + pick(0, 9));
    return imei;
  }

  /// A cash book pass, as the program makes one after each change.
  void pass() { CashBookReconciler(dovra(), expenseList_, shop.invoices, shopId_).reconcile(); }

  Snapshot snapshot() {
    Snapshot now;
    for (const BoxBase* box : shop.shop.root.openBoxes()) now.lengths.push_back(box->length());
    now.inStock = inStockNow();
    for (const auto& product : products_) now.units[product->clientId] = shop.stock.stockOf(product->clientId);
    now.locations = PhoneLocation::map(dovra());
    return now;
  }

  QSet<QString> inStockNow() {
    QSet<QString> found;
    for (const auto& phone : shop.shop.box(boxes::phones).records()) {
      if (!phone->isDeleted && !phone->sellDate) found.insert(phone->clientId);
    }
    return found;
  }

  /// The phones in stock at a branch, not on the road, in an order that does not hang on their random ids.
  std::vector<QString> phonesAt(const QString& branch) {
    std::vector<QString> found;
    for (const auto& phone : phonesInTurn()) {
      if (model_.inStock.contains(phone->clientId) && model_.phoneAt.value(phone->clientId, mainBranch) == branch) {
        found.push_back(phone->clientId);
      }
    }
    return found;
  }

  /// Every phone, from a random place on, in an order that does not hang on their random ids, so that a seed
  /// always makes the same shop.
  Records<PhoneRecord> phonesInTurn() {
    Records<PhoneRecord> phones = shop.shop.box(boxes::phones).records();
    std::ranges::sort(phones, [](const Shared<PhoneRecord>& a, const Shared<PhoneRecord>& b) {
      return std::tie(a->imei, a->createdAt) < std::tie(b->imei, b->createdAt);
    });
    if (!phones.empty()) std::ranges::rotate(phones, phones.begin() + pick(0, int(phones.size()) - 1));
    return phones;
  }

  void buyPhone() {
    PhonePurchases purchases(dovra(), test::sessionOf(shop.shop), shop.shop.prompts, shop.sync);
    PhoneDraft draft;
    draft.buyDate = Clock::now();
    draft.brand = chance(50) ? u"Samsung"_s : u"Infinix"_s;
    draft.model = u"Model "_s + QString::number(pick(1, 9));
    draft.buyPrice = 1'000 * pick(5, 60);
    draft.retailPrice = draft.buyPrice + 1'000 * pick(0, 8);
    draft.paidFrom = chance(70) ? payment_token::cash : payment_token::bank;
    const bool onCredit = chance(30);
    if (onCredit) {
      draft.sellerName = creditor.name;
      draft.sellerPhone = creditor.phone;
      draft.purchaseCreditAmount = draft.buyPrice / 1'000 * pick(1, 10) * 100;
    }
    const bool again = chance(15) && !model_.inStock.isEmpty();
    draft.imei =
        again ? shop.shop.box(boxes::phones).get(*std::ranges::min_element(model_.inStock))->imei : freshImei();
    const Snapshot before = snapshot();
    try {
      const auto bought = purchases.add(draft, false);
      ASSERT_FALSE(again) << "an IMEI in stock was bought again";
      ASSERT_TRUE(bought);
      model_.inStock.insert(bought->clientId);
      const Rupees credit = draft.purchaseCreditAmount.value_or(0);
      moved(draft.paidFrom, -(draft.buyPrice - credit));
      if (onCredit) {
        model_.supplierOwed[creditor.name] += credit;
        model_.onCredit[bought->clientId] = credit;
      }
    } catch (const ImeiInStockException&) {
      EXPECT_TRUE(again);
      count(u"refusal"_s);
      EXPECT_EQ(snapshot(), before) << "a refused purchase changed something";
    }
  }

  /// A few phones from one supplier in one go, now and then with an IMEI already in stock, which refuses them all.
  void buyShipment() {
    PhonePurchases purchases(dovra(), test::sessionOf(shop.shop), shop.shop.prompts, shop.sync);
    std::vector<PhoneDraft> drafts;
    const bool clash = chance(20) && !model_.inStock.isEmpty();
    for (int i = pick(1, 4); i > 0; --i) {
      PhoneDraft draft;
      draft.buyDate = Clock::now();
      draft.brand = u"Tecno"_s;
      draft.model = u"Spark "_s + QString::number(pick(10, 20));
      draft.imei = freshImei();
      draft.buyPrice = 1'000 * pick(8, 30);
      draft.sellerName = wholesaler.name;
      draft.sellerPhone = wholesaler.phone;
      drafts.push_back(std::move(draft));
    }
    if (clash) drafts.back().imei = shop.shop.box(boxes::phones).get(*std::ranges::min_element(model_.inStock))->imei;
    const Snapshot before = snapshot();
    const QSet<QString> stockBefore = inStockNow();
    if (!purchases.addBatch(drafts, false)) {
      count(u"refusal"_s);
      EXPECT_TRUE(clash);
      EXPECT_EQ(snapshot(), before) << "a refused shipment changed something";
      return;
    }
    EXPECT_FALSE(clash) << "a shipment bought an IMEI already in stock";
    const QSet<QString> added = inStockNow() - stockBefore;
    EXPECT_EQ(added.size(), qsizetype(drafts.size()));
    model_.inStock += added;
    for (const PhoneDraft& draft : drafts) moved(payment_token::cash, -draft.buyPrice);
    count(u"shipment"_s);
  }

  /// Units bought in for cash at the product's cost.
  void restock() {
    const auto& product = products_[size_t(pick(0, int(products_.size()) - 1))];
    const int units = pick(1, 12);
    shop.stock.move(*product, movement_kind::purchase, units,
                    {.paymentMethod = payment_token::cash, .unitPrice = product->costPrice});
    model_.units[{product->clientId, mainBranch}] += units;
    moved(payment_token::cash, -product->costPrice * units);
  }

  /// Puts a random bill on the till, or one phone alone, as a phone sold on qist on its own is; false when there is
  /// nothing to sell.
  bool fillBill(bool overShelf = false, bool onePhone = false) {
    PosController& till = shop.till();
    till.reset();
    std::vector<QString> phones = phonesAt(mainBranch);
    const std::vector<QString> elsewhere = phonesAt(branch_);
    phones.insert(phones.end(), elsewhere.begin(), elsewhere.end());
    std::ranges::shuffle(phones, random_);
    const int phoneCount = std::min<int>(onePhone ? 1 : pick(0, 2), int(phones.size()));
    for (int i = 0; i < phoneCount; ++i) {
      const auto phone = shop.shop.box(boxes::phones).get(phones[size_t(i)]);
      till.toggleCart(*phone);
      till.setPhonePrice(phone->clientId, QString::number(std::max<Rupees>(phone->buyPrice + 500 * pick(-2, 10), 100)));
    }
    for (const auto& product : products_) {
      const qint64 onShelf = model_.units[{product->clientId, mainBranch}];
      if (onePhone || !chance(30) || (onShelf < 1 && !overShelf)) continue;
      till.addAccessory(*product);
      const qint64 units = overShelf ? onShelf + 1 : pick(1, int(std::min<qint64>(onShelf, 3)));
      till.setAccessoryQty(product->clientId, QString::number(units));
    }
    if (till.bill().isEmpty()) return false;
    if (chance(30)) {
      till.setDiscountType(chance(50) ? discount_type::fixed : discount_type::percentage);
      till.setText(PosInput::discountValue, QString::number(pick(0, 300)) + u"."_s + QString::number(pick(0, 9)));
    }
    if (chance(20)) till.setText(PosInput::taxPercent, u"2.5"_s);
    if (chance(20)) till.setText(PosInput::shipping, u"150.50"_s);
    if (onePhone || chance(50)) {
      till.setText(PosInput::buyerName, u"Customer "_s + QString::number(pick(1, 6)));
      till.setText(PosInput::buyerPhone, u"0300-000000"_s + QString::number(pick(1, 6)));
    }
    return true;
  }

  void sell() {
    const bool onePhone = chance(25);
    if (!fillBill(false, onePhone)) return;
    PosController& till = shop.till();
    const bool named = !till.bill().buyerName.isEmpty();
    // What each way of paying brings in, once the change is handed back.
    std::vector<std::pair<QString, Rupees>> brought;
    const QString method = chance(60)   ? payment_token::cash
                           : chance(50) ? payment_token::bank
                                        : payment_token::jazzcash;
    if (onePhone || (named && chance(40))) {
      till.setInstallment(true);
      till.setPaymentMethod(method);
      till.setText(PosInput::downPayment, QString::number(till.qistSalePrice() / 4));
      till.setText(PosInput::installmentCount, QString::number(pick(1, 12)));
      brought.emplace_back(method, till.qistSalePrice() / 4);
    } else if (chance(30)) {
      till.setSplit(true);
      const Rupees payable = till.payable();
      const Rupees inCash = named ? payable / 2 : payable / 2 + 1;
      const Rupees byBank = named ? payable / 4 : payable - payable / 2 + pick(0, 200);
      till.setTenderMethod(0, payment_token::cash);
      till.setTenderAmount(0, QString::number(inCash));
      till.addTender();
      till.setTenderMethod(1, payment_token::easypaisa);
      till.setTenderAmount(1, QString::number(byBank));
      // The change comes out of the drawer.
      const Rupees change = std::max<Rupees>(inCash + byBank - payable, 0);
      brought.emplace_back(payment_token::cash, inCash - std::min(change, inCash));
      brought.emplace_back(payment_token::easypaisa, byBank - std::max<Rupees>(change - inCash, 0));
    } else {
      till.setPaymentMethod(method);
      if (chance(20) && !till.bill().cart.empty()) {
        till.setTradeIn(PosTradeIn{.brand = u"Nokia"_s, .model = u"105"_s, .imei = freshImei(), .value = 500});
      }
      brought.emplace_back(method, till.payable());
    }
    if (till.bill().isInstallment && till.bill().tradeIn) return;

    const PosBill bill = till.bill();
    const Rupees payable = till.payable();
    const bool onePhoneQist = bill.isInstallment && till.qistOnPhone();
    const int invoicesBefore = int(shop.shop.box(boxes::invoices).length());
    const Snapshot before = snapshot();
    const CheckoutResult result = shop.checkout();
    if (!result.recorded()) {
      count(u"refusal"_s);
      EXPECT_EQ(snapshot(), before) << "a refused checkout changed something: " << result.message.toStdString();
      EXPECT_EQ(till.bill().cart.size(), bill.cart.size());
      return;
    }

    for (const PosCartItem& line : bill.cart) model_.inStock.remove(line.id());
    for (const PosAccessoryLine& line : bill.accessories) model_.units[{line.id(), mainBranch}] -= line.qty();
    Rupees paid = 0;
    for (const auto& [way, amount] : brought) {
      moved(way, amount);
      paid += amount;
    }
    if (onePhoneQist) {
      EXPECT_EQ(int(shop.shop.box(boxes::invoices).length()), invoicesBefore);
      const QString phoneId = bill.cart.front().id();
      model_.qistLeft[phoneId] = shop.shop.box(boxes::phones).get(phoneId)->sellPrice.value_or(0) - paid;
      model_.qistBuyer[phoneId] = keyOf(bill.buyerName, bill.buyerPhone);
      model_.paidFor[phoneId] = paid;
      return;
    }
    count(u"invoice"_s);
    ++model_.invoices;
    const Shared<Invoice>& invoice = till.lastInvoice();
    ASSERT_TRUE(invoice);
    if (invoice->tradeInPhoneId) model_.inStock.insert(*invoice->tradeInPhoneId);

    // The lines add up to the invoice's total.
    Rupees lines = 0;
    for (const QString& id : invoice->phoneIds) lines += shop.shop.box(boxes::phones).get(id)->sellPrice.value_or(0);
    if (invoice->stockBillId) {
      for (const auto& movement : shop.stock.movementsOfBill(*invoice->stockBillId)) {
        lines += movement->lineTotal.value_or(0);
      }
    }
    EXPECT_EQ(lines, invoice->total) << invoice->number.toStdString();
    EXPECT_EQ(invoice->paid(), paid);
    EXPECT_EQ(invoice->due(), payable - std::min(paid, payable));
    if (invoice->due() > 0) model_.dues[keyOf(invoice->customerName, invoice->customerPhone)] += invoice->due();
    paidInFull(*invoice);
  }

  /// The phones of an invoice paid in full were paid their prices.
  void paidInFull(const Invoice& invoice) {
    if (invoice.due() > 0) return;
    for (const QString& id : invoice.phoneIds) {
      model_.paidFor[id] = shop.shop.box(boxes::phones).get(id)->sellPrice.value_or(0);
    }
  }

  /// A phone sold on the mark-sold form, outside an invoice, for money, store credit or on qist.
  void markSold() {
    std::vector<QString> phones = phonesAt(mainBranch);
    if (phones.empty()) return;
    const auto phone = shop.shop.box(boxes::phones).get(phones.front());
    SaleRecorder recorder(dovra(), shop.sync);
    SaleDraft draft;
    draft.sellDate = Clock::now();
    draft.sellPrice = phone->buyPrice + 500 * pick(0, 10);
    const bool named = chance(80);
    if (named) {
      // Now and then a customer who holds store credit comes back to spend it.
      int customer = pick(1, 6);
      for (int k = 1; k <= 6 && chance(70); ++k) {
        if (model_.credit.value(u"0300-000000"_s + QString::number(k)) > 0) customer = k;
      }
      draft.buyerName = u"Customer "_s + QString::number(customer);
      draft.buyerPhone = u"0300-000000"_s + QString::number(customer);
    }
    draft.paymentMethod = chance(70) ? payment_token::cash : payment_token::jazzcash;
    draft.useBuyerCredit = named && chance(70);
    draft.isInstallment = named && chance(40);
    if (draft.isInstallment) {
      draft.downPayment = draft.sellPrice / 4;
      draft.installmentCount = pick(1, 12);
    }
    const QString buyer = keyOf(draft.buyerName, draft.buyerPhone);
    const Rupees coverable = draft.sellPrice - draft.downPayment;
    const Rupees credit = draft.useBuyerCredit ? std::min(model_.credit.value(buyer), coverable) : 0;
    EXPECT_EQ(recorder.buyerCreditAvailable(draft.buyerName, draft.buyerPhone), model_.credit.value(buyer));
    EXPECT_EQ(recorder.creditUsedBy(draft), credit);
    const Result<> sold = recorder.record(*phone, draft);
    ASSERT_TRUE(sold) << sold.error().message.toStdString();
    model_.inStock.remove(phone->clientId);
    model_.credit[buyer] -= credit;
    if (draft.isInstallment) {
      moved(draft.paymentMethod, draft.downPayment);
      model_.qistLeft[phone->clientId] = coverable - credit;
      model_.qistBuyer[phone->clientId] = buyer;
      model_.paidFor[phone->clientId] = draft.downPayment;
    } else {
      moved(draft.paymentMethod, draft.sellPrice - credit);
      model_.paidFor[phone->clientId] = draft.sellPrice - credit;
    }
    count(credit > 0 ? u"sale on credit"_s : u"marked sold"_s);
  }

  void returnSale() {
    // A phone sold in full on an invoice without accessories, so that what its customer owes stays as the model has
    // it, or one sold outside an invoice, or on qist on its own.
    for (const auto& phone : phonesInTurn()) {
      if (phone->isDeleted || !phone->sellDate || !model_.paidFor.contains(phone->clientId)) continue;
      if (!model_.qistLeft.contains(phone->clientId)) {
        const Shared<Invoice> invoice = shop.invoices.currentInvoiceOf(phone->clientId);
        if (invoice && invoice->stockBillId) continue;
      }
      PhoneActions actions(dovra(), shop.invoices, shop.shop.prompts, shop.sync);
      // What was paid in money comes back; store credit used on the sale stays used.
      const Rupees refundable = model_.paidFor.take(phone->clientId);
      EXPECT_EQ(actions.refundableFor(*phone), refundable);
      Rupees refund = pick(0, int(std::min<Rupees>(refundable + 1'000, 1'000'000)));
      // Credit needs a customer to hold it; otherwise the money goes back in cash or is set against nothing.
      const bool named = InvoiceBook::customerKey(phone->buyerName, phone->buyerPhone).has_value();
      const QString kind = named && chance(30) ? settlement_kind::credit
                           : chance(20)        ? settlement_kind::adjust
                                               : settlement_kind::refund;
      // Money asked back beyond what was paid is refused, and nothing changes; the shop then gives what was paid.
      if (kind != settlement_kind::adjust && refundable >= 1 && refund > refundable) {
        const Snapshot before = snapshot();
        EXPECT_FALSE(actions.returnSale(phone->clientId, u"Changed mind"_s, {.kind = kind, .amount = refund}, {}));
        EXPECT_EQ(snapshot(), before) << "a refused return changed something";
        count(u"refund refused"_s);
        refund = refundable;
      }
      const Result<> returned =
          actions.returnSale(phone->clientId, u"Changed mind"_s, {.kind = kind, .amount = refund}, {});
      ASSERT_TRUE(returned) << returned.error().message.toStdString();
      model_.inStock.insert(phone->clientId);
      model_.qistLeft.remove(phone->clientId);
      model_.qistBuyer.remove(phone->clientId);
      if (kind == settlement_kind::refund) moved(payment_token::cash, -std::min(refund, refundable));
      if (kind == settlement_kind::credit)
        model_.credit[keyOf(phone->buyerName, phone->buyerPhone)] += std::min(refund, refundable);
      count(u"return"_s);
      return;
    }
  }

  void payQist() {
    for (const auto& phone : phonesInTurn()) {
      const Rupees left = model_.qistLeft.value(phone->clientId);
      if (left < 1) continue;
      InstallmentsNotifier payments(dovra(), phone->clientId, shop.shop.prompts, shop.sync);
      // Now and then more than is owed, which the payment form refuses before it records.
      const Rupees amount = chance(10) ? left + 1 : pick(1, int(std::min<Rupees>(left, 1'000'000)));
      const QString method = chance(70) ? payment_token::cash : payment_token::easypaisa;
      const Snapshot before = snapshot();
      if (!payments.validateAmount(QString::number(amount)) && payments.addPayment(amount, {}, Clock::now(), method)) {
        EXPECT_LE(amount, left);
        moved(method, amount);
        model_.qistLeft[phone->clientId] -= amount;
        model_.paidFor[phone->clientId] += amount;
        count(u"qist payment"_s);
      } else {
        count(u"refusal"_s);
        EXPECT_EQ(snapshot(), before) << "a refused payment changed something";
      }
      return;
    }
  }

  /// A customer who owes on invoices pays part or all of it at the counter.
  void collect() {
    std::vector<QString> owing;
    for (const auto& [key, due] : model_.dues.asKeyValueRange()) {
      if (due > model_.collected.value(key)) owing.push_back(key);
    }
    if (owing.empty()) return;
    std::ranges::sort(owing);
    const QString key = owing[size_t(pick(0, int(owing.size()) - 1))];
    const Rupees left = model_.dues.value(key) - model_.collected.value(key);
    const Rupees amount = chance(40) ? left : pick(1, int(std::min<Rupees>(left, 1'000'000)));
    const Shared<Account> into = chance(70) ? cash_ : bank_;
    const Records<Invoice> invoices = shop.shop.box(boxes::invoices).records();
    const Shared<Invoice> invoice =
        *std::ranges::find_if(invoices, [&](const auto& i) { return keyOf(i->customerName, i->customerPhone) == key; });
    ASSERT_TRUE(accounting_.addVoucher({.account = into,
                                        .amount = amount,
                                        .date = Clock::now(),
                                        .description = u"Received against "_s + invoice->number,
                                        .partyType = party_type::customer,
                                        .type = voucher_type::receive,
                                        .partyName = invoice->customerName,
                                        .partyPhone = invoice->customerPhone}));
    model_.collected[key] += amount;
    model_.balance[into->clientId] += amount;
    count(u"collection"_s);
  }

  void spend() {
    const Rupees amount = 100 * pick(1, 50);
    ASSERT_TRUE(expenses_.add(QString::number(amount), u"Transport"_s, Clock::now(), u"Rickshaw"_s));
    moved(payment_token::cash, -amount);
    count(u"expense"_s);
  }

  /// The latest transfer sent.
  QString lastTransfer() { return shop.stock.transfersFor(std::nullopt, shopId_).front()->clientId; }

  /// Receives or cancels the transfer just sent, or sends something on the road again, which is refused.
  void closeTransfer(const QString& transfer, const std::function<void(bool received)>& arrived) {
    const int how = pick(1, 10);
    if (how <= 2) return;  // Still on the road; a later operation may find it there.
    const Result<> closed = how <= 7 ? shop.stock.receive(transfer) : shop.stock.cancelTransfer(transfer);
    ASSERT_TRUE(closed) << closed.error().message.toStdString();
    arrived(how <= 7);
    if (how > 7) count(u"cancelled transfer"_s);
    // A closed transfer cannot be closed again.
    const Snapshot before = snapshot();
    EXPECT_FALSE(shop.stock.cancelTransfer(transfer));
    EXPECT_FALSE(shop.stock.receive(transfer));
    EXPECT_EQ(snapshot(), before) << "a refused transfer changed something";
  }

  /// A phone goes to the other branch, or comes back from it; one on the road may be received or called back.
  void movePhone() {
    for (const auto& transfer : shop.stock.transfersFor(std::nullopt, shopId_)) {
      if (transfer->status != transfer_status::sent || !transfer->isPhone() || chance(50)) continue;
      const QString phoneId = transfer->productId;
      closeTransfer(transfer->clientId, [&](bool received) {
        model_.phoneAt[phoneId] = received ? transfer->toBranch : transfer->fromBranch;
      });
      return;
    }
    const bool outward = chance(70);
    const QString from = outward ? mainBranch : branch_;
    const QString to = outward ? branch_ : mainBranch;
    const std::vector<QString> phones = phonesAt(from);
    if (phones.empty()) return;
    Branches::select(dovra(), from);
    const QString phoneId = phones.front();
    const Result<> sent = shop.stock.sendPhone(phoneId, to);
    ASSERT_TRUE(sent) << sent.error().message.toStdString();
    model_.phoneAt[phoneId] = onTheRoad;
    count(u"phone transfer"_s);
    // On the road it cannot be sent again.
    const Snapshot before = snapshot();
    EXPECT_FALSE(shop.stock.sendPhone(phoneId, to));
    EXPECT_EQ(snapshot(), before) << "a refused transfer changed something";
    Branches::select(dovra(), mainBranch);
    const QString transfer = lastTransfer();
    closeTransfer(transfer, [&](bool received) { model_.phoneAt[phoneId] = received ? to : from; });
  }

  /// Units go from the main branch to the other, at once or by a transfer that may be received or called back.
  void moveAccessories() {
    const auto& product = products_[size_t(pick(0, int(products_.size()) - 1))];
    const qint64 here = model_.units[{product->clientId, mainBranch}];
    if (here < 1) return;
    const qint64 units = pick(1, int(std::min<qint64>(here, 4)));
    model_.units[{product->clientId, mainBranch}] -= units;
    const bool atOnce = chance(30);
    const Result<> sent = atOnce ? shop.stock.transfer(product->clientId, units, branch_)
                                 : shop.stock.send(product->clientId, units, branch_);
    ASSERT_TRUE(sent) << sent.error().message.toStdString();
    if (atOnce) {
      model_.units[{product->clientId, branch_}] += units;
    } else {
      closeTransfer(lastTransfer(), [&](bool received) {
        model_.units[{product->clientId, received ? branch_ : mainBranch}] += units;
      });
    }
    count(u"accessory transfer"_s);
  }

  /// A phone in stock goes back to its seller, who refunds what was paid for it, keeps it as credit or settles it
  /// outside the program.
  void returnToSupplier() {
    const std::vector<QString> phones = phonesAt(mainBranch);
    if (phones.empty()) return;
    const auto phone = shop.shop.box(boxes::phones).get(phones.front());
    const Rupees paid = PhoneActions::paidToSupplier(*phone);
    const QString kind = chance(50)   ? return_settlement::refund
                         : chance(50) ? return_settlement::credit
                                      : return_settlement::adjust;
    // Now and then more than was paid, which the return holds to what was paid.
    const Rupees amount = chance(20) ? paid * 10 : pick(0, int(paid));
    PhoneActions actions(dovra(), shop.invoices, shop.shop.prompts, shop.sync);
    const Result<> returned = actions.returnToSupplier(phone->clientId, u"Faulty screen"_s, {kind, amount}, {});
    ASSERT_TRUE(returned) << returned.error().message.toStdString();
    model_.inStock.remove(phone->clientId);
    if (kind == return_settlement::refund && paid > 0) moved(payment_token::cash, std::min(amount, paid));
    if (model_.onCredit.contains(phone->clientId))
      model_.supplierOwed[creditor.name] -= model_.onCredit.take(phone->clientId);
    count(u"supplier return"_s);
  }

  /// The shop pays the supplier who sold on credit: some of what it owes, or now and then more.
  void paySupplier() {
    const Rupees owed = model_.supplierOwed.value(creditor.name);
    const Rupees amount = owed > 0 && chance(80) ? pick(1, int(std::min<Rupees>(owed, 1'000'000))) : 100 * pick(1, 20);
    const Shared<Account> from = chance(50) ? cash_ : bank_;
    ASSERT_TRUE(accounting_.addVoucher({.account = from,
                                        .amount = amount,
                                        .date = Clock::now(),
                                        .description = u"Paid to supplier"_s,
                                        .partyType = party_type::supplier,
                                        .type = voucher_type::payment,
                                        .partyName = creditor.name,
                                        .partyPhone = creditor.phone}));
    model_.supplierOwed[creditor.name] -= amount;
    model_.balance[from->clientId] -= amount;
    count(u"supplier payment"_s);
  }

  /// Cancels one of today's invoices that nothing came back from; an invoice of an earlier day is refused.
  void cancelInvoice() {
    Records<Invoice> invoices = shop.shop.box(boxes::invoices).records();
    // Newest first, so that now and then one of today's comes before one of an earlier day.
    std::ranges::sort(invoices, std::greater{}, [](const Shared<Invoice>& invoice) { return invoice->number; });
    for (const auto& invoice : invoices) {
      if (invoice->isCancelled || !shop.invoices.returnedPhoneIds(*invoice).isEmpty()) continue;
      if (chance(50)) continue;
      const Snapshot before = snapshot();
      const bool today = !InvoiceBook::whyNotVoid(*invoice);
      const Result<> voided = shop.invoices.voidInvoice(invoice->clientId, shop.shop.prompts);
      if (!today) {
        EXPECT_FALSE(voided);
        EXPECT_EQ(snapshot(), before) << "a refused cancellation changed something";
        count(u"refusal"_s);
        return;
      }
      ASSERT_TRUE(voided) << voided.error().message.toStdString();
      for (const QString& phone : invoice->phoneIds) {
        model_.inStock.insert(phone);
        model_.paidFor.remove(phone);
      }
      if (invoice->tradeInPhoneId && model_.inStock.remove(*invoice->tradeInPhoneId)) {
        model_.phoneAt.remove(*invoice->tradeInPhoneId);
      }
      if (invoice->stockBillId) {
        for (const auto& movement : shop.stock.movementsOfBill(*invoice->stockBillId)) {
          model_.units[{movement->productId, mainBranch}] -= movement->quantity;
        }
      }
      for (qsizetype i = 0; i < invoice->payMethods.size(); ++i) {
        moved(invoice->payMethods[i], -invoice->payAmounts[size_t(i)]);
      }
      if (invoice->due() > 0) model_.dues[keyOf(invoice->customerName, invoice->customerPhone)] -= invoice->due();
      count(u"cancelled invoice"_s);
      return;
    }
  }

  /// The shop opens the next morning with what the drawer held at the close.
  void nextDay() {
    const DateTime today = Clock::now().toLocal().startOfDay();
    shop.shop.clock.set(today.addDays(1) + std::chrono::hours(pick(9, 11)));
    const auto accounts = shop.shop.box(boxes::accounts).records();
    const auto vouchers = shop.shop.box(boxes::vouchers).records();
    const DayCloseSummary closing = DayClosing::summarize(accounts, today, vouchers);
    const DayCloseSummary opening = DayClosing::summarize(accounts, today.addDays(1), vouchers);
    EXPECT_EQ(closing.expected(), opening.opening);
    EXPECT_EQ(opening.opening, model_.balance[cash_->clientId]);
    count(u"day"_s);
  }

  void failingCheckout() {
    if (!fillBill()) return;
    PosController& till = shop.till();
    const Snapshot before = snapshot();
    const size_t lines = till.bill().cart.size() + till.bill().accessories.size();
    disk.failAt(pick(1, 25));
    const CheckoutResult result = shop.checkout();
    const bool faulted = disk.faulted();
    disk.failAt(0);
    if (result.recorded()) {
      // The fault fell after the sale, or nowhere: the sale stands; take it into the model the plain way.
      undoRecordedSale();
      return;
    }
    EXPECT_TRUE(faulted) << result.message.toStdString();
    count(u"failed checkout"_s);
    EXPECT_EQ(snapshot(), before) << "a failed checkout changed something";
    EXPECT_EQ(till.bill().cart.size() + till.bill().accessories.size(), lines) << "the bill was lost";
    EXPECT_FALSE(till.isCheckingOut());
  }

  /// Follows a sale that went through in the model (a cash sale, paid in full).
  void undoRecordedSale() {
    const Shared<Invoice>& invoice = shop.till().lastInvoice();
    if (!invoice) return;
    ++model_.invoices;
    for (const QString& id : invoice->phoneIds) model_.inStock.remove(id);
    if (invoice->stockBillId) {
      for (const auto& movement : shop.stock.movementsOfBill(*invoice->stockBillId)) {
        model_.units[{movement->productId, mainBranch}] += movement->quantity;
      }
    }
    for (qsizetype i = 0; i < invoice->payMethods.size(); ++i) {
      moved(invoice->payMethods[i], invoice->payAmounts[size_t(i)]);
    }
    if (invoice->due() > 0) model_.dues[keyOf(invoice->customerName, invoice->customerPhone)] += invoice->due();
    paidInFull(*invoice);
  }

  void refusedCheckout() {
    if (!fillBill(true)) return;
    if (shop.till().bill().accessories.empty()) return;
    const Snapshot before = snapshot();
    const CheckoutResult result = shop.checkout();
    EXPECT_FALSE(result.recorded());
    count(u"refusal"_s);
    EXPECT_TRUE(result.message.startsWith(u"Not enough stock"_s)) << result.message.toStdString();
    EXPECT_EQ(snapshot(), before);
  }

  void verify() {
    verifyStock();
    verifyCashBook();
    verifyCustomers();
    verifySuppliers();
    verifyStatements();
    test::expectIndexesFresh(dovra());
  }

  /// The statements, a second way: the trial balance balances, the balance sheet's cash and bank are the accounts'
  /// balances, and each day's day book moves what that day's vouchers moved.
  void verifyStatements() {
    const ShopStatementRecords records =
        ShopStatementRecords::read(dovra(), shopId_, expenseList_, shop.directory.directory());
    const StatementBooks books = records.books();
    const StatementBooks::Position now = books.position(std::nullopt);
    EXPECT_EQ(now.statements.trialDebits(), now.statements.trialCredits());
    const Rupees cash = model_.balance[cash_->clientId];
    const Rupees bank = model_.balance[bank_->clientId];
    EXPECT_EQ(now.sheet.cash().amount, cash);
    EXPECT_EQ(now.sheet.bank().amount, bank);
    EXPECT_EQ(now.statements.inputs().cashAndBank, cash + bank);

    QHash<qint64, Rupees> moved;
    for (const Voucher& voucher : shop.shop.box(boxes::vouchers).values()) {
      if (voucher.isDeleted) continue;
      moved[voucher.date.dayNumber()] += voucher.type == voucher_type::receive ? voucher.amount : -voucher.amount;
    }
    // A returned phone sale is no row of the day book, on the day it was sold nor on the day it came back, nor are
    // the qist payments of a sale taken back; a phone that came back from an invoice leaves the invoice's day out
    // too. The cash book keeps what was paid on those days, so they are not compared.
    QSet<qint64> unplaced;
    QSet<QString> reversedSales;
    for (const SaleReversal& reversal : shop.shop.box(boxes::saleReversals).values()) {
      unplaced.insert(reversal.reversedAt.dayNumber());
      reversedSales.insert(u"cb:"_s + cash_book_kind::sale + u':' + reversal.phoneClientId + u':');
    }
    for (const InstallmentEntry& entry : shop.shop.box(boxes::installments).values()) {
      if (entry.reversalClientId) unplaced.insert(entry.paymentDate.dayNumber());
    }
    for (const Voucher& voucher : shop.shop.box(boxes::vouchers).values()) {
      const qsizetype source = voucher.clientId.indexOf(u':', voucher.clientId.indexOf(u':', 3) + 1);
      if (source > 0 && reversedSales.contains(voucher.clientId.left(source + 1)))
        unplaced.insert(voucher.date.dayNumber());
    }
    for (const Invoice& invoice : shop.shop.box(boxes::invoices).values()) {
      if (!invoice.isCancelled && !shop.invoices.returnedPhoneIds(invoice).isEmpty())
        unplaced.insert(invoice.date.dayNumber());
    }
    // The vouchers are the whole shop's, so the day book is read with all branches shown.
    Branches::select(dovra(), std::nullopt);
    const auto data = HubData::load(dovra(), shopId_, expenseList_, shop.directory);
    Branches::select(dovra(), mainBranch);
    const HubTable book = dayBook(*data, {});
    QHash<qint64, Rupees> booked;
    for (int row = 0; row < book.rowCount(); ++row) {
      const auto amount = [&](int column) {
        const auto* value = std::get_if<qint64>(&book.cell(row, column));
        return value ? *value : 0;
      };
      booked[std::get<DateTime>(book.cell(row, 0)).dayNumber()] += amount(5) - amount(6);
    }
    QSet<qint64> days;
    for (const QHash<qint64, Rupees>* side : {&std::as_const(moved), &std::as_const(booked)}) {
      for (auto day = side->cbegin(); day != side->cend(); ++day) days.insert(day.key());
    }
    for (const qint64 day : days) {
      if (!unplaced.contains(day)) EXPECT_EQ(booked.value(day), moved.value(day)) << "day " << day;
    }
  }

  void verifyStock() {
    EXPECT_EQ(inStockNow(), model_.inStock);
    const QHash<QString, QString> locations = PhoneLocation::map(dovra());
    for (const QString& phone : model_.inStock) {
      const QString at = locations.value(phone, mainBranch);
      const QString expected = model_.phoneAt.value(phone, mainBranch);
      EXPECT_EQ(PhoneLocation::isInTransit(at) ? onTheRoad
                : at.isEmpty()                 ? mainBranch
                                               : at,
                expected)
          << phone.toStdString();
    }

    // No IMEI is in stock twice.
    QSet<QString> imeis;
    for (const auto& phone : shop.shop.box(boxes::phones).records()) {
      if (phone->isDeleted || phone->sellDate || phone->imei.isEmpty()) continue;
      EXPECT_FALSE(imeis.contains(phone->imei)) << phone->imei.toStdString();
      imeis.insert(phone->imei);
    }

    // Stock per product and branch: the model, the book's level and the sum of the movements agree.
    std::map<std::pair<QString, QString>, qint64> summed;
    for (const StockMovement& movement : shop.shop.box(boxes::stockMovements).values()) {
      if (!movement.isDeleted)
        summed[{movement.productId, movement.branchId.value_or(mainBranch)}] += movement.quantity;
    }
    for (const auto& product : products_) {
      for (const QString& branch : {mainBranch, branch_}) {
        EXPECT_EQ(summed[std::pair(product->clientId, branch)], (model_.units[{product->clientId, branch}]))
            << product->name.toStdString() << " at " << branch.toStdString();
      }
      EXPECT_EQ(shop.stock.stockOf(product->clientId), (model_.units[{product->clientId, mainBranch}]))
          << product->name.toStdString();
    }
  }

  void verifyCashBook() {
    // A pass after every operation, and a second one finds nothing to do.
    pass();
    const quint64 revision = shop.shop.box(boxes::vouchers).revision();
    EXPECT_EQ(CashBookReconciler(dovra(), expenseList_, shop.invoices, shopId_).reconcile(), CashBookResult{});
    EXPECT_EQ(shop.shop.box(boxes::vouchers).revision(), revision) << "a second pass wrote";

    std::set<QString> numbers;
    for (const Voucher& voucher : shop.shop.box(boxes::vouchers).values()) {
      EXPECT_TRUE(numbers.insert(voucher.number).second) << voucher.number.toStdString();
    }

    // Each account holds its opening balance and what really moved through it, with all branches shown.
    Records<Account> accounts;
    for (const auto& account : shop.shop.box(boxes::accounts).records()) {
      if (!account->isDeleted) accounts.push_back(account);
    }
    Records<Voucher> vouchers;
    for (const auto& voucher : shop.shop.box(boxes::vouchers).records()) {
      if (!voucher->isDeleted) vouchers.push_back(voucher);
    }
    const AccountingState state(accounts, vouchers, AccountingState::allTypes, {});
    for (const Shared<Account>& account : {cash_, bank_}) {
      EXPECT_EQ(state.balanceOf(*account), model_.balance[account->clientId]) << account->name.toStdString();
    }
    EXPECT_EQ(state.accounts().size(), 2U) << "money went to an account of its own";
  }

  void verifyCustomers() {
    // What is left owing on invoices, by customer, after their collections.
    QHash<QString, Rupees> owed;
    for (const auto& [id, due] : shop.invoices.dueAll(shopId_).asKeyValueRange()) {
      const auto invoice = shop.shop.box(boxes::invoices).get(id);
      if (due > 0) owed[keyOf(invoice->customerName, invoice->customerPhone)] += due;
    }
    QHash<QString, Rupees> expected;
    for (const auto& [key, due] : model_.dues.asKeyValueRange()) {
      if (due > model_.collected.value(key)) expected[key] = due - model_.collected.value(key);
    }
    EXPECT_EQ(owed, expected);
    EXPECT_EQ(int(shop.shop.box(boxes::invoices).length()), model_.invoices);

    // A qist phone's paid figure is its payments, and what is still to come is the model's.
    QHash<QString, Rupees> paidOn;
    for (const auto& entry : shop.shop.box(boxes::installments).records()) {
      if (!entry->isDeleted && !entry->reversalClientId) paidOn[entry->phoneClientId] += entry->amount;
    }
    QHash<QString, Rupees> qistLeft;
    for (const auto& phone : shop.shop.box(boxes::phones).records()) {
      if (phone->isDeleted || !phone->sellDate || !phone->isInstallment) continue;
      EXPECT_EQ(phone->installmentPaid, paidOn.value(phone->clientId)) << phone->clientId.toStdString();
      qistLeft[phone->clientId] = phone->installmentOutstanding();
      expected[model_.qistBuyer.value(phone->clientId)] += model_.qistLeft.value(phone->clientId);
    }
    EXPECT_EQ(qistLeft, model_.qistLeft);

    // What the ledger says each customer owes: their invoices and their qist.
    const auto ledger = shop.directory.directory();
    QHash<QString, Rupees> outstanding;
    for (const LedgerPerson& customer : ledger->customers()) {
      if (customer.outstanding() != 0) outstanding[customer.key()] = customer.outstanding();
    }
    expected.removeIf([](const auto& entry) { return entry.value() == 0; });
    EXPECT_EQ(outstanding, expected);
  }

  void verifySuppliers() {
    const auto ledger = shop.directory.directory();
    test::expectStatementsAgree(*ledger);
    for (const Supplier& supplier : {creditor, wholesaler}) {
      // A supplier is known by their phone; one the shop has not bought from yet is in no ledger.
      const LedgerPerson* person = ledger->supplier(supplier.phone);
      EXPECT_EQ(person ? person->balance() : 0, -model_.supplierOwed.value(supplier.name))
          << supplier.name.toStdString();
    }
  }

  std::mt19937 random_;
  QString shopId_;
  ExpenseList expenseList_{shop.shop.box(boxes::expenses)};
  AccountingNotifier accounting_{dovra(), test::sessionOf(shop.shop).shopId(), shop.shop.prompts, shop.sync,
                                 shop.invoices};
  ExpensesNotifier expenses_{dovra(), expenseList_, test::sessionOf(shop.shop).shopId(), shop.shop.prompts, shop.sync};
  Shared<Account> cash_;
  Shared<Account> bank_;
  QString branch_;
  Model model_;
  Records<Product> products_;
};

/// KELVARO_BOOKS_OPERATIONS runs longer shops than the suite does by default.
int operationsPerShop() {
  const int asked = qEnvironmentVariableIntValue("KELVARO_BOOKS_OPERATIONS");
  return asked > 0 ? asked : 250;
}

TEST(BooksAddUp, ThroughHundredsOfOperations) {
  for (const unsigned seed : {7u, 2026u}) {
    SCOPED_TRACE(seed);
    BooksAddUp shop(seed);
    shop.run(operationsPerShop());
    if (testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace kelvaro
