/*
 * Keeps a cached view of the repair tickets and carries out the writes to them. Box and session
 * changes only send a signal; the listener then calls state(), which reloads when the shop, the
 * branch or a box revision differs from the last load. Filter, search and sort are applied later,
 * in tickets(), so changing them needs no reload. Edits, status moves and deletion share one path:
 * writable() checks and fetches the stored ticket, a copy is changed, put() marks and stores it,
 * and a sync is asked for. New tickets take their own path, because they also need a branch stamp.
 */
#include "modules/repairs/repairs_notifier.h"

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/branches/branches.h"
#include "core/interaction/sync_trigger.h"
#include "core/interaction/user_prompts.h"
#include "core/services/audit_log.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "data/record_id.h"
#include "l10n/app_trans.h"
#include "modules/accounting/date_lock.h"
#include "modules/branches/record_branch.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {
namespace {

// The line breaks keep a one-line query from matching across two fields, such as the end of a name
// and the start of a phone number. The query is lower-cased by the caller, so the letters here
// must be too.
QString searchTextOf(const RepairTicket& ticket) {
  return ticket.customerName.toLower() + u'\n' + orEmpty(ticket.customerPhone) + u'\n' +
         orEmpty(ticket.deviceBrand).toLower() + u'\n' + orEmpty(ticket.deviceModel).toLower();
}

void apply(RepairTicket& ticket, const RepairDetails& details) {
  ticket.customerName = details.customerName;
  ticket.customerPhone = details.customerPhone;
  // The key is derived from the name and phone, so it has to be made again whenever either is
  // written.
  ticket.customerKey = RepairTicket::keyFor(details.customerName, details.customerPhone);
  ticket.deviceBrand = details.deviceBrand;
  ticket.deviceModel = details.deviceModel;
  ticket.deviceImei = details.deviceImei;
  ticket.issueDescription = details.issueDescription;
  ticket.technicianNote = details.technicianNote;
  ticket.estimatedCost = details.estimatedCost;
  ticket.receivedDate = details.receivedDate;
  ticket.promisedDate = details.promisedDate;
}

}  // namespace

Records<RepairTicket> RepairsState::tickets() const {
  const QString query = searchQuery.trimmed().toLower();
  Records<RepairTicket> kept;
  for (size_t i = 0; i < allTickets.size(); ++i) {
    const Shared<RepairTicket>& ticket = allTickets[i];
    // "open" asks isOpen() instead of comparing statuses, and "all" lets everything through. Any
    // other filter must equal the stored status exactly.
    if (statusFilter == openFilter ? !ticket->isOpen() : statusFilter != allFilter && ticket->status != statusFilter) {
      continue;
    }
    // searchTexts runs parallel to allTickets, so index i must mean the same ticket in both. Where
    // the list of texts is shorter, the text is made on the spot.
    if (!query.isEmpty() && !(i < searchTexts.size() ? searchTexts[i] : searchTextOf(*ticket)).contains(query)) {
      continue;
    }
    kept.push_back(ticket);
  }
  // state() has already put allTickets in this order, and filtering keeps it.
  if (sort == ListSort::dateNewest) return kept;
  return sort.apply(
      kept, [](const Shared<RepairTicket>& ticket) { return ticket->customerName; },
      [](const Shared<RepairTicket>& ticket) { return std::optional(ticket->receivedDate); });
}

int RepairsState::openCount() const {
  return int(std::ranges::count_if(allTickets, [](const auto& ticket) { return ticket->isOpen(); }));
}

QString repairTicketNumber(const QString& clientId) {
  QString number = clientId;
  // Dashes go first, so that one among the leading characters does not shorten the number:
  // "4be0-7c1a" gives "RJ-4BE07C". Ids that share their first six characters share a number, so it
  // is for display and not for lookup.
  number.remove(u'-');
  return u"RJ-"_s + number.left(6).toUpper();
}

QString repairStatusLabel(const QString& status) {
  if (status == repair_status::received) return u"Received"_s;
  if (status == repair_status::inProgress) return u"In progress"_s;
  if (status == repair_status::completed) return u"Completed"_s;
  if (status == repair_status::delivered) return u"Delivered"_s;
  if (status == repair_status::cancelled) return u"Cancelled"_s;
  return status;
}

