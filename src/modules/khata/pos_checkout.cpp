/*
 * Takes the bill at the till from its checks to stored records. `checkout` runs `checkBill` and
 * the credit limit first, reads the phones again from the store, fixes the values of the sale in a
 * `Recording`, and then commits `record` and `audit` together. `DiskSave` lets the coroutine wait
 * for that commit and brings back its error, in which case the bill stays as it was. While a
 * checkout waits, the controller may go away, so after a wait `alive` is tested before members are
 * touched. `checkingOut_` keeps a second checkout from starting meanwhile.
 */
#include <QDebug>
#include <algorithm>
#include <coroutine>
#include <exception>
#include <memory>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/branches/branches.h"
#include "core/interaction/sync_trigger.h"
#include "core/interaction/user_prompts.h"
#include "core/services/audit_log.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/sync/saved_to_disk.h"
#include "data/models/user_model.h"
#include "data/record_id.h"
#include "l10n/app_trans.h"
#include "modules/branches/phone_location.h"
#include "modules/khata/imei_ledger.h"
#include "modules/khata/phone_draft.h"
#include "modules/khata/phone_sale.h"
#include "modules/khata/pos_controller.h"
#include "modules/khata/sale_recorder.h"
#include "modules/products/stock_book.h"
#include "modules/sales/invoice_book.h"
#include "modules/sales/salesmen.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

/// Holds back the requests for a sync made inside a commit: the one sync follows the commit.
class NoSync final : public SyncTrigger {
public:
  void triggerSync() override {}
};

QString joined(const QStringList& texts) {
  return texts.join(u", "_s);
}

/// A commit saved aside, for a coroutine to wait on until its writes are on the disk; it throws the error for which
/// they were taken back.
class DiskSave {
public:
  // The callback holds the state by a shared pointer of its own, not through this object, so it
  // can still be called when the waiting coroutine and its `DiskSave` are gone.
  CommitLog::Saved told() {
    return [state = state_](std::exception_ptr error) {
      state->done = true;
      state->error = error;
      // `done` and `error` are set before this, as the resumed coroutine reads them at once. The
      // handle is emptied before it is resumed, so it cannot be resumed twice.
      if (state->waiting) std::exchange(state->waiting, {}).resume();
    };
  }

  // When the callback has already run by the time of the `co_await`, the coroutine goes straight
  // on; suspending then would wait for a call that has already been made.
  bool await_ready() const noexcept { return state_->done; }
  void await_suspend(std::coroutine_handle<> waiting) { state_->waiting = waiting; }
  // The error is thrown inside the awaiting coroutine, so `checkout` catches it in an ordinary
  // `catch`, like one thrown by the commit call itself.
  void await_resume() const {
    if (state_->error) std::rethrow_exception(state_->error);
  }

private:
  struct State {
    bool done = false;
    std::exception_ptr error;
    std::coroutine_handle<> waiting;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// An `exception_ptr` can only be looked into by throwing it again. `error` must not be null;
// something thrown that is no `std::exception` gives "unknown error".
QString messageOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& thrown) {
    return QString::fromUtf8(thrown.what());
  } catch (...) {
    return u"unknown error"_s;
  }
}

}  // namespace

/// The values of one sale, fixed when its recording begins.
struct PosController::Recording {
  DateTime now;
  // Ties the stock movements of the accessories to this bill; the invoice holds it as
  // `stockBillId` when there are accessories.
  QString billId;
  QString shopId;
  OptionalText buyerName;
  OptionalText buyerPhone;
  bool qist = false;
  // The plan is written on the phone itself, and the sale gets no invoice.
  bool onePhoneQist = false;
  // Stays 0 unless the sale is on qist.
  Rupees downPayment = 0;
  qint64 installments = 1;
  std::optional<qint64> dayOfMonth;
  // A single method for the phones and the stock movements, even when the payment is split.
  QString paymentMethod;
  OptionalText salesman;
  OptionalText createdBy;
  // `lineAmounts` holds the phones first, in bill order, then the accessories; `record` and
  // `audit` index it that way.
  SaleTotalsResult totals;
  Rupees payable = 0;
  Rupees perMonth = 0;
  /// The phones as stored just before the commit, in bill order.
  Records<PhoneRecord> phones;

