#pragma once

#include <memory>
#include <vector>

#include "core/services/services.h"
#include "modules/accounting/cash_book_runner.h"
#include "platform/signal.h"

namespace kelvaro {

/// The automatic cash book of the program's run: one runner, which follows the session's shop (signing in, signing
/// out and a change of shop) and asks the program's sync after each pass that wrote. It makes no pass while the
/// program starts: the first comes once its boxes have been quiet for a moment. It reads the expenses and invoices of
/// the shop's books, and takes them anew each time those are dropped. Needs the storage, session, books and sync
/// services registered before it.
class CashBookService final : public AppService {
public:
  CashBookRunner& runner() { return *runner_; }

protected:
  void onInit() override;

private:
  std::unique_ptr<CashBookRunner> runner_;
  std::vector<Connection> following_;
};

/// The program's cash book, or null where no service keeps one (a page made on its own).
CashBookRunner* appCashBook();

}  // namespace kelvaro