// A chain of single steps: received, in progress, completed, delivered. Delivered and cancelled
// have no entry and so end it. setStatus() does not consult this chain, so it only decides which
// button is offered.
std::optional<std::pair<QString, QString>> repairForwardMove(const QString& status) {
  if (status == repair_status::received) return std::pair(repair_status::inProgress, u"Start work"_s);
  if (status == repair_status::inProgress) return std::pair(repair_status::completed, u"Mark completed"_s);
  if (status == repair_status::completed) return std::pair(repair_status::delivered, u"Mark delivered / picked up"_s);
  return std::nullopt;
}

RepairsNotifier::RepairsNotifier(DovraService& dovra, AuthService& session, UserPrompts& prompts, SyncTrigger& sync)
    : dovra_(dovra), session_(session), prompts_(prompts), sync_(sync), purchases_(dovra, session, prompts, sync) {
  // Nothing is loaded here. The signal tells listeners to read state() again, and that call
  // notices the new box revisions.
  const auto notify = [this](std::span<const BoxEvent>) { changed_.notify(); };
  watching_.push_back(dovra.box(boxes::repairTickets).changed().connect(notify));
  watching_.push_back(dovra.box(boxes::shopExtras).changed().connect(notify));
  const auto restart = [this] {
    // The choices are reset before the signal, so a listener that reads state() at once sees the
    // first filter and an empty search.
    resetChoices();
    changed_.notify();
  };
  watching_.push_back(session.userId().changed().connect(restart));
  watching_.push_back(session.shopId().changed().connect(restart));
}

RepairsNotifier::~RepairsNotifier() {
  // The handlers capture this, and the boxes and the session outlive the notifier, so a handler
  // left connected would run on a destroyed object.
  for (Connection& connection : watching_) connection.disconnect();
}

// Sends no signal itself; the caller does that afterwards.
void RepairsNotifier::resetChoices() {
  state_.statusFilter = RepairsState::openFilter;
  state_.searchQuery.clear();
  state_.sort = ListSort();
}

// Returns a reference to the one cached object, which a later call may refill; take a copy to keep
// a list across calls. The cache is mutable so that reading can stay const.
const RepairsState& RepairsNotifier::state() const {
  auto scope = std::pair(session_.shopId().value(), Branches::currentId(dovra_));
  BoxRevisions sources{&dovra_.box(boxes::repairTickets), &dovra_.box(boxes::shopExtras)};
  // Both the scope and the revisions must match. A branch switch need not alter either box, and a
  // box write leaves the scope as it is.
  if (scope_ == scope && loadedFrom_ == sources) return state_;

  const QString& shopId = scope.first;
  Records<RepairTicket> mine;
  for (Shared<RepairTicket> ticket : dovra_.box(boxes::repairTickets).records()) {
    if (!ticket->isDeleted && (shopId.isEmpty() || ticket->shopId == shopId)) mine.push_back(std::move(ticket));
  }
  Records<RepairTicket> shown =
      RecordBranch::repairs.scoped(dovra_, mine, [](const auto& ticket) { return ticket->clientId; });
  // tickets() relies on this order for "Newest first" and does not sort again.
  stableSort(shown, [](const auto& a, const auto& b) { return a->receivedDate > b->receivedDate; });
  state_.searchTexts.clear();
  state_.searchTexts.reserve(shown.size());
  // Built after the sort and before shown is moved away, so that each text lines up with its
  // ticket.
  for (const Shared<RepairTicket>& ticket : shown) state_.searchTexts.push_back(searchTextOf(*ticket));
  state_.allTickets = std::move(shown);
  // The scope and revisions are recorded last, so a load that throws part way is not taken for a
  // finished one and runs again at the next read.
  scope_ = std::move(scope);
  loadedFrom_ = std::move(sources);
  return state_;
}

void RepairsNotifier::setStatusFilter(const QString& filter) {
  state_.statusFilter = filter;
  changed_.notify();
}

void RepairsNotifier::setSearch(const QString& text) {
  state_.searchQuery = text;
  changed_.notify();
}

void RepairsNotifier::setSort(ListSort sort) {
  state_.sort = sort;
  changed_.notify();
}

