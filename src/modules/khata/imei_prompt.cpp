/*
 * Carries the ledger's findings to the user: as warnings, as questions during a purchase, as a
 * history card and as lines about extra stock copies. promptForImeis starts a task that judges the
 * draft's IMEIs one by one and ends at the first answer that does not let the purchase go on.
 * imeiHistoryOf puts the ledger's journey into words, and buy prices are left out or dashed for
 * users who may not see costs. Of these functions only removeDuplicateCopy changes the box.
 */
#include "modules/khata/imei_prompt.h"

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "core/services/audit_log.h"
#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "modules/accounting/date_lock.h"
#include "modules/khata/khata_session.h"
#include "modules/khata/phone_draft.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

/// The journey's labels, which the ledger keeps in English, as the card shows them.
QString labelOf(const QString& label) {
  // The texts must equal those that ImeiLedger::journey writes; a label not listed here is shown
  // untranslated.
  if (label == u"Bought") return "Bought"_tr;
  if (label == u"Bought back") return "Bought back"_tr;
  if (label == u"Sold") return "Sold"_tr;
  if (label == u"Returned by customer") return "Returned by customer"_tr;
  return label;
}

}  // namespace

QStringList imeiWarnings(const ImeiVerdict& verdict) {
  QStringList warnings;
  const Shared<PhoneRecord>& record = verdict.record;
  if (verdict.state == ImeiState::withCustomer && record) {
    // Name, date and count are each optional, so the sentence grows piece by piece and gets its
    // full stop last.
    QString sentence = "You sold this phone"_tr;
    if (!orEmpty(record->buyerName).isEmpty()) sentence += u" to "_s + *record->buyerName;
    if (record->sellDate) sentence += u" on "_s + DateFormatter::toDisplay(*record->sellDate);
    // Each purchase is a record of its own, so the number of live records is the number of times
    // the phone was bought.
    if (verdict.live.size() >= 2) {
      sentence += " (it has been through your shop @v1 times)"_tr.trParams({{"v1", qint64(verdict.live.size())}});
    }
    warnings << sentence + u'.';
  }
  if (verdict.owesOnQist && record) {
    // A phone sold for 30,000 with 12,000 paid leaves 18,000 owed; without a sell price the amount
    // shown is 0.
    const Rupees owed = record->isInstallment && record->sellPrice ? *record->sellPrice - record->installmentPaid : 0;
    warnings << "@name still owes PKR @amount on it. Settle that before taking the phone back."_tr.trParams(
        {{"name", orEmpty(record->buyerName).isEmpty() ? QString("That customer"_tr) : *record->buyerName},
         {"amount", PkrFormatter::formatNoPrefix(owed)}});
  }
  if (verdict.otherSeller) {
    warnings
        << "The person offering it now is not the person you sold it to. Make sure you know where it came from."_tr;
  }
  if (verdict.checkDigitBad) warnings << "The IMEI check digit does not match — one digit may be mistyped."_tr;
  return warnings;
}

namespace {

// Holds copies and pointers: a caller's reference would not outlive the first suspension.
QCoro::Task<ImeiPromptResult> prompting(DovraService* store, UserPrompts* asker, DuplicatePhoneDialog* duplicates,
                                        PhoneDraft draft, std::function<bool()> pageShown) {
  // The three objects are not copied, so they must stay alive until the task ends, not just until
  // this call returns.
  DovraService& dovra = *store;
  UserPrompts& prompts = *asker;
  DuplicatePhoneDialog& dialog = *duplicates;
  // Read once, before any dialog, so that all IMEIs of the draft are judged against the same shop.
  const QString shopId = sessionShopId();
  for (const QString& imei : draft.imeis()) {
    // Read again for each IMEI: the store may have moved on while a dialog was open.
    const ImeiVerdict verdict = ImeiLedger::checkIn(dovra.box(boxes::phones), imei, shopId,
                                                    {.sellerName = draft.sellerName, .sellerPhone = draft.sellerPhone});
    // A phone that is gone or never seen needs no decision here and goes on to the check digit
    // question.
    if (verdict.state == ImeiState::inStock || verdict.state == ImeiState::withCustomer) {
      if (!pageShown()) co_return {};
      // The warnings are passed only for a sold phone; for one in stock the list is empty.
      const auto action = co_await dialog.ask(
          {.historyCount = qsizetype(verdict.live.size()),
           .imei = imei,
           .record = verdict.record,
           .warnings = verdict.state == ImeiState::withCustomer ? imeiWarnings(verdict) : QStringList()});
      // A closed dialog returns the default result, whose kind is stop, and the remaining IMEIs
      // are not asked about.
      if (!action) co_return {};
      if (*action == DuplicatePhoneAction::view) co_return {ImeiPromptKind::view, verdict.record};
      if (*action == DuplicatePhoneAction::edit) co_return {ImeiPromptKind::edit, verdict.record};
      // Past view and edit, the user has chosen to buy again. Both flags can be true only for a
      // phone with a customer, so one in stock never leads to an approval request.
      if (verdict.owesOnQist || verdict.otherSeller) {
        if (!pageShown()) co_return {};
        // One approval covers both causes; when both hold, the debt is the reason given.
        const QString reason =
            verdict.owesOnQist ? "Take back IMEI @i while the customer still owes on it."_tr.trParams({{"i", imei}})
                               : "Take back IMEI @i from someone other than its last buyer."_tr.trParams({{"i", imei}});
        if (!co_await prompts.askOwnerApproval(reason)) co_return {};
      }
    } else if (verdict.checkDigitBad) {
      if (!pageShown()) co_return {};
      const bool confirmed = co_await prompts.confirm(
          {.title = "Check this IMEI"_tr,
           .message = "@v1 does not pass the IMEI check digit — a digit may be mistyped. Save it anyway?"_tr.trParams(
               {{"v1", imei}}),
           .confirmLabel = "Save anyway"_tr});
      if (!confirmed) co_return {};
    }
  }
  // Each IMEI has passed, or the draft had none.
  co_return {ImeiPromptKind::proceed, nullptr};
}

}  // namespace

