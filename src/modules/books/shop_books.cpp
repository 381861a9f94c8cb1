/*
 * Keeps one set of lazily made books for the current user and shop and replaces the whole set when
 * either changes. Each accessor goes through `books()`, which drops an outdated set before it
 * hands out the current one, and first fetches the other books that its own is built on. A dropped
 * set waits in `letting_` until its holder object is deleted through the event loop; `letGo` then
 * frees it and notifies `dropped`.
 */
#include "modules/books/shop_books.h"

#include <QTimer>
#include <algorithm>

#include "core/expenses/expense_list.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/expenses/expenses_notifier.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/products/product_catalog.h"
#include "modules/products/stock_book.h"
#include "modules/reports/hub/hub_data.h"
#include "modules/reports/reports_controller.h"
#include "modules/sales/invoice_book.h"
#include "modules/warranty/warranty_book.h"
#include "platform/memory.h"

namespace kelvaro {

/// One set of books, each made when first asked for. Declared in the order in which they lean on each other, so
/// that each goes before what it reads.
struct ShopBooks::Books {
  // The user and shop that the set was made for, fixed for its life; `outdated` compares them with
  // the session's present values.
  QString userId;
  QString shopId;
  std::unique_ptr<InvoiceBook> invoices;
  std::unique_ptr<LedgerDirectoryNotifier> directory;
  std::unique_ptr<AccountingNotifier> accounting;
  std::unique_ptr<ExpenseList> expenseList;
  std::unique_ptr<ExpensesNotifier> expenses;
  std::unique_ptr<StockBook> stock;
  std::unique_ptr<ProductCatalog> catalog;
  std::unique_ptr<ReportsController> reports;
  std::unique_ptr<HubSnapshots> hub;
  std::unique_ptr<WarrantyBook> warranty;
};

// Without a session the shop id is bound to the empty `noShop_` and nothing is followed, so the
// first set of books stays for good.
ShopBooks::ShopBooks(DovraService& dovra, const AuthService* session, const Observable<BranchState>& branches,
                     UserPrompts& prompts, SyncTrigger& sync)
    : dovra_(dovra),
      session_(session),
      branches_(branches),
      prompts_(prompts),
      sync_(sync),
      shopId_(session ? session->shopId() : noShop_) {
  if (session) {
    const auto follow = [this] {
      // One sign-in can change both ids and call this twice. The second call finds no books, or
      // books made in between with the new user and the old shop, which are dropped as well.
      if (books_ && outdated()) drop();
    };
    connections_.push_back(session->userId().changed().connect(follow));
    connections_.push_back(session->shopId().changed().connect(follow));
  }
}

ShopBooks::~ShopBooks() {
  for (Connection& connection : connections_) connection.disconnect();
  for (Letting& letting : letting_) {
    if (!letting.holder) continue;
    // Cut off before the deletion: `destroyed` would otherwise call `letGo`, which erases from
    // `letting_` while this loop walks it. An entry without a holder is still waiting for its
    // timer, which dies with `context_`.
    QObject::disconnect(letting.holder, nullptr, &context_, nullptr);
    delete letting.holder;
  }
  const ReleasingMemory releasing;
  letting_.clear();
  books_.reset();
}

// Must be called only while `books_` is set.
bool ShopBooks::outdated() const {
  const QString user = session_ ? session_->userId().value() : QString();
  return books_->userId != user || books_->shopId != shopId_.value();
}

ShopBooks::Books& ShopBooks::books() {
  // Checked here too, since another listener may hear of the new shop and ask for books before
  // `follow` has run.
  if (books_ && outdated()) drop();
  if (!books_) {
    books_ = std::make_unique<Books>();
    books_->userId = session_ ? session_->userId().value() : QString();
    books_->shopId = shopId_.value();
  }
  return *books_;
}

void ShopBooks::drop() {
  // The move leaves `books_` empty, so the next accessor call starts a new set at once.
  letting_.push_back({.books = std::move(books_)});
  // The old shop's pages are deleted later, from the events posted with the change of session; a holder deleted
  // later still, from an event posted after theirs, goes after them.
  QTimer::singleShot(0, &context_, [this] {
    for (Letting& letting : letting_) {
      // Two drops in a row start two timers; the first to fire gives both entries a holder, and
      // the second must not replace them.
      if (letting.holder) continue;
      letting.holder = new QObject;
      QObject::connect(letting.holder, &QObject::destroyed, &context_, [this](QObject* holder) { letGo(holder); });
      letting.holder->deleteLater();
    }
  });
}

void ShopBooks::letGo(const QObject* holder) {
  // The holder is already being destroyed, so its pointer serves only for comparison.
  const auto found = std::ranges::find(letting_, holder, &Letting::holder);
  if (found == letting_.end()) return;
  {
    const ReleasingMemory releasing;
    letting_.erase(found);
  }
  // What the books held would otherwise stay with the allocator, counted as the program's, until another shop used it.
  returnFreedMemory();
  // Told after the erase, so listeners that take their books anew no longer find the old set
  // counted in `setsAlive`.
  dropped_.notify();
}

int ShopBooks::setsAlive() const {
  return (books_ ? 1 : 0) + static_cast<int>(letting_.size());
}

LedgerDirectoryNotifier& ShopBooks::directory() {
  Books& books = this->books();
  if (!books.directory) books.directory = std::make_unique<LedgerDirectoryNotifier>(dovra_, shopId_);
  return *books.directory;
}

InvoiceBook& ShopBooks::invoices() {
  Books& books = this->books();
  if (!books.invoices) books.invoices = std::make_unique<InvoiceBook>(dovra_);
  return *books.invoices;
}

AccountingNotifier& ShopBooks::accounting() {
  // The accounts are built on the invoice book, so it is made first; both come from the same set,
  // as the session does not change in between.
  InvoiceBook& invoices = this->invoices();
  Books& books = this->books();
  if (!books.accounting)
    books.accounting = std::make_unique<AccountingNotifier>(dovra_, shopId_, prompts_, sync_, invoices);
  return *books.accounting;
}

const ExpenseList& ShopBooks::expenseList() {
  Books& books = this->books();
  if (!books.expenseList) books.expenseList = std::make_unique<ExpenseList>(dovra_.box(boxes::expenses));
  return *books.expenseList;
}

ExpensesNotifier& ShopBooks::expenses() {
  const ExpenseList& list = expenseList();
  Books& books = this->books();
  if (!books.expenses) books.expenses = std::make_unique<ExpensesNotifier>(dovra_, list, shopId_, prompts_, sync_);
  return *books.expenses;
}

StockBook& ShopBooks::stock() {
  Books& books = this->books();
  if (!books.stock) books.stock = std::make_unique<StockBook>(dovra_, prompts_, sync_);
  return *books.stock;
}

ProductCatalog& ShopBooks::catalog() {
  StockBook& stock = this->stock();
  Books& books = this->books();
  if (!books.catalog) books.catalog = std::make_unique<ProductCatalog>(stock, prompts_, sync_);
  return *books.catalog;
}

const WarrantyBook& ShopBooks::warranty() {
  Books& books = this->books();
  // Takes the set's own fixed shop id rather than the observable, as a set serves a single shop.
  if (!books.warranty) books.warranty = std::make_unique<WarrantyBook>(dovra_, books.shopId);
  return *books.warranty;
}

HubSnapshots& ShopBooks::hub() {
  const ExpenseList& expenses = expenseList();
  LedgerDirectoryNotifier& directory = this->directory();
  Books& books = this->books();
  if (!books.hub) books.hub = std::make_unique<HubSnapshots>(dovra_, shopId_, expenses, directory);
  return *books.hub;
}

ReportsController* ShopBooks::reports() {
  // The controller takes the session by reference, so it cannot be built without one.
  if (!session_) return nullptr;
  LedgerDirectoryNotifier& directory = this->directory();
  Books& books = this->books();
  if (!books.reports) books.reports = std::make_unique<ReportsController>(dovra_, *session_, directory, branches_);
  return books.reports.get();
}

}  // namespace kelvaro
