#pragma once

#include <QSet>
#include <memory>

#include "core/branches/branch_notifier.h"
#include "core/routing/router.h"
#include "core/services/services.h"
#include "modules/khata/khata_list.h"
#include "modules/khata/phone_actions.h"
#include "platform/observable.h"
#include "platform/signal.h"

namespace kelvaro {

class DesktopPages;
class SyncTrigger;

/// Keeps the khata list for the rest of the run, so that its filter and rows outlive the page. Follows the session's
/// shop and the branch shown when their services are there, else lists every shop and branch. Its phone actions
/// read the invoices of the shop's books, and are made anew when those are dropped. Needs the storage service
/// registered before it.
class KhataListService final : public AppService {
public:
  /// The service, registered on first use.
  static KhataListService& get();
  KhataListNotifier& list() { return *list_; }
  PhoneActions& actions() { return *actions_; }
  /// The ticked phones of the khata list, kept while the program runs.
  QSet<QString>& selection() { return selection_; }

protected:
  void onInit() override;

private:
  Observable<QString> noShop_;
  Observable<BranchState> allBranches_;
  std::unique_ptr<KhataListNotifier> list_;
  std::unique_ptr<PhoneActions> actions_;
  QSet<QString> selection_;
  Connection booksDropped_;
};

/// The phone a location is about: the client id of the phone record handed over, else the query's "id", else empty.
QString phoneIdOf(const Location& location);

/// Adds the khata's pages to the table.
void registerKhataPages(DesktopPages& pages);
/// The pages that buy, correct and import phones: part of `registerKhataPages`.
void registerKhataFormPages(DesktopPages& pages);

}  // namespace kelvaro
