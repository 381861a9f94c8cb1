#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "core/services/services.h"
#include "core/util/list_sort.h"
#include "data/box_revisions.h"
#include "data/models/phone_model_entry.h"
#include "data/models/repair_ticket.h"
#include "data/records.h"
#include "modules/khata/phone_purchases.h"
#include "platform/signal.h"

namespace kelvaro {

class AuthService;
class DovraService;
class SyncTrigger;
class UserPrompts;

/// What the repair form gives for a new or edited ticket. The caller trims the texts and passes none for blanks.
struct RepairDetails {
  QString customerName;
  OptionalText customerPhone;
  OptionalText deviceBrand;
  OptionalText deviceModel;
  OptionalText deviceImei;
  QString issueDescription;
  OptionalText technicianNote;
  std::optional<Rupees> estimatedCost;
  DateTime receivedDate;
  std::optional<DateTime> promisedDate;
};

/// The repair tickets of the current shop and branch with the repairs page's filter, search and order.
struct RepairsState {
  inline static const QString openFilter = u"open"_s;
  inline static const QString allFilter = u"all"_s;

  /// Live tickets, newest received first; every shop's while no shop is chosen.
  Records<RepairTicket> allTickets;
  /// For each of `allTickets`, what the search looks through: the lower-cased name, brand and model and the phone
  /// as stored, one per line. Made when the tickets are loaded, not at each key.
  std::vector<QString> searchTexts;
  /// "open", "all" or one of the stored statuses.
  QString statusFilter = openFilter;
  QString searchQuery;
  ListSort sort;

  /// The tickets to show: of the status filter, whose customer name, phone, brand or model holds the trimmed
  /// search text in any case, in the chosen order (received date, customer name).
  Records<RepairTicket> tickets() const;
  /// Open tickets of `allTickets`, whatever the filter and search.
  int openCount() const;
};

/// "RJ-" and the first six characters of the client id without its dashes, upper-cased; never stored.
QString repairTicketNumber(const QString& clientId);
/// The status as the repairs page names it, untranslated; an unknown one as stored.
QString repairStatusLabel(const QString& status);
/// The status a ticket moves forward to, with the button that moves it; none for a final or unknown status.
std::optional<std::pair<QString, QString>> repairForwardMove(const QString& status);

/// The one way to list, add, edit, move and delete repair tickets. Every write takes the ticket's id and reads the
/// stored ticket again, so that only its own fields change: a status that a download brought in meanwhile stays. A
/// refusal is told through the prompts with nothing written: the role, a ticket gone since, or a delivered ticket
/// whose delivery day is locked. Each write leaves the ticket unsynced and asks for a sync.
class RepairsNotifier final : public AppService {
public:
  /// Every argument must outlive the notifier.
  RepairsNotifier(DovraService& dovra, AuthService& session, UserPrompts& prompts, SyncTrigger& sync);
  ~RepairsNotifier() override;

  /// Loaded again when read after a change of the tickets, their branch tags, the shop or the branch. The filter,
  /// search and order go back to their first values at sign-out and on a change of shop.
  const RepairsState& state() const;
  /// Told after every change that `state` would show.
  const Signal<>& changed() const { return changed_; }

  void setStatusFilter(const QString& filter);
  void setSearch(const QString& text);
  void setSort(ListSort sort);

  /// The new ticket as stored, "received", tagged with the branch shown; null without "repairs.create".
  Shared<RepairTicket> createTicket(const RepairDetails& details);
  /// Writes the details over the stored ticket; its status, costs, times and branch stay. False when refused.
  bool updateTicket(const QString& ticketId, const RepairDetails& details);
  /// Moves the ticket to any status: "completed" stamps `completedAt` and takes the final cost when one is given,
  /// "delivered" stamps `deliveredAt` and marks it paid. False when refused.
  bool setStatus(const QString& ticketId, const QString& status, std::optional<Rupees> finalCost = std::nullopt);
  /// Marks the ticket deleted, so that the deletion reaches the server, and logs "repair.delete". False when
  /// refused.
  bool deleteTicket(const QString& ticketId);

  /// The shop's brands, then the catalogue's, each once whatever its case.
  QStringList brandSuggestions() const;
  /// At most eight known models of the brand, of every brand for a blank one.
  std::vector<PhoneModelEntry> modelSuggestionsFor(const QString& brand) const;

private:
  /// The stored ticket when it may still be written, after the toasts of a refusal otherwise.
  Shared<RepairTicket> writable(const QString& ticketId, const QString& permission) const;
  void put(RepairTicket ticket);
  void resetChoices();

  DovraService& dovra_;
  AuthService& session_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;
  PhonePurchases purchases_;
  Signal<> changed_;
  std::vector<Connection> watching_;

  mutable RepairsState state_;
  mutable std::optional<std::pair<QString, OptionalText>> scope_;
  mutable std::optional<BoxRevisions> loadedFrom_;
};

}  // namespace kelvaro