  // What the commit wrote, for the audit events.
  Shared<Invoice> invoice;
};

// Gives the first problem found, or nothing when the bill can be sold. It changes nothing, so
// `checkout` can refuse a bill before it has touched any state.
OptionalText PosController::checkBill() const {
  if (!allPriced()) return "Every item needs a sale price (and a quantity) before you can check out."_tr;
  if (const QStringList shortages = stockShortages(); !shortages.isEmpty()) {
    return "Not enough stock: @list."_tr.trParams({{"list", joined(shortages)}});
  }
  // The installment mark counts only where qist is possible for this bill; `checkout` makes the
  // same test when it fills `Recording::qist`.
  const bool qist = canSellOnQist() && bill_.isInstallment;
  if (qist) {
    if (OptionalText problem = validateDownPayment(bill_.downPaymentText)) return problem;
    // A count that cannot be read as a number is taken as 1, here and in `checkout`; 99 passes and
    // 100 is refused.
    if (parseInteger(bill_.installmentCountText).value_or(1) > maxInstallments) {
      return "Enter at most 99 installments."_tr;
    }
  }
  if (OptionalText problem = SaleRecorder::qistProblem(bill_.buyerName, bill_.buyerPhone, qist)) return problem;
  if (bill_.tradeIn) {
    if (OptionalText problem = tradeInProblem(bill_.tradeIn->imei)) return problem;
  }
  // A trade-in worth exactly the total is allowed: 50,000 against 50,000 passes, 50,001 does not.
  if (tradeInValue() > totals().total) return "The trade-in value is more than the bill."_tr;
  if (qist && bill_.tradeIn) return "A trade-in cannot be combined with a qist plan."_tr;
  if (bill_.splitPayment && !qist) {
    if (bill_.tenders.empty() ||
        std::ranges::any_of(bill_.tenders, [](const PosTender& tender) { return tender.amount() < 1; })) {
      return "Every payment line needs an amount."_tr;
    }
    // Money may stay on account only for a known customer, but either a name or a phone number is
    // enough.
    if (const Rupees due = amountDue();
        due > 0 && bill_.buyerName.trimmed().isEmpty() && bill_.buyerPhone.trimmed().isEmpty()) {
      return "Enter the customer name to leave PKR @v1 on their account."_tr.trParams({{"v1", due}});
    }
  }
  if (!Access::can(permission::salesCreate)) return Access::deniedMessage();
  return std::nullopt;
}

// What goes on credit is the qist price less the down payment: 60,000 with 15,000 down asks for
// 45,000. Over the limit, the answer comes from a prompt. No member is read after that wait, so
// the caller has to test whether the controller is still there.
QCoro::Task<bool> PosController::passesCreditLimit() {
  const Rupees onCredit = qistSalePrice() - digitsValue(bill_.downPaymentText);
  const SaleRecorder recorder(store_, sync_);
  const CreditCheck check =
      recorder.checkCreditLimit(onCredit, trimmedOrNone(bill_.buyerName), trimmedOrNone(bill_.buyerPhone));
  if (!check.over) co_return true;
  co_return co_await SaleChecks::confirmOverLimit(prompts_, check, SaleRecorder::canOverrideCreditLimit());
}