QCoro::Task<ImeiPromptResult> promptForImeis(DovraService& dovra, UserPrompts& prompts, DuplicatePhoneDialog& dialog,
                                             const PhoneDraft& draft, std::function<bool()> pageShown) {
  // Not a coroutine itself: the draft is copied into the task during this call, so the caller's
  // own may go away while a dialog is open.
  return prompting(&dovra, &prompts, &dialog, draft, std::move(pageShown));
}

std::optional<ImeiHistory> imeiHistoryOf(DovraService& dovra, const PhoneRecord& phone, const QString& shopId) {
  // The first entry of the list wins over the single field, which serves only when the list is
  // empty.
  const QString imei = ImeiLedger::normalize(phone.imeis.isEmpty() ? phone.imei : phone.imeis.first());
  if (imei.isEmpty()) return std::nullopt;
  // Fetched once and used for both the count and the journey, so the two speak of the same
  // records.
  const Records<PhoneRecord> carriers = ImeiLedger::carriersIn(dovra.box(boxes::phones), imei);
  const Records<PhoneRecord> records = ImeiLedger::recordsFor(carriers, imei, shopId);
  // Counts live records of the shop only: a phone bought twice with one record deleted gets no
  // card.
  if (records.size() < 2) return std::nullopt;

  ImeiHistory history{
      .title = "History of this phone — @n times in your shop"_tr.trParams({{"n", qint64(records.size())}}),
      .imei = imei,
      .lines = {}};
  for (const ImeiEvent& event : ImeiLedger::journey(carriers, imei, shopId)) {
    QStringList pieces{labelOf(event.label)};
    if (!orEmpty(event.party).isEmpty()) {
      // The test uses the ledger's English label, not the translated one, and its prefix covers
      // both "Bought" and "Bought back".
      pieces << (event.label.startsWith(u"Bought") ? "from @p"_tr : "to @p"_tr).trParams({{"p", *event.party}});
    }
    // What the shop paid for it is shown only to those who may see buy prices.
    const bool hidden = event.label.startsWith(u"Bought") && !Access::canSeeCost();
    if (event.amount && !hidden) pieces << u"· "_s + PkrFormatter::format(*event.amount);
    // Compares ids rather than pointers, as the phone passed in may be another copy of the stored
    // record.
    history.lines.push_back({.date = event.date,
                             .text = pieces.join(u' '),
                             .isCurrent = event.record && event.record->clientId == phone.clientId});
  }
  return history;
}

QString stockConflictTitle(qsizetype imeis) {
  return trCount(imeis, "@n IMEI is in stock twice"_tr, "@n IMEIs are in stock twice"_tr);
}

QString stockCopyLine(const PhoneRecord& copy) {
  const QString day = DateFormatter::toDisplay(copy.buyDate);
  // A dash stands in for the price, so the line keeps its shape for users who may not see costs.
  const QString price = Access::canSeeCost() ? u"PKR "_s + PkrFormatter::formatNoPrefix(copy.buyPrice) : u"—"_s;
  if (copy.sellerName.isEmpty()) return "Bought @d · @price"_tr.trParams({{"d", day}, {"price", price}});
  return "Bought @d from @who · @price"_tr.trParams({{"d", day}, {"who", copy.sellerName}, {"price", price}});
}

Confirmation removeCopyQuestion(const PhoneRecord& copy) {
  return {.title = "Remove this copy?"_tr,
          .message = copy.brand + u' ' + copy.model + u" bought "_s + DateFormatter::toDisplay(copy.buyDate) +
                     " for @v1 will be removed from stock. The other copy stays."_tr.trParams(
                         {{"v1", Access::canSeeCost() ? PkrFormatter::format(copy.buyPrice) : u"—"_s}}),
          .confirmLabel = "Remove"_tr,
          .destructive = true};
}

Result<> removeDuplicateCopy(DovraService& dovra, UserPrompts& prompts, const QString& phoneId) {
  // All refusals come before the first write: permission, then existence, then the date locks. A
  // refused call leaves the box as it was.
  if (Access::deny(permission::khataDelete, prompts)) return refuse(Access::deniedMessage());
  const auto stored = dovra.box(boxes::phones).get(phoneId);
  if (!stored || stored->isDeleted) return refuse("The item no longer exists."_tr);
  const DateLock lock(dovra);
  const QString shopId = sessionShopId();
  if (auto locked = lock.check(shopId, stored->buyDate); !locked) return locked;
  if (stored->sellDate) {
    if (auto locked = lock.check(shopId, *stored->sellDate); !locked) return locked;
  }
  // The change is made on a copy, so other holders of the shared record do not see it half done.
  PhoneRecord removed = *stored;
  // The record stays in the box with a flag. The ledger then ignores it as stock but can still
  // report the phone as gone.
  removed.isDeleted = true;
  removed.isSynced = false;
  removed.updatedAt = Clock::now();
  dovra.box(boxes::phones).put(removed.clientId, removed);
  // Logged after the put, so a write that throws leaves no entry for a removal that did not
  // happen.
  AuditLog::record(audit_action::phoneDelete,
                   "Removed duplicate @v1 @v2 (IMEI @v3)"_tr.trParams(
                       {{"v1", removed.brand}, {"v2", removed.model}, {"v3", removed.imei}}),
                   removed.clientId);
  return {};
}

}  // namespace kelvaro
