#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "core/branches/branch_notifier.h"
#include "core/services/services.h"
#include "platform/observable.h"
#include "platform/signal.h"

namespace kelvaro {

class AccountingNotifier;
class AuthService;
class DovraService;
class ExpenseList;
class ExpensesNotifier;
class HubSnapshots;
class InvoiceBook;
class LedgerDirectoryNotifier;
class ProductCatalog;
class ReportsController;
class StockBook;
class SyncTrigger;
class UserPrompts;
class WarrantyBook;

/// The books of the signed-in shop that more than one area reads: the ledger directory, the invoice book, the cash
/// book's accounts and vouchers, the expenses, the stock book with its levels and the reports' period figures.
///
/// Each exists once. It is made when first asked for and works its figures out only when they are read, so a page
/// that is not shown costs nothing; a change of the boxes it reads, of the branch, the shop or the day marks it
/// stale. Every page, dialog and service takes its books from here and makes none of its own, so what a book keeps
/// for the run (the vouchers' type filter and sort, the expenses' filters, a category just added) is the same on
/// every page.
///
/// At sign-out and on a change of shop every book is dropped, after the pages of the old shop have gone, and
/// `dropped` tells; the next call makes a new one. A reference handed out is therefore good until `dropped`, and
/// a page, which lives no longer than its shop, may keep it. What lives longer (a service) asks again at each use,
/// or takes its books anew on `dropped`.
///
/// The old books are let go once the events already posted have been handled, among them the deferred deletion
/// of the old shop's pages; a call made in between, for the new shop, already gets new books.
class ShopBooks final : public AppService {
public:
  /// Every argument must outlive the service; `session` is null only where nobody ever signs in (a test, a tool).
  ShopBooks(DovraService& dovra, const AuthService* session, const Observable<BranchState>& branches,
            UserPrompts& prompts, SyncTrigger& sync);
  ~ShopBooks() override;

  /// The program's service, registered on first use over the program's store, session, branches, prompts and sync.
  /// The program's window defines it, since it owns the prompts.
  static ShopBooks& get();

  DovraService& store() const { return dovra_; }
  /// The session's shop; empty while nobody is signed in.
  const Observable<QString>& shopId() const { return shopId_; }
  const Observable<BranchState>& branches() const { return branches_; }

  LedgerDirectoryNotifier& directory();
  InvoiceBook& invoices();
  AccountingNotifier& accounting();
  const ExpenseList& expenseList();
  ExpensesNotifier& expenses();
  StockBook& stock();
  ProductCatalog& catalog();
  /// What the shop sold under warranty, over the whole shop whatever the branch.
  const WarrantyBook& warranty();
  /// The report hub's snapshot of the shop.
  HubSnapshots& hub();
  /// Null while nobody is signed in.
  ReportsController* reports();

  /// Told once the books of a shop have been dropped, at sign-out and on a change of shop.
  const Signal<>& dropped() const { return dropped_; }
  /// The sets of books alive: the current one, if made, and those dropped whose pages have not gone yet.
  int setsAlive() const;

private:
  struct Books;
  Books& books();
  /// Whether the current books were made for another user or shop than the session's now.
  bool outdated() const;
  /// Moves the current books aside, to be let go once the events already posted have been handled.
  void drop();
  void letGo(const QObject* holder);

  DovraService& dovra_;
  const AuthService* session_;
  const Observable<BranchState>& branches_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;
  Observable<QString> noShop_;
  const Observable<QString>& shopId_;
  /// Dropped books on their way out: each is let go when its holder, deleted later, goes.
  struct Letting {
    QObject* holder = nullptr;
    std::unique_ptr<Books> books;
  };

  std::unique_ptr<Books> books_;
  std::vector<Letting> letting_;
  QObject context_;
  Signal<> dropped_;
  std::vector<Connection> connections_;
};

}  // namespace kelvaro