QCoro::Task<CheckoutResult> PosController::checkout() {
  // A second call while one is under way is refused without a message, and leaves the flag to the
  // first.
  if (checkingOut_) co_return CheckoutResult{.outcome = CheckoutOutcome::refused, .message = {}};
  if (OptionalText problem = checkBill()) {
    co_return CheckoutResult{.outcome = CheckoutOutcome::refused, .message = *std::move(problem)};
  }
  checkingOut_ = true;
  // Emptied at the start, so that a refused sale, or one without an invoice, does not leave the
  // previous invoice showing.
  lastInvoice_ = nullptr;
  notifyBill();
  // A weak pointer kept in the coroutine's own frame, so it can be asked after a wait without
  // touching `this`.
  const std::weak_ptr<bool> alive = alive_;

  if (bill_.isInstallment && !co_await passesCreditLimit()) {
    if (alive.expired()) co_return CheckoutResult{.outcome = CheckoutOutcome::declined, .message = {}};
    checkingOut_ = false;
    notifyBill();
    co_return CheckoutResult{.outcome = CheckoutOutcome::declined, .message = {}};
  }
  if (alive.expired()) co_return CheckoutResult{.outcome = CheckoutOutcome::declined, .message = {}};
  // A commit of the sync still on its way to the disk is waited for with the event loop turning, not in the commit.
  co_await savedToDisk(&store_.dovra());
  if (alive.expired()) co_return CheckoutResult{.outcome = CheckoutOutcome::declined, .message = {}};

  // Ends a checkout while the controller is still there: it frees the till and tells the views. It
  // uses `this`, so exits with `alive` expired must not go through it.
  const auto finish = [this](CheckoutResult result) {
    checkingOut_ = false;
    notifyBill();
    return result;
  };

  // The phones as they are now: a sync, another page or a second till may have sold one meanwhile.
  Records<PhoneRecord> phones;
  // Nothing suspends between this reading and the commit, so the event loop cannot change the
  // phones in between. One phone that is gone refuses the whole bill.
  for (const PosCartItem& line : bill_.cart) {
    Result<Shared<PhoneRecord>> stored = phoneStillInStock(store_, *line.phone);
    if (!stored) co_return finish({.outcome = CheckoutOutcome::refused, .message = stored.error().message});
    phones.push_back(*std::move(stored));
  }

  Recording sale;
  // One instant for every record of the sale, so its phones, movements, invoice and plan carry the
  // same time.
  sale.now = Clock::now();
  // Two bills in one microsecond (a clock that stands still) must not share their movements.
  for (qint64 micros = sale.now.microsecondsSinceEpoch(); sale.billId.isEmpty(); ++micros) {
    const QString id = u"bill:"_s + QString::number(micros);
    if (stock_.movementsOfBill(id).empty()) sale.billId = id;
  }
  sale.shopId = shopId();
  sale.buyerName = trimmedOrNone(bill_.buyerName);
  sale.buyerPhone = trimmedOrNone(bill_.buyerPhone);
  sale.qist = canSellOnQist() && bill_.isInstallment;
  sale.onePhoneQist = sale.qist && qistOnPhone();
  if (sale.qist) {
    sale.downPayment = digitsValue(bill_.downPaymentText);
    sale.installments = parseInteger(bill_.installmentCountText).value_or(1);
  }
  // A day out of range is brought into it, 0 to 1 and 45 to 31; text that is no number leaves the
  // day unset.
  if (const std::optional<qint64> day = parseInteger(bill_.dayOfMonthText.trimmed())) {
    sale.dayOfMonth = std::clamp<qint64>(*day, 1, 31);
  }
  sale.paymentMethod = bill_.paymentMethod;
  // A split bill goes under the method of its largest payment line: 3,000 cash and 7,000 by bank
  // gives bank, and 5,000 each gives the earlier line. The invoice still keeps the amounts by
  // method.
  if (bill_.splitPayment && !bill_.tenders.empty()) {
    const auto largest = std::ranges::max_element(
        bill_.tenders, [](const PosTender& a, const PosTender& b) { return a.amount() < b.amount(); });
    // max_element gives the last of equal ones; the earlier line wins a tie.
    const auto first = std::ranges::find_if(
        bill_.tenders, [&](const PosTender& tender) { return tender.amount() == largest->amount(); });
    sale.paymentMethod = first->method;
  }
  const std::shared_ptr<const UserModel> user = session_.currentUser().value();
  if (user) sale.createdBy = user->name;
  // The salesman chosen on the bill comes first, then the signed-in user; with neither it stays
  // empty.
  sale.salesman = bill_.soldBy ? bill_.soldBy : sale.createdBy;
  sale.totals = totals();
  sale.payable = payable();
  sale.perMonth = perInstallmentAmount();
  sale.phones = std::move(phones);

  // The sale is written in memory at once and reaches the disk on a thread aside, the till waiting meanwhile; it is
  // done only once it is there. Its audit entries go with it, so that neither a sign-out nor the store closing
  // meanwhile can part them; the sync is asked for once it is there, even if the till has gone meanwhile.
  OptionalText failure;
  DiskSave saving;
  try {
    // `record` and `audit` share one commit, so an error in either takes back both. The callback
    // captures `sync_` itself and not `this`, as it may run after the controller has gone.
    store_.dovra().commitAside(
        [&] {
          record(sale);
          audit(sale);
        },
        [told = saving.told(), &sync = sync_](std::exception_ptr error) {
          if (!error) sync.triggerSync();
          told(error);
        });
  } catch (...) {
    // When the call itself throws, the wait below is skipped, since the callback might then never
    // come.
    failure = messageOf(std::current_exception());
  }
  if (!failure) {
    try {
      co_await saving;
    } catch (...) {
      failure = messageOf(std::current_exception());
    }
    // With the controller gone, only values in the coroutine's frame are used: the result is told,
    // but neither the bill nor `lastInvoice_` is touched.
    if (alive.expired()) {
      co_return CheckoutResult{.outcome = failure ? CheckoutOutcome::refused : CheckoutOutcome::recorded,
                               .message = {}};
    }
  }
  if (failure) {
    // The commit took back everything it wrote, so the message is true and the bill can be tried again.
    qWarning().noquote() << "POS checkout failed:" << *failure;
    co_return finish(
        {.outcome = CheckoutOutcome::refused,
         .message = "The sale could not be recorded (@v1). Nothing was charged; please try again."_tr.trParams(
             {{"v1", *failure}})});
  }
  lastInvoice_ = sale.invoice;
  // The bill empties and checkout ends in one change: the till is drawn again once for the two.
  clearBill();
  co_return finish({});
}

