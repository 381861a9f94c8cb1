#pragma once

#include <memory>

#include "core/expenses/expense_list.h"
#include "core/services/services.h"
#include "modules/accounting/cash_book_runner.h"
#include "modules/sales/invoice_book.h"
#include "platform/signal.h"

namespace kelvaro {

/// The automatic cash book of the program's run: one runner, which follows the session's shop (signing in, signing
/// out and a change of shop) and asks the program's sync after each pass that wrote. It makes no pass while the
/// program starts: the first comes once its boxes have been quiet for a moment. Needs the storage, session and sync
/// services registered before it.
class CashBookService final : public AppService {
public:
  CashBookRunner& runner() { return *runner_; }

protected:
  void onInit() override;

private:
  std::unique_ptr<ExpenseList> expenses_;
  std::unique_ptr<InvoiceBook> invoices_;
  std::unique_ptr<CashBookRunner> runner_;
  Connection following_;
};

/// The program's cash book, or null where no service keeps one (a page made on its own).
CashBookRunner* appCashBook();

}  // namespace kelvaro
