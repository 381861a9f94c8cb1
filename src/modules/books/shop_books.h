#pragma once

#include <QString>
#include <memory>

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
class InvoiceBook;
class LedgerDirectoryNotifier;
class ProductCatalog;
class ReportsController;
class StockBook;
class SyncTrigger;
class UserPrompts;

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
/// a page, which lives no longer than its shop, may keep it.
class ShopBooks final : public AppService {
public:
  /// Every argument must outlive the service; `session` is null only where nobody ever signs in (a test, a tool).
  ShopBooks(DovraService& dovra, const AuthService* session, const Observable<BranchState>& branches,
            UserPrompts& prompts, SyncTrigger& sync);
  ~ShopBooks() override;

  /// The program's service, registered on first use over the program's store, session, branches, prompts and sync.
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
  /// Null while nobody is signed in.
  ReportsController* reports();

  /// Told once the books of a shop have been dropped, at sign-out and on a change of shop.
  const Signal<>& dropped() const { return dropped_; }

private:
  struct Books;
  Books& books();
  void drop();

  DovraService& dovra_;
  const AuthService* session_;
  const Observable<BranchState>& branches_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;
  Observable<QString> noShop_;
  const Observable<QString>& shopId_;
  std::unique_ptr<Books> books_;
  Signal<> dropped_;
  std::vector<Connection> connections_;
};

}  // namespace kelvaro
