// A shop run through many real operations beside a plain model of its phones, units and rupees: after every
// operation the store must agree with the model, and an operation that was refused or failed must have changed
// nothing.

#include <QHash>
#include <QSet>
#include <map>
#include <random>
#include <set>

#include <gmock/gmock.h>

#include "data/record_indexes.h"
#include "modules/installments/installments_notifier.h"
#include "modules/khata/phone_actions.h"
#include "modules/khata/phone_purchases.h"
#include "modules/khata/pos_controller.h"
#include "modules/khata/till_shop.h"
#include "support/faulty_file_system.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// What the shop should hold, worked out without the program.
struct Model {
  QSet<QString> inStock;
  std::map<QString, qint64> units;
  /// Received at the till, by payment token, less the refunds given.
  Rupees received = 0;
  /// Left owing on invoices, by customer.
  QHash<QString, Rupees> owed;
  int invoices = 0;
  /// Still to come on the phones sold on qist on their own.
  Rupees qistOwed = 0;
  // How often each kind of operation took place, so that a generator that stops reaching one is noticed.
  int qistPayments = 0;
  int returns = 0;
  int failedCheckouts = 0;
  int refusals = 0;
  int shipments = 0;
};

/// Everything a refused or failed operation must leave as it was.
struct Snapshot {
  std::vector<qsizetype> lengths;
  QSet<QString> inStock;
  std::map<QString, qint64> units;
  Rupees sold = 0;

  bool operator==(const Snapshot&) const = default;
};

class BooksAddUp {
public:
  explicit BooksAddUp(unsigned seed) : random_(seed) {
    for (int i = 0; i < 4; ++i) {
      const auto product = shop.product(u"Accessory "_s + QString::number(i), 300 + 200 * i, 0, 150 + 100 * i);
      products_.push_back(product);
      model_.units[product->clientId] = 0;
    }
  }

  void run(int operations) {
    for (int step = 0; step < operations; ++step) {
      const int operation = pick(0, 11);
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
          shop.shop.clock.advance(std::chrono::minutes(pick(1, 60 * 30)));
          break;
        case 10:
          payQist();
          break;
        case 11:
          buyShipment();
          break;
      }
      verify();
      if (testing::Test::HasFailure()) return;
      shop.shop.clock.advance(std::chrono::seconds(pick(1, 90)));
    }
    EXPECT_GT(model_.invoices, 0);
    EXPECT_GT(model_.qistPayments, 0);
    EXPECT_GT(model_.returns, 0);
    EXPECT_GT(model_.failedCheckouts, 0);
    EXPECT_GT(model_.refusals, 0);
    EXPECT_GT(model_.shipments, 0);
  }

  test::FaultyFileSystem disk;
  test::TillShop shop{disk};

