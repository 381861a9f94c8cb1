/*
 * Validates, stores, orders and links the follow-up reminders of one box. A change runs in a fixed
 * order: the input or permission check, then the box write inside a try block, then a toast, so a
 * refusal or an exception returns before any success message. Marking done shows a toast only when
 * it fails. Reading goes through two steps: the full list with open reminders first, and then the
 * user's chosen sort laid over it.
 */
#include "modules/reminders/follow_ups.h"

#include <exception>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/interaction/user_prompts.h"
#include "core/util/whatsapp.h"
#include "data/record_id.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

/// The trimmed text, none when blank.
OptionalText filled(const QString& text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? std::nullopt : OptionalText(trimmed);
}

}  // namespace

FollowUps::FollowUps(Box<Reminder>& box, UserPrompts& prompts) : box_(box), prompts_(prompts) {}

Records<Reminder> FollowUps::all() const {
  Records<Reminder> reminders = box_.records();
  // Open reminders sort ahead of done ones whatever their age: an open one from Monday comes
  // before a done one from Friday. createdAt only decides between two in the same state.
  stableSort(reminders, [](const Shared<Reminder>& a, const Shared<Reminder>& b) {
    if (a->isCompleted != b->isCompleted) return !a->isCompleted;
    return a->createdAt > b->createdAt;
  });
  return reminders;
}

bool FollowUps::add(const NewReminder& reminder) {
  // The title is checked before the permission, so a blank title gets its own message even for a
  // user who may not create.
  const QString title = reminder.title.trimmed();
  if (title.isEmpty()) {
    prompts_.error("Error"_tr, "Title is required"_tr);
    return false;
  }
  if (Access::deny(permission::followupsCreate, prompts_)) return false;
  try {
    Reminder added;
    added.id = newUuid();
    added.title = title;
    added.details = filled(reminder.details);
    added.customerName = filled(reminder.customerName);
    added.customerPhone = filled(reminder.customerPhone);
    added.createdAt = Clock::now();
    box_.add(std::move(added));
  } catch (const std::exception&) {
    prompts_.error("Error"_tr, "Failed to add reminder"_tr);
    return false;
  }
  prompts_.success("Success"_tr, "Reminder added"_tr);
  return true;
}

void FollowUps::remove(const Reminder& reminder) {
  if (Access::deny(permission::followupsDelete, prompts_)) return;
  try {
    if (reminder.key()) box_.remove(*reminder.key());
  } catch (const std::exception&) {
    prompts_.error("Error"_tr, "Failed to delete reminder"_tr);
    return;
  }
  prompts_.success("Success"_tr, "Reminder deleted"_tr);
}

void FollowUps::toggle(const Reminder& reminder) {
  try {
    // The flip is applied to the stored record, not to the caller's copy, so a copy read earlier
    // cannot decide the new state.
    if (reminder.key()) box_.update(*reminder.key(), [](Reminder& stored) { stored.toggleComplete(); });
  } catch (const std::exception&) {
    prompts_.error("Error"_tr, "Failed to update reminder"_tr);
  }
}

std::optional<QUrl> FollowUps::chatLink(const Reminder& reminder) {
  const QString message = reminder.messageText();
  if (std::optional<QUrl> link = WhatsApp::link(reminder.customerPhone, message)) return link;
  const OptionalText digits = reminder.digits();
  if (!digits) return std::nullopt;
  // The message is encoded by hand: a space becomes %20 and an ampersand %26, so it cannot end the
  // text parameter early. StrictMode then takes the address as already encoded.
  const QByteArray text = QUrl::toPercentEncoding(message, "!~*'()");
  return QUrl(u"https://wa.me/"_s + *digits + u"?text="_s + QString::fromLatin1(text), QUrl::StrictMode);
}

ListSort& FollowUps::order() {
  // One object serves every caller, and the reference lets the page write its choice straight into
  // it.
  static ListSort current;
  return current;
}

Records<Reminder> sortFollowUps(const Records<Reminder>& reminders, ListSort sort) {
  // Returning early keeps the grouping of open before done, which the other sorts give up.
  if (sort == ListSort::dateNewest) return reminders;
  return sort.apply(
      reminders, [](const Shared<Reminder>& reminder) { return reminder->title; },
      [](const Shared<Reminder>& reminder) { return std::optional(reminder->createdAt); });
}

}  // namespace kelvaro