Shared<RepairTicket> RepairsNotifier::createTicket(const RepairDetails& details) {
  if (Access::deny(permission::repairsCreate, prompts_)) return nullptr;
  RepairTicket ticket;
  apply(ticket, details);
  ticket.clientId = newUuid();
  ticket.shopId = session_.shopId().value();
  ticket.status = repair_status::received;
  ticket.createdAt = ticket.updatedAt = Clock::now();

  // The id is copied because the ticket is moved into the box, while the id is still needed for
  // the final read.
  const QString id = ticket.clientId;
  Box<RepairTicket>& box = dovra_.box(boxes::repairTickets);
  // The branch stamp and the ticket are written in one commit, since state() narrows tickets by
  // branch and the two belong together. The sync is asked for once the commit has returned.
  dovra_.dovra().commit([&] {
    RecordBranch::repairs.stamp(dovra_, sync_, ticket.shopId, id);
    box.put(id, std::move(ticket));
  });
  sync_.triggerSync();
  return box.get(id);
}

Shared<RepairTicket> RepairsNotifier::writable(const QString& ticketId, const QString& permission) const {
  // The checks run in order: permission, existence, date lock. The first that fails shows its
  // message and ends the call, so a user sees one reason at a time.
  if (Access::deny(permission, prompts_)) return nullptr;
  Shared<RepairTicket> stored = dovra_.box(boxes::repairTickets).get(ticketId);
  if (!stored || stored->isDeleted) {
    prompts_.error("error"_tr, "This repair ticket no longer exists."_tr);
    return nullptr;
  }
  // A delivered ticket is a cash receipt of its delivery day: it stays as it is once that day is locked.
  if (stored->deliveredAt) {
    if (const Result<> open = DateLock(dovra_).check(stored->shopId, *stored->deliveredAt); !open) {
      prompts_.error(open.error().title, open.error().message);
      return nullptr;
    }
  }
  return stored;
}

// Marks the ticket as changed locally and stamps the time. It does not ask for a sync; each caller
// does so after this returns.
void RepairsNotifier::put(RepairTicket ticket) {
  ticket.isSynced = false;
  ticket.updatedAt = Clock::now();
  const QString id = ticket.clientId;
  dovra_.box(boxes::repairTickets).put(id, std::move(ticket));
}

bool RepairsNotifier::updateTicket(const QString& ticketId, const RepairDetails& details) {
  const Shared<RepairTicket> stored = writable(ticketId, permission::repairsEdit);
  if (!stored) return false;
  // The edit is made on a copy, so the shared stored record changes only through put().
  RepairTicket ticket = *stored;
  apply(ticket, details);
  put(std::move(ticket));
  sync_.triggerSync();
  return true;
}

bool RepairsNotifier::setStatus(const QString& ticketId, const QString& status, std::optional<Rupees> finalCost) {
  const Shared<RepairTicket> stored = writable(ticketId, permission::repairsEdit);
  if (!stored) return false;
  // Delivering posts the receipt today, which may itself be locked.
  if (status == repair_status::delivered) {
    // writable() has checked the day of an earlier delivery, if there was one. This checks the day
    // about to be stamped, so a ticket not yet delivered is covered too.
    if (const Result<> open = DateLock(dovra_).check(stored->shopId, Clock::now()); !open) {
      prompts_.error(open.error().title, open.error().message);
      return false;
    }
  }
  RepairTicket ticket = *stored;
  ticket.status = status;
  if (status == repair_status::completed) {
    ticket.completedAt = Clock::now();
    // Completing without a cost keeps the one already stored. A cost passed with any other status
    // is ignored.
    if (finalCost) ticket.finalCost = finalCost;
  } else if (status == repair_status::delivered) {
    ticket.deliveredAt = Clock::now();
    ticket.isPaid = true;
  }
  put(std::move(ticket));
  sync_.triggerSync();
  return true;
}

bool RepairsNotifier::deleteTicket(const QString& ticketId) {
  const Shared<RepairTicket> stored = writable(ticketId, permission::repairsDelete);
  if (!stored) return false;
  RepairTicket ticket = *stored;
  // The record stays in the box with its flag set. state() leaves it out of the list, and
  // writable() refuses it from then on.
  ticket.isDeleted = true;
  put(std::move(ticket));
  // Logged after put(), so a write that throws leaves no entry for a deletion that did not happen.
  AuditLog::record(audit_action::repairDelete, u"Deleted repair ticket "_s + ticketId, ticketId);
  sync_.triggerSync();
  return true;
}

QStringList RepairsNotifier::brandSuggestions() const {
  return purchases_.shopBrands();
}

std::vector<PhoneModelEntry> RepairsNotifier::modelSuggestionsFor(const QString& brand) const {
  return purchases_.suggestionsFor(brand.trimmed(), {});
}

}  // namespace kelvaro
