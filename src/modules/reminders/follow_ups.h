#pragma once

#include <QString>
#include <QUrl>
#include <optional>

#include "core/util/list_sort.h"
#include "data/models/reminder.h"
#include "data/records.h"
#include "store/box/box.h"

namespace kelvaro {

class UserPrompts;

/// What the add form gives for a new reminder: texts as typed, trimmed here.
struct NewReminder {
  QString title;
  QString details;
  QString customerName;
  QString customerPhone;
};

/// The device's follow-ups: to-do notes kept in the box "reminders", shared by every shop and user on this device
/// and never sent to a server. Adding and deleting ask their permission; marking done or open again asks none.
/// Each change is one write of the box, whose change events the list follows; a failed write shows its error toast
/// and goes no further.
class FollowUps {
public:
  /// Both must outlive it.
  FollowUps(Box<Reminder>& box, UserPrompts& prompts);

  /// Every reminder: open ones before done ones, the later created first within each.
  Records<Reminder> all() const;

  /// Stores a new open reminder, now. False, with nothing stored, for a blank title ("Title is required"), without
  /// "followups.create" or when the write fails.
  bool add(const NewReminder& reminder);
  /// Deletes the reminder; nothing without "followups.delete".
  void remove(const Reminder& reminder);
  /// Marks an open reminder done now, or a done one open again.
  void toggle(const Reminder& reminder);

  /// The chat with the reminder's customer, its message typed in: the WhatsApp link of the number, or of the
  /// number's bare digits where it is not one that a link takes; none without a digit.
  static std::optional<QUrl> chatLink(const Reminder& reminder);

  /// The order the reminders page shows, for the life of the program: "Newest first" at every start.
  static ListSort& order();

private:
  Box<Reminder>& box_;
  UserPrompts& prompts_;
};

/// `reminders` (as `FollowUps::all` gives them) in `sort`: unchanged for "Newest first", else by created time or by
/// the trimmed title, letter case aside, open and done mixed. Ties keep their order.
Records<Reminder> sortFollowUps(const Records<Reminder>& reminders, ListSort sort);

}  // namespace kelvaro