private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool chance(int percent) { return pick(1, 100) <= percent; }

  QString freshImei() {
    QString imei = u"35"_s;
    for (int i = 0; i < 13; ++i) imei += QChar(u'0' + pick(0, 9));
    return imei;
  }

  Snapshot snapshot() {
    Snapshot now;
    for (const BoxBase* box : shop.shop.root.openBoxes()) now.lengths.push_back(box->length());
    now.inStock = inStockNow();
    for (const auto& product : products_) now.units[product->clientId] = shop.stock.stockOf(product->clientId);
    for (const auto& phone : shop.shop.box(boxes::phones).records()) {
      if (phone->sellDate) now.sold += 1;
    }
    return now;
  }

  QSet<QString> inStockNow() {
    QSet<QString> found;
    for (const auto& phone : shop.shop.box(boxes::phones).records()) {
      if (!phone->isDeleted && !phone->sellDate) found.insert(phone->clientId);
    }
    return found;
  }

  void buyPhone() {
    PhonePurchases purchases(shop.shop.dovra, test::sessionOf(shop.shop), shop.shop.prompts, shop.sync);
    PhoneDraft draft;
    draft.buyDate = Clock::now();
    draft.brand = chance(50) ? u"Samsung"_s : u"Infinix"_s;
    draft.model = u"Model "_s + QString::number(pick(1, 9));
    draft.buyPrice = 1'000 * pick(5, 60);
    draft.retailPrice = draft.buyPrice + 1'000 * pick(0, 8);
    const bool again = chance(15) && !model_.inStock.isEmpty();
    draft.imei =
        again ? shop.shop.box(boxes::phones).get(*std::ranges::min_element(model_.inStock))->imei : freshImei();
    const Snapshot before = snapshot();
    try {
      const auto bought = purchases.add(draft, false);
      ASSERT_FALSE(again) << "an IMEI in stock was bought again";
      ASSERT_TRUE(bought);
      model_.inStock.insert(bought->clientId);
    } catch (const ImeiInStockException&) {
      EXPECT_TRUE(again);
      EXPECT_EQ(snapshot(), before) << "a refused purchase changed something";
    }
  }

  /// A few phones from one supplier in one go, now and then with an IMEI already in stock, which refuses them all.
  void buyShipment() {
    PhonePurchases purchases(shop.shop.dovra, test::sessionOf(shop.shop), shop.shop.prompts, shop.sync);
    std::vector<PhoneDraft> drafts;
    const bool clash = chance(20) && !model_.inStock.isEmpty();
    for (int i = pick(1, 4); i > 0; --i) {
      PhoneDraft draft;
      draft.buyDate = Clock::now();
      draft.brand = u"Tecno"_s;
      draft.model = u"Spark "_s + QString::number(pick(10, 20));
      draft.imei = freshImei();
      draft.buyPrice = 1'000 * pick(8, 30);
      draft.sellerName = u"Hall Road Traders"_s;
      drafts.push_back(std::move(draft));
    }
    if (clash) drafts.back().imei = shop.shop.box(boxes::phones).get(*std::ranges::min_element(model_.inStock))->imei;
    const Snapshot before = snapshot();
    const QSet<QString> stockBefore = inStockNow();
    if (!purchases.addBatch(drafts, false)) {
      ++model_.refusals;
      EXPECT_TRUE(clash);
      EXPECT_EQ(snapshot(), before) << "a refused shipment changed something";
      return;
    }
    EXPECT_FALSE(clash) << "a shipment bought an IMEI already in stock";
    const QSet<QString> added = inStockNow() - stockBefore;
    EXPECT_EQ(added.size(), qsizetype(drafts.size()));
    model_.inStock += added;
    ++model_.shipments;
  }

  void restock() {
    const auto& product = products_[size_t(pick(0, int(products_.size()) - 1))];
    const int units = pick(1, 12);
    shop.stock.move(*product, movement_kind::purchase, units);
    model_.units[product->clientId] += units;
  }

  /// Puts a random bill on the till; false when there is nothing to sell.
  bool fillBill(bool overShelf = false) {
    PosController& till = shop.till();
    till.reset();
    Records<PhoneRecord> phones;
    for (const auto& phone : phonesInTurn()) {
      if (model_.inStock.contains(phone->clientId)) phones.push_back(phone);
    }
    std::ranges::shuffle(phones, random_);
    const int phoneCount = std::min<int>(pick(0, 2), int(phones.size()));
    for (int i = 0; i < phoneCount; ++i) {
      const auto& phone = phones[size_t(i)];
      till.toggleCart(*phone);
      till.setPhonePrice(phone->clientId, QString::number(std::max<Rupees>(phone->buyPrice + 500 * pick(-2, 10), 100)));
    }
    for (const auto& product : products_) {
      const qint64 onShelf = model_.units[product->clientId];
      if (!chance(30) || (onShelf < 1 && !overShelf)) continue;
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
    if (chance(50)) {
      till.setText(PosInput::buyerName, u"Customer "_s + QString::number(pick(1, 6)));
      till.setText(PosInput::buyerPhone, u"0300-000000"_s + QString::number(pick(1, 6)));
    }
    return true;
  }

  void sell() {
    if (!fillBill()) return;
    PosController& till = shop.till();
    const bool named = !till.bill().buyerName.isEmpty();
    if (named && chance(40)) {
      till.setInstallment(true);
      till.setText(PosInput::downPayment, QString::number(till.qistSalePrice() / 4));
      till.setText(PosInput::installmentCount, QString::number(pick(1, 12)));
    } else if (chance(30)) {
      till.setSplit(true);
      const Rupees payable = till.payable();
      till.setTenderAmount(0, QString::number(named ? payable / 2 : payable / 2 + 1));
      till.addTender();
      if (!named) till.setTenderAmount(1, QString::number(payable - payable / 2 + pick(0, 200)));
    } else if (chance(20) && !till.bill().cart.empty()) {
      till.setTradeIn(PosTradeIn{.brand = u"Nokia"_s, .model = u"105"_s, .imei = freshImei(), .value = 500});
    }
    if (till.bill().isInstallment && till.bill().tradeIn) return;

    const PosBill bill = till.bill();
    const Rupees payable = till.payable();
    const Rupees tendered = till.tenderedTotal();
    const bool onePhoneQist = bill.isInstallment && till.qistOnPhone();
    const int invoicesBefore = int(shop.shop.box(boxes::invoices).length());
    const Snapshot before = snapshot();
    const CheckoutResult result = shop.checkout();
    if (!result.recorded()) {
      ++model_.refusals;
      EXPECT_EQ(snapshot(), before) << "a refused checkout changed something: " << result.message.toStdString();
      EXPECT_EQ(till.bill().cart.size(), bill.cart.size());
      return;
    }

    for (const PosCartItem& line : bill.cart) model_.inStock.remove(line.id());
    for (const PosAccessoryLine& line : bill.accessories) {
      model_.units[line.id()] -= line.qty();
      EXPECT_EQ(shop.stock.stockOf(line.id()), model_.units[line.id()])
          << "qty " << line.qty() << " qist " << bill.isInstallment << " split " << bill.splitPayment;
    }
    if (onePhoneQist) {
      EXPECT_EQ(int(shop.shop.box(boxes::invoices).length()), invoicesBefore);
      const Rupees down = digitsValue(bill.downPaymentText);
      model_.received += down;
      model_.qistOwed += shop.shop.box(boxes::phones).get(bill.cart.front().id())->sellPrice.value_or(0) - down;
      return;
    }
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

    Rupees paid = 0;
    for (const Rupees amount : invoice->payAmounts) paid += amount;
    if (bill.isInstallment) {
      EXPECT_EQ(paid, digitsValue(bill.downPaymentText));
    } else if (bill.splitPayment) {
      EXPECT_EQ(paid, std::min(tendered, payable));
    } else {
      EXPECT_EQ(paid, payable);
    }
    model_.received += paid;
    if (invoice->due() > 0)
      model_.owed[*InvoiceBook::customerKey(invoice->customerName, invoice->customerPhone)] += invoice->due();
    if (bill.isInstallment) EXPECT_EQ(invoice->due(), payable - paid);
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

  void returnSale() {
    // A phone sold in full on an invoice, so that what its customer owes stays as the model has it.
    for (const auto& phone : phonesInTurn()) {
      if (phone->isDeleted || !phone->sellDate || phone->isInstallment) continue;
      const Shared<Invoice> invoice = shop.invoices.currentInvoiceOf(phone->clientId);
      if (!invoice || invoice->due() > 0 || invoice->stockBillId) continue;
      PhoneActions actions(shop.shop.dovra, shop.invoices, shop.shop.prompts, shop.sync);
      const Rupees refundable = actions.refundableFor(*phone);
      const Rupees refund = pick(0, int(std::min<Rupees>(refundable, 1'000'000)));
      // Credit needs a customer to hold it; otherwise the money goes back in cash or is set against nothing.
      const bool named = InvoiceBook::customerKey(phone->buyerName, phone->buyerPhone).has_value();
      const QString kind = named && chance(30) ? settlement_kind::credit
                           : chance(20)        ? settlement_kind::adjust
                                               : settlement_kind::refund;
      const Result<> returned =
          actions.returnSale(phone->clientId, u"Changed mind"_s, {.kind = kind, .amount = refund}, {});
      ASSERT_TRUE(returned) << returned.error().message.toStdString();
      model_.inStock.insert(phone->clientId);
      if (kind == settlement_kind::refund) model_.received -= refund;
      ++model_.returns;
      return;
    }
  }

  void payQist() {
    for (const auto& phone : phonesInTurn()) {
      const Rupees left = phone->sellPrice.value_or(0) - phone->installmentPaid;
      if (phone->isDeleted || !phone->sellDate || !phone->isInstallment || left < 1) continue;
      InstallmentsNotifier payments(shop.shop.dovra, phone->clientId, shop.shop.prompts, shop.sync);
      // Now and then more than is owed, which the payment form refuses before it records.
      const Rupees amount = chance(10) ? left + 1 : pick(1, int(std::min<Rupees>(left, 1'000'000)));
      const Snapshot before = snapshot();
      if (!payments.validateAmount(QString::number(amount)) &&
          payments.addPayment(amount, {}, Clock::now(), u"cash"_s)) {
        EXPECT_LE(amount, left);
        model_.received += amount;
        model_.qistOwed -= amount;
        ++model_.qistPayments;
      } else {
        ++model_.refusals;
        EXPECT_EQ(snapshot(), before) << "a refused payment changed something";
      }
      return;
    }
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
      // The fault fell after the sale, or nowhere: the sale stands; take it back off the books the plain way.
      undoRecordedSale();
      return;
    }
    EXPECT_TRUE(faulted) << result.message.toStdString();
    ++model_.failedCheckouts;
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
        model_.units[movement->productId] += movement->quantity;
      }
    }
    for (const Rupees amount : invoice->payAmounts) model_.received += amount;
  }

  void refusedCheckout() {
    if (!fillBill(true)) return;
    if (shop.till().bill().accessories.empty()) return;
    const Snapshot before = snapshot();
    const CheckoutResult result = shop.checkout();
    EXPECT_FALSE(result.recorded());
    ++model_.refusals;
    EXPECT_TRUE(result.message.startsWith(u"Not enough stock"_s)) << result.message.toStdString();
    EXPECT_EQ(snapshot(), before);
  }

  void verify() {
    EXPECT_EQ(inStockNow(), model_.inStock);

    // Stock per product: the model, the book's level and the sum of the movements agree.
    for (const auto& product : products_) {
      const qint64 summed = StockBook::stockOf(product->clientId, shop.shop.box(boxes::stockMovements).values());
      EXPECT_EQ(shop.stock.stockOf(product->clientId), model_.units[product->clientId]) << product->name.toStdString();
      EXPECT_EQ(summed, model_.units[product->clientId]);
    }

    // No IMEI is in stock twice.
    QSet<QString> imeis;
    for (const auto& phone : shop.shop.box(boxes::phones).records()) {
      if (phone->isDeleted || phone->sellDate || phone->imei.isEmpty()) continue;
      EXPECT_FALSE(imeis.contains(phone->imei)) << phone->imei.toStdString();
      imeis.insert(phone->imei);
    }

    // The money the invoices and down payments took, less refunds.
    Rupees received = 0;
    QHash<QString, Rupees> owed;
    for (const auto& invoice : shop.shop.box(boxes::invoices).records()) {
      for (const Rupees amount : invoice->payAmounts) received += amount;
      if (invoice->due() > 0)
        owed[*InvoiceBook::customerKey(invoice->customerName, invoice->customerPhone)] += invoice->due();
    }
    for (const auto& entry : shop.shop.box(boxes::installments).records()) received += entry->amount;
    for (const auto& reversal : shop.shop.box(boxes::saleReversals).records()) {
      if (reversal->settlement == settlement_kind::refund) received -= reversal->settlementAmount;
    }
    EXPECT_EQ(received, model_.received);

    // A qist phone's paid figure is its payments, and what is still to come is the model's.
    QHash<QString, Rupees> paidOn;
    for (const auto& entry : shop.shop.box(boxes::installments).records()) {
      if (!entry->isDeleted && !entry->reversalClientId) paidOn[entry->phoneClientId] += entry->amount;
    }
    Rupees qistOwed = 0;
    for (const auto& phone : shop.shop.box(boxes::phones).records()) {
      if (phone->isDeleted || !phone->sellDate || !phone->isInstallment) continue;
      EXPECT_EQ(phone->installmentPaid, paidOn.value(phone->clientId)) << phone->clientId.toStdString();
      qistOwed += phone->installmentOutstanding();
    }
    EXPECT_EQ(qistOwed, model_.qistOwed);
    EXPECT_EQ(owed, model_.owed);
    EXPECT_EQ(int(shop.shop.box(boxes::invoices).length()), model_.invoices);

    // What the ledger says is owed on invoices.
    Rupees ledgerOwed = 0;
    for (const Rupees due : shop.invoices.dueAll(u"shop1"_s)) ledgerOwed += due;
    Rupees modelOwed = 0;
    for (const Rupees due : model_.owed) modelOwed += due;
    EXPECT_EQ(ledgerOwed, modelOwed);

    // The indexes equal a fresh scan.
    Box<Invoice>& invoices = shop.shop.box(boxes::invoices);
    std::map<QString, std::set<BoxKey>> byPhone;
    for (const auto& invoice : invoices.records()) {
      for (const QString& id : invoice->phoneIds) byPhone[id].insert(invoice->clientId);
    }
    const BoxIndex& invoiceIndex = record_index::invoicesByPhone(invoices);
    EXPECT_EQ(invoiceIndex.size(), qsizetype(byPhone.size()));
    for (const auto& [phone, keys] : byPhone) EXPECT_EQ(invoiceIndex.find(phone), keys);

    Box<PhoneRecord>& phones = shop.shop.box(boxes::phones);
    std::map<QString, std::set<BoxKey>> byImei;
    for (const auto& phone : phones.records()) {
      for (const QString& imei : phone->imeis) {
        if (!imei.isEmpty()) byImei[imei].insert(phone->clientId);
      }
    }
    const BoxIndex& imeiIndex = record_index::phonesByImei(phones);
    EXPECT_EQ(imeiIndex.size(), qsizetype(byImei.size()));
    for (const auto& [imei, keys] : byImei) EXPECT_EQ(imeiIndex.find(imei), keys);
  }

  std::mt19937 random_;
  Model model_;
  Records<Product> products_;
};

/// KELVARO_BOOKS_OPERATIONS runs longer shops than the suite does by default.
int operationsPerShop() {
  const int asked = qEnvironmentVariableIntValue("KELVARO_BOOKS_OPERATIONS");
  return asked > 0 ? asked : 250;
}

TEST(BooksAddUp, ThroughHundredsOfTillOperations) {
  for (const unsigned seed : {7u, 2026u}) {
    SCOPED_TRACE(seed);
    BooksAddUp shop(seed);
    shop.run(operationsPerShop());
    if (testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace kelvaro