// Writes the whole sale, and must run inside a commit, which undoes the earlier writes if a later
// one throws. Phones and accessories come first; then a qist on one phone ends with its down
// payment, while any other sale gets an invoice and, on qist, a plan. It still reads tenders,
// accessories, trade-in and guarantor from `bill_`, so the bill must not be cleared before it has
// run.
void PosController::record(Recording& sale) {
  Box<PhoneRecord>& phoneBox = store_.box(boxes::phones);
  const std::vector<Rupees>& amounts = sale.totals.lineAmounts;
  NoSync heldSync;
  Salesmen salesmen(store_, sale.shopId, heldSync);

  for (size_t i = 0; i < sale.phones.size(); ++i) {
    // A copy is changed and stored, so `sale.phones` keeps the phones as they were before the
    // sale.
    PhoneRecord phone = *sale.phones[i];
    // The CNIC, payment reference and return window are passed on from the phone's own record. A
    // warranty below one day is written as none.
    PhoneSale written{.date = sale.now,
                      .price = amounts[i],
                      .buyerName = sale.buyerName,
                      .buyerPhone = sale.buyerPhone,
                      .buyerCnic = phone.buyerCnic,
                      .paymentMethod = sale.paymentMethod,
                      .paymentRef = phone.paymentRef,
                      .returnWindowDays = phone.returnWindowDays,
                      .warrantyDays = bill_.warrantyDays >= 1 ? std::optional(bill_.warrantyDays) : std::nullopt};
    if (sale.onePhoneQist && i == 0) {
      written.paid = sale.downPayment;
      written.qist = QistTerms{.count = sale.installments,
                               .perMonth = sale.perMonth,
                               .dayOfMonth = sale.dayOfMonth,
                               .guarantor = {.name = bill_.guarantorName,
                                             .phone = bill_.guarantorPhone,
                                             .cnic = bill_.guarantorCnic,
                                             .address = bill_.guarantorAddress}};
    }
    writeSale(phone, written, sale.now);
    phoneBox.put(phone.clientId, std::move(phone));
  }

  // The accessories' amounts follow the phones': with two phones, the first accessory has
  // `amounts[2]`.
  const size_t phoneCount = sale.phones.size();
  for (size_t j = 0; j < bill_.accessories.size(); ++j) {
    const PosAccessoryLine& line = bill_.accessories[j];
    // At the cost price it has now, which may have changed since the line went on the bill.
    const Shared<Product> product = store_.box(boxes::products).get(line.id());
    // A product no longer in the store is moved by the copy the bill line holds.
    stock_.move(product ? *product : *line.product, movement_kind::sale, line.qty(),
                {.billId = sale.billId,
                 .date = sale.now,
                 .lineTotal = amounts[phoneCount + j],
                 .partyName = sale.buyerName,
                 .partyPhone = sale.buyerPhone,
                 .paymentMethod = sale.paymentMethod,
                 .unitPrice = line.unitPrice()});
  }

  if (sale.onePhoneQist) {
    const QString& phoneId = sale.phones.front()->clientId;
    // The down payment is also kept as the first installment entry; with nothing down there is no
    // entry.
    if (sale.downPayment > 0) {
      InstallmentEntry entry;
      entry.clientId = newUuid();
      entry.phoneClientId = phoneId;
      entry.amount = sale.downPayment;
      entry.paymentMethod = bill_.paymentMethod;
      entry.paymentDate = sale.now;
      entry.note = u"Down payment"_s;
      entry.isSynced = false;
      entry.createdAt = sale.now;
      store_.box(boxes::installments).put(entry.clientId, std::move(entry));
    }
    salesmen.assign(phoneId, sale.salesman);
    return;
  }

  Invoice invoice;
  // The id is made before the invoice is stored, because the phone traded in refers to it.
  invoice.clientId = newUuid();
  if (sale.qist) {
    // On qist only the down payment counts as paid on the invoice; the rest goes into the plan.
    if (sale.downPayment > 0) {
      invoice.payMethods.append(bill_.paymentMethod);
      invoice.payAmounts.push_back(sale.downPayment);
    }
  } else if (bill_.splitPayment) {
    // Sums by method, in the order each first appears.
    QStringList methods;
    std::vector<Rupees> sums;
    for (const PosTender& tender : bill_.tenders) {
      const qsizetype at = methods.indexOf(tender.method);
      if (at < 0) {
        methods.append(tender.method);
        sums.push_back(tender.amount());
      } else {
        // Cash 2,000, card 3,000 and cash 1,000 become cash 3,000 and card 3,000.
        sums[size_t(at)] += tender.amount();
      }
    }
    // The change comes out of the cash first, then out of the largest sums.
    std::vector<size_t> order(methods.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    stableSort(order, [&](size_t a, size_t b) {
      const bool cashA = methods[qsizetype(a)] == u"cash"_s;
      const bool cashB = methods[qsizetype(b)] == u"cash"_s;
      if (cashA != cashB) return cashA;
      return sums[a] > sums[b];
    });
    // With 4,500 to pay, 3,000 in cash and 2,000 by card leave 500 of change, and the cash is
    // written as 2,500. When less than the payable was tendered, the change is 0 and the sums stay
    // whole.
    Rupees change = std::max<Rupees>(tenderedTotal() - sale.payable, 0);
    for (const size_t k : order) {
      if (change < 1) break;
      const Rupees taken = std::min(change, sums[k]);
      sums[k] -= taken;
      change -= taken;
    }
    for (size_t k = 0; k < sums.size(); ++k) {
      // A method used up by the change is left out. `payMethods` and `payAmounts` are filled in
      // pairs, so the same place in both is one payment.
      if (sums[k] <= 0) continue;
      invoice.payMethods.append(methods[qsizetype(k)]);
      invoice.payAmounts.push_back(sums[k]);
    }
  } else if (sale.payable > 0) {
    invoice.payMethods.append(bill_.paymentMethod);
    invoice.payAmounts.push_back(sale.payable);
  }

  // The phone taken in becomes stock bought from the customer at the agreed value. It and the
  // invoice hold each other's id, so either can be found from the other.
  if (bill_.tradeIn) {
    PhoneDraft draft;
    draft.buyDate = sale.now;
    draft.brand = bill_.tradeIn->brand;
    draft.model = bill_.tradeIn->model;
    draft.imei = ImeiLedger::normalize(bill_.tradeIn->imei);
    draft.condition = bill_.tradeIn->condition;
    draft.buyPrice = bill_.tradeIn->value;
    draft.sellerName = sale.buyerName.value_or(u"Trade-in"_s);
    draft.sellerPhone = orEmpty(sale.buyerPhone);
    PhoneRecord taken = draft.newPhone(sale.shopId, sale.now);
    taken.tradeInInvoiceId = invoice.clientId;
    invoice.tradeInPhoneId = taken.clientId;
    // Taken in at a branch, it is that branch's stock, as a purchase there would be.
    if (const OptionalText branch = Branches::currentId(store_); branch && *branch != u"main"_s) {
      PhoneLocation::place(store_, sale.shopId, taken.clientId, *branch);
    }
    phoneBox.put(taken.clientId, std::move(taken));
  }

  invoice.shopId = sale.shopId;
  invoice.branchId = Branches::stamp(store_);
  invoice.number = invoices_.nextNumber(sale.shopId, sale.now);
  invoice.date = sale.now;
  invoice.customerName = sale.buyerName;
  invoice.customerPhone = sale.buyerPhone;
  for (const Shared<PhoneRecord>& phone : sale.phones) invoice.phoneIds.append(phone->clientId);
  // Only accessories make stock movements under the bill id, so a bill of phones alone names none.
  if (!bill_.accessories.empty()) invoice.stockBillId = sale.billId;
  invoice.subTotal = sale.totals.subtotal;
  invoice.discount = sale.totals.discount;
  invoice.tax = sale.totals.tax;
  invoice.shipping = sale.totals.shipping;
  invoice.total = sale.totals.total;
  invoice.tradeInValue = tradeInValue();
  invoice.isCancelled = false;
  invoice.createdBy = sale.createdBy;
  Rupees accessoriesTotal = 0;
  // With one phone and amounts of 30,000, 500 and 700, this gives 1,200.
  for (size_t j = phoneCount; j < amounts.size(); ++j) accessoriesTotal += amounts[j];
  invoice.accessoriesTotal = accessoriesTotal;
  Box<Invoice>& invoiceBox = store_.box(boxes::invoices);
  // Stored as a copy, since the plan and the salesmen below still read `invoice`. The stored
  // record is then read back for `audit` and `lastInvoice_`.
  invoiceBox.put(invoice.clientId, invoice);
  sale.invoice = invoiceBox.get(invoice.clientId);

  if (sale.qist) {
    InvoicePlan plan;
    // The plan takes the invoice's own id as its key, so an invoice has at most one plan.
    plan.clientId = invoice.clientId;
    plan.shopId = sale.shopId;
    plan.invoiceId = invoice.clientId;
    plan.invoiceNumber = invoice.number;
    plan.customerName = orEmpty(sale.buyerName);
    plan.customerPhone = sale.buyerPhone;
    plan.guarantorName = trimmedOrNone(bill_.guarantorName);
    plan.guarantorPhone = trimmedOrNone(bill_.guarantorPhone);
    plan.guarantorCnic = trimmedOrNone(bill_.guarantorCnic);
    plan.guarantorAddress = trimmedOrNone(bill_.guarantorAddress);
    plan.downPayment = sale.downPayment;
    // A payable of 60,000 with 15,000 down leaves 45,000 to finance.
    plan.financed = sale.payable - sale.downPayment;
    plan.count = sale.installments;
    plan.perMonth = sale.perMonth;
    plan.dayOfMonth = sale.dayOfMonth;
    plan.startDate = sale.now;
    plan.isCancelled = false;
    plan.createdAt = sale.now;
    plan.updatedAt = sale.now;
    store_.box(boxes::invoicePlans).put(plan.clientId, std::move(plan));
  }

  // The salesman is set on the invoice and on each phone sold.
  salesmen.assign(invoice.clientId, sale.salesman);
  for (const Shared<PhoneRecord>& phone : sale.phones) salesmen.assign(phone->clientId, sale.salesman);
}

// Runs after `record` in the same commit, as it needs the invoice written there.
void PosController::audit(const Recording& sale) {
  if (const Shared<Invoice>& invoice = sale.invoice) {
    QString summary = invoice->number + u": PKR "_s + QString::number(invoice->total);
    if (const Rupees due = invoice->due(); due >= 1)
      summary += u", PKR "_s + QString::number(due) + u" left on account"_s;
    AuditLog::record(audit_action::invoiceCreate, summary, invoice->clientId);
    for (size_t i = 0; i < sale.phones.size(); ++i) {
      const PhoneRecord& phone = *sale.phones[i];
      const Rupees amount = sale.totals.lineAmounts[i];
      // Only a phone sold for less than it cost is noted: at a cost of 40,000, a price of 40,000
      // is passed over and 39,999 is written down.
      if (amount >= phone.buyPrice) continue;
      AuditLog::record(audit_action::saleBelowCost,
                       phone.brand + u' ' + phone.model + u" sold for PKR "_s + QString::number(amount) + u" (cost "_s +
                           QString::number(phone.buyPrice) + u") on "_s + invoice->number,
                       phone.clientId);
    }
  }
}

}  // namespace kelvaro
